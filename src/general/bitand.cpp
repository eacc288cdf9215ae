// bitand: the bitwise AND of two integers, numeric ones as 128-bit two's
// complement integers.

#include "frame/callconv.hpp"

extern "C" {
#include "utils/numeric.h"
}

namespace velmic::general {
namespace {

using int128_t = __int128;

constexpr int128_t int128_max = static_cast<int128_t>((static_cast<unsigned __int128>(1) << 127) - 1);

// Reads a numeric truncated toward zero as a 128-bit integer; values that
// do not fit, NaN and infinities are refused.
[[nodiscard]] int128_t numeric_to_int128(Datum value)
{
    Numeric num = DatumGetNumeric(value);
    if (numeric_is_nan(num) || numeric_is_inf(num))
        ereport(ERROR,
                (errcode(ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE), errmsg("bitand argument must be a finite number")));
    Datum truncated = DirectFunctionCall2(numeric_trunc, value, Int32GetDatum(0));
    const char *digits = DatumGetCString(DirectFunctionCall1(numeric_out, truncated));
    bool negative = false;
    if (*digits == '-') {
        negative = true;
        digits++;
    }
    // Accumulating negatively reaches -2^127 as well as 2^127-1.
    int128_t acc = 0;
    const int128_t limit = -int128_max - 1;
    for (const char *p = digits; *p >= '0' && *p <= '9'; p++) {
        const int d = *p - '0';
        if (acc < (limit + d) / 10)
            ereport(ERROR, (errcode(ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE),
                            errmsg("bitand argument is out of the 128-bit range")));
        acc = acc * 10 - d;
    }
    if (!negative) {
        if (acc == limit)
            ereport(ERROR, (errcode(ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE),
                            errmsg("bitand argument is out of the 128-bit range")));
        acc = -acc;
    }
    return acc;
}

// Writes a 128-bit integer as a numeric.
[[nodiscard]] Datum int128_to_numeric(int128_t value)
{
    char buf[48];
    char *p = buf + sizeof(buf);
    *--p = '\0';
    const bool negative = value < 0;
    // Working on the negative side covers -2^127.
    int128_t v = negative ? value : -value;
    do {
        *--p = static_cast<char>('0' - static_cast<int>(v % 10));
        v /= 10;
    } while (v != 0);
    if (negative)
        *--p = '-';
    return DirectFunctionCall3(numeric_in, CStringGetDatum(p), ObjectIdGetDatum(InvalidOid), Int32GetDatum(-1));
}

} // namespace
} // namespace velmic::general

using namespace velmic::general;

// bitand(integer, integer).
VELMIC_FUNCTION(ora_bitand_int4)
{
    PG_RETURN_INT32(PG_GETARG_INT32(0) & PG_GETARG_INT32(1));
}

// bitand(bigint, bigint).
VELMIC_FUNCTION(ora_bitand_int8)
{
    PG_RETURN_INT64(PG_GETARG_INT64(0) & PG_GETARG_INT64(1));
}

// bitand(numeric, numeric): both truncated toward zero and AND-ed as
// 128-bit two's complement integers.
VELMIC_FUNCTION(ora_bitand_numeric)
{
    const int128_t a = numeric_to_int128(PG_GETARG_DATUM(0));
    const int128_t b = numeric_to_int128(PG_GETARG_DATUM(1));
    return int128_to_numeric(a & b);
}
