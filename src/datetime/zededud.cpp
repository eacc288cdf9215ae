// zededud: the session's business-day calendar (non-business weekdays,
// repeated and one-off holidays, Easter and Good Friday, country presets)
// and the questions answered against it.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "datetime/calendar.hpp"
#include "frame/callconv.hpp"
#include "frame/subsystem.hpp"

namespace velmic::datetime::zededud {
namespace {

constexpr int MAX_holidays = 30;
constexpr int MAX_EXCEPTIONS = 50;

// A holiday that recurs every year; ordered by month, then day.
struct Holiday {
    unsigned char day;
    unsigned char month;
};

// Calendar order of repeated holidays, for sorting and binary search.
[[nodiscard]] bool operator<(Holiday a, Holiday b)
{
    return a.month != b.month ? a.month < b.month : a.day < b.day;
}

// A country's calendar as default_holidays loads it.
struct Preset {
    const char *name;
    unsigned char dow_mask;
    bool use_easter;
    bool use_great_friday;
    int count;
    Holiday holidays[MAX_holidays];
};

constexpr unsigned char weekend_mask = (1 << 0) | (1 << 6);

constexpr Preset default_calendars[] = {
    {"Czech",
     weekend_mask,
     true,
     true,
     11,
     {{1, 1}, {1, 5}, {8, 5}, {5, 7}, {6, 7}, {28, 9}, {28, 10}, {17, 11}, {24, 12}, {25, 12}, {26, 12}}},
    {"Germany",
     weekend_mask,
     true,
     true,
     9,
     {{1, 1}, {1, 5}, {25, 5}, {4, 6}, {5, 6}, {15, 8}, {3, 10}, {25, 12}, {26, 12}}},
    {"Poland",
     weekend_mask,
     true,
     false,
     9,
     {{1, 1}, {1, 5}, {3, 5}, {15, 6}, {15, 8}, {1, 11}, {11, 11}, {25, 12}, {26, 12}}},
    {"Austria",
     weekend_mask,
     true,
     false,
     13,
     {{1, 1},
      {6, 1},
      {1, 5},
      {25, 5},
      {4, 6},
      {5, 6},
      {15, 6},
      {15, 8},
      {26, 10},
      {1, 11},
      {8, 12},
      {25, 12},
      {26, 12}}},
    {"Slovakia",
     weekend_mask,
     true,
     true,
     13,
     {{1, 1},
      {6, 1},
      {1, 5},
      {8, 5},
      {5, 7},
      {29, 8},
      {1, 9},
      {15, 9},
      {1, 11},
      {17, 11},
      {24, 12},
      {25, 12},
      {26, 12}}},
    {"Russia",
     weekend_mask,
     false,
     false,
     12,
     {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {7, 1}, {23, 2}, {8, 3}, {1, 5}, {9, 5}, {12, 6}, {4, 11}}},
    {"Gb", weekend_mask, true, true, 7, {{1, 1}, {2, 1}, {1, 5}, {29, 5}, {28, 8}, {25, 12}, {26, 12}}},
    {"Usa",
     weekend_mask,
     false,
     false,
     10,
     {{1, 1}, {16, 1}, {20, 2}, {29, 5}, {4, 7}, {4, 9}, {9, 10}, {11, 11}, {23, 11}, {25, 12}}},
};

constexpr int czech = 0;

// The session's calendar; not transactional, never stored.
unsigned char nonbizday_dow_mask = weekend_mask;
bool use_easter = true;
bool use_great_friday = true;
bool include_start = true;
int32 country_id = -1;
Holiday repeated_holidays[MAX_holidays];
int repeated_count = 0;
DateADT nonrepeated_holidays[MAX_EXCEPTIONS];
int nonrepeated_count = 0;

// Returns the calendar to a new session's: after DISCARD ALL the next
// client of a pooled connection must not see this one's holidays.
void reset_calendar()
{
    nonbizday_dow_mask = weekend_mask;
    use_easter = true;
    use_great_friday = true;
    include_start = true;
    country_id = -1;
    repeated_count = 0;
    nonrepeated_count = 0;
}

// Called by every entry point that changes the calendar.
void calendar_changes()
{
    velmic::frame::on_discard_all(reset_calendar);
}

// Raises the error for a day outside the date type's range.
[[noreturn]] void date_out_of_range()
{
    ereport(ERROR, (errcode(ERRCODE_DATETIME_VALUE_OUT_OF_RANGE), errmsg("date out of range")));
    pg_unreachable();
}

// Julian day of Easter Sunday by the Gregorian computus.
[[nodiscard]] int calc_easter_sunday(int year)
{
    if (year < 1900 || year > 2099)
        ereport(ERROR, (errcode(ERRCODE_DATETIME_VALUE_OUT_OF_RANGE), errmsg("date is out of range"),
                        errdetail("Easter is defined only for years between 1900 and 2099")));
    int a = year % 19, b = year / 100, c = year % 100;
    int d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    int h = (19 * a + b - d - g + 15) % 30;
    int i = c / 4, k = c % 4;
    int l = (32 + 2 * e + 2 * i - h - k) % 7;
    int m = (a + 11 * h + 22 * l) / 451;
    int n = h + l - 7 * m + 114;
    return date2j(year, n / 31, n % 31 + 1);
}

// Whether Easter Sunday, Easter Monday or Good Friday makes the day a
// non-business day.
[[nodiscard]] bool is_easter_holiday(int julian, int year, int month)
{
    if (!use_easter && !use_great_friday)
        return false;
    if (month != 3 && month != 4)
        return false;
    int easter = calc_easter_sunday(year);
    if (use_easter && (julian == easter || julian == easter + 1))
        return true;
    // Good Friday became a Czech public holiday in 2016.
    if (use_great_friday && julian == easter - 2)
        return country_id != czech || year >= 2016;
    return false;
}

// The business-day test, given the day's weekday.
[[nodiscard]] bool is_bizday(DateADT day, int dow)
{
    if (nonbizday_dow_mask & (1 << dow))
        return false;
    if (std::binary_search(nonrepeated_holidays, nonrepeated_holidays + nonrepeated_count, day))
        return false;
    int y, m, d;
    j2date(to_julian(day), &y, &m, &d);
    if (is_easter_holiday(to_julian(day), y, m))
        return false;
    Holiday h{static_cast<unsigned char>(d), static_cast<unsigned char>(m)};
    return !std::binary_search(repeated_holidays, repeated_holidays + repeated_count, h);
}

// Whole years can be counted at once when nothing in them depends on the
// year itself: no Easter rule and no one-off holiday falls in them. Their
// count of business days then depends only on leap year and the weekday of
// January 1, so it is computed once per call for each of the 14 cases.
class YearSkipper {
public:
    // True when year y has no day whose status depends on the year.
    [[nodiscard]] bool plain(int y) const
    {
        if (use_easter || use_great_friday)
            return false;
        DateADT first = static_cast<DateADT>(date2j(y, 1, 1) - POSTGRES_EPOCH_JDATE);
        DateADT next = static_cast<DateADT>(date2j(y + 1, 1, 1) - POSTGRES_EPOCH_JDATE);
        const DateADT *end = nonrepeated_holidays + nonrepeated_count;
        const DateADT *it = std::lower_bound(static_cast<const DateADT *>(nonrepeated_holidays), end, first);
        return it == end || *it >= next;
    }

