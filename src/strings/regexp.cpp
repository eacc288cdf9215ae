// Oracle's regexp_instr and regexp_replace over the server's regular
// expression engine: argument handling, option letters (PostgreSQL's or
// Oracle's, as velmic.compatibility says) and the pattern rewriting Oracle's
// need, collection of match positions and the choice of occurrence.

#include "frame/callconv.hpp"
#include "frame/compat.hpp"
#include "frame/settings.hpp"
#include "strings/regexp.hpp"

extern "C" {
#include "mb/pg_wchar.h"
#include "regex/regex.h"
#include "utils/varlena.h"
}

namespace velmic::strings {

namespace {

// PostgreSQL's option letters, velmic's default meanings.
[[nodiscard]] ReFlags velmic_flags(const char *s, int len)
{
    ReFlags flags{REG_ADVANCED, false, false, false};
    for (int i = 0; i < len; i++) {
        switch (s[i]) {
        case 'b':
        case 'e':
            flags.cflags &= ~(REG_ADVANCED | REG_QUOTE);
            break;
        case 'c':
            flags.cflags &= ~REG_ICASE;
            break;
        case 'g':
            flags.global = true;
            break;
        case 'i':
            flags.cflags |= REG_ICASE;
            break;
        case 'm':
        case 'n':
            flags.cflags |= REG_NEWLINE;
            break;
        case 'p':
            flags.cflags |= REG_NLSTOP;
            flags.cflags &= ~REG_NLANCH;
            break;
        case 'q':
            flags.cflags |= REG_QUOTE;
            flags.cflags &= ~REG_ADVANCED;
            break;
        case 's':
            flags.cflags &= ~REG_NEWLINE;
            break;
        case 't':
            flags.cflags &= ~REG_EXPANDED;
            break;
        case 'w':
            flags.cflags &= ~REG_NLSTOP;
            flags.cflags |= REG_NLANCH;
            break;
        case 'x':
            flags.cflags |= REG_EXPANDED;
            break;
        default:
            ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                            errmsg("invalid regular expression option: \"%.*s\"", pg_mblen(s + i), s + i)));
        }
    }
    return flags;
}

// Oracle's match parameters. With none, '.' stops at a line feed and ^/$
// anchor the whole string; Oracle refuses any other letter (ORA-01760).
[[nodiscard]] ReFlags oracle_flags(const char *s, int len)
{
    ReFlags flags{REG_ADVANCED, false, true, false};
    for (int i = 0; i < len; i++) {
        switch (s[i]) {
        case 'c':
            flags.cflags &= ~REG_ICASE;
            break;
        case 'i':
            flags.cflags |= REG_ICASE;
            break;
        case 'm':
            flags.cflags |= REG_NLANCH;
            break;
        case 'n':
            flags.dot_stops_at_newline = false;
            break;
        case 'x':
            flags.cflags |= REG_EXPANDED;
            flags.hash_is_literal = true;
            break;
        default:
            ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                            errmsg("illegal argument for function: match parameter \"%.*s\"", pg_mblen(s + i), s + i),
                            errhint("Under velmic.compatibility = oracle the match parameters are i, c, n, m and x.")));
        }
    }
    return flags;
}

// The end of the bracket expression that opens at p[i] (one past its ']',
// or len when it is not closed: the engine reports that).
[[nodiscard]] Size bracket_end(const char *p, Size len, Size i)
{
    Size j = i + 1;
    if (j < len && p[j] == '^')
        j++;
    if (j < len && p[j] == ']')
        j++;
    while (j < len) {
        if (p[j] == '\\') {
            j += 2;
        } else if (p[j] == '[' && j + 1 < len && (p[j + 1] == ':' || p[j + 1] == '.' || p[j + 1] == '=')) {
            const char delim = p[j + 1];
            j += 2;
            while (j + 1 < len && !(p[j] == delim && p[j + 1] == ']'))
                j++;
            j += 2;
        } else if (p[j] == ']') {
            return j + 1;
        } else {
            j++;
        }
    }
    return len;
}

