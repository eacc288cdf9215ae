// Conversions between numbers, timestamps and text that follow the
// locale and the session's date format, full-width and ASCII forms of
// characters, and decoding of Unicode escapes.

#include <algorithm>
#include <array>
#include <cstdio>

#include "formats/settings.hpp"
#include "frame/callconv.hpp"
#include "formats/format_model.hpp"
#include "frame/settings.hpp"

extern "C" {
#include "catalog/pg_collation.h"
#include "lib/stringinfo.h"
#include "mb/pg_wchar.h"
#include "utils/pg_locale.h"
#include "utils/timestamp.h"
}

namespace velmic::strings {
namespace {

// The locale's decimal point and thousands separator, whole: in some
// locales they are multi-byte characters (U+066B, U+066C), and using a
// single byte of them would produce invalid text.
struct NumericMarks {
    std::string_view decimal_point;
    std::string_view thousands_sep;
};

// The separators of the current lc_numeric, in the database encoding.
[[nodiscard]] NumericMarks numeric_marks()
{
    struct lconv *lc = PGLC_localeconv();
    NumericMarks marks;
    marks.decimal_point = lc->decimal_point != nullptr ? lc->decimal_point : "";
    marks.thousands_sep = lc->thousands_sep != nullptr ? lc->thousands_sep : "";
    return marks;
}

// Copies s with every '.' replaced by the locale's decimal point; without
// one the '.' stays.
text *with_decimal_point(std::string_view s)
{
    // Oracle writes a number below one without the zero before the point.
    if (velmic::settings::oracle_mode()) {
        const std::size_t sign = !s.empty() && s[0] == '-' ? 1 : 0;
        if (s.size() > sign + 1 && s[sign] == '0' && s[sign + 1] == '.') {
            char *copy = pnstrdup(s.data(), s.size());
            memmove(copy + sign, copy + sign + 1, s.size() - sign - 1);
            s = std::string_view(copy, s.size() - 1);
        }
    }
    const std::string_view dp = numeric_marks().decimal_point;
    if (dp.empty() || dp == ".")
        return velmic::frame::make_text(s);
    StringInfoData buf;
    initStringInfo(&buf);
    for (char c : s) {
        if (c == '.')
            appendBinaryStringInfo(&buf, dp.data(), static_cast<int>(dp.size()));
        else
            appendStringInfoChar(&buf, c);
    }
    return cstring_to_text_with_len(buf.data, buf.len);
}

// One table of full-width counterparts: the bytes for ASCII 0x20 + index.
struct WideForm {
    unsigned char len;
    unsigned char bytes[3];
};
using WideTable = std::array<WideForm, 95>;

// UTF8: U+FF01..U+FF5E, with U+3000 for space and typographic quotes.
constexpr WideTable make_unicode_table()
{
    WideTable t{};
    for (int i = 0; i < 95; i++) {
        int cp = 0xFF00 + i;
        switch (0x20 + i) {
        case ' ':
            cp = 0x3000;
            break;
        case '"':
            cp = 0x201D;
            break;
        case '\'':
            cp = 0x2019;
            break;
        case '`':
            cp = 0x2018;
            break;
        default:
            break;
        }
        t[i] = {3,
                {static_cast<unsigned char>(0xE0 | (cp >> 12)), static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F)),
                 static_cast<unsigned char>(0x80 | (cp & 0x3F))}};
    }
    return t;
}

// EUC_CN: the GB 2312 full-width row, with its ideographic space.
constexpr WideTable make_gb_table()
{
    WideTable t{};
    t[0] = {2, {0xA1, 0xA1, 0}};
    for (int i = 1; i < 95; i++)
        t[i] = {2, {0xA3, static_cast<unsigned char>(0x20 + i + 0x80), 0}};
    return t;
}

