// The version-1 calling conventions shared by every entry point: how an
// entry point is declared and exported, how text arguments are read and
// results built, and how row results are formed.
#pragma once

#include <string_view>

#include "frame/pg.hpp"

extern "C" {
#include "access/htup_details.h"
}

// Declares and exports an SQL-callable entry point together with its
// pg_finfo_ companion; the body follows the macro.
#define VELMIC_FUNCTION(name)                   \
    extern "C" {                                \
    VELMIC_EXPORT Datum name(PG_FUNCTION_ARGS); \
    PG_FUNCTION_INFO_V1(name);                  \
    }                                           \
    extern "C" Datum name([[maybe_unused]] FunctionCallInfo fcinfo)

// Exports name as one more entry point of impl (an entry point or any
// Datum (FunctionCallInfo) function declared before it): SQL objects bind to
// C symbols by name, so each overload or older name keeps a symbol of its
// own that only forwards the call.
#define VELMIC_ALIAS(name, impl) \
    VELMIC_FUNCTION(name)        \
    {                            \
        return impl(fcinfo);     \
    }

namespace velmic::frame {

// Payload bytes of a text-like value already de-toasted (packed form allowed).
[[nodiscard]] inline std::string_view text_view(const struct varlena *v)
{
    return {VARDATA_ANY(v), VARSIZE_ANY_EXHDR(v)};
}

// Reads argument n as a text-like value through the packed de-toasting,
// for callers that only read its bytes.
[[nodiscard]] inline std::string_view text_arg(FunctionCallInfo fcinfo, int n)
{
    return text_view(reinterpret_cast<struct varlena *>(PG_DETOAST_DATUM_PACKED(PG_GETARG_DATUM(n))));
}

// Builds a text value in the current memory context.
[[nodiscard]] inline text *make_text(std::string_view s)
{
    return cstring_to_text_with_len(s.data(), static_cast<int>(s.size()));
}

// Copies a text-like value into a palloc'd zero-terminated string.
[[nodiscard]] inline char *to_cstring(std::string_view s)
{
    return pnstrdup(s.data(), s.size());
}

// True when argument n was passed and is not NULL.
[[nodiscard]] inline bool has_arg(FunctionCallInfo fcinfo, int n)
{
    return PG_NARGS() > n && !PG_ARGISNULL(n);
}

// The declared composite result type of the call, blessed for
// heap_form_tuple; anything else is an internal error.
[[nodiscard]] inline TupleDesc row_result_desc(FunctionCallInfo fcinfo)
{
    TupleDesc desc;
    if (get_call_result_type(fcinfo, nullptr, &desc) != TYPEFUNC_COMPOSITE)
        elog(ERROR, "return type must be a row type");
    return BlessTupleDesc(desc);
}

// Forms a row of the call's declared result type and returns it as a datum.
[[nodiscard]] inline Datum return_row(FunctionCallInfo fcinfo, Datum *values, bool *nulls)
{
    TupleDesc desc = row_result_desc(fcinfo);
    HeapTuple tuple = heap_form_tuple(desc, values, nulls);
    return HeapTupleGetDatum(tuple);
}

} // namespace velmic::frame
