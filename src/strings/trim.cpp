// oracle.ltrim, oracle.rtrim and oracle.btrim: PostgreSQL's trims, whose
// empty results are NULL under velmic.compatibility = oracle, as Oracle's
// LTRIM, RTRIM and TRIM give NULL when nothing is left.

#include "frame/compat.hpp"

extern "C" {
#include "utils/fmgrprotos.h"
}

// oracle.ltrim(str): str without leading spaces.
VELMIC_TEXT_ALIAS(oracle_ltrim1, ltrim1)

// oracle.ltrim(str, set): str without leading characters of set.
VELMIC_TEXT_ALIAS(oracle_ltrim, ltrim)

// oracle.rtrim(str): str without trailing spaces.
VELMIC_TEXT_ALIAS(oracle_rtrim1, rtrim1)

// oracle.rtrim(str, set): str without trailing characters of set.
VELMIC_TEXT_ALIAS(oracle_rtrim, rtrim)

// oracle.btrim(str): str without leading and trailing spaces.
VELMIC_TEXT_ALIAS(oracle_btrim1, btrim1)

// oracle.btrim(str, set): str without leading and trailing characters of set.
VELMIC_TEXT_ALIAS(oracle_btrim, btrim)
