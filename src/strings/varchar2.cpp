// varchar2: a text type whose declared length counts bytes, its length
// coercion and planner support, and the concatenation bound to ||.

#include "frame/callconv.hpp"
#include "frame/settings.hpp"
#include "strings/chartypes.hpp"

extern "C" {
#include "libpq/pqformat.h"
#include "mb/pg_wchar.h"
}

namespace velmic::strings {
namespace {

// Checks a value against a byte limit and builds it; used by text and
// binary input, so a COPY or a bound parameter is held to the column's size.
text *varchar2_input(const char *s, size_t len, int32 typmod)
{
    const int32 maxlen = declared_length(typmod);
    if (maxlen >= 0 && len > static_cast<size_t>(maxlen))
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                 errmsg("input value length is %zd; too long for type varchar2(%zd)",
                        static_cast<ssize_t>(len), static_cast<ssize_t>(maxlen))));
    return cstring_to_text_with_len(s, static_cast<int>(len));
}

} // namespace
} // namespace velmic::strings

using namespace velmic::strings;

// Text input of varchar2.
VELMIC_FUNCTION(varchar2in)
{
    const char *s = PG_GETARG_CSTRING(0);
    PG_RETURN_TEXT_P(varchar2_input(s, strlen(s), PG_GETARG_INT32(2)));
}

// Text output of varchar2 and nvarchar2.
VELMIC_FUNCTION(varchar2out)
{
    PG_RETURN_CSTRING(TextDatumGetCString(PG_GETARG_DATUM(0)));
}

// Binary input of varchar2: the bytes arrive in the client encoding.
VELMIC_FUNCTION(varchar2recv)
{
    StringInfo buf = reinterpret_cast<StringInfo>(PG_GETARG_POINTER(0));
    int nbytes = 0;
    char *str = pq_getmsgtext(buf, buf->len - buf->cursor, &nbytes);
    text *result = varchar2_input(str, static_cast<size_t>(nbytes), PG_GETARG_INT32(2));
    pfree(str);
    PG_RETURN_TEXT_P(result);
}

// Length coercion to varchar2(n): assignment refuses a value over n bytes,
// an explicit cast cuts it. The cut backs off to the last whole character
// within the limit so the result is always valid in the database encoding.
VELMIC_FUNCTION(varchar2)
{
    struct varlena *source = PG_GETARG_VARLENA_PP(0);
    const int32 maxlen = declared_length(PG_GETARG_INT32(1));
    const bool is_explicit = PG_GETARG_BOOL(2);
    const int len = static_cast<int>(VARSIZE_ANY_EXHDR(source));

    if (maxlen < 0 || len <= maxlen)
        PG_RETURN_DATUM(PG_GETARG_DATUM(0));

    if (!is_explicit)
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                 errmsg("input value length is %d; too long for type varchar2(%d)", len, maxlen)));

    const char *data = VARDATA_ANY(source);
    const int clip = pg_mbcliplen(data, len, maxlen);
    PG_RETURN_TEXT_P(cstring_to_text_with_len(data, clip));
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

    if (velmic::settings::null_safe_concat()) {
        if (alen == 0 && blen == 0)
            PG_RETURN_NULL();
    } else if (a == nullptr || b == nullptr) {
        PG_RETURN_NULL();
    }

    const size_t total = alen + blen;
    if (total > MaxAllocSize - VARHDRSZ)
        ereport(ERROR,
                (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED),
                 errmsg("requested length too large")));
    text *result = static_cast<text *>(palloc(total + VARHDRSZ));
    SET_VARSIZE(result, total + VARHDRSZ);
    if (alen > 0)
        memcpy(VARDATA(result), VARDATA_ANY(a), alen);
    if (blen > 0)
        memcpy(VARDATA(result) + alen, VARDATA_ANY(b), blen);
    PG_RETURN_TEXT_P(result);
}
