// The byte and letter helpers the format-model parsers share (the model
// compilers and the NLS parameter string): parts of a view that cannot
// throw, and ASCII letter classes.
#pragma once

#include <cstddef>
#include <string_view>

namespace velmic::formats::model_text {

// len bytes of s from pos (string_view::substr could throw).
[[nodiscard]] inline std::string_view part(std::string_view s, std::size_t pos, std::size_t len)
{
    return {s.data() + pos, len};
}

// ASCII letter classes, whatever the C library's locale says.
[[nodiscard]] inline bool is_upper(char c)
{
    return c >= 'A' && c <= 'Z';
}
[[nodiscard]] inline bool is_lower(char c)
{
    return c >= 'a' && c <= 'z';
}
[[nodiscard]] inline bool is_alpha(char c)
{
    return is_upper(c) || is_lower(c);
}
[[nodiscard]] inline bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace velmic::formats::model_text
