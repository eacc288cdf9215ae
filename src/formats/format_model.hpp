// Oracle format models: the compiled form of datetime and number models,
// the NLS parameter string, the per-call-site cache that keeps both, and
// what the datetime writer, reader and session-format paths share.
#pragma once

#include <cstdint>
#include <string_view>

#include "frame/pg.hpp"

extern "C" {
#include "datatype/timestamp.h"
#include "lib/stringinfo.h"
#include "mb/pg_wchar.h"
}

namespace velmic::formats {

// How a word element spells its letters, decided by the element's first
// two letters as written (DAY, Day, day).
enum class Case : std::uint8_t { upper, initcap, lower };

// Datetime format elements. Eras and meridians are one element each: the
// value decides between AD and BC, AM and PM.
enum class Dt : std::uint8_t {
    literal,
    ad,
    cc,
    scc,
    d,
    day,
    dy,
    dd,
    ddd,
    dl,
    ds,
    ts,
    ff,
    hh,
    hh24,
    iw,
    iyyy,
    iyy,
    iy,
    i,
    j,
    mi,
    mm,
    mon,
    month,
    q,
    rm,
    rr,
    rrrr,
    ss,
    sssss,
    tzd,
    tzh,
    tzm,
    tzr,
    w,
    ww,
    x,
    y_yyy,
    year,
    syear,
    yyyy,
    syyyy,
    yyy,
    yy,
    y,
    am,
};

// Suffixes of numeric datetime elements.
enum class Suffix : std::uint8_t { none, th, sp, spth };

// One element or literal of a compiled datetime model.
struct DtNode {
    Dt kind;
    Case casing;
    Suffix suffix;
    bool th_upper;                  // TH as written: TH or th
    bool fill;                      // FM in force here
    bool exact;                     // FX in force here
    bool dots;                      // A.D., A.M. forms
    bool quoted;                    // a "quoted" literal
    std::uint8_t ff;                // digits of FFn, 0 for plain FF
    std::uint32_t lit_off, lit_len; // literal bytes in DtModel::text
};

// What a datetime model is compiled for; the allowed elements differ.
enum class DtUse : std::uint8_t {
    char_date,
    char_timestamp,
    char_timestamptz,
    input_date,
    input_timestamp,
    input_timestamptz,
};

struct DtModel {
    const DtNode *nodes;
    int count;
    const char *text; // literal bytes
};

// Number models.
enum class NumKind : std::uint8_t { digits, roman, hex, tm, tme };
enum class Sign : std::uint8_t { none, lead, trail, mi, pr };
enum class Currency : std::uint8_t { none, dollar, iso, local, dual };

struct NumModel {
    NumKind kind;
    bool fm;
    bool lower;      // rn, x
    bool blank_zero; // B
    bool eeee;
    bool decimal;     // the model has . or D
    bool nls_decimal; // it is D
    Sign sign;
    Currency currency;
    bool currency_trailing;
    int int_digits;     // 9 and 0 before the decimal point (V digits not included)
    int frac_digits;    // 9 and 0 after the decimal point
    int v_digits;       // digits after V
    int first_zero;     // first integer position holding 0, or int_digits
    int last_frac_zero; // last fraction position holding 0, or -1
    int hex_zeros;      // leading 0 of an X model
    const char *layout; // integer part: 'd' digit, ',' comma, 'G' group
    int layout_len;
};

// The parameters an NLS string may set; unset ones come from the locale.
struct DateLanguage;

struct Nls {
    // NLS_DATE_LANGUAGE (or NLS_LANGUAGE) other than AMERICAN; nullptr for
    // the built-in English names.
    const DateLanguage *date_language;
    bool has_date_language;
    bool has_numeric;
    char decimal, group;
    bool has_currency;
    char currency[48];
    int currency_len;
    bool has_iso;
    char iso[4];
    bool has_dual;
    char dual[48];
    int dual_len;
};

// Which parameters a function accepts.
enum class NlsUse : std::uint8_t { datetime, number };

// At most the first 60 bytes of s, cut at a character boundary, for
// error details.
[[nodiscard]] inline std::string_view clipped(std::string_view s)
{
    return {s.data(),
            static_cast<std::size_t>(pg_mbcliplen(s.data(), static_cast<int>(s.size() > 240 ? 240 : s.size()), 60))};
}

// The longest model accepted: its compiled form stays small.
constexpr std::size_t max_model_bytes = 1048576;
// The longest NLS parameter string accepted.
constexpr std::size_t max_nls_bytes = 1024;

// The compiled model and parameters of one call site.
struct Compiled {
    const DtModel *dt;
    const NumModel *num;
    Nls nls;
};

// Compiles (or takes from fn_extra) the model of argument fmt_arg and the
// NLS string of argument nls_arg (-1: none) of this call.
[[nodiscard]] const Compiled &datetime_model(FunctionCallInfo fcinfo, int fmt_arg, int nls_arg, DtUse use);
[[nodiscard]] const Compiled &number_model(FunctionCallInfo fcinfo, int fmt_arg, int nls_arg);

// Seconds east of UTC of an offset written [+|-]h[h][:mi], or false;
// Oracle's range errors for an hour above 15 or minutes above 59.
[[nodiscard]] bool read_offset(std::string_view z, int *seconds);

// The instant a local timestamp names in a zone given by offset or by the
// name of a time zone region (DST chosen from the date); Oracle's "not a
// valid time zone" for other names.
[[nodiscard]] TimestampTz instant_in_zone(Timestamp local, std::string_view zone);

// Compiles a datetime model without caching (into the current context).
[[nodiscard]] const DtModel *compile_datetime(std::string_view fmt, DtUse use, bool server_tm_prefix);
// Compiles a number model without caching (into the current context).
[[nodiscard]] const NumModel *compile_number(std::string_view fmt);

// Reads an NLS parameter string into nls, accepting the parameters of use
// (nls_parameters.cpp).
void parse_nls(std::string_view s, NlsUse use, Nls *nls);

// Refuses a velmic.nls_date_format with an element Oracle does not know,
// or one the server's to_timestamp does not read as Oracle does.
void check_session_date_format(FunctionCallInfo fcinfo, const char *format);

// Writes a timestamp by velmic.nls_date_format as Oracle's implicit
// conversion of a date to text does; uses fn_extra of the call.
[[nodiscard]] text *char_by_session_format(FunctionCallInfo fcinfo, Timestamp ts, const char *format);
// The same, compiling the setting for this one value.
[[nodiscard]] char *cstring_by_session_format(Timestamp ts, const char *format);

// Reads text by velmic.nls_date_format as to_date(text, fmt) reads it.
[[nodiscard]] Timestamp read_by_session_format(FunctionCallInfo fcinfo, std::string_view in, const char *format);

// A broken-down datetime and the fields Oracle's elements print.
struct Fields {
    int year; // astronomical: 0 is 1 BC
    int month, day, hour, minute, second;
    int usec;
    int gmtoff; // seconds east of UTC
    const char *zone_abbrev;
};

// The date language of a call: its nlsparam's, else the session's.
[[nodiscard]] const DateLanguage *date_language(const Nls &nls);

// Appends the whole output of a compiled model for one value
// (datetime_to_char.cpp).
void format_datetime(StringInfo buf, const DtModel &model, const Fields &f, const DateLanguage *lang);

// Reads text by a compiled model (datetime_reader.cpp).
[[nodiscard]] Timestamp read_datetime(std::string_view in, const DtModel &model, const DateLanguage *lang = nullptr);

// The first element of a datetime model that the server's to_timestamp
// does not read as Oracle does (RR, RRRR, SYYYY, DL, DS, TS, FF, FF7-FF9),
// or an empty view.
[[nodiscard]] std::string_view server_unread_element(std::string_view fmt);

// Spelling of numbers, ordinals and Roman numerals (spell.cpp).
void spell_cardinal(StringInfo buf, std::int64_t n);
void spell_ordinal(StringInfo buf, std::int64_t n);
void spell_year(StringInfo buf, int year);
[[nodiscard]] const char *ordinal_suffix(std::int64_t n);
void append_roman(StringInfo buf, int n, bool lower);
void apply_case(char *s, int len, Case c);

// Refuses a model longer than max_model_bytes.
void check_model_length(std::string_view fmt);

// The error of an unknown or misplaced element.
[[noreturn]] void date_format_error(const char *detail_fmt = nullptr, std::string_view detail = {});
[[noreturn]] void number_format_error(std::string_view fmt);

} // namespace velmic::formats