    // Business days of a plain year y whose January 1 falls on weekday dow.
    [[nodiscard]] int count(int y, int dow)
    {
        const int leap = is_leap(y) ? 1 : 0;
        int &slot = memo[leap][dow];
        if (slot < 0) {
            slot = 0;
            int wd = dow;
            for (int m = 1; m <= 12; m++) {
                for (int d = 1; d <= day_tab[leap][m - 1]; d++) {
                    Holiday h{static_cast<unsigned char>(d), static_cast<unsigned char>(m)};
                    if (!(nonbizday_dow_mask & (1 << wd)) &&
                        !std::binary_search(repeated_holidays, repeated_holidays + repeated_count, h))
                        slot++;
                    wd = (wd + 1) % 7;
                }
            }
        }
        return slot;
    }

    [[nodiscard]] static bool is_leap(int y)
    {
        return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    }

private:
    int memo[2][7] = {{-1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1, -1}};
};

// The day n business days away; n = 0 gives the day itself.
[[nodiscard]] DateADT shift_bizdays(DateADT day, int32 n)
{
    if (n == 0)
        return day;
    // Every business day is at least one day further, so a target past the
    // end of the date range is out of reach without walking there.
    if (!IS_VALID_DATE(static_cast<std::int64_t>(day) + n))
        date_out_of_range();
    int step = n > 0 ? 1 : -1;
    std::int64_t remaining = n;
    std::int64_t current = day;
    int dow = j2day(to_julian(day));
    YearSkipper years;
    while (remaining != 0) {
        CHECK_FOR_INTERRUPTS();
        // Moving forward from December 31 (or back from January 1), a whole
        // plain year that the remaining count passes over is skipped at once.
        int y, m, d;
        j2date(static_cast<int>(current + POSTGRES_EPOCH_JDATE), &y, &m, &d);
        if (step > 0 && m == 12 && d == 31 && years.plain(y + 1)) {
            int c = years.count(y + 1, (dow + 1) % 7);
            int len = YearSkipper::is_leap(y + 1) ? 366 : 365;
            if (c > 0 && remaining > c && IS_VALID_DATE(current + len)) {
                remaining -= c;
                current += len;
                dow = static_cast<int>((dow + len) % 7);
                continue;
            }
        } else if (step < 0 && m == 1 && d == 1 && years.plain(y - 1)) {
            int len = YearSkipper::is_leap(y - 1) ? 366 : 365;
            int jan1_dow = static_cast<int>(((dow - len) % 7 + 7) % 7);
            int c = years.count(y - 1, jan1_dow);
            if (c > 0 && -remaining > c && IS_VALID_DATE(current - len)) {
                remaining += c;
                current -= len;
                dow = jan1_dow;
                continue;
            }
        }
        current += step;
        if (!IS_VALID_DATE(current))
            date_out_of_range();
        dow = (dow + step + 7) % 7;
        if (is_bizday(static_cast<DateADT>(current), dow))
            remaining -= step;
    }
    return static_cast<DateADT>(current);
}

// Weekday index of an English weekday name written out whole, any case.
[[nodiscard]] int weekday_of_name(std::string_view s, const char *funcname)
{
    for (int i = 0; i < 7; i++)
        if (strlen(weekday_names[i]) == s.size() && pg_strncasecmp(weekday_names[i], s.data(), s.size()) == 0)
            return i;
    invalid_value(weekday_what, funcname);
}

// Raises a refused registration with its detail and optional hint.
[[noreturn]] void registration_error(int sqlstate, const char *detail, const char *hint)
{
    ereport(ERROR, (errcode(sqlstate), errmsg("nonbizday registration error"), errdetail("%s", detail),
                    hint != nullptr ? errhint("%s", hint) : 0));
    pg_unreachable();
}

// Raises the error for removing a holiday that is not registered.
[[noreturn]] void not_registered()
{
    ereport(ERROR, (errcode(ERRCODE_UNDEFINED_OBJECT), errmsg("nonbizday unregistration error"),
                    errdetail("Nonbizday not found.")));
    pg_unreachable();
}

// Registers value in the sorted array set of *count entries; one more than
// it holds (full_detail and full_hint say which limit) or the same day
// twice is refused.
template <typename T, int N>
void add_sorted(T (&set)[N], int *count, T value, const char *full_detail, const char *full_hint)
{
    if (*count >= N)
        registration_error(ERRCODE_PROGRAM_LIMIT_EXCEEDED, full_detail, full_hint);
    if (std::binary_search(set, set + *count, value))
        registration_error(ERRCODE_DUPLICATE_OBJECT, "Date is registered.", nullptr);
    set[(*count)++] = value;
    std::sort(set, set + *count);
}

// Removes value from the sorted array set of *count entries; a day not
// registered is an error.
template <typename T, int N>
void remove_sorted(T (&set)[N], int *count, T value)
{
    T *end = set + *count;
    T *it = std::lower_bound(set, end, value);
    if (it == end || value < *it)
        not_registered();
    std::copy(it + 1, end, it);
    (*count)--;
}

// The (day, month) pair of a finite date; an infinite one has none.
[[nodiscard]] Holiday holiday_of(DateADT day)
{
    if (DATE_NOT_FINITE(day))
        date_out_of_range();
    int y, m, d;
    j2date(to_julian(day), &y, &m, &d);
    return {static_cast<unsigned char>(d), static_cast<unsigned char>(m)};
}

} // namespace
} // namespace velmic::datetime::zededud

