// Text helpers every subsystem may use: names the caller gives in any case
// (Oracle's parameter and attribute names, zone abbreviations, method
// names) compared with the upper-case names of a table.
#pragma once

#include <string_view>

namespace velmic::frame {

// True when given is the upper-case name upper in any ASCII case.
[[nodiscard]] constexpr bool equals_name(std::string_view given, std::string_view upper)
{
    if (given.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < given.size(); i++) {
        char c = given[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != upper[i])
            return false;
    }
    return true;
}

// The text without the blanks around it.
[[nodiscard]] constexpr std::string_view trim_blanks(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// True when given, with surrounding blanks and in any case, is the
// upper-case name upper.
[[nodiscard]] constexpr bool names_match(std::string_view given, std::string_view upper)
{
    return equals_name(trim_blanks(given), upper);
}

} // namespace velmic::frame
