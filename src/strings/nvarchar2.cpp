// nvarchar2: a text type whose declared length counts characters of the
// database encoding, and its length coercion.

#include "frame/callconv.hpp"
#include "strings/chartypes.hpp"

extern "C" {
#include "libpq/pqformat.h"
#include "mb/pg_wchar.h"
}

namespace velmic::strings {
namespace {

// Checks a value against a character limit and builds it; a value within
// the limit in bytes cannot exceed it in characters, so it is not counted.
text *nvarchar2_input(const char *s, size_t len, int32 typmod)
{
    const int32 maxlen = declared_length(typmod);
    if (maxlen >= 0 && len > static_cast<size_t>(maxlen)) {
        const int chars = pg_mbstrlen_with_len(s, static_cast<int>(len));
        if (chars > maxlen)
            ereport(ERROR,
                    (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                     errmsg("input value length is %zd; too long for type nvarchar2(%zd)",
                            static_cast<ssize_t>(chars), static_cast<ssize_t>(maxlen))));
    }
    return cstring_to_text_with_len(s, static_cast<int>(len));
}

} // namespace
} // namespace velmic::strings

using namespace velmic::strings;

// Text input of nvarchar2.
VELMIC_FUNCTION(nvarchar2in)
{
    const char *s = PG_GETARG_CSTRING(0);
    PG_RETURN_TEXT_P(nvarchar2_input(s, strlen(s), PG_GETARG_INT32(2)));
}

// Text output of nvarchar2: the same as varchar2's.
VELMIC_ALIAS(nvarchar2out, varchar2out)

// Binary input of nvarchar2: the bytes arrive in the client encoding.
VELMIC_FUNCTION(nvarchar2recv)
{
    StringInfo buf = reinterpret_cast<StringInfo>(PG_GETARG_POINTER(0));
    int nbytes = 0;
    char *str = pq_getmsgtext(buf, buf->len - buf->cursor, &nbytes);
    text *result = nvarchar2_input(str, static_cast<size_t>(nbytes), PG_GETARG_INT32(2));
    pfree(str);
    PG_RETURN_TEXT_P(result);
}

// Length coercion to nvarchar2(n): assignment refuses a value over n
// characters, an explicit cast keeps its first n characters.
VELMIC_FUNCTION(nvarchar2)
{
    struct varlena *source = PG_GETARG_VARLENA_PP(0);
    const int32 maxlen = declared_length(PG_GETARG_INT32(1));
    const bool is_explicit = PG_GETARG_BOOL(2);
    const int len = static_cast<int>(VARSIZE_ANY_EXHDR(source));

    if (maxlen < 0 || len <= maxlen)
        PG_RETURN_DATUM(PG_GETARG_DATUM(0));

    const char *data = VARDATA_ANY(source);
    const int clip = pg_mbcharcliplen(data, len, maxlen);
    if (!is_explicit && clip < len)
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                 errmsg("input value too long for type nvarchar2(%d)", maxlen)));
    PG_RETURN_TEXT_P(cstring_to_text_with_len(data, clip));
}
