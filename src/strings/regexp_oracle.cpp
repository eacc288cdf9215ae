// Oracle's regexp_substr, regexp_count and regexp_like, the two-argument
// regexp_replace, and replace with an omitted or NULL replacement, over the
// server's regular-expression engine. Option letters are those of
// regexp_instr; a NULL option string means none.

#include "frame/callconv.hpp"
#include "frame/compat.hpp"
#include "strings/regexp.hpp"

extern "C" {
#include "mb/pg_wchar.h"
#include "regex/regex.h"
#include "utils/varlena.h"
}

namespace velmic::strings {
namespace {

// regexp_substr(source, pattern [, position [, occurrence [, flags [, subexpr]]]]).
Datum substr_call(FunctionCallInfo fcinfo)
{
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        PG_RETURN_NULL();
    int position = 1;
    int occurrence = 1;
    int subexpr = 0;
    if (!int_arg(fcinfo, 2, "position", 1, &position) || !int_arg(fcinfo, 3, "occurrence", 1, &occurrence))
        PG_RETURN_NULL();
    if (!int_arg(fcinfo, 5, "subexpr", 0, &subexpr))
        PG_RETURN_NULL();
    const ReFlags flags = parse_re_flags(opts_arg(fcinfo, 4));
    regex_t *re = RE_compile_and_cache(engine_pattern(PG_GETARG_TEXT_PP(1), flags), flags.cflags, PG_GET_COLLATION());
    if (static_cast<size_t>(subexpr) > re->re_nsub)
        PG_RETURN_NULL();
    const Wide w = to_wide(PG_GETARG_TEXT_PP(0));
    const int nmatch = subexpr + 1;
    auto *pmatch = static_cast<regmatch_t *>(palloc(sizeof(regmatch_t) * nmatch));
    int start = position - 1;
    for (int found = 0; start <= w.len; start = next_start(pmatch[0])) {
        CHECK_FOR_INTERRUPTS();
        if (!re_execute(re, w, start, nmatch, pmatch))
            PG_RETURN_NULL();
        if (++found == occurrence)
            break;
    }
    if (start > w.len)
        PG_RETURN_NULL();
    const regmatch_t &m = pmatch[subexpr];
    if (m.rm_so < 0)
        PG_RETURN_NULL();
    const int chars = static_cast<int>(m.rm_eo - m.rm_so);
    char *bytes = static_cast<char *>(palloc(static_cast<Size>(chars) * pg_database_encoding_max_length() + 1));
    const int nbytes = pg_wchar2mb_with_len(w.data + m.rm_so, bytes, chars);
    PG_RETURN_TEXT_P(cstring_to_text_with_len(bytes, nbytes));
}

// regexp_count(source, pattern [, position [, flags]]).
Datum count_call(FunctionCallInfo fcinfo)
{
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        PG_RETURN_NULL();
    int position = 1;
    if (!int_arg(fcinfo, 2, "position", 1, &position))
        PG_RETURN_NULL();
    const ReFlags flags = parse_re_flags(opts_arg(fcinfo, 3));
    regex_t *re =
        RE_compile_and_cache(engine_pattern(PG_GETARG_TEXT_PP(1), flags), flags.cflags | REG_NOSUB, PG_GET_COLLATION());
    const Wide w = to_wide(PG_GETARG_TEXT_PP(0));
    regmatch_t m;
    int count = 0;
    for (int start = position - 1; start <= w.len && re_execute(re, w, start, 1, &m); start = next_start(m)) {
        CHECK_FOR_INTERRUPTS();
        count++;
    }
    PG_RETURN_INT32(count);
}

// regexp_like(source, pattern [, flags]).
Datum like_call(FunctionCallInfo fcinfo)
{
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        PG_RETURN_NULL();
    const ReFlags flags = parse_re_flags(opts_arg(fcinfo, 2));
    regex_t *re =
        RE_compile_and_cache(engine_pattern(PG_GETARG_TEXT_PP(1), flags), flags.cflags | REG_NOSUB, PG_GET_COLLATION());
    const Wide w = to_wide(PG_GETARG_TEXT_PP(0));
    PG_RETURN_BOOL(re_execute(re, w, 0, 0, nullptr));
}

// replace(source, search [, replacement]) with Oracle's NULL rules: no or a
// NULL replacement removes every occurrence, a NULL search leaves the
// source.
Datum replace_call(FunctionCallInfo fcinfo)
{
    if (PG_ARGISNULL(0))
        PG_RETURN_NULL();
    if (PG_ARGISNULL(1))
        return PG_GETARG_DATUM(0);
    const Datum replacement =
        PG_NARGS() > 2 && !PG_ARGISNULL(2) ? PG_GETARG_DATUM(2) : PointerGetDatum(cstring_to_text(""));
    return DirectFunctionCall3Coll(replace_text, PG_GET_COLLATION(), PG_GETARG_DATUM(0), PG_GETARG_DATUM(1),
                                   replacement);
}

} // namespace
} // namespace velmic::strings

using namespace velmic::strings;

// regexp_substr(source, pattern [, position [, occurrence [, flags
// [, subexpr]]]]): one symbol per overload, named by its argument count.
VELMIC_TEXT_ALIAS(ora_regexp_substr2, substr_call)
VELMIC_TEXT_ALIAS(ora_regexp_substr3, substr_call)
VELMIC_TEXT_ALIAS(ora_regexp_substr4, substr_call)
VELMIC_TEXT_ALIAS(ora_regexp_substr5, substr_call)
VELMIC_TEXT_ALIAS(ora_regexp_substr6, substr_call)

// regexp_count(source, pattern [, position [, flags]]).
VELMIC_ALIAS(ora_regexp_count2, count_call)
VELMIC_ALIAS(ora_regexp_count3, count_call)
VELMIC_ALIAS(ora_regexp_count4, count_call)

// regexp_like(source, pattern [, flags]).
VELMIC_ALIAS(ora_regexp_like2, like_call)
VELMIC_ALIAS(ora_regexp_like3, like_call)

// regexp_replace(source, pattern): removes every match; a NULL pattern
// leaves the source.
VELMIC_TEXT_FUNCTION(ora_regexp_replace2)
{
    if (PG_ARGISNULL(0))
        PG_RETURN_NULL();
    if (PG_ARGISNULL(1))
        return PG_GETARG_DATUM(0);
    const ReFlags flags = parse_re_flags(nullptr);
    PG_RETURN_TEXT_P(replace_text_regexp(PG_GETARG_TEXT_PP(0), engine_pattern(PG_GETARG_TEXT_PP(1), flags),
                                         cstring_to_text(""), flags.cflags, PG_GET_COLLATION(), 0, 0));
}

// replace(source, search [, replacement]).
VELMIC_TEXT_ALIAS(ora_replace2, replace_call)
VELMIC_TEXT_ALIAS(ora_replace3, replace_call)