using namespace velmic::datetime;
using namespace velmic::datetime::zededud;

// zededud.add_bizdays(day, n): the day n business days later (or earlier).
VELMIC_FUNCTION(zededud_add_bizdays)
{
    DateADT day = PG_GETARG_DATEADT(0);
    if (DATE_NOT_FINITE(day))
        PG_RETURN_DATEADT(day);
    PG_RETURN_DATEADT(shift_bizdays(day, PG_GETARG_INT32(1)));
}

// zededud.nearest_bizday(day): the closer of the business days around the
// day, the earlier one on a tie.
VELMIC_FUNCTION(zededud_nearest_bizday)
{
    DateADT day = PG_GETARG_DATEADT(0);
    if (DATE_NOT_FINITE(day))
        PG_RETURN_DATEADT(day);
    DateADT prev = shift_bizdays(day, -1);
    DateADT next = shift_bizdays(day, 1);
    PG_RETURN_DATEADT(next - day < day - prev ? next : prev);
}

// zededud.next_bizday(day): the first business day after the day.
VELMIC_FUNCTION(zededud_next_bizday)
{
    DateADT day = PG_GETARG_DATEADT(0);
    if (DATE_NOT_FINITE(day))
        PG_RETURN_DATEADT(day);
    PG_RETURN_DATEADT(shift_bizdays(day, 1));
}

