// oracle.ltrim, oracle.rtrim and oracle.btrim: PostgreSQL's trims, whose
// empty results are NULL under velmic.compatibility = oracle, as Oracle's
// LTRIM, RTRIM and TRIM give NULL when nothing is left.

#include "frame/compat.hpp"

extern "C" {
#include "utils/fmgrprotos.h"
}

// oracle.ltrim(str): str without leading spaces.
VELMIC_TEXT_FUNCTION(oracle_ltrim1)
{
    return DirectFunctionCall1Coll(ltrim1, PG_GET_COLLATION(), PG_GETARG_DATUM(0));
}

// oracle.ltrim(str, set): str without leading characters of set.
VELMIC_TEXT_FUNCTION(oracle_ltrim)
{
    return DirectFunctionCall2Coll(ltrim, PG_GET_COLLATION(), PG_GETARG_DATUM(0), PG_GETARG_DATUM(1));
}

// oracle.rtrim(str): str without trailing spaces.
VELMIC_TEXT_FUNCTION(oracle_rtrim1)
{
    return DirectFunctionCall1Coll(rtrim1, PG_GET_COLLATION(), PG_GETARG_DATUM(0));
}

// oracle.rtrim(str, set): str without trailing characters of set.
VELMIC_TEXT_FUNCTION(oracle_rtrim)
{
    return DirectFunctionCall2Coll(rtrim, PG_GET_COLLATION(), PG_GETARG_DATUM(0), PG_GETARG_DATUM(1));
}

// oracle.btrim(str): str without leading and trailing spaces.
VELMIC_TEXT_FUNCTION(oracle_btrim1)
{
    return DirectFunctionCall1Coll(btrim1, PG_GET_COLLATION(), PG_GETARG_DATUM(0));
}

// oracle.btrim(str, set): str without leading and trailing characters of set.
VELMIC_TEXT_FUNCTION(oracle_btrim)
{
    return DirectFunctionCall2Coll(btrim, PG_GET_COLLATION(), PG_GETARG_DATUM(0), PG_GETARG_DATUM(1));
}
