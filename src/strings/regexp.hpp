// What the Oracle regular-expression functions share between
// regexp_instr/regexp_replace and regexp_substr/regexp_count/regexp_like:
// option letters, the source in wide characters, one search, and the
// reading of their numeric arguments.
#pragma once

#include "frame/pg.hpp"

extern "C" {
#include "regex/regex.h"
}

namespace velmic::strings {

// Compile flags for the engine, whether to match globally, and the two
// Oracle meanings the engine has no flag for: '.' that stops at a line
// feed while [^...] does not (the engine's newline-stop does both), and
// 'x' that ignores white space but takes '#' as a plain character.
struct ReFlags {
    int cflags;
    bool global;
    bool dot_stops_at_newline;
    bool hash_is_literal;
};

// Parses a string of option letters (nullptr: none) with the meanings
// velmic.compatibility selects: PostgreSQL's letters by default, Oracle's
// match parameters (i, c, n, m, x) under oracle. Later letters override
// earlier ones; an unknown letter is an error.
[[nodiscard]] ReFlags parse_re_flags(text *opts);

// The pattern as the engine must compile it for these flags: the pattern
// itself, or a rewritten copy when a meaning above needs one.
[[nodiscard]] text *engine_pattern(text *pattern, const ReFlags &flags);

// A source string in the engine's wide characters.
struct Wide {
    pg_wchar *data;
    int len;
};

// Converts a source string to the engine's wide characters.
[[nodiscard]] Wide to_wide(text *src);

// Runs the pattern once from a character offset; engine failures other
// than "no match" (a cancel among them) are errors.
[[nodiscard]] bool re_execute(regex_t *re, const Wide &w, int start, int nmatch, regmatch_t *pmatch);

// Where the search for the next match starts after one from so to eo: an
// empty match moves on by one character so the search always advances.
[[nodiscard]] inline int next_start(const regmatch_t &m)
{
    return m.rm_so == m.rm_eo ? static_cast<int>(m.rm_eo) + 1 : static_cast<int>(m.rm_eo);
}

// Argument n as an option string, nullptr when absent or NULL.
[[nodiscard]] text *opts_arg(FunctionCallInfo fcinfo, int n);

// Reads an integer argument n into *value when it was passed; false when
// it is NULL. Positions and occurrences (lowest 1) and group numbers
// (lowest 0, the whole match) below their lowest value are errors.
[[nodiscard]] bool int_arg(FunctionCallInfo fcinfo, int n, const char *name, int lowest, int *value);

} // namespace velmic::strings
