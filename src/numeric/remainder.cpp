// remainder: x - y*n with n the quotient x/y rounded to the nearest integer,
// halves away from zero (to the even integer, as Oracle documents, under
// velmic.compatibility = oracle); and Oracle's mod, where a zero divisor
// gives the dividend.

#include <type_traits>

#include "frame/callconv.hpp"
#include "frame/settings.hpp"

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
// one |y| towards zero's other side when the quotient's fraction is above one
// half, and at one half too unless halves go to the even quotient and the
// truncated one is even. Never overflows.
template <typename T>
T int_remainder(T x, T y)
{
    const bool half_even = settings::oracle_mode();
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
    if (half_even && abs_r == abs_y - abs_r && (x / y) % 2 == 0)
        return r;
    return static_cast<T>((r < 0) == (y < 0) ? r - y : r + y);
}

// Oracle's mod: the truncating remainder, and the dividend itself for a zero
// divisor under velmic.compatibility = oracle (PostgreSQL's error otherwise).
template <typename T>
T int_mod(T x, T y)
{
    if (y == 0) {
        if (settings::oracle_mode())
            return x;
        division_by_zero();
    }
    if (y == -1)
        return 0;
    return static_cast<T>(x % y);
}

} // namespace
} // namespace velmic::math

using velmic::math::int_mod;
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
    const int32 side = DatumGetInt32(DirectFunctionCall2(numeric_cmp, abs_r, rest));
    if (side < 0)
        PG_RETURN_DATUM(r);
    if (side == 0 && velmic::settings::oracle_mode()) {
        Datum q = DirectFunctionCall2(numeric_div_trunc, NumericGetDatum(x), NumericGetDatum(y));
        Datum two = NumericGetDatum(int64_to_numeric(2));
        if (DatumGetInt32(DirectFunctionCall2(numeric_cmp, DirectFunctionCall2(numeric_mod, q, two), zero)) == 0)
            PG_RETURN_DATUM(r);
    }
    const bool same_sign = (DatumGetInt32(DirectFunctionCall2(numeric_cmp, r, zero)) < 0) ==
                           (DatumGetInt32(DirectFunctionCall2(numeric_cmp, NumericGetDatum(y), zero)) < 0);
    PG_RETURN_DATUM(DirectFunctionCall2(same_sign ? numeric_sub : numeric_add, r, NumericGetDatum(y)));
}

// oracle.mod(integer, integer).
VELMIC_FUNCTION(velmic_mod_int)
{
    PG_RETURN_INT32(int_mod<int32>(PG_GETARG_INT32(0), PG_GETARG_INT32(1)));
}

// oracle.mod(bigint, bigint).
VELMIC_FUNCTION(velmic_mod_bigint)
{
    PG_RETURN_INT64(int_mod<int64>(PG_GETARG_INT64(0), PG_GETARG_INT64(1)));
}

// oracle.mod(numeric, numeric): PostgreSQL's numeric mod, but a zero divisor
// gives the dividend under velmic.compatibility = oracle.
VELMIC_FUNCTION(velmic_mod_numeric)
{
    Numeric y = PG_GETARG_NUMERIC(1);
    if (velmic::settings::oracle_mode() && !numeric_is_nan(y) && !numeric_is_inf(y) &&
        DatumGetInt32(DirectFunctionCall2(numeric_cmp, NumericGetDatum(y), NumericGetDatum(int64_to_numeric(0)))) == 0)
        PG_RETURN_DATUM(PG_GETARG_DATUM(0));
    PG_RETURN_DATUM(DirectFunctionCall2(numeric_mod, PG_GETARG_DATUM(0), NumericGetDatum(y)));
}
