// Oracle date arithmetic: months and weekdays, text to timestamp under the
// session's date format, sysdate and the time zones, and truncation and
// rounding of dates and timestamps by a format name.

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>

#include "datetime/calendar.hpp"
#include "datetime/settings.hpp"
#include "formats/format_model.hpp"
#include "formats/settings.hpp"
#include "frame/callconv.hpp"
#include "frame/settings.hpp"

extern "C" {
#include "access/xact.h"
#include "catalog/pg_collation.h"
#include "mb/pg_wchar.h"
#include "pgtime.h"
#include "utils/timestamp.h"
#if PG_VERSION_NUM >= 160000
#include "utils/guc_hooks.h"
#else
#include "commands/variable.h"
#endif
}

namespace velmic::datetime {
namespace {

constexpr int month_days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Gregorian leap years, proleptic and astronomical (year 0 is a leap year).
[[nodiscard]] bool is_leap_year(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Number of days of a month, February of leap years included.
[[nodiscard]] int days_of_month(int y, int m)
{
    if (m < 1 || m > 12)
        ereport(ERROR, (errcode(ERRCODE_DATETIME_VALUE_OUT_OF_RANGE), errmsg("date out of range")));
    return m == 2 && is_leap_year(y) ? 29 : month_days[m - 1];
}

struct Ymd {
    int y, m, d;
};

// Year, month and day of a Julian day.
[[nodiscard]] Ymd split(int julian)
{
    Ymd r;
    j2date(julian, &r.y, &r.m, &r.d);
    return r;
}

// ---------------------------------------------------------------------------
// Weekday names

// Weekday names of one server encoding; all three spell the Japanese
// weekday characters, each in the bytes of its encoding.
struct LocalWeekdays {
    int encoding;
    const char *names[7];
};

constexpr LocalWeekdays local_weekdays[] = {
    {PG_UTF8,
     {"\xE6\x97\xA5", "\xE6\x9C\x88", "\xE7\x81\xAB", "\xE6\xB0\xB4", "\xE6\x9C\xA8", "\xE9\x87\x91", "\xE5\x9C\x9F"}},
    {PG_EUC_JP, {"\xC6\xFC", "\xB7\xEE", "\xB2\xD0", "\xBF\xE5", "\xCC\xDA", "\xB6\xE2", "\xC5\xDA"}},
    {PG_EUC_JIS_2004, {"\xC6\xFC", "\xB7\xEE", "\xB2\xD0", "\xBF\xE5", "\xCC\xDA", "\xB6\xE2", "\xC5\xDA"}},
};

// The local table that matched last; tried before the English names.
const LocalWeekdays *weekday_memo = nullptr;

// Index of the first local name that starts the input, or -1.
[[nodiscard]] int match_local(const LocalWeekdays &table, std::string_view s)
{
    for (int i = 0; i < 7; i++) {
        std::size_t n = strlen(table.names[i]);
        if (n <= s.size() && pg_strncasecmp(table.names[i], s.data(), n) == 0)
            return i;
    }
    return -1;
}

// Weekday index (0 = Sunday) of a name as next_day accepts it: three
// letters of an English name at least, or a local weekday character.
[[nodiscard]] int weekday_of_name(std::string_view s)
{
    if (weekday_memo != nullptr) {
        int i = match_local(*weekday_memo, s);
        if (i >= 0)
            return i;
        weekday_memo = nullptr;
    }
    if (s.size() >= 3) {
        for (int i = 0; i < 7; i++)
            if (pg_strncasecmp(s.data(), weekday_names[i], 3) == 0)
                return i;
    }
    int encoding = GetDatabaseEncoding();
    for (const LocalWeekdays &table : local_weekdays) {
        if (table.encoding != encoding)
            continue;
        int i = match_local(table, s);
        if (i >= 0) {
            weekday_memo = &table;
            return i;
        }
    }
    invalid_value(weekday_what, "next_day");
}

// The first day after the date that falls on the given weekday.
[[nodiscard]] DateADT next_weekday(DateADT day, int weekday)
{
    int off = weekday - j2day(to_julian(day));
    return checked_date(static_cast<std::int64_t>(to_julian(day)) + (off > 0 ? off : off + 7));
}

// ---------------------------------------------------------------------------
// Formats for truncation and rounding

// Calendar units the format names select.
enum class Unit { year, iso_year, quarter, ww, iw, w, week_day, month, century, day, hour, minute };

struct FormatName {
    const char *name;
    Unit unit;
};

constexpr FormatName format_names[] = {
    {"Y", Unit::year},      {"Yy", Unit::year},      {"Yyy", Unit::year},      {"Yyyy", Unit::year},
    {"Year", Unit::year},   {"Syyyy", Unit::year},   {"syear", Unit::year},    {"I", Unit::iso_year},
    {"Iy", Unit::iso_year}, {"Iyy", Unit::iso_year}, {"Iyyy", Unit::iso_year}, {"Q", Unit::quarter},
    {"Ww", Unit::ww},       {"Iw", Unit::iw},        {"W", Unit::w},           {"Day", Unit::week_day},
    {"Dy", Unit::week_day}, {"D", Unit::week_day},   {"Month", Unit::month},   {"Mon", Unit::month},
    {"Mm", Unit::month},    {"Rm", Unit::month},     {"Cc", Unit::century},    {"Scc", Unit::century},
    {"Ddd", Unit::day},     {"Dd", Unit::day},       {"J", Unit::day},         {"Hh", Unit::hour},
    {"Hh12", Unit::hour},   {"Hh24", Unit::hour},    {"Mi", Unit::minute},
};
static_assert(std::size(format_names) == 31);

// The unit a format string names, matched ignoring case; anything else is
// reported on behalf of the calling routine.
[[nodiscard]] Unit format_unit(std::string_view fmt, const char *funcname)
{
    for (const FormatName &f : format_names)
        if (strlen(f.name) == fmt.size() && pg_strncasecmp(f.name, fmt.data(), fmt.size()) == 0)
            return f.unit;
    invalid_value("round/trunc format string", funcname);
}

// The last format an expression passed and its unit, kept in fn_extra so a
// column of calls with one format looks it up once.
struct UnitMemo {
    std::size_t len;
    Unit unit;
    char name[8];
};

// The unit of the format in argument n, remembered for the call site.
[[nodiscard]] Unit format_unit_arg(FunctionCallInfo fcinfo, int n, const char *funcname)
{
    const std::string_view fmt = frame::text_arg(fcinfo, n);
    auto *memo = static_cast<UnitMemo *>(fcinfo->flinfo->fn_extra);
    if (memo != nullptr && memo->len == fmt.size() && memcmp(memo->name, fmt.data(), fmt.size()) == 0)
        return memo->unit;
    const Unit unit = format_unit(fmt, funcname);
    if (fmt.size() <= sizeof(memo->name)) {
        if (memo == nullptr) {
            memo = static_cast<UnitMemo *>(MemoryContextAlloc(fcinfo->flinfo->fn_mcxt, sizeof(UnitMemo)));
            fcinfo->flinfo->fn_extra = memo;
        }
        memo->len = fmt.size();
        memo->unit = unit;
        memcpy(memo->name, fmt.data(), fmt.size());
    }
    return unit;
}

// Monday of the week that holds January 4 of the year.
[[nodiscard]] int iso_start_of(int year)
{
    int j = date2j(year, 1, 1);
    int w = j2day(j);
    int start = j + 1 - w;
    return w > 4 ? start + 7 : start;
}

// Julian day of the Monday that starts the ISO-8601 year holding the day.
[[nodiscard]] int iso_year_start(int y, int m, int d)
{
    int day = date2j(y, m, d);
    int start = iso_start_of(y);
    if (start > day)
        start = iso_start_of(y - 1);
    if ((day - start) / 7 + 1 > 52) {
        int next = iso_start_of(y + 1);
        if (day >= next)
            return next;
    }
    return start;
}

// Truncates a Julian day to the start of the unit that holds it; the
// result is never later than the day.
[[nodiscard]] int trunc_date_by_format(int j, Unit unit)
{
    auto [y, m, d] = split(j);
    switch (unit) {
    case Unit::year:
        return date2j(y, 1, 1);
    case Unit::iso_year:
        return iso_year_start(y, m, d);
    case Unit::quarter:
        return date2j(y, ((m - 1) / 3) * 3 + 1, 1);
    case Unit::ww:
        return j - (j - date2j(y, 1, 1)) % 7;
    case Unit::iw:
        return j - (j - iso_year_start(y, m, d)) % 7;
    case Unit::w:
        return j - (j - date2j(y, m, 1)) % 7;
    case Unit::week_day:
        return j - j2day(j);
    case Unit::month:
        return date2j(y, m, 1);
    case Unit::century:
        // Centuries run from year 01 to year 00: 1901-2000 is the 20th.
        if (y >= 1)
            return date2j(((y - 1) / 100) * 100 + 1, 1, 1);
        return date2j(1 - ((100 - y) / 100) * 100, 1, 1);
    case Unit::day:
    case Unit::hour:
    case Unit::minute:
        break;
    }
    return j;
}

// The start of the ISO year after the one that holds year y's late
// December; beyond the last year of the date type there is none.
[[nodiscard]] int next_iso_start(int y)
{
    if (y >= JULIAN_MAXYEAR - 1)
        ereport(ERROR, (errcode(ERRCODE_DATETIME_VALUE_OUT_OF_RANGE), errmsg("date out of range")));
    return iso_year_start(y + 1, 1, 8);
}

// Rounds a Julian day to the nearest start of the unit.
[[nodiscard]] int round_date_by_format(int j, Unit unit)
{
    auto [y, m, d] = split(j);
    switch (unit) {
    case Unit::year:
        return j >= date2j(y, 7, 1) ? date2j(y + 1, 1, 1) : date2j(y, 1, 1);
    case Unit::iso_year: {
        if (j < date2j(y, 7, 1))
            return iso_year_start(y, m, d);
        int s1 = next_iso_start(y);
        if ((j - date2j(y, 1, 1)) / 7 + 1 < 52)
            return s1;
        int year_len = is_leap_year(y + 1) ? 366 : 365;
        bool saturday = j2day(j) == 6;
        bool friday = j2day(j) == 5;
        int s2 = iso_year_start(y + 2, 1, 8);
        int j1 = date2j(y + 1, 1, 1);
        if (s1 >= j1) {
            if (j >= j1 - 2 && saturday)
                return year_len == 366 ? s2 : s1;
            if (s1 > j1)
                return s1;
        }
        if (j < s1 - 3)
            return s1;
        int w1 = j2day(j1);
        if (j < s1 - (s1 >= j1 ? 1 : 0) - 2)
            return s1;
        if (w1 == 3 && year_len == 366)
            return s1;
        if (w1 <= 3 && !friday && !saturday)
            return s2;
        if (w1 == 2 && saturday && year_len == 366)
            return s2;
        return s1;
    }
    case Unit::quarter: {
        int q = (m - 1) / 3;
        if (j < date2j(y, 3 * q + 2, 16))
            return date2j(y, 3 * q + 1, 1);
        return date2j(y, 3 * q + 4, 1);
    }
    case Unit::ww:
    case Unit::w: {
        int base = unit == Unit::ww ? date2j(y, 1, 1) : date2j(y, m, 1);
        int r = (j - base) % 7;
        return r <= 3 ? j - r : j - r + 7;
    }
    case Unit::iw: {
        int r = (j - iso_year_start(y, m, d)) % 7;
        int result = r >= 4 ? j - r + 7 : j - r;
        if ((j - date2j(y, 1, 1)) / 7 + 1 >= 52) {
            int s1 = next_iso_start(y);
            int w = j2day(j);
            if (s1 >= date2j(y + 1, 1, 1) && j > s1 - 7 && (w == 0 || w == 5 || w == 6))
                result -= 7;
        }
        return result;
    }
    case Unit::week_day: {
        int w = j2day(j);
        if (y >= 1)
            return w <= 3 ? j - w : j - w + 7;
        if (w == 0)
            return j - 2;
        if (w == 1)
            return j - 3;
        return j + 5 - w;
    }
    case Unit::month:
        return d >= 16 ? date2j(y, m + 1, 1) : date2j(y, m, 1);
    case Unit::century: {
        int c = y / 100;
        if (y >= 1)
            return j < date2j(c * 100 + 50, 1, 1) ? date2j(c * 100 + 1, 1, 1) : date2j(c * 100 + 101, 1, 1);
        return j < date2j(c * 100 - 49, 1, 1) ? date2j(c * 100 - 99, 1, 1) : date2j(c * 100 + 1, 1, 1);
    }
    case Unit::day:
    case Unit::hour:
    case Unit::minute:
        break;
    }
    return j;
}

// ---------------------------------------------------------------------------
// Broken-down timestamps

// Raises the error for fields that make no timestamp.
[[noreturn]] void timestamp_out_of_range()
{
    ereport(ERROR, (errcode(ERRCODE_DATETIME_VALUE_OUT_OF_RANGE), errmsg("timestamp out of range")));
    pg_unreachable();
}

// Puts a Julian day into the date fields; a day before the calendar's start
// cannot be a timestamp.
void set_date_fields(pg_tm *tm, int j)
{
    if (j < 0)
        timestamp_out_of_range();
    j2date(j, &tm->tm_year, &tm->tm_mon, &tm->tm_mday);
}

// Truncates the fields to the unit; true when the value moved to a midnight,
// so a zone offset has to be found for the new local time.
[[nodiscard]] bool tm_trunc(pg_tm *tm, Unit unit)
{
    tm->tm_sec = 0;
    switch (unit) {
    case Unit::year:
        tm->tm_mon = 1;
        tm->tm_mday = 1;
        break;
    case Unit::quarter:
        tm->tm_mon = ((tm->tm_mon - 1) / 3) * 3 + 1;
        tm->tm_mday = 1;
        break;
    case Unit::month:
        tm->tm_mday = 1;
        break;
    case Unit::iso_year:
    case Unit::ww:
    case Unit::iw:
    case Unit::w:
    case Unit::week_day:
    case Unit::century:
        set_date_fields(tm, trunc_date_by_format(date2j(tm->tm_year, tm->tm_mon, tm->tm_mday), unit));
        break;
    case Unit::day:
        break;
    case Unit::hour:
        tm->tm_min = 0;
        return false;
    case Unit::minute:
        return false;
    }
    tm->tm_hour = 0;
    tm->tm_min = 0;
    return true;
}

// Whether a time after noon moves the day forward before rounding by the
// unit; on the days right before a rounding boundary it does not.
[[nodiscard]] bool noon_bump_applies(const pg_tm *tm, Unit unit)
{
    int y = tm->tm_year, m = tm->tm_mon, d = tm->tm_mday;
    switch (unit) {
    case Unit::year:
        return !(m == 6 && d == 30);
    case Unit::iso_year:
        if (m == 1 && d <= 7)
            return false;
        if (m == 6 && d == 30)
            return false;
        if (m == 12 && (d == 30 || d == 31))
            return false;
        if (m == 12 && (d == 28 || d == 29))
            return iso_year_start(y + 1, 1, 8) > date2j(y + 1, 1, 1);
        return true;
    case Unit::quarter:
        return !(d == 15 && (m == 2 || m == 5 || m == 8 || m == 11));
    case Unit::ww:
    case Unit::iw:
        return !(m == 12 && d == 31);
    case Unit::w:
        return d != days_of_month(y, m);
    case Unit::month:
        return d != 15;
    default:
        return true;
    }
}

// Rounds the fields to the unit; true when the value moved to a midnight.
[[nodiscard]] bool tm_round(pg_tm *tm, Unit unit)
{
    bool moved = true;
    switch (unit) {
    case Unit::year:
    case Unit::iso_year:
    case Unit::quarter:
    case Unit::ww:
    case Unit::iw:
    case Unit::w:
    case Unit::week_day:
    case Unit::month:
    case Unit::century: {
        int j = date2j(tm->tm_year, tm->tm_mon, tm->tm_mday);
        if (noon_bump_applies(tm, unit) && tm->tm_hour >= 12)
            j++;
        set_date_fields(tm, round_date_by_format(j, unit));
        tm->tm_hour = 0;
        tm->tm_min = 0;
        break;
    }
    case Unit::day: {
        int j = date2j(tm->tm_year, tm->tm_mon, tm->tm_mday);
        if (tm->tm_hour >= 12)
            set_date_fields(tm, j + 1);
        tm->tm_hour = 0;
        tm->tm_min = 0;
        break;
    }
    case Unit::hour:
        if (tm->tm_min >= 30)
            tm->tm_hour++;
        tm->tm_min = 0;
        moved = false;
        break;
    case Unit::minute:
        if (tm->tm_sec >= 30)
            tm->tm_min++;
        moved = false;
        break;
    }
    tm->tm_sec = 0;
    return moved;
}

enum class Op { trunc, round };

// Truncates or rounds a date by the format in argument 1.
template <Op op>
Datum date_by_format(FunctionCallInfo fcinfo, const char *funcname)
{
    DateADT day = PG_GETARG_DATEADT(0);
    Unit unit = format_unit_arg(fcinfo, 1, funcname);
    if (DATE_NOT_FINITE(day))
        PG_RETURN_DATEADT(day);
    int j = to_julian(day);
    PG_RETURN_DATEADT(checked_date(op == Op::trunc ? trunc_date_by_format(j, unit) : round_date_by_format(j, unit)));
}

// Truncates or rounds a timestamp, or a timestamptz in the session's zone,
// by the format in argument 1.
template <Op op, bool with_zone>
Datum timestamp_by_format(FunctionCallInfo fcinfo)
{
    Timestamp ts = PG_GETARG_TIMESTAMP(0);
    if (TIMESTAMP_NOT_FINITE(ts))
        PG_RETURN_TIMESTAMP(ts);
    Unit unit = format_unit_arg(fcinfo, 1, op == Op::trunc ? "tm_trunc" : "tm_round");
    if constexpr (!with_zone) {
        // Days, hours and minutes have a fixed length without a zone, so the
        // value is cut (and for rounding, bumped) by plain arithmetic.
        Timestamp step = unit == Unit::day      ? USECS_PER_DAY
                         : unit == Unit::hour   ? USECS_PER_HOUR
                         : unit == Unit::minute ? USECS_PER_MINUTE
                                                : 0;
        if (step != 0) {
            Timestamp within = ts % step;
            if (within < 0)
                within += step;
            Timestamp result = ts - within;
            if (op == Op::round && within >= step / 2)
                result += step;
            if (!IS_VALID_TIMESTAMP(result))
                timestamp_out_of_range();
            PG_RETURN_TIMESTAMP(result);
        }
    }

    pg_tm tm;
    fsec_t fsec;
    int tz = 0;
    if (timestamp2tm(ts, with_zone ? &tz : nullptr, &tm, &fsec, nullptr, nullptr) != 0)
        timestamp_out_of_range();
    bool moved = op == Op::trunc ? tm_trunc(&tm, unit) : tm_round(&tm, unit);
    // A new local midnight may lie on the other side of a daylight-saving
    // change; a value that only lost minutes keeps the instant's offset.
    if (with_zone && moved)
        tz = DetermineTimeZoneOffset(&tm, session_timezone);
    Timestamp result;
    if (tm2timestamp(&tm, 0, with_zone ? &tz : nullptr, &result) != 0)
        timestamp_out_of_range();
    PG_RETURN_TIMESTAMP(result);
}

} // namespace
} // namespace velmic::datetime

using namespace velmic::datetime;

// next_day(date, name): the first later day on the named weekday.
VELMIC_FUNCTION(next_day)
{
    DateADT day = PG_GETARG_DATEADT(0);
    int weekday = weekday_of_name(velmic::frame::text_arg(fcinfo, 1));
    if (DATE_NOT_FINITE(day))
        PG_RETURN_DATEADT(day);
    PG_RETURN_DATEADT(next_weekday(day, weekday));
}

// next_day(date, n): the first later day on weekday n, 1 = Sunday.
VELMIC_FUNCTION(next_day_by_index)
{
    DateADT day = PG_GETARG_DATEADT(0);
    int32 n = PG_GETARG_INT32(1);
    if (n < 1 || n > 7)
        invalid_value(weekday_what, "next_day_by_index");
    if (DATE_NOT_FINITE(day))
        PG_RETURN_DATEADT(day);
    PG_RETURN_DATEADT(next_weekday(day, n - 1));
}

// last_day(date): the last day of the date's month.
VELMIC_FUNCTION(last_day)
{
    DateADT day = PG_GETARG_DATEADT(0);
    if (DATE_NOT_FINITE(day))
        PG_RETURN_DATEADT(day);
    auto [y, m, d] = split(to_julian(day));
    PG_RETURN_DATEADT(checked_date(static_cast<std::int64_t>(date2j(y, m + 1, 1)) - 1));
}

// months_between(d1, d2): months from d2 to d1, with the fraction counted
// in 31-day months unless both days end their months.
VELMIC_FUNCTION(months_between)
{
    DateADT d1 = PG_GETARG_DATEADT(0);
    DateADT d2 = PG_GETARG_DATEADT(1);
    double result;
    if (DATE_NOT_FINITE(d1) || DATE_NOT_FINITE(d2)) {
        // An infinite end gives an infinite distance; between two infinite
        // dates only opposite ends have one.
        constexpr double inf = std::numeric_limits<double>::infinity();
        double v1 = DATE_IS_NOBEGIN(d1) ? -inf : DATE_IS_NOEND(d1) ? inf : 0;
        double v2 = DATE_IS_NOBEGIN(d2) ? -inf : DATE_IS_NOEND(d2) ? inf : 0;
        if (v1 == v2)
            PG_RETURN_NULL();
        result = v1 - v2;
    } else {
        auto [y1, m1, day1] = split(to_julian(d1));
        auto [y2, m2, day2] = split(to_julian(d2));
        double whole = (static_cast<double>(y1) - y2) * 12 + (m1 - m2);
        if (day1 == days_of_month(y1, m1) && day2 == days_of_month(y2, m2))
            result = whole;
        else
            result = whole + static_cast<double>(day1 - day2) / 31.0;
    }
    return DirectFunctionCall1(float8_numeric, Float8GetDatum(result));
}

// add_months(date, n): the same day n months later, month ends kept as
// month ends and days past the target month's end clipped to it.
VELMIC_FUNCTION(add_months)
{
    DateADT day = PG_GETARG_DATEADT(0);
    int32 n = PG_GETARG_INT32(1);
    if (DATE_NOT_FINITE(day))
        PG_RETURN_DATEADT(day);
    auto [y, m, d] = split(to_julian(day));
    bool month_end = d == days_of_month(y, m);

    std::int64_t total = static_cast<std::int64_t>(y) * 12 + (m - 1) + n;
    // Floor division keeps months before year 0 in 1..12.
    std::int64_t ny = total >= 0 ? total / 12 : -((-total + 11) / 12);
    int nm = static_cast<int>(total - ny * 12) + 1;
    if (ny < JULIAN_MINYEAR || ny > JULIAN_MAXYEAR || !IS_VALID_JULIAN(ny, nm, 1))
        ereport(ERROR, (errcode(ERRCODE_DATETIME_VALUE_OUT_OF_RANGE), errmsg("date out of range")));
    int dim = days_of_month(static_cast<int>(ny), nm);
    int nd = month_end || d > dim ? dim : d;
    PG_RETURN_DATEADT(checked_date(date2j(static_cast<int>(ny), nm, nd)));
}

// to_date(text): a timestamp read under velmic.nls_date_format, or by the
// timestamp input rules when no format is set; '' gives NULL. The setting
// is read by the server's to_timestamp, or under velmic.compatibility =
// oracle by the format-model engine, as to_date(text, fmt) reads it.
VELMIC_FUNCTION(ora_to_date)
{
    text *arg = PG_GETARG_TEXT_PP(0);
    if (VARSIZE_ANY_EXHDR(arg) == 0)
        PG_RETURN_NULL();
    const char *format = velmic::formats::nls_date_format;
    if (format != nullptr && format[0] != '\0') {
        if (velmic::settings::oracle_mode())
            PG_RETURN_TIMESTAMP(velmic::formats::read_by_session_format(
                fcinfo, std::string_view(VARDATA_ANY(arg), VARSIZE_ANY_EXHDR(arg)), format));
        velmic::formats::check_session_date_format(fcinfo, format);
        // Localized month names need a collation to fold case with.
        Oid collation = PG_GET_COLLATION();
        Datum tz = DirectFunctionCall2Coll(to_timestamp, OidIsValid(collation) ? collation : DEFAULT_COLLATION_OID,
                                           PointerGetDatum(arg), CStringGetTextDatum(format));
        return DirectFunctionCall1(timestamptz_timestamp, tz);
    }
    return DirectFunctionCall3(timestamp_in, CStringGetDatum(text_to_cstring(arg)), ObjectIdGetDatum(InvalidOid),
                               Int32GetDatum(-1));
}

// sysdate(): the statement's start as wall-clock time in velmic.timezone,
// to the second.
VELMIC_FUNCTION(velmic_sysdate)
{
    Datum local = DirectFunctionCall2(timestamptz_zone, CStringGetTextDatum(velmic::datetime::timezone),
                                      TimestampTzGetDatum(GetCurrentStatementStartTimestamp()));
    return DirectFunctionCall2(timestamp_scale, local, Int32GetDatum(0));
}

// sessiontimezone(): the session's TimeZone as the server shows it.
VELMIC_FUNCTION(velmic_sessiontimezone)
{
    PG_RETURN_TEXT_P(cstring_to_text(show_timezone()));
}

// dbtimezone(): the zone sysdate works in.
VELMIC_FUNCTION(velmic_dbtimezone)
{
    PG_RETURN_TEXT_P(cstring_to_text(velmic::datetime::timezone));
}

// trunc(date, fmt)
VELMIC_FUNCTION(ora_date_trunc)
{
    return date_by_format<Op::trunc>(fcinfo, "ora_date_trunc");
}

// round(date, fmt)
VELMIC_FUNCTION(ora_date_round)
{
    return date_by_format<Op::round>(fcinfo, "ora_date_round");
}

// trunc(timestamp, fmt)
VELMIC_FUNCTION(ora_timestamp_trunc)
{
    return timestamp_by_format<Op::trunc, false>(fcinfo);
}

// round(timestamp, fmt)
VELMIC_FUNCTION(ora_timestamp_round)
{
    return timestamp_by_format<Op::round, false>(fcinfo);
}

// trunc(timestamptz, fmt), in the session's time zone.
VELMIC_FUNCTION(ora_timestamptz_trunc)
{
    return timestamp_by_format<Op::trunc, true>(fcinfo);
}

// round(timestamptz, fmt), in the session's time zone.
VELMIC_FUNCTION(ora_timestamptz_round)
{
    return timestamp_by_format<Op::round, true>(fcinfo);
}
