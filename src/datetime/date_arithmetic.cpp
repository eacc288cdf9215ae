// Oracle date arithmetic on timestamps: adding and subtracting a number of
// days, fractions included (d + 20/1440 is twenty minutes later).

#include "frame/callconv.hpp"

extern "C" {
#include "common/int.h"
#include "datatype/timestamp.h"
#include "utils/fmgrprotos.h"
#include "utils/numeric.h"
#include "utils/timestamp.h"
}

namespace velmic::datetime {
namespace {

[[noreturn]] void out_of_range()
{
    ereport(ERROR, (errcode(ERRCODE_DATETIME_VALUE_OUT_OF_RANGE), errmsg("timestamp out of range")));
}

// A number of days as microseconds, rounded to the nearest; beyond the
// span of the timestamp type it is out of range.
[[nodiscard]] int64 days_to_usecs(Datum days)
{
    Numeric n = DatumGetNumeric(days);
    if (numeric_is_nan(n) || numeric_is_inf(n))
        out_of_range();
    // More days than the whole timestamp range holds (about 1.1e8).
    const Datum limit = DirectFunctionCall1(int8_numeric, Int64GetDatum(200000000));
    const Datum magnitude = DirectFunctionCall1(numeric_abs, days);
    if (DatumGetBool(DirectFunctionCall2(numeric_gt, magnitude, limit)))
        out_of_range();
    const Datum usecs = DirectFunctionCall2(
        numeric_round,
        DirectFunctionCall2(numeric_mul, days, DirectFunctionCall1(int8_numeric, Int64GetDatum(USECS_PER_DAY))),
        Int32GetDatum(0));
    return DatumGetInt64(DirectFunctionCall1(numeric_int8, usecs));
}

// ts plus (sign) days; infinite timestamps stay as they are.
Datum add_days(Timestamp ts, Datum days, int sign)
{
    if (TIMESTAMP_NOT_FINITE(ts))
        PG_RETURN_TIMESTAMP(ts);
    const int64 usecs = days_to_usecs(days) * sign;
    Timestamp result;
    if (pg_add_s64_overflow(ts, usecs, &result) || !IS_VALID_TIMESTAMP(result))
        out_of_range();
    PG_RETURN_TIMESTAMP(result);
}

} // namespace
} // namespace velmic::datetime

using namespace velmic::datetime;

// timestamp + numeric: days later.
VELMIC_FUNCTION(ora_timestamp_pl_days)
{
    return add_days(PG_GETARG_TIMESTAMP(0), PG_GETARG_DATUM(1), 1);
}

// numeric + timestamp: days later.
VELMIC_FUNCTION(ora_days_pl_timestamp)
{
    return add_days(PG_GETARG_TIMESTAMP(1), PG_GETARG_DATUM(0), 1);
}

// timestamp - numeric: days earlier.
VELMIC_FUNCTION(ora_timestamp_mi_days)
{
    return add_days(PG_GETARG_TIMESTAMP(0), PG_GETARG_DATUM(1), -1);
}

namespace velmic::datetime {
namespace {

// The days from a to b as a number, fractions included and without
// trailing zeros (Oracle's DATE - DATE).
Datum days_between(Timestamp later, Timestamp earlier)
{
    if (TIMESTAMP_NOT_FINITE(later) || TIMESTAMP_NOT_FINITE(earlier))
        ereport(ERROR, (errcode(ERRCODE_DATETIME_VALUE_OUT_OF_RANGE), errmsg("cannot subtract infinite timestamps")));
    int64 usecs;
    if (pg_sub_s64_overflow(later, earlier, &usecs))
        ereport(ERROR, (errcode(ERRCODE_DATETIME_VALUE_OUT_OF_RANGE), errmsg("interval out of range")));
    const Datum days = DirectFunctionCall2(numeric_div, DirectFunctionCall1(int8_numeric, Int64GetDatum(usecs)),
                                           DirectFunctionCall1(int8_numeric, Int64GetDatum(USECS_PER_DAY)));
    return DirectFunctionCall1(numeric_trim_scale, days);
}

} // namespace
} // namespace velmic::datetime

// timestamp - timestamp: the days between them as a number.
VELMIC_FUNCTION(ora_timestamp_mi_timestamp)
{
    return days_between(PG_GETARG_TIMESTAMP(0), PG_GETARG_TIMESTAMP(1));
}

// timestamptz - timestamptz: the days between them as a number.
VELMIC_FUNCTION(ora_timestamptz_mi_timestamptz)
{
    return days_between(PG_GETARG_TIMESTAMPTZ(0), PG_GETARG_TIMESTAMPTZ(1));
}
