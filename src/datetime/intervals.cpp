// Oracle's interval functions: numtodsinterval and numtoyminterval, the
// text forms read by to_dsinterval and to_yminterval (Oracle's SQL form and
// ISO 8601 durations), and to_char(interval) in Oracle's display form.

#include <cstdint>
#include <string_view>

#include "frame/callconv.hpp"

extern "C" {
#include "datatype/timestamp.h"
#include "nodes/nodeFuncs.h"
#include "utils/datetime.h"
#include "utils/numeric.h"
#include "utils/timestamp.h"
}

namespace velmic::intervals {
namespace {

constexpr int64 usecs_per_day = USECS_PER_DAY;
// Oracle's largest leading field: nine digits.
constexpr int64 max_leading = 999999999;

[[noreturn]] void invalid_interval(std::string_view s)
{
    ereport(ERROR, (errcode(ERRCODE_INVALID_DATETIME_FORMAT), errmsg("the interval is invalid"),
                    errdetail("\"%.*s\" is not an interval in Oracle's SQL or ISO 8601 form.",
                              static_cast<int>(s.size()), s.data())));
    pg_unreachable();
}

[[noreturn]] void leading_too_small()
{
    ereport(ERROR,
            (errcode(ERRCODE_INTERVAL_FIELD_OVERFLOW), errmsg("the leading precision of the interval is too small")));
    pg_unreachable();
}

[[noreturn]] void field_out_of_range(const char *message)
{
    ereport(ERROR, (errcode(ERRCODE_DATETIME_FIELD_OVERFLOW), errmsg("%s", message)));
    pg_unreachable();
}

[[noreturn]] void illegal_unit(std::string_view unit)
{
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("illegal argument for function"),
                    errdetail("\"%.*s\" is not an interval unit here.", static_cast<int>(unit.size()), unit.data())));
    pg_unreachable();
}

// Compares a unit name given in any case, blanks around it ignored, with an
// upper-case name.
[[nodiscard]] bool unit_is(std::string_view given, std::string_view upper)
{
    while (!given.empty() && (given.front() == ' ' || given.front() == '\t'))
        given.remove_prefix(1);
    while (!given.empty() && (given.back() == ' ' || given.back() == '\t'))
        given.remove_suffix(1);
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

[[nodiscard]] Datum num(int64 v)
{
    return NumericGetDatum(int64_to_numeric(v));
}

[[nodiscard]] int numeric_abs_cmp(Datum n, int64 bound)
{
    const Datum a = DirectFunctionCall1(numeric_abs, n);
    return DatumGetInt32(DirectFunctionCall2(numeric_cmp, a, num(bound)));
}

[[nodiscard]] Interval *make(int32 month, int32 day, int64 time)
{
    auto *r = static_cast<Interval *>(palloc(sizeof(Interval)));
    r->month = month;
    r->day = day;
    r->time = time;
    return r;
}

// Days and microseconds of n units of unit_usecs, rounded to the
// microsecond: the day part must fit Oracle's nine digits.
[[nodiscard]] Interval *day_second(Datum n, int64 unit_usecs)
{
    Datum total = DirectFunctionCall2(numeric_mul, n, num(unit_usecs));
    total = DirectFunctionCall2(numeric_round, total, Int32GetDatum(0));
    const Datum days = DirectFunctionCall2(numeric_div_trunc, total, num(usecs_per_day));
    if (numeric_abs_cmp(days, max_leading) > 0)
        leading_too_small();
    const Datum rest = DirectFunctionCall2(numeric_mod, total, num(usecs_per_day));
    return make(0, DatumGetInt32(DirectFunctionCall1(numeric_int4, days)),
                DatumGetInt64(DirectFunctionCall1(numeric_int8, rest)));
}

// n units of months_per_unit months, rounded half away from zero to a
// whole month.
[[nodiscard]] Interval *year_month(Datum n, int64 months_per_unit)
{
    Datum total = DirectFunctionCall2(numeric_mul, n, num(months_per_unit));
    total = DirectFunctionCall2(numeric_round, total, Int32GetDatum(0));
    if (numeric_abs_cmp(total, max_leading * 12 + 11) > 0)
        leading_too_small();
    return make(DatumGetInt32(DirectFunctionCall1(numeric_int4, total)), 0, 0);
}

[[nodiscard]] bool reject_special(Datum n)
{
    Numeric v = DatumGetNumeric(n);
    if (numeric_is_nan(v) || numeric_is_inf(v))
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("illegal argument for function"),
                        errdetail("An interval cannot be made of NaN or infinity.")));
    return true;
}

