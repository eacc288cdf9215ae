// Option letters of the Oracle regular-expression functions, shared by
// regexp_instr/regexp_replace and regexp_substr/regexp_count/regexp_like.
#pragma once

#include "frame/pg.hpp"

namespace velmic::strings {

// Compile flags for the engine and whether to match globally.
struct ReFlags {
    int cflags;
    bool global;
};

// Parses a string of option letters (nullptr: none); later letters
// override earlier ones; an unknown letter is an error.
[[nodiscard]] ReFlags parse_re_flags(text *opts);

} // namespace velmic::strings
