// The type number: Oracle's NUMBER, NUMBER(p) and NUMBER(p, s) over
// numeric's storage. Values keep no trailing fractional zeros; a declared
// precision and scale round the value half away from zero to s places
// (negative s: to 10^-s) and refuse more than p - s integer digits; any
// magnitude of 1E126 or more overflows, as in Oracle.

#include "frame/callconv.hpp"

extern "C" {
#include "catalog/pg_type.h"
#include "utils/array.h"
#include "utils/fmgrprotos.h"
#include "utils/numeric.h"
}

namespace velmic::number_type {
namespace {

constexpr int max_precision = 38;
constexpr int min_scale = -84;
constexpr int max_scale = 127;

// typmod = precision * 256 + scale + 128 (always above 255; -1: NUMBER).
[[nodiscard]] int32 make_typmod(int precision, int scale)
{
    return precision * 256 + scale + 128;
}

[[nodiscard]] int typmod_precision(int32 typmod)
{
    return typmod / 256;
}

[[nodiscard]] int typmod_scale(int32 typmod)
{
    return typmod % 256 - 128;
}

[[nodiscard]] Datum power_of_ten(int e)
{
    return DirectFunctionCall3(numeric_in, CStringGetDatum(psprintf("1e%d", e)), ObjectIdGetDatum(InvalidOid),
                               Int32GetDatum(-1));
}

[[nodiscard]] bool abs_at_least(Datum n, Datum bound)
{
    const Datum a = DirectFunctionCall1(numeric_abs, n);
    return DatumGetInt32(DirectFunctionCall2(numeric_cmp, a, bound)) >= 0;
}

// A value as a number of the declared precision and scale.
Datum apply_typmod(Datum n, int32 typmod)
{
    Numeric v = DatumGetNumeric(n);
    if (numeric_is_nan(v))
        ereport(ERROR, (errcode(ERRCODE_INVALID_TEXT_REPRESENTATION), errmsg("invalid number"),
                        errdetail("A number cannot be NaN.")));
    if (numeric_is_inf(v) || abs_at_least(n, power_of_ten(126)))
        ereport(ERROR, (errcode(ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE), errmsg("numeric overflow"),
                        errdetail("A number must be below 1E126 in magnitude.")));
    if (typmod >= 0) {
        const int precision = typmod_precision(typmod);
        const int scale = typmod_scale(typmod);
        n = DirectFunctionCall2(numeric_round, n, Int32GetDatum(scale));
        if (abs_at_least(n, power_of_ten(precision - scale)))
            ereport(ERROR, (errcode(ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE),
                            errmsg("value larger than specified precision allowed for this column"),
                            errdetail("A number(%d,%d) must be below 1E%d in magnitude.", precision, scale,
                                      precision - scale)));
    }
    return DirectFunctionCall1(numeric_trim_scale, n);
}

} // namespace
} // namespace velmic::number_type

using namespace velmic::number_type;

// number's text input: numeric's, then the declared precision and scale.
VELMIC_FUNCTION(velmic_number_in)
{
    const Datum n =
        DirectFunctionCall3(numeric_in, PG_GETARG_DATUM(0), ObjectIdGetDatum(InvalidOid), Int32GetDatum(-1));
    return apply_typmod(n, PG_GETARG_INT32(2));
}

// number's binary input: numeric's, then the declared precision and scale.
VELMIC_FUNCTION(velmic_number_recv)
{
    const Datum n =
        DirectFunctionCall3(numeric_recv, PG_GETARG_DATUM(0), ObjectIdGetDatum(InvalidOid), Int32GetDatum(-1));
    return apply_typmod(n, PG_GETARG_INT32(2));
}

// number(p [, s]): precision 1..38 and scale -84..127, with Oracle's
// messages for the others.
VELMIC_FUNCTION(velmic_number_typmodin)
{
    int n;
    int32 *mods = ArrayGetIntegerTypmods(PG_GETARG_ARRAYTYPE_P(0), &n);
    if (n < 1 || n > 2)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid type modifier"),
                        errdetail("number takes a precision and an optional scale.")));
    const int precision = mods[0];
    const int scale = n == 2 ? mods[1] : 0;
    if (precision < 1 || precision > max_precision)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                        errmsg("numeric precision specifier is out of range (1 to 38)")));
    if (scale < min_scale || scale > max_scale)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                        errmsg("numeric scale specifier is out of range (-84 to 127)")));
    PG_RETURN_INT32(make_typmod(precision, scale));
}

// The type modifier as number shows it: (p) or (p,s).
VELMIC_FUNCTION(velmic_number_typmodout)
{
    const int32 typmod = PG_GETARG_INT32(0);
    if (typmod < 0)
        PG_RETURN_CSTRING(pstrdup(""));
    const int scale = typmod_scale(typmod);
    if (scale == 0)
        PG_RETURN_CSTRING(psprintf("(%d)", typmod_precision(typmod)));
    PG_RETURN_CSTRING(psprintf("(%d,%d)", typmod_precision(typmod), scale));
}

// number(value, typmod, explicit): the length coercion of number.
VELMIC_FUNCTION(velmic_number)
{
    return apply_typmod(PG_GETARG_DATUM(0), PG_GETARG_INT32(1));
}

// number(value): a numeric or a converted integer or float as a number.
VELMIC_FUNCTION(velmic_number_from_numeric)
{
    return apply_typmod(PG_GETARG_DATUM(0), -1);
}

// number(smallint), number(integer), number(bigint).
VELMIC_FUNCTION(velmic_number_from_int2)
{
    return apply_typmod(DirectFunctionCall1(int2_numeric, PG_GETARG_DATUM(0)), -1);
}

VELMIC_FUNCTION(velmic_number_from_int4)
{
    return apply_typmod(DirectFunctionCall1(int4_numeric, PG_GETARG_DATUM(0)), -1);
}

VELMIC_FUNCTION(velmic_number_from_int8)
{
    return apply_typmod(DirectFunctionCall1(int8_numeric, PG_GETARG_DATUM(0)), -1);
}

// number(real), number(double precision).
VELMIC_FUNCTION(velmic_number_from_float4)
{
    return apply_typmod(DirectFunctionCall1(float4_numeric, PG_GETARG_DATUM(0)), -1);
}

VELMIC_FUNCTION(velmic_number_from_float8)
{
    return apply_typmod(DirectFunctionCall1(float8_numeric, PG_GETARG_DATUM(0)), -1);
}