Datum numtodsinterval_call(FunctionCallInfo fcinfo, Datum n)
{
    const std::string_view unit = frame::text_arg(fcinfo, 1);
    int64 usecs;
    if (unit_is(unit, "DAY"))
        usecs = USECS_PER_DAY;
    else if (unit_is(unit, "HOUR"))
        usecs = USECS_PER_HOUR;
    else if (unit_is(unit, "MINUTE"))
        usecs = USECS_PER_MINUTE;
    else if (unit_is(unit, "SECOND"))
        usecs = USECS_PER_SEC;
    else
        illegal_unit(unit);
    (void) reject_special(n);
    PG_RETURN_INTERVAL_P(day_second(n, usecs));
}

Datum numtoyminterval_call(FunctionCallInfo fcinfo, Datum n)
{
    const std::string_view unit = frame::text_arg(fcinfo, 1);
    int64 months;
    if (unit_is(unit, "YEAR"))
        months = 12;
    else if (unit_is(unit, "MONTH"))
        months = 1;
    else
        illegal_unit(unit);
    (void) reject_special(n);
    PG_RETURN_INTERVAL_P(year_month(n, months));
}

// A cursor over the text being read.
struct Reader {
    std::string_view s;
    std::size_t pos = 0;

    [[nodiscard]] bool done() const
    {
        return pos >= s.size();
    }
    [[nodiscard]] char peek() const
    {
        return done() ? '\0' : s[pos];
    }
    bool take(char c)
    {
        if (peek() != c)
            return false;
        pos++;
        return true;
    }
    bool take_ci(char upper)
    {
        const char c = peek();
        if (c != upper && c != upper - 'A' + 'a')
            return false;
        pos++;
        return true;
    }
    void skip_blanks()
    {
        while (!done() && (s[pos] == ' ' || s[pos] == '\t'))
            pos++;
    }
    // Reads up to max_digits decimal digits; false when there are none or
    // more than max_digits.
    bool number(int64 *out, int max_digits = 9)
    {
        int n = 0;
        int64 v = 0;
        while (!done() && s[pos] >= '0' && s[pos] <= '9') {
            if (++n > max_digits)
                return false;
            v = v * 10 + (s[pos] - '0');
            pos++;
        }
        *out = v;
        return n > 0;
    }
    // Reads a fraction after its point as microseconds (up to nine digits,
    // rounded half up to six).
    bool fraction(int64 *usecs)
    {
        int n = 0;
        int64 v = 0;
        while (!done() && s[pos] >= '0' && s[pos] <= '9') {
            if (++n > 9)
                return false;
            v = v * 10 + (s[pos] - '0');
            pos++;
        }
        if (n == 0)
            return false;
        for (; n < 9; n++)
            v *= 10;
        *usecs = (v + 500) / 1000;
        return true;
    }
};

// Trims blanks around a text argument.
[[nodiscard]] std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

struct Duration {
    bool negative = false;
    int64 years = 0, months = 0, days = 0, hours = 0, minutes = 0, seconds = 0, usecs = 0;
};

// ISO 8601 duration [-]P[nY][nM][nD][T[nH][nM][n[.f]S]] without blanks;
// with_ym admits the year and month fields.
[[nodiscard]] bool read_iso(std::string_view s, bool with_ym, Duration *d)
{
    Reader r{s};
    d->negative = r.take('-');
    if (!r.take_ci('P'))
        return false;
    bool any = false;
    bool in_time = false;
    // Fields must come in order: Y M D, then after T: H M S.
    int last = 0;
    while (!r.done()) {
        if (!in_time && r.take_ci('T')) {
            in_time = true;
            last = 3;
            if (r.done())
                return false;
            continue;
        }
        int64 v;
        if (!r.number(&v))
            return false;
        int64 frac = 0;
        bool has_frac = false;
        if (in_time && r.take('.')) {
            if (!r.fraction(&frac))
                return false;
            has_frac = true;
        }
        const char c = r.peek();
        const char u = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        r.pos++;
        int order;
        if (!in_time && u == 'Y' && with_ym)
            order = 1, d->years = v;
        else if (!in_time && u == 'M' && with_ym)
            order = 2, d->months = v;
        else if (!in_time && u == 'D')
            order = 3, d->days = v;
        else if (in_time && u == 'H')
            order = 4, d->hours = v;
        else if (in_time && u == 'M')
            order = 5, d->minutes = v;
        else if (in_time && u == 'S')
            order = 6, d->seconds = v, d->usecs = frac;
        else
            return false;
        if (has_frac && order != 6)
            return false;
        if (order <= last)
            return false;
        last = order;
        any = true;
    }
    return any && !(in_time && last <= 3);
}