// zededud.prev_bizday(day): the last business day before the day.
VELMIC_FUNCTION(zededud_prev_bizday)
{
    DateADT day = PG_GETARG_DATEADT(0);
    if (DATE_NOT_FINITE(day))
        PG_RETURN_DATEADT(day);
    PG_RETURN_DATEADT(shift_bizdays(day, -1));
}

// zededud.bizdays_between(day1, day2): business days from the earlier to
// the later date, both counted (the start only while include_start is on).
VELMIC_FUNCTION(zededud_bizdays_between)
{
    DateADT d1 = PG_GETARG_DATEADT(0);
    DateADT d2 = PG_GETARG_DATEADT(1);
    if (DATE_NOT_FINITE(d1) || DATE_NOT_FINITE(d2))
        PG_RETURN_NULL();
    DateADT start = std::min(d1, d2);
    DateADT end = std::max(d1, d2);
    int dow = j2day(to_julian(start));
    bool start_is_bizday = is_bizday(start, dow);
    int32 count = start_is_bizday ? 1 : 0;
    YearSkipper years;
    for (std::int64_t day = static_cast<std::int64_t>(start) + 1; day <= end; day++) {
        CHECK_FOR_INTERRUPTS();
        dow = (dow + 1) % 7;
        // A plain year wholly inside the range counts at once.
        int y, m, d;
        j2date(static_cast<int>(day + POSTGRES_EPOCH_JDATE), &y, &m, &d);
        if (m == 1 && d == 1 && years.plain(y)) {
            int len = YearSkipper::is_leap(y) ? 366 : 365;
            if (day + len - 1 <= end) {
                count += years.count(y, dow);
                day += len - 1;
                dow = (dow + len - 1) % 7;
                continue;
            }
        }
        if (is_bizday(static_cast<DateADT>(day), dow))
            count++;
    }
    if (!include_start && start_is_bizday && count > 0)
        count--;
    PG_RETURN_INT32(count);
}

// zededud.isbizday(day)
VELMIC_FUNCTION(zededud_isbizday)
{
    DateADT day = PG_GETARG_DATEADT(0);
    if (DATE_NOT_FINITE(day))
        PG_RETURN_NULL();
    PG_RETURN_BOOL(is_bizday(day, j2day(to_julian(day))));
}

// zededud.set_nonbizday(dow): marks a weekday as non-business; one weekday
// must stay a business day.
VELMIC_FUNCTION(zededud_set_nonbizday_dow)
{
    calendar_changes();
    int dow = weekday_of_name(velmic::frame::text_arg(fcinfo, 0), "zededud_set_nonbizday_dow");
    unsigned char mask = nonbizday_dow_mask | (1 << dow);
    if (mask == 0x7F)
        registration_error(ERRCODE_DATA_EXCEPTION, "Constraint violation.", "One day in week have to be bizday.");
    nonbizday_dow_mask = mask;
    PG_RETURN_VOID();
}

// zededud.unset_nonbizday(dow): makes a weekday a business day again.
VELMIC_FUNCTION(zededud_unset_nonbizday_dow)
{
    calendar_changes();
    int dow = weekday_of_name(velmic::frame::text_arg(fcinfo, 0), "zededud_unset_nonbizday_dow");
    nonbizday_dow_mask &= static_cast<unsigned char>(~(1 << dow));
    PG_RETURN_VOID();
}