// EUC_JP and EUC_JIS_2004: JIS X 0208 letters and digits, and punctuation
// from its symbol row.
constexpr WideTable make_jis_table()
{
    // Punctuation in ASCII order; letters and digits are computed.
    constexpr struct {
        char c;
        unsigned char second;
    } punct[] = {
        {' ', 0xA1},  {'!', 0xAA}, {'"', 0xC9}, {'#', 0xF4},  {'$', 0xF0}, {'%', 0xF3}, {'&', 0xF5},
        {'\'', 0xC7}, {'(', 0xCA}, {')', 0xCB}, {'*', 0xF6},  {'+', 0xDC}, {',', 0xA4}, {'-', 0xDD},
        {'.', 0xA5},  {'/', 0xBF}, {':', 0xA7}, {';', 0xA8},  {'<', 0xE3}, {'=', 0xE1}, {'>', 0xE4},
        {'?', 0xA9},  {'@', 0xF7}, {'[', 0xCE}, {'\\', 0xEF}, {']', 0xCF}, {'^', 0xB0}, {'_', 0xB2},
        {'`', 0xC6},  {'{', 0xD0}, {'|', 0xC3}, {'}', 0xD1},  {'~', 0xC1},
    };
    WideTable t{};
    for (int i = 0; i < 95; i++) {
        const int c = 0x20 + i;
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            t[i] = {2, {0xA3, static_cast<unsigned char>(c + 0x80), 0}};
    }
    for (const auto &p : punct)
        t[p.c - 0x20] = {2, {0xA1, p.second, 0}};
    return t;
}

constexpr WideTable unicode_table = make_unicode_table();
constexpr WideTable gb_table = make_gb_table();
constexpr WideTable jis_table = make_jis_table();

// Every table maps each printable ASCII character to its own form.
constexpr bool all_distinct(const WideTable &t)
{
    for (size_t i = 0; i < t.size(); i++) {
        if (t[i].len == 0)
            return false;
        for (size_t j = i + 1; j < t.size(); j++)
            if (t[i].len == t[j].len && t[i].bytes[0] == t[j].bytes[0] && t[i].bytes[1] == t[j].bytes[1] &&
                t[i].bytes[2] == t[j].bytes[2])
                return false;
    }
    return true;
}
static_assert(all_distinct(unicode_table) && all_distinct(gb_table) && all_distinct(jis_table));

// The table for the database encoding, or none.
[[nodiscard]] const WideTable *wide_table()
{
    switch (GetDatabaseEncoding()) {
    case PG_UTF8:
        return &unicode_table;
    case PG_EUC_CN:
        return &gb_table;
    case PG_EUC_JP:
    case PG_EUC_JIS_2004:
        return &jis_table;
    default:
        return nullptr;
    }
}

// Value of one hexadecimal digit.
int hexval(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    elog(ERROR, "invalid hexadecimal digit");
    return 0;
}

