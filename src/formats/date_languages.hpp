// Month and day names of Oracle's date languages (NLS_DATE_LANGUAGE), for
// the format models' MONTH, MON, DAY, DY and DL elements.
#pragma once

#include <string_view>

#include <cstdint>

#include "frame/pg.hpp"

extern "C" {
#include "lib/stringinfo.h"
}

namespace velmic::formats {

// The built-in English names (AMERICAN), upper case, Sunday first.
inline constexpr const char *month_names[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                              "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
inline constexpr const char *day_names[] = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                                            "THURSDAY", "FRIDAY", "SATURDAY"};

struct DateLanguage {
    const char *name;            // Oracle's name, upper case
    const char *alias;           // another name Oracle accepts, or nullptr
    const char *months[12];      // upper case, UTF-8
    const char *month_abbrs[12]; // MON
    const char *days[7];         // Sunday first
    const char *day_abbrs[7];    // DY
};

// The language Oracle names name (any case), or nullptr.
[[nodiscard]] const DateLanguage *find_date_language(std::string_view name);

// The language of velmic.nls_date_language; nullptr for AMERICAN.
[[nodiscard]] const DateLanguage *session_date_language();

// A word of the language in the database encoding: the table's UTF-8 as
// is, converted for other encodings.
[[nodiscard]] const char *language_word(const char *utf8);

// The widest of count words, in characters of the database encoding.
[[nodiscard]] int widest_word(const char *const *words, int count);

} // namespace velmic::formats

namespace velmic::formats {

enum class Case : std::uint8_t;

// Appends a word of a language in the element's case (upper, initcap,
// lower), blank-padded to width characters unless fill is on.
void append_language_word(StringInfo buf, const char *utf8_upper, Case c, int width, bool fill);

// Bytes of the input at its start that spell the word in any case, or 0.
[[nodiscard]] std::size_t match_language_word(std::string_view in, const char *utf8_upper);

} // namespace velmic::formats