// Copies an advanced-syntax pattern to out (nullptr: only measures),
// writing a '.' outside bracket expressions as [^\n] and a '#' there as
// \# when the flags ask; escapes and bracket expressions pass unchanged.
// Returns the length of the result.
[[nodiscard]] Size rewrite_pattern(const char *p, Size len, const ReFlags &flags, char *out)
{
    Size n = 0;
    auto put = [&](const char *from, Size k) {
        if (out != nullptr)
            memcpy(out + n, from, k);
        n += k;
    };
    unsigned int steps = 0;
    for (Size i = 0; i < len;) {
        if ((++steps & 0xffff) == 0)
            CHECK_FOR_INTERRUPTS();
        Size k = 1;
        if (p[i] == '\\') {
            k = i + 1 < len ? 2 : 1;
        } else if (p[i] == '[') {
            k = bracket_end(p, len, i) - i;
        } else if (p[i] == '.' && flags.dot_stops_at_newline) {
            put("[^\\n]", 5);
            i++;
            continue;
        } else if (p[i] == '#' && flags.hash_is_literal) {
            put("\\#", 2);
            i++;
            continue;
        }
        put(p + i, k);
        i += k;
    }
    return n;
}

} // namespace

// Parses a string of option letters by the meanings of the current
// velmic.compatibility.
ReFlags parse_re_flags(text *opts)
{
    const char *s = opts == nullptr ? "" : VARDATA_ANY(opts);
    const int len = opts == nullptr ? 0 : static_cast<int>(VARSIZE_ANY_EXHDR(opts));
    return settings::oracle_mode() ? oracle_flags(s, len) : velmic_flags(s, len);
}

// Rewrites the pattern only when it has something the flags change; a
// literal pattern (***=) is never rewritten.
text *engine_pattern(text *pattern, const ReFlags &flags)
{
    if (!flags.dot_stops_at_newline && !flags.hash_is_literal)
        return pattern;
    const char *p = VARDATA_ANY(pattern);
    const Size len = VARSIZE_ANY_EXHDR(pattern);
    if (len >= 4 && memcmp(p, "***=", 4) == 0)
        return pattern;
    // Every rewrite lengthens the pattern, so an equal length means none.
    const Size out_len = rewrite_pattern(p, len, flags, nullptr);
    if (out_len == len)
        return pattern;
    auto *result = static_cast<text *>(palloc(VARHDRSZ + out_len));
    SET_VARSIZE(result, VARHDRSZ + out_len);
    (void) rewrite_pattern(p, len, flags, VARDATA(result));
    return result;
}

// The source in wide characters, one more slot than it needs.
Wide to_wide(text *src)
{
    const int bytes = static_cast<int>(VARSIZE_ANY_EXHDR(src));
    auto *data = static_cast<pg_wchar *>(palloc(sizeof(pg_wchar) * (static_cast<Size>(bytes) + 1)));
    return {data, pg_mb2wchar_with_len(VARDATA_ANY(src), data, bytes)};
}

// One search from a character offset.
bool re_execute(regex_t *re, const Wide &w, int start, int nmatch, regmatch_t *pmatch)
{
    const int rc = pg_regexec(re, w.data, w.len, start, nullptr, nmatch, pmatch, 0);
    if (rc != REG_OKAY && rc != REG_NOMATCH) {
        char msg[100];
        CHECK_FOR_INTERRUPTS();
        pg_regerror(rc, re, msg, sizeof(msg));
        ereport(ERROR, (errcode(ERRCODE_INVALID_REGULAR_EXPRESSION), errmsg("regular expression failed: %s", msg)));
    }
    return rc == REG_OKAY;
}

// An option-string argument.
text *opts_arg(FunctionCallInfo fcinfo, int n)
{
    return PG_NARGS() > n && !PG_ARGISNULL(n) ? PG_GETARG_TEXT_PP(n) : nullptr;
}

// An integer argument with its lowest value.
bool int_arg(FunctionCallInfo fcinfo, int n, const char *name, int lowest, int *value)
{
    if (PG_NARGS() <= n)
        return true;
    if (PG_ARGISNULL(n))
        return false;
    *value = PG_GETARG_INT32(n);
    if (*value < lowest)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                        lowest > 0 ? errmsg("argument '%s' must be a number greater than 0", name)
                                   : errmsg("argument '%s' must be a positive number", name)));
    return true;
}