// Oracle's SQL form [+|-]days hh:mi:ss[.f], one or more blanks between the
// days and the time.
[[nodiscard]] bool read_sql_ds(std::string_view s, Duration *d)
{
    Reader r{s};
    if (!r.take('+'))
        d->negative = r.take('-');
    if (!r.number(&d->days))
        return false;
    const std::size_t before = r.pos;
    r.skip_blanks();
    if (r.pos == before)
        return false;
    if (!r.number(&d->hours, 2) || !r.take(':') || !r.number(&d->minutes, 2) || !r.take(':') ||
        !r.number(&d->seconds, 2))
        return false;
    if (r.take('.') && !r.fraction(&d->usecs))
        return false;
    if (!r.done())
        return false;
    if (d->hours > 23)
        field_out_of_range("hour must be between 0 and 23");
    if (d->minutes > 59)
        field_out_of_range("minutes must be between 0 and 59");
    if (d->seconds > 59)
        field_out_of_range("seconds must be between 0 and 59");
    return true;
}

// Oracle's SQL form [+|-]years-months.
[[nodiscard]] bool read_sql_ym(std::string_view s, Duration *d)
{
    Reader r{s};
    if (!r.take('+'))
        d->negative = r.take('-');
    if (!r.number(&d->years))
        return false;
    if (!r.take('-') || !r.number(&d->months, 2) || !r.done())
        return false;
    if (d->months > 11)
        field_out_of_range("not a valid month");
    return true;
}

// The day-to-second part of a duration as an interval.
[[nodiscard]] Interval *ds_interval(const Duration &d)
{
    // Each field is at most nine digits, so the sum cannot overflow.
    __int128 total = static_cast<__int128>(d.days) * usecs_per_day + static_cast<__int128>(d.hours) * USECS_PER_HOUR +
                     static_cast<__int128>(d.minutes) * USECS_PER_MINUTE +
                     static_cast<__int128>(d.seconds) * USECS_PER_SEC + d.usecs;
    if (d.negative)
        total = -total;
    const __int128 days = total / usecs_per_day;
    if (days > max_leading || days < -max_leading)
        leading_too_small();
    return make(0, static_cast<int32>(days), static_cast<int64>(total % usecs_per_day));
}

} // namespace
} // namespace velmic::intervals

using namespace velmic::intervals;

// numtodsinterval(n numeric, interval_unit): n days, hours, minutes or
// seconds as an interval of days and time.
VELMIC_FUNCTION(velmic_numtodsinterval)
{
    return numtodsinterval_call(fcinfo, PG_GETARG_DATUM(0));
}

// numtodsinterval(n double precision, interval_unit).
VELMIC_FUNCTION(velmic_numtodsinterval_float8)
{
    return numtodsinterval_call(fcinfo, DirectFunctionCall1(float8_numeric, PG_GETARG_DATUM(0)));
}

// numtoyminterval(n numeric, interval_unit): n years or months as an
// interval of months.
VELMIC_FUNCTION(velmic_numtoyminterval)
{
    return numtoyminterval_call(fcinfo, PG_GETARG_DATUM(0));
}

// numtoyminterval(n double precision, interval_unit).
VELMIC_FUNCTION(velmic_numtoyminterval_float8)
{
    return numtoyminterval_call(fcinfo, DirectFunctionCall1(float8_numeric, PG_GETARG_DATUM(0)));
}

// to_dsinterval(str): '[+|-]days hh:mi:ss[.f]' or an ISO 8601 duration
// 'P100DT05H'; the empty string (NULL in Oracle) gives NULL.
VELMIC_FUNCTION(velmic_to_dsinterval)
{
    if (PG_ARGISNULL(0))
        PG_RETURN_NULL();
    const std::string_view s = trimmed(velmic::frame::text_arg(fcinfo, 0));
    if (s.empty())
        PG_RETURN_NULL();
    Duration d;
    const bool iso = s[0] == 'P' || s[0] == 'p' || (s.size() > 1 && s[0] == '-' && (s[1] == 'P' || s[1] == 'p'));
    if (!(iso ? read_iso(s, false, &d) : read_sql_ds(s, &d)))
        invalid_interval(s);
    PG_RETURN_INTERVAL_P(ds_interval(d));
}

