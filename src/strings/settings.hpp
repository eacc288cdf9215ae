// The string functions' settings: substr's answer to a zero length and
// varchar2 concatenation of NULL. Each follows velmic.compatibility until it
// is set.
#pragma once

#include "frame/settings.hpp"

namespace velmic::strings {

// Values of velmic.using_substring_zero_width_in_substr.
enum class SubstrZeroWidth : int {
    warning_oracle = 0,
    warning_velmic = 1,
    oracle = 2,
    velmic = 3,
};

extern int using_substring_zero_width_in_substr;
extern bool varchar2_null_safe_concat;

// Whether the two settings were set by anything but their built-in default;
// only then do they hold against velmic.compatibility.
extern bool substr_zero_width_explicit;
extern bool varchar2_null_safe_concat_explicit;

// Defines the settings; called when the library loads.
void init();

// What substr does with a zero length, under the setting in force.
[[nodiscard]] inline SubstrZeroWidth substr_zero_width()
{
    if (!substr_zero_width_explicit && settings::oracle_mode())
        return SubstrZeroWidth::oracle;
    return static_cast<SubstrZeroWidth>(using_substring_zero_width_in_substr);
}

// Whether varchar2 concatenation takes NULL as the empty string.
[[nodiscard]] inline bool null_safe_concat()
{
    if (!varchar2_null_safe_concat_explicit && settings::oracle_mode())
        return true;
    return varchar2_null_safe_concat;
}

} // namespace velmic::strings
