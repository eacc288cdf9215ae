// Oracle's NULL-related functions: lnnvl, nvl, nvl2 and nanvl, and concat,
// for which a NULL side counts as nothing.

#include <cmath>
#include <cstring>

#include "frame/callconv.hpp"

extern "C" {
#include "utils/numeric.h"
}

namespace velmic::general {
namespace {

// nanvl for one floating-point type: the alternative when the value is NaN.
template <typename T>
Datum nanvl_call(FunctionCallInfo fcinfo, T (*get)(Datum))
{
    if (PG_ARGISNULL(0))
        PG_RETURN_NULL();
    if (!std::isnan(get(PG_GETARG_DATUM(0))))
        return PG_GETARG_DATUM(0);
    if (PG_ARGISNULL(1))
        PG_RETURN_NULL();
    return PG_GETARG_DATUM(1);
}

} // namespace
} // namespace velmic::general

using namespace velmic::general;

// lnnvl(condition): true when the condition is false or unknown.
VELMIC_FUNCTION(ora_lnnvl)
{
    if (PG_ARGISNULL(0))
        PG_RETURN_BOOL(true);
    PG_RETURN_BOOL(!PG_GETARG_BOOL(0));
}

// nvl(a, b): a unless it is NULL, else b.
VELMIC_FUNCTION(ora_nvl)
{
    if (!PG_ARGISNULL(0))
        PG_RETURN_DATUM(PG_GETARG_DATUM(0));
    if (!PG_ARGISNULL(1))
        PG_RETURN_DATUM(PG_GETARG_DATUM(1));
    PG_RETURN_NULL();
}

// nvl2(x, a, b): a when x is not NULL, else b; a or b may themselves be NULL.
VELMIC_FUNCTION(ora_nvl2)
{
    const int pick = PG_ARGISNULL(0) ? 2 : 1;
    if (PG_ARGISNULL(pick))
        PG_RETURN_NULL();
    PG_RETURN_DATUM(PG_GETARG_DATUM(pick));
}

// concat(a, b): joins two texts, a NULL side counting as nothing; NULL only
// when both are NULL.
VELMIC_FUNCTION(ora_concat)
{
    if (PG_ARGISNULL(0)) {
        if (PG_ARGISNULL(1))
            PG_RETURN_NULL();
        PG_RETURN_DATUM(PG_GETARG_DATUM(1));
    }
    if (PG_ARGISNULL(1))
        PG_RETURN_DATUM(PG_GETARG_DATUM(0));

    std::string_view a = velmic::frame::text_arg(fcinfo, 0);
    std::string_view b = velmic::frame::text_arg(fcinfo, 1);
    const Size len = a.size() + b.size();
    text *result = static_cast<text *>(palloc(VARHDRSZ + len));
    SET_VARSIZE(result, VARHDRSZ + len);
    memcpy(VARDATA(result), a.data(), a.size());
    memcpy(VARDATA(result) + a.size(), b.data(), b.size());
    PG_RETURN_TEXT_P(result);
}

// nanvl(real, real).
VELMIC_FUNCTION(ora_nanvl_float4)
{
    return nanvl_call<float4>(fcinfo, DatumGetFloat4);
}

// nanvl(double precision, double precision).
VELMIC_FUNCTION(ora_nanvl_float8)
{
    return nanvl_call<float8>(fcinfo, DatumGetFloat8);
}

// nanvl(numeric, numeric).
VELMIC_FUNCTION(ora_nanvl_numeric)
{
    if (PG_ARGISNULL(0))
        PG_RETURN_NULL();
    if (!numeric_is_nan(PG_GETARG_NUMERIC(0)))
        return PG_GETARG_DATUM(0);
    if (PG_ARGISNULL(1))
        PG_RETURN_NULL();
    return PG_GETARG_DATUM(1);
}
