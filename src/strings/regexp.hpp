// Option letters of the Oracle regular-expression functions, shared by
// regexp_instr/regexp_replace and regexp_substr/regexp_count/regexp_like.
#pragma once

#include "frame/pg.hpp"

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

} // namespace velmic::strings