namespace {

// Largest number of offsets the match array may hold (one allocation).
constexpr int MAX_MATCH_ENTRIES = 0x0FFFFFFF;

// The matches of one call: for each, npatterns (start, end) pairs of
// 0-based character offsets (-1 for a group that took no part), followed by
// the string's length in characters.
struct Matches {
    int nmatches;
    int npatterns;
    int *offsets;
};

// Collects matches of pattern in src from character offset start, at most
// limit of them when matching globally (0: no limit).
[[nodiscard]] Matches setup_regexp_matches(text *src, text *pattern, ReFlags flags, int start, Oid collation,
                                           bool use_groups, int limit)
{
    const int cflags = use_groups ? flags.cflags : flags.cflags | REG_NOSUB;
    regex_t *re = RE_compile_and_cache(engine_pattern(pattern, flags), cflags, collation);

    const Wide w = to_wide(src);

    const bool groups = use_groups && re->re_nsub > 0;
    Matches m{0, groups ? static_cast<int>(re->re_nsub) : 1, nullptr};
    const int pmatch_len = groups ? static_cast<int>(re->re_nsub) + 1 : 1;
    regmatch_t *pmatch = static_cast<regmatch_t *>(palloc(sizeof(regmatch_t) * pmatch_len));

    int array_len = flags.global ? 255 : 31;
    m.offsets = static_cast<int *>(palloc(sizeof(int) * array_len));
    int idx = 0;
    int search = start;
    // Each search is cheap when matches are empty, but there can be one at
    // every character of a long string: cancel is checked now and then.
    unsigned int searches = 0;
    while (search <= w.len && re_execute(re, w, search, pmatch_len, pmatch)) {
        if ((++searches & 0x3fff) == 0)
            CHECK_FOR_INTERRUPTS();
        const int64 needed = static_cast<int64>(idx) + m.npatterns * 2 + 1;
        if (needed > array_len) {
            int64 grown = array_len;
            while (grown < needed)
                grown = grown * 2 + 1;
            if (grown > MAX_MATCH_ENTRIES)
                ereport(ERROR,
                        (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED), errmsg("too many regular expression matches")));
            array_len = static_cast<int>(grown);
            m.offsets = static_cast<int *>(repalloc(m.offsets, sizeof(int) * array_len));
        }
        if (groups) {
            for (int i = 1; i <= m.npatterns; i++) {
                m.offsets[idx++] = static_cast<int>(pmatch[i].rm_so);
                m.offsets[idx++] = static_cast<int>(pmatch[i].rm_eo);
            }
        } else {
            m.offsets[idx++] = static_cast<int>(pmatch[0].rm_so);
            m.offsets[idx++] = static_cast<int>(pmatch[0].rm_eo);
        }
        m.nmatches++;
        if (!flags.global || m.nmatches == limit)
            break;
        search = next_start(pmatch[0]);
    }
    m.offsets[idx] = w.len;
    return m;
}

// regexp_instr with however many of its seven arguments were passed.
Datum regexp_instr_call(FunctionCallInfo fcinfo)
{
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        PG_RETURN_NULL();
    const int nargs = PG_NARGS();
    int position = 1;
    int occurrence = 1;
    int return_opt = 0;
    int group = 0;
    if (!int_arg(fcinfo, 2, "position", 1, &position) || !int_arg(fcinfo, 3, "occurence", 1, &occurrence))
        PG_RETURN_NULL();
    if (nargs > 4) {
        if (PG_ARGISNULL(4))
            PG_RETURN_NULL();
        return_opt = PG_GETARG_INT32(4);
        if (return_opt != 0 && return_opt != 1)
            ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("argument 'return_opt' must be 0 or 1")));
    }
    text *opts = opts_arg(fcinfo, 5);
    if (!int_arg(fcinfo, 6, "group", 0, &group))
        PG_RETURN_NULL();

    ReFlags flags = parse_re_flags(opts);
    flags.global = true;
    // Matches after the wanted one never change the answer.
    const Matches m = setup_regexp_matches(PG_GETARG_TEXT_PP(0), PG_GETARG_TEXT_PP(1), flags, position - 1,
                                           PG_GET_COLLATION(), group > 0, occurrence);
    if (m.nmatches < occurrence || group > m.npatterns)
        PG_RETURN_INT32(0);
    const int pair = group > 0 ? group - 1 : 0;
    const int offset = m.offsets[(static_cast<int64>(occurrence) - 1) * m.npatterns * 2 + pair * 2 + return_opt];
    PG_RETURN_INT32(offset < 0 ? 0 : offset + 1);
}

// Replaces matches of pattern in src from a character offset: all of them
// when n is 0, else the nth. A NULL replacement removes them, as in Oracle.
Datum replace(FunctionCallInfo fcinfo, const ReFlags &flags, int start, int n)
{
    text *replacement = PG_ARGISNULL(2) ? cstring_to_text("") : PG_GETARG_TEXT_PP(2);
    PG_RETURN_TEXT_P(replace_text_regexp(PG_GETARG_TEXT_PP(0), engine_pattern(PG_GETARG_TEXT_PP(1), flags), replacement,
                                         flags.cflags, PG_GET_COLLATION(), start, n));
}