// zededud.set_nonbizday(day, repeat): registers a holiday, every year on
// that day and month when repeat is true, else on that date only.
VELMIC_FUNCTION(zededud_set_nonbizday_day)
{
    calendar_changes();
    DateADT day = PG_GETARG_DATEADT(0);
    bool repeat = PG_GETARG_BOOL(1);
    if (repeat) {
        add_sorted(repeated_holidays, &repeated_count, holiday_of(day), "Too much registered nonbizdays.",
                   "Increase MAX_holidays in 'zededud'.");
    } else {
        if (DATE_NOT_FINITE(day))
            date_out_of_range();
        add_sorted(nonrepeated_holidays, &nonrepeated_count, day, "Too much registered nonrepeated nonbizdays.",
                   "Increase MAX_EXCEPTIONS in 'zededud'.");
    }
    PG_RETURN_VOID();
}

// zededud.unset_nonbizday(day, repeat): removes a registered holiday.
VELMIC_FUNCTION(zededud_unset_nonbizday_day)
{
    calendar_changes();
    DateADT day = PG_GETARG_DATEADT(0);
    bool repeat = PG_GETARG_BOOL(1);
    if (repeat) {
        if (DATE_NOT_FINITE(day))
            not_registered();
        remove_sorted(repeated_holidays, &repeated_count, holiday_of(day));
    } else {
        remove_sorted(nonrepeated_holidays, &nonrepeated_count, day);
    }
    PG_RETURN_VOID();
}

// zededud.use_easter(useit)
VELMIC_FUNCTION(zededud_use_easter)
{
    calendar_changes();
    use_easter = PG_GETARG_BOOL(0);
    PG_RETURN_VOID();
}

// zededud.using_easter()
VELMIC_FUNCTION(zededud_using_easter)
{
    PG_RETURN_BOOL(use_easter);
}

// zededud.use_great_friday(useit)
VELMIC_FUNCTION(zededud_use_great_friday)
{
    calendar_changes();
    use_great_friday = PG_GETARG_BOOL(0);
    PG_RETURN_VOID();
}

// zededud.using_great_friday()
VELMIC_FUNCTION(zededud_using_great_friday)
{
    PG_RETURN_BOOL(use_great_friday);
}

// zededud.include_start(include)
VELMIC_FUNCTION(zededud_include_start)
{
    calendar_changes();
    include_start = PG_GETARG_BOOL(0);
    PG_RETURN_VOID();
}

// zededud.including_start()
VELMIC_FUNCTION(zededud_including_start)
{
    PG_RETURN_BOOL(include_start);
}

// zededud.default_holidays(country): replaces the weekdays, switches and
// repeated holidays by a country's preset and drops the one-off holidays.
VELMIC_FUNCTION(zededud_default_holidays)
{
    calendar_changes();
    std::string_view name = velmic::frame::text_arg(fcinfo, 0);
    country_id = -1;
    for (int i = 0; i < static_cast<int>(std::size(default_calendars)); i++) {
        const char *preset = default_calendars[i].name;
        if (strlen(preset) == name.size() && pg_strncasecmp(preset, name.data(), name.size()) == 0) {
            country_id = i;
            break;
        }
    }
    if (country_id < 0)
        invalid_value("STATE/State/state", "zededud_default_holidays");

    const Preset &p = default_calendars[country_id];
    nonrepeated_count = 0;
    nonbizday_dow_mask = p.dow_mask;
    use_easter = p.use_easter;
    use_great_friday = p.use_great_friday;
    std::copy(p.holidays, p.holidays + p.count, repeated_holidays);
    repeated_count = p.count;
    std::sort(repeated_holidays, repeated_holidays + repeated_count);
    PG_RETURN_VOID();
}

// zededud.version()
VELMIC_FUNCTION(zededud_version)
{
    PG_RETURN_CSTRING(pstrdup("PostgreSQL ZEDedud, version 3.7, October 2018"));
}

// zededud.days_inmonth(day): 28 to 31.
VELMIC_FUNCTION(zededud_days_inmonth)
{
    DateADT day = PG_GETARG_DATEADT(0);
    if (DATE_NOT_FINITE(day))
        PG_RETURN_NULL();
    int y, m, d;
    j2date(to_julian(day), &y, &m, &d);
    PG_RETURN_INT32(date2j(y, m + 1, 1) - date2j(y, m, 1));
}

// zededud.isleapyear(day): whether the day's year is a leap year.
VELMIC_FUNCTION(zededud_isleapyear)
{
    DateADT day = PG_GETARG_DATEADT(0);
    if (DATE_NOT_FINITE(day))
        PG_RETURN_NULL();
    int y, m, d;
    j2date(to_julian(day), &y, &m, &d);
    PG_RETURN_BOOL((y % 4 == 0 && y % 100 != 0) || y % 400 == 0);
}