// to_yminterval(str): '[+|-]years-months' or an ISO 8601 duration
// 'P1Y2M' (its day and time fields are read and ignored).
VELMIC_FUNCTION(velmic_to_yminterval)
{
    if (PG_ARGISNULL(0))
        PG_RETURN_NULL();
    const std::string_view s = trimmed(velmic::frame::text_arg(fcinfo, 0));
    if (s.empty())
        PG_RETURN_NULL();
    Duration d;
    const bool iso = s[0] == 'P' || s[0] == 'p' || (s.size() > 1 && s[0] == '-' && (s[1] == 'P' || s[1] == 'p'));
    if (!(iso ? read_iso(s, true, &d) : read_sql_ym(s, &d)))
        invalid_interval(s);
    const int64 months = d.years * 12 + d.months;
    if (months > max_leading * 12 + 11)
        leading_too_small();
    PG_RETURN_INTERVAL_P(make(static_cast<int32>(d.negative ? -months : months), 0, 0));
}

// to_char(interval): Oracle's display form, '+YY-MM' for year-to-month
// values and '+DD HH:MI:SS.FFFFFF' for day-to-second ones. A value typed
// with a field list (a literal INTERVAL '5-2' YEAR TO MONTH, a column)
// shows its leading field with Oracle's default two digits and its
// declared fractional precision; any other value (the result of
// numtodsinterval, to_dsinterval, arithmetic) with the nine digits and six
// fractional digits of Oracle's function results. A value that mixes
// months with days or time has no Oracle form and is shown as PostgreSQL
// shows it.
VELMIC_FUNCTION(velmic_to_char_interval)
{
    const Interval *v = PG_GETARG_INTERVAL_P(0);
    int32 typmod = -1;
    if (fcinfo->flinfo != nullptr && fcinfo->flinfo->fn_expr != nullptr) {
        const Node *expr = fcinfo->flinfo->fn_expr;
        List *args = IsA(expr, FuncExpr) ? reinterpret_cast<const FuncExpr *>(expr)->args : NIL;
        if (args != NIL)
            typmod = exprTypmod(static_cast<Node *>(linitial(args)));
    }
    int lead = 9;
    int frac = 6;
    int range = INTERVAL_FULL_RANGE;
    if (typmod >= 0) {
        lead = 2;
        range = INTERVAL_RANGE(typmod);
        const int prec = INTERVAL_PRECISION(typmod);
        if (prec != INTERVAL_FULL_PRECISION)
            frac = prec;
    }
    const int ym_mask = INTERVAL_MASK(YEAR) | INTERVAL_MASK(MONTH);
    bool year_month;
    if (range != INTERVAL_FULL_RANGE && (range & ~ym_mask) == 0)
        year_month = true;
    else if (range != INTERVAL_FULL_RANGE)
        year_month = false;
    else
        year_month = v->month != 0 && v->day == 0 && v->time == 0;
    if (!year_month && v->month != 0)
        PG_RETURN_TEXT_P(cstring_to_text(DatumGetCString(DirectFunctionCall1(interval_out, PG_GETARG_DATUM(0)))));
    if (year_month) {
        int64 months = v->month;
        const bool neg = months < 0;
        if (neg)
            months = -months;
        PG_RETURN_TEXT_P(
            cstring_to_text(psprintf("%c%0*lld-%02lld", neg ? '-' : '+', lead, static_cast<long long>(months / 12),
                                     static_cast<long long>(months % 12))));
    }
    __int128 total = static_cast<__int128>(v->day) * usecs_per_day + v->time;
    const bool neg = total < 0;
    if (neg)
        total = -total;
    const long long days = static_cast<long long>(total / usecs_per_day);
    int64 rest = static_cast<int64>(total % usecs_per_day);
    const int64 usecs = rest % USECS_PER_SEC;
    rest /= USECS_PER_SEC;
    char *head = psprintf("%c%0*lld %02d:%02d:%02d", neg ? '-' : '+', lead, days, static_cast<int>(rest / 3600),
                          static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
    if (frac == 0)
        PG_RETURN_TEXT_P(cstring_to_text(head));
    char digits[8];
    snprintf(digits, sizeof(digits), "%06lld", static_cast<long long>(usecs));
    digits[frac] = '\0';
    PG_RETURN_TEXT_P(cstring_to_text(psprintf("%s.%s", head, digits)));
}
