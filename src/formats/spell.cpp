// English words for numbers (the SP and SPTH suffixes, YEAR), ordinal
// suffixes and Roman numerals; suffix output is English in every language.

#include <cstring>

#include "formats/format_model.hpp"

namespace velmic::formats {
namespace {

constexpr const char *units[] = {"ZERO",     "ONE",     "TWO",     "THREE",     "FOUR",     "FIVE",    "SIX",
                                 "SEVEN",    "EIGHT",   "NINE",    "TEN",       "ELEVEN",   "TWELVE",  "THIRTEEN",
                                 "FOURTEEN", "FIFTEEN", "SIXTEEN", "SEVENTEEN", "EIGHTEEN", "NINETEEN"};
constexpr const char *tens[] = {"", "", "TWENTY", "THIRTY", "FORTY", "FIFTY", "SIXTY", "SEVENTY", "EIGHTY", "NINETY"};

// Words of 1..999.
void spell_hundreds(StringInfo buf, int n)
{
    if (n >= 100) {
        appendStringInfo(buf, "%s HUNDRED", units[n / 100]);
        n %= 100;
        if (n == 0)
            return;
        appendStringInfoChar(buf, ' ');
    }
    if (n < 20) {
        appendStringInfoString(buf, units[n]);
        return;
    }
    appendStringInfoString(buf, tens[n / 10]);
    if (n % 10 != 0)
        appendStringInfo(buf, "-%s", units[n % 10]);
}

struct Ordinal {
    const char *cardinal, *ordinal;
};
constexpr Ordinal irregular[] = {{"ONE", "FIRST"},    {"TWO", "SECOND"}, {"THREE", "THIRD"},   {"FIVE", "FIFTH"},
                                 {"EIGHT", "EIGHTH"}, {"NINE", "NINTH"}, {"TWELVE", "TWELFTH"}};

} // namespace

// Words of n, upper case, as Oracle's SP spells it (no "AND").
void spell_cardinal(StringInfo buf, std::int64_t n)
{
    if (n < 0) {
        appendStringInfoString(buf, "MINUS ");
        n = -n;
    }
    if (n == 0) {
        appendStringInfoString(buf, "ZERO");
        return;
    }
    constexpr struct {
        std::int64_t scale;
        const char *name;
    } scales[] = {
        {1000000000000000000LL, "QUINTILLION"},
        {1000000000000000LL, "QUADRILLION"},
        {1000000000000LL, "TRILLION"},
        {1000000000LL, "BILLION"},
        {1000000LL, "MILLION"},
        {1000LL, "THOUSAND"},
    };
    bool first = true;
    for (const auto &s : scales) {
        if (n >= s.scale) {
            if (!first)
                appendStringInfoChar(buf, ' ');
            spell_hundreds(buf, static_cast<int>(n / s.scale));
            appendStringInfo(buf, " %s", s.name);
            n %= s.scale;
            first = false;
        }
    }
    if (n > 0) {
        if (!first)
            appendStringInfoChar(buf, ' ');
        spell_hundreds(buf, static_cast<int>(n));
    }
}

// Words of n as an ordinal: the last word becomes its ordinal form.
void spell_ordinal(StringInfo buf, std::int64_t n)
{
    const int start = buf->len;
    spell_cardinal(buf, n);
    int word = buf->len;
    while (word > start && buf->data[word - 1] != ' ' && buf->data[word - 1] != '-')
        word--;
    const char *last = buf->data + word;
    for (const Ordinal &o : irregular) {
        if (strcmp(last, o.cardinal) == 0) {
            buf->len = word;
            buf->data[word] = '\0';
            appendStringInfoString(buf, o.ordinal);
            return;
        }
    }
    if (buf->data[buf->len - 1] == 'Y') {
        buf->len--;
        buf->data[buf->len] = '\0';
        appendStringInfoString(buf, "IETH");
    } else {
        appendStringInfoString(buf, "TH");
    }
}

// A year spelled as it is said: TWENTY TWENTY-FOUR, NINETEEN HUNDRED,
// TWO THOUSAND FIVE, NINETEEN OH-FIVE.
void spell_year(StringInfo buf, int year)
{
    const int hi = year / 100, lo = year % 100;
    if (hi == 0) {
        spell_cardinal(buf, lo);
    } else if (hi % 10 == 0 && lo < 10) {
        spell_cardinal(buf, year);
    } else {
        spell_cardinal(buf, hi);
        if (lo == 0)
            appendStringInfoString(buf, " HUNDRED");
        else if (lo < 10)
            appendStringInfo(buf, " OH-%s", units[lo]);
        else {
            appendStringInfoChar(buf, ' ');
            spell_cardinal(buf, lo);
        }
    }
}

// st, nd, rd or th for n.
const char *ordinal_suffix(std::int64_t n)
{
    if (n < 0)
        n = -n;
    if (n % 100 >= 11 && n % 100 <= 13)
        return "th";
    switch (n % 10) {
    case 1:
        return "st";
    case 2:
        return "nd";
    case 3:
        return "rd";
    default:
        return "th";
    }
}

// Roman numeral of 1..3999.
void append_roman(StringInfo buf, int n, bool lower)
{
    constexpr struct {
        int value;
        const char *upper, *lower;
    } numerals[] = {
        {1000, "M", "m"}, {900, "CM", "cm"}, {500, "D", "d"},  {400, "CD", "cd"}, {100, "C", "c"},
        {90, "XC", "xc"}, {50, "L", "l"},    {40, "XL", "xl"}, {10, "X", "x"},    {9, "IX", "ix"},
        {5, "V", "v"},    {4, "IV", "iv"},   {1, "I", "i"},
    };
    for (const auto &r : numerals) {
        while (n >= r.value) {
            appendStringInfoString(buf, lower ? r.lower : r.upper);
            n -= r.value;
        }
    }
}

// Puts ASCII words into the case of an element: every word's first letter
// capital for initcap (words end at blanks and hyphens).
void apply_case(char *s, int len, Case c)
{
    bool word_start = true;
    for (int i = 0; i < len; i++) {
        const char ch = s[i];
        const bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
        if (letter) {
            const bool upper = c == Case::upper || (c == Case::initcap && word_start);
            s[i] = upper ? pg_ascii_toupper(static_cast<unsigned char>(ch))
                         : pg_ascii_tolower(static_cast<unsigned char>(ch));
        }
        word_start = !letter && ch != '\'';
    }
}

} // namespace velmic::formats
