// Oracle's number functions for binary floating point: round and trunc to
// a number of decimal places, mod and remainder of double precision with
// Oracle's NaN and infinity rules; and bin_to_num.

#include <cmath>

#include "frame/callconv.hpp"
#include "frame/settings.hpp"

extern "C" {
#include "catalog/pg_type.h"
#include "utils/array.h"
#include "utils/fmgrprotos.h"
#include "utils/numeric.h"
}

namespace velmic::numbers {
namespace {

// round or trunc of a number already converted to numeric; NaN and the
// infinities pass through unchanged.
Datum places(Datum n, int32 scale, bool round)
{
    Numeric v = DatumGetNumeric(n);
    if (numeric_is_nan(v) || numeric_is_inf(v))
        return n;
    return DirectFunctionCall2(round ? numeric_round : numeric_trunc, n, Int32GetDatum(scale));
}

} // namespace
} // namespace velmic::numbers

using velmic::numbers::places;

// oracle.round(double precision, integer): Oracle returns a NUMBER, the
// value's decimal form rounded half away from zero.
VELMIC_FUNCTION(velmic_round_float8)
{
    return places(DirectFunctionCall1(float8_numeric, PG_GETARG_DATUM(0)), PG_GETARG_INT32(1), true);
}

// oracle.trunc(double precision, integer).
VELMIC_FUNCTION(velmic_trunc_float8)
{
    return places(DirectFunctionCall1(float8_numeric, PG_GETARG_DATUM(0)), PG_GETARG_INT32(1), false);
}

// oracle.round(bigint, integer) and the smaller integers: exact, so that an
// integer argument does not resolve to the double precision form.
VELMIC_FUNCTION(velmic_round_int8)
{
    return places(NumericGetDatum(int64_to_numeric(PG_GETARG_INT64(0))), PG_GETARG_INT32(1), true);
}

VELMIC_FUNCTION(velmic_round_int4)
{
    return places(NumericGetDatum(int64_to_numeric(PG_GETARG_INT32(0))), PG_GETARG_INT32(1), true);
}

VELMIC_FUNCTION(velmic_round_int2)
{
    return places(NumericGetDatum(int64_to_numeric(PG_GETARG_INT16(0))), PG_GETARG_INT32(1), true);
}

// oracle.trunc(bigint, integer) and the smaller integers.
VELMIC_FUNCTION(velmic_trunc_int8)
{
    return places(NumericGetDatum(int64_to_numeric(PG_GETARG_INT64(0))), PG_GETARG_INT32(1), false);
}

VELMIC_FUNCTION(velmic_trunc_int4)
{
    return places(NumericGetDatum(int64_to_numeric(PG_GETARG_INT32(0))), PG_GETARG_INT32(1), false);
}

VELMIC_FUNCTION(velmic_trunc_int2)
{
    return places(NumericGetDatum(int64_to_numeric(PG_GETARG_INT16(0))), PG_GETARG_INT32(1), false);
}

// oracle.mod(double precision, double precision): the truncating remainder
// with the sign of n2 (NaN for an infinite n2, n2 for an infinite n1); a
// zero n1 gives n2 under velmic.compatibility = oracle and the division by
// zero error otherwise, as the other forms of oracle.mod do.
VELMIC_FUNCTION(velmic_mod_float8)
{
    const float8 x = PG_GETARG_FLOAT8(0);
    const float8 y = PG_GETARG_FLOAT8(1);
    if (y == 0.0) {
        if (std::isnan(x) || velmic::settings::oracle_mode())
            PG_RETURN_FLOAT8(x);
        ereport(ERROR, (errcode(ERRCODE_DIVISION_BY_ZERO), errmsg("division by zero")));
    }
    PG_RETURN_FLOAT8(std::fmod(x, y));
}

// remainder(double precision, double precision): n2 - n1*N with N the
// nearest integer to n2/n1; halves go away from zero as the other forms of
// remainder do, to the even N (IEEE's remainder) under
// velmic.compatibility = oracle. A zero n1 or an infinite n2 gives NaN, as
// Oracle documents for binary floating point, and a zero result keeps the
// sign of n2.
VELMIC_FUNCTION(velmic_reminder_float8)
{
    const float8 x = PG_GETARG_FLOAT8(0);
    const float8 y = PG_GETARG_FLOAT8(1);
    const float8 r = std::remainder(x, y);
    if (velmic::settings::oracle_mode() || std::isnan(r) || std::isinf(y))
        PG_RETURN_FLOAT8(r);
    // IEEE's remainder takes the even quotient at a half: where |r| is
    // exactly half of |y|, move to the quotient away from zero.
    if (std::fabs(r) * 2 == std::fabs(y)) {
        const float8 q = (x - r) / y;
        const bool toward_zero = std::fabs(q) < std::fabs(x / y);
        if (toward_zero)
            PG_RETURN_FLOAT8(std::signbit(x) == std::signbit(y) ? r - y : r + y);
    }
    PG_RETURN_FLOAT8(r);
}

// bin_to_num(VARIADIC bits numeric[]): the bits, most significant first, as
// a number; each must be 0 or 1 (Oracle's "illegal argument for function"
// otherwise); a NULL bit gives NULL.
VELMIC_FUNCTION(velmic_bin_to_num)
{
    ArrayType *arr = PG_GETARG_ARRAYTYPE_P(0);
    Datum *elems;
    bool *nulls;
    int n;
    deconstruct_array(arr, NUMERICOID, -1, false, TYPALIGN_INT, &elems, &nulls, &n);
    const Datum zero = NumericGetDatum(int64_to_numeric(0));
    const Datum one = NumericGetDatum(int64_to_numeric(1));
    const Datum two = NumericGetDatum(int64_to_numeric(2));
    Datum result = zero;
    for (int i = 0; i < n; i++) {
        CHECK_FOR_INTERRUPTS();
        if (nulls[i])
            PG_RETURN_NULL();
        const bool is_one = !numeric_is_nan(DatumGetNumeric(elems[i])) &&
                            DatumGetInt32(DirectFunctionCall2(numeric_cmp, elems[i], one)) == 0;
        const bool is_zero = !is_one && !numeric_is_nan(DatumGetNumeric(elems[i])) &&
                             DatumGetInt32(DirectFunctionCall2(numeric_cmp, elems[i], zero)) == 0;
        if (!is_one && !is_zero)
            ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("illegal argument for function"),
                            errdetail("Argument %d of bin_to_num is %s, not 0 or 1.", i + 1,
                                      DatumGetCString(DirectFunctionCall1(numeric_out, elems[i])))));
        result = DirectFunctionCall2(numeric_mul, result, two);
        if (is_one)
            result = DirectFunctionCall2(numeric_add, result, one);
    }
    PG_RETURN_DATUM(result);
}
