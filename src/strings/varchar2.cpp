// varchar2: a text type whose declared length counts bytes, its length
// coercion and planner support, and the concatenation bound to ||.

#include "frame/callconv.hpp"
#include "frame/settings.hpp"
#include "strings/chartypes.hpp"
#include "strings/settings.hpp"

extern "C" {
#include "mb/pg_wchar.h"
}

using namespace velmic::strings;

// Text input of varchar2.
VELMIC_FUNCTION(varchar2in)
{
    return text_input(fcinfo, varchar2_type);
}

// Text output of varchar2 and nvarchar2.
VELMIC_FUNCTION(varchar2out)
{
    PG_RETURN_CSTRING(TextDatumGetCString(PG_GETARG_DATUM(0)));
}

// Binary input of varchar2.
VELMIC_FUNCTION(varchar2recv)
{
    return binary_input(fcinfo, varchar2_type);
}

// Length coercion to varchar2(n): assignment refuses a value over n bytes,
// an explicit cast cuts it. The cut backs off to the last whole character
// within the limit so the result is always valid in the database encoding.
VELMIC_FUNCTION(varchar2)
{
    Coercion c;
    if (!over_limit(fcinfo, &c))
        PG_RETURN_DATUM(PG_GETARG_DATUM(0));
    if (!c.is_explicit)
        too_long(varchar2_type.name, c.len, c.maxlen);
    PG_RETURN_TEXT_P(cstring_to_text_with_len(c.data, pg_mbcliplen(c.data, c.len, c.maxlen)));
}

// Planner support for both length coercions: the typmod scheme is the
// server's varchar one, so its simplification rules apply unchanged.
VELMIC_ALIAS(velmic_varchar_transform, varchar_support)

// varchar2 || varchar2. NULL propagates like any other operator unless
// velmic.varchar2_null_safe_concat is on; then NULL is the empty string
// and an empty result is NULL, as in Oracle.
VELMIC_FUNCTION(velmic_concat2)
{
    struct varlena *a = PG_ARGISNULL(0) ? nullptr : PG_GETARG_VARLENA_PP(0);
    struct varlena *b = PG_ARGISNULL(1) ? nullptr : PG_GETARG_VARLENA_PP(1);
    const size_t alen = a != nullptr ? VARSIZE_ANY_EXHDR(a) : 0;
    const size_t blen = b != nullptr ? VARSIZE_ANY_EXHDR(b) : 0;

    if (velmic::strings::null_safe_concat()) {
        if (alen == 0 && blen == 0)
            PG_RETURN_NULL();
    } else if (a == nullptr || b == nullptr) {
        PG_RETURN_NULL();
    }

    const size_t total = alen + blen;
    if (total > MaxAllocSize - VARHDRSZ)
        ereport(ERROR, (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED), errmsg("requested length too large")));
    text *result = static_cast<text *>(palloc(total + VARHDRSZ));
    SET_VARSIZE(result, total + VARHDRSZ);
    if (alen > 0)
        memcpy(VARDATA(result), VARDATA_ANY(a), alen);
    if (blen > 0)
        memcpy(VARDATA(result) + alen, VARDATA_ANY(b), blen);
    PG_RETURN_TEXT_P(result);
}