// Applies the NULL rules shared by every replace form: a NULL pattern
// leaves the source, a NULL source gives NULL. Returns true when the
// result is decided.
[[nodiscard]] bool replace_nulls(FunctionCallInfo fcinfo, Datum *result)
{
    if (PG_ARGISNULL(1)) {
        if (PG_ARGISNULL(0)) {
            fcinfo->isnull = true;
            *result = static_cast<Datum>(0);
        } else {
            *result = PG_GETARG_DATUM(0);
        }
        return true;
    }
    if (PG_ARGISNULL(0)) {
        fcinfo->isnull = true;
        *result = static_cast<Datum>(0);
        return true;
    }
    return false;
}

// regexp_replace with position, occurrence and flags, as far as passed.
Datum replace_extended(FunctionCallInfo fcinfo)
{
    const int nargs = PG_NARGS();
    if ((nargs > 3 && PG_ARGISNULL(3)) || (nargs > 4 && PG_ARGISNULL(4)))
        PG_RETURN_NULL();
    Datum result;
    if (replace_nulls(fcinfo, &result))
        return result;
    int position = 1;
    int occurrence = 0;
    if (nargs > 3) {
        position = PG_GETARG_INT32(3);
        if (position < 1)
            ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                            errmsg("argument 'position' must be a number greater than 0")));
    }
    if (nargs > 4) {
        occurrence = PG_GETARG_INT32(4);
        if (occurrence < 0)
            ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                            errmsg("argument 'occurrence' must be a positive number")));
    }
    const ReFlags flags = parse_re_flags(opts_arg(fcinfo, 5));
    if (flags.global)
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("modifier 'g' is not supported by this function")));
    return replace(fcinfo, flags, position - 1, occurrence);
}

} // namespace
} // namespace velmic::strings

using namespace velmic::strings;

// regexp_instr(source, pattern [, position [, occurrence [, return_opt [, flags
// [, group]]]]]): one symbol per overload.
VELMIC_ALIAS(velmic_regexp_instr, regexp_instr_call)
VELMIC_ALIAS(velmic_regexp_instr_no_start, regexp_instr_call)
VELMIC_ALIAS(velmic_regexp_instr_no_n, regexp_instr_call)
VELMIC_ALIAS(velmic_regexp_instr_no_endoption, regexp_instr_call)
VELMIC_ALIAS(velmic_regexp_instr_no_flags, regexp_instr_call)
VELMIC_ALIAS(velmic_regexp_instr_no_subexpr, regexp_instr_call)

// regexp_replace(source, pattern, replacement): every match.
VELMIC_TEXT_FUNCTION(velmic_textregexreplace_noopt)
{
    Datum result;
    if (replace_nulls(fcinfo, &result))
        return result;
    return replace(fcinfo, parse_re_flags(nullptr), 0, 0);
}

// regexp_replace(source, pattern, replacement, flags): every match, with or
// without 'g'.
VELMIC_TEXT_FUNCTION(velmic_textregexreplace)
{
    if (PG_NARGS() > 3 && PG_ARGISNULL(3))
        PG_RETURN_NULL();
    Datum result;
    if (replace_nulls(fcinfo, &result))
        return result;
    text *opts = PG_NARGS() > 3 ? PG_GETARG_TEXT_PP(3) : nullptr;
    if (opts != nullptr && VARSIZE_ANY_EXHDR(opts) > 0) {
        const char *s = VARDATA_ANY(opts);
        if (*s >= '0' && *s <= '9')
            ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                            errmsg("invalid regular expression option: \"%.*s\"", pg_mblen(s), s),
                            errhint("If you meant to use regexp_replace() with a start parameter, cast the fourth "
                                    "argument to integer explicitly.")));
    }
    return replace(fcinfo, parse_re_flags(opts), 0, 0);
}

// regexp_replace(source, pattern, replacement, position [, occurrence
// [, flags]]): one symbol per overload.
VELMIC_TEXT_ALIAS(velmic_textregexreplace_extended, replace_extended)
VELMIC_TEXT_ALIAS(velmic_textregexreplace_extended_no_n, replace_extended)
VELMIC_TEXT_ALIAS(velmic_textregexreplace_extended_no_flags, replace_extended)