// True when the n bytes at p are all ASCII hexadecimal digits (whatever
// the C library's locale says about other bytes).
bool is_hex(const char *p, int n)
{
    for (int i = 0; i < n; i++) {
        const char c = p[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

// Code point of n hexadecimal digits.
pg_wchar hex_value(const char *p, int n)
{
    pg_wchar v = 0;
    for (int i = 0; i < n; i++)
        v = (v << 4) | static_cast<pg_wchar>(hexval(static_cast<unsigned char>(p[i])));
    return v;
}

// Refuses code points that no character has.
void check_unicode_value(pg_wchar c)
{
    if (!is_valid_unicode_codepoint(c))
        ereport(ERROR, (errcode(ERRCODE_SYNTAX_ERROR), errmsg("invalid Unicode escape value")));
}

// Refuses a lone, unpaired or unfinished UTF-16 surrogate.
[[noreturn]] void surrogate_error()
{
    ereport(ERROR, (errcode(ERRCODE_SYNTAX_ERROR), errmsg("invalid Unicode surrogate pair")));
    pg_unreachable();
}

} // namespace
} // namespace velmic::strings

using namespace velmic::strings;
using velmic::frame::make_text;
using velmic::frame::text_arg;

// to_char(integer): plain decimal digits.
VELMIC_FUNCTION(velmic_to_char_int4)
{
    char buf[16];
    const int n = snprintf(buf, sizeof buf, "%d", PG_GETARG_INT32(0));
    PG_RETURN_TEXT_P(cstring_to_text_with_len(buf, n));
}

// to_char(bigint): plain decimal digits.
VELMIC_FUNCTION(velmic_to_char_int8)
{
    char buf[24];
    const int n = snprintf(buf, sizeof buf, "%lld", static_cast<long long>(PG_GETARG_INT64(0)));
    PG_RETURN_TEXT_P(cstring_to_text_with_len(buf, n));
}

// to_char(real): the server's output with the locale's decimal point.
VELMIC_FUNCTION(velmic_to_char_float4)
{
    char *s = DatumGetCString(DirectFunctionCall1(float4out, PG_GETARG_DATUM(0)));
    PG_RETURN_TEXT_P(with_decimal_point(s));
}

// to_char(double precision): the server's output with the locale's decimal point.
VELMIC_FUNCTION(velmic_to_char_float8)
{
    char *s = DatumGetCString(DirectFunctionCall1(float8out, PG_GETARG_DATUM(0)));
    PG_RETURN_TEXT_P(with_decimal_point(s));
}

// to_char(numeric): the value without trailing fractional zeros (and
// without the decimal point when nothing follows it), with the locale's
// decimal point.
VELMIC_FUNCTION(velmic_to_char_numeric)
{
    char *s = DatumGetCString(DirectFunctionCall1(numeric_out, PG_GETARG_DATUM(0)));
    std::string_view v(s);
    const size_t point = v.rfind('.');
    if (point != std::string_view::npos) {
        size_t end = v.size();
        while (end > point + 1 && v[end - 1] == '0')
            end--;
        if (end == point + 1)
            end = point;
        v.remove_suffix(v.size() - end);
    }
    PG_RETURN_TEXT_P(with_decimal_point(v));
}

// to_char(timestamp): formatted with velmic.nls_date_format when that is
// set, else the server's standard output. Under oracle the setting is
// written by velmic's format models, as Oracle writes it (RR, RRRR, FF);
// under velmic by the server's to_char, as before.
VELMIC_FUNCTION(velmic_to_char_timestamp)
{
    const char *fmt = velmic::formats::nls_date_format;
    if (fmt != nullptr && fmt[0] != '\0' && velmic::settings::oracle_mode())
        PG_RETURN_TEXT_P(velmic::formats::char_by_session_format(fcinfo, PG_GETARG_TIMESTAMP(0), fmt));
    // the server's to_char gives no text for an infinite timestamp
    if (fmt != nullptr && fmt[0] != '\0' && !TIMESTAMP_NOT_FINITE(PG_GETARG_TIMESTAMP(0))) {
        // The default collation lets TM-prefixed fields fold case.
        return DirectFunctionCall2Coll(timestamp_to_char, DEFAULT_COLLATION_OID, PG_GETARG_DATUM(0),
                                       CStringGetTextDatum(fmt));
    }
    char *s = DatumGetCString(DirectFunctionCall1(timestamp_out, PG_GETARG_DATUM(0)));
    PG_RETURN_TEXT_P(cstring_to_text(s));
}

// to_number(text): the locale's decimal point becomes '.' and its thousands
// separator ','; the server's numeric input reads the rest. The empty
// string is NULL, as in Oracle.
VELMIC_FUNCTION(velmic_to_number)
{
    std::string_view s = text_arg(fcinfo, 0);
    if (s.empty())
        PG_RETURN_NULL();

    const NumericMarks marks = numeric_marks();
    StringInfoData buf;
    initStringInfo(&buf);
    size_t i = 0;
    unsigned int steps = 0;
    while (i < s.size()) {
        if ((++steps & 0xfffff) == 0)
            CHECK_FOR_INTERRUPTS();
        const std::string_view rest(s.data() + i, s.size() - i);
        if (!marks.decimal_point.empty() && rest.starts_with(marks.decimal_point)) {
            appendStringInfoChar(&buf, '.');
            i += marks.decimal_point.size();
        } else if (!marks.thousands_sep.empty() && rest.starts_with(marks.thousands_sep)) {
            appendStringInfoChar(&buf, ',');
            i += marks.thousands_sep.size();
        } else {
            appendStringInfoChar(&buf, s[i]);
            i++;
        }
    }
    return DirectFunctionCall3(numeric_in, CStringGetDatum(buf.data), ObjectIdGetDatum(InvalidOid), Int32GetDatum(-1));
}

// to_multi_byte(text): printable ASCII characters become their full-width
// forms in the database encoding; everything else passes unchanged. In the
// encodings with a table every byte of a multi-byte character is >= 0x80,
// so a scan by byte never splits one.
VELMIC_FUNCTION(velmic_to_multi_byte)
{
    const WideTable *table = wide_table();
    if (table == nullptr)
        PG_RETURN_DATUM(PG_GETARG_DATUM(0));

    std::string_view s = text_arg(fcinfo, 0);
    StringInfoData buf;
    initStringInfo(&buf);
    enlargeStringInfo(&buf, static_cast<int>(s.size()) * 3);
    for (const char &ch : s) {
        if (((&ch - s.data()) & 0xfffff) == 0)
            CHECK_FOR_INTERRUPTS();
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x20 && b <= 0x7E) {
            const WideForm &w = (*table)[b - 0x20];
            appendBinaryStringInfo(&buf, reinterpret_cast<const char *>(w.bytes), w.len);
        } else {
            appendStringInfoChar(&buf, ch);
        }
    }
    PG_RETURN_TEXT_P(cstring_to_text_with_len(buf.data, buf.len));
}

