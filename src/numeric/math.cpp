// remainder: x - y*n with n the quotient x/y rounded to the nearest integer,
// halves away from zero.

#include <type_traits>

#include "frame/callconv.hpp"

extern "C" {
#include "utils/fmgrprotos.h"
#include "utils/numeric.h"
}

namespace velmic::math {
namespace {

// Raises the error of a zero divisor.
[[noreturn]] void division_by_zero()
{
    ereport(ERROR, (errcode(ERRCODE_DIVISION_BY_ZERO), errmsg("division by zero")));
    pg_unreachable();
}

// Integer remainder computed exactly: the truncating remainder r is moved by
// one |y| towards zero's other side when the quotient's fraction is at least
// one half, which never overflows.
template <typename T>
T int_remainder(T x, T y)
{
    using U = std::make_unsigned_t<T>;
    if (y == 0)
        division_by_zero();
    if (y == -1)
        return 0;
    const T r = static_cast<T>(x % y);
    if (r == 0)
        return 0;
    const U abs_r = r < 0 ? static_cast<U>(0) - static_cast<U>(r) : static_cast<U>(r);
    const U abs_y = y < 0 ? static_cast<U>(0) - static_cast<U>(y) : static_cast<U>(y);
    if (abs_r < abs_y - abs_r)
        return r;
    return static_cast<T>((r < 0) == (y < 0) ? r - y : r + y);
}

} // namespace
} // namespace velmic::math

using velmic::math::int_remainder;

// remainder(smallint, smallint).
VELMIC_FUNCTION(velmic_reminder_smallint)
{
    PG_RETURN_INT16(int_remainder<int16>(PG_GETARG_INT16(0), PG_GETARG_INT16(1)));
}

// remainder(integer, integer).
VELMIC_FUNCTION(velmic_reminder_int)
{
    PG_RETURN_INT32(int_remainder<int32>(PG_GETARG_INT32(0), PG_GETARG_INT32(1)));
}

// remainder(bigint, bigint).
VELMIC_FUNCTION(velmic_reminder_bigint)
{
    PG_RETURN_INT64(int_remainder<int64>(PG_GETARG_INT64(0), PG_GETARG_INT64(1)));
}

// remainder(numeric, numeric): NaN in, NaN out; an infinite x gives NaN, an
// infinite y gives x. Computed exactly from the truncating remainder, so
// long quotients are not rounded before the halfway test.
VELMIC_FUNCTION(velmic_reminder_numeric)
{
    Numeric x = PG_GETARG_NUMERIC(0);
    Numeric y = PG_GETARG_NUMERIC(1);
    if (numeric_is_nan(x))
        PG_RETURN_NUMERIC(x);
    if (numeric_is_nan(y))
        PG_RETURN_NUMERIC(y);

    const Datum zero = NumericGetDatum(int64_to_numeric(0));
    if (!numeric_is_inf(y) && DatumGetInt32(DirectFunctionCall2(numeric_cmp, NumericGetDatum(y), zero)) == 0)
        velmic::math::division_by_zero();
    if (numeric_is_inf(x))
        PG_RETURN_DATUM(DirectFunctionCall1(numeric_in, CStringGetDatum("NaN")));
    if (numeric_is_inf(y))
        PG_RETURN_NUMERIC(x);

    Datum r = DirectFunctionCall2(numeric_mod, NumericGetDatum(x), NumericGetDatum(y));
    if (DatumGetInt32(DirectFunctionCall2(numeric_cmp, r, zero)) == 0)
        PG_RETURN_DATUM(r);
    Datum abs_r = DirectFunctionCall1(numeric_abs, r);
    Datum abs_y = DirectFunctionCall1(numeric_abs, NumericGetDatum(y));
    Datum rest = DirectFunctionCall2(numeric_sub, abs_y, abs_r);
    if (DatumGetInt32(DirectFunctionCall2(numeric_cmp, abs_r, rest)) < 0)
        PG_RETURN_DATUM(r);
    const bool same_sign = (DatumGetInt32(DirectFunctionCall2(numeric_cmp, r, zero)) < 0) ==
                           (DatumGetInt32(DirectFunctionCall2(numeric_cmp, NumericGetDatum(y), zero)) < 0);
    PG_RETURN_DATUM(DirectFunctionCall2(same_sign ? numeric_sub : numeric_add, r, NumericGetDatum(y)));
}
