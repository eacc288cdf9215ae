// Shared pieces of the varchar2 and nvarchar2 types: the typmod, the
// input functions and the arguments of the length coercion.
#pragma once

#include "frame/pg.hpp"

extern "C" {
#include "libpq/pqformat.h"
#include "mb/pg_wchar.h"
}

// Text output is the same for both types; nvarchar2out forwards here.
extern "C" Datum varchar2out(PG_FUNCTION_ARGS);

namespace velmic::strings {

// Declared maximum length of a typmod, or -1 when none was declared
// (typmods follow the server's varchar scheme: length + header size).
[[nodiscard]] inline int32 declared_length(int32 typmod)
{
    return typmod < static_cast<int32>(VARHDRSZ) ? -1 : typmod - static_cast<int32>(VARHDRSZ);
}

// Refuses a value of len units over the declared length of type(maxlen).
[[noreturn]] inline void too_long(const char *type, int64 len, int32 maxlen)
{
    ereport(ERROR,
            (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("input value length is %lld; too long for type %s(%d)",
                                                              static_cast<long long>(len), type, maxlen)));
    pg_unreachable();
}

// One of the two types: its name for messages, and whether its declared
// length counts characters of the database encoding rather than bytes.
struct CharType {
    const char *name;
    bool counts_chars;
};

constexpr CharType varchar2_type = {"varchar2", false};
constexpr CharType nvarchar2_type = {"nvarchar2", true};

// Checks a value against the length a typmod declares and builds it; a
// value within the limit in bytes cannot exceed it in characters, so it is
// only counted when over.
[[nodiscard]] inline text *checked_input(const CharType &type, const char *s, size_t len, int32 typmod)
{
    const int32 maxlen = declared_length(typmod);
    if (maxlen >= 0 && len > static_cast<size_t>(maxlen)) {
        const int64 units =
            type.counts_chars ? pg_mbstrlen_with_len(s, static_cast<int>(len)) : static_cast<int64>(len);
        if (units > maxlen)
            too_long(type.name, units, maxlen);
    }
    return cstring_to_text_with_len(s, static_cast<int>(len));
}

// Text input (cstring, type oid, typmod) of a type.
[[nodiscard]] inline Datum text_input(FunctionCallInfo fcinfo, const CharType &type)
{
    const char *s = PG_GETARG_CSTRING(0);
    PG_RETURN_TEXT_P(checked_input(type, s, strlen(s), PG_GETARG_INT32(2)));
}

// Binary input (buffer, type oid, typmod) of a type: the bytes arrive in
// the client encoding, and a COPY or a bound parameter is held to the
// column's size too.
[[nodiscard]] inline Datum binary_input(FunctionCallInfo fcinfo, const CharType &type)
{
    StringInfo buf = reinterpret_cast<StringInfo>(PG_GETARG_POINTER(0));
    int nbytes = 0;
    char *str = pq_getmsgtext(buf, buf->len - buf->cursor, &nbytes);
    text *result = checked_input(type, str, static_cast<size_t>(nbytes), PG_GETARG_INT32(2));
    pfree(str);
    PG_RETURN_TEXT_P(result);
}

// The arguments of a length coercion (value, typmod, explicit) for a value
// whose bytes exceed the declared length.
struct Coercion {
    const char *data;
    int len;
    int32 maxlen;
    bool is_explicit;
};

// Reads a length coercion's arguments; false when the value is within the
// limit in bytes, so it passes unchanged (no limit counts fewer units).
[[nodiscard]] inline bool over_limit(FunctionCallInfo fcinfo, Coercion *c)
{
    struct varlena *source = PG_GETARG_VARLENA_PP(0);
    c->data = VARDATA_ANY(source);
    c->len = static_cast<int>(VARSIZE_ANY_EXHDR(source));
    c->maxlen = declared_length(PG_GETARG_INT32(1));
    c->is_explicit = PG_GETARG_BOOL(2);
    return c->maxlen >= 0 && c->len > c->maxlen;
}

} // namespace velmic::strings