// to_single_byte(text): full-width forms of the table become ASCII again;
// everything else passes unchanged.
VELMIC_FUNCTION(velmic_to_single_byte)
{
    const WideTable *table = wide_table();
    if (table == nullptr)
        PG_RETURN_DATUM(PG_GETARG_DATUM(0));

    std::string_view s = text_arg(fcinfo, 0);
    char *out = static_cast<char *>(palloc(s.size() + 1));
    size_t len = 0;
    size_t i = 0;
    unsigned int steps = 0;
    while (i < s.size()) {
        if ((++steps & 0xffff) == 0)
            CHECK_FOR_INTERRUPTS();
        const size_t n = std::min(static_cast<size_t>(pg_mblen(s.data() + i)), s.size() - i);
        bool mapped = false;
        if (n > 1) {
            for (size_t k = 0; k < table->size(); k++) {
                const WideForm &w = (*table)[k];
                if (w.len == n && memcmp(w.bytes, s.data() + i, n) == 0) {
                    out[len++] = static_cast<char>(0x20 + k);
                    mapped = true;
                    break;
                }
            }
        }
        if (!mapped) {
            memcpy(out + len, s.data() + i, n);
            len += n;
        }
        i += n;
    }
    PG_RETURN_TEXT_P(cstring_to_text_with_len(out, static_cast<int>(len)));
}

// unistr(text): decodes \XXXX, \uXXXX, \+XXXXXX and \UXXXXXXXX escapes
// (UTF-16 surrogate pairs included) and \\ into the database encoding.
VELMIC_FUNCTION(velmic_unistr)
{
    if (PG_ARGISNULL(0))
        PG_RETURN_NULL();

    std::string_view s = text_arg(fcinfo, 0);
    const char *p = s.data();
    size_t left = s.size();
    pg_wchar pending = 0;
    StringInfoData buf;
    initStringInfo(&buf);

    unsigned int steps = 0;
    while (left > 0) {
        if ((++steps & 0xfffff) == 0)
            CHECK_FOR_INTERRUPTS();
        if (p[0] != '\\') {
            if (pending != 0)
                surrogate_error();
            appendStringInfoChar(&buf, p[0]);
            p++;
            left--;
            continue;
        }
        if (left >= 2 && p[1] == '\\') {
            if (pending != 0)
                surrogate_error();
            appendStringInfoChar(&buf, '\\');
            p += 2;
            left -= 2;
            continue;
        }

        pg_wchar v;
        if (left >= 5 && is_hex(p + 1, 4)) {
            v = hex_value(p + 1, 4);
            p += 5;
            left -= 5;
        } else if (left >= 6 && p[1] == 'u' && is_hex(p + 2, 4)) {
            v = hex_value(p + 2, 4);
            p += 6;
            left -= 6;
        } else if (left >= 8 && p[1] == '+' && is_hex(p + 2, 6)) {
            v = hex_value(p + 2, 6);
            p += 8;
            left -= 8;
        } else if (left >= 10 && p[1] == 'U' && is_hex(p + 2, 8)) {
            v = hex_value(p + 2, 8);
            p += 10;
            left -= 10;
        } else {
            ereport(ERROR, (errcode(ERRCODE_SYNTAX_ERROR), errmsg("invalid Unicode escape"),
                            errhint("Unicode escapes must be \\XXXX, \\+XXXXXX, \\uXXXX or \\UXXXXXXXX.")));
        }

        check_unicode_value(v);
        if (pending != 0) {
            if (!is_utf16_surrogate_second(v))
                surrogate_error();
            v = surrogate_pair_to_codepoint(pending, v);
            pending = 0;
        } else if (is_utf16_surrogate_second(v)) {
            surrogate_error();
        } else if (is_utf16_surrogate_first(v)) {
            pending = v;
            continue;
        }
        char cbuf[MAX_UNICODE_EQUIVALENT_STRING + 1];
        pg_unicode_to_server(v, reinterpret_cast<unsigned char *>(cbuf));
        appendStringInfoString(&buf, cbuf);
    }
    if (pending != 0)
        surrogate_error();
    PG_RETURN_TEXT_P(cstring_to_text_with_len(buf.data, buf.len));
}
