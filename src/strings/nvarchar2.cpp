// nvarchar2: a text type whose declared length counts characters of the
// database encoding, and its length coercion.

#include "frame/callconv.hpp"
#include "strings/chartypes.hpp"

extern "C" {
#include "mb/pg_wchar.h"
}

using namespace velmic::strings;

// Text input of nvarchar2.
VELMIC_FUNCTION(nvarchar2in)
{
    return text_input(fcinfo, nvarchar2_type);
}

// Text output of nvarchar2: the same as varchar2's.
VELMIC_ALIAS(nvarchar2out, varchar2out)

// Binary input of nvarchar2.
VELMIC_FUNCTION(nvarchar2recv)
{
    return binary_input(fcinfo, nvarchar2_type);
}

// Length coercion to nvarchar2(n): assignment refuses a value over n
// characters, an explicit cast keeps its first n characters.
VELMIC_FUNCTION(nvarchar2)
{
    Coercion c;
    if (!over_limit(fcinfo, &c))
        PG_RETURN_DATUM(PG_GETARG_DATUM(0));
    const int clip = pg_mbcharcliplen(c.data, c.len, c.maxlen);
    if (!c.is_explicit && clip < c.len)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                        errmsg("input value too long for type nvarchar2(%d)", c.maxlen)));
    PG_RETURN_TEXT_P(cstring_to_text_with_len(c.data, clip));
}
