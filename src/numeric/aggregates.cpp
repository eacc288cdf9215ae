// Transition and final functions of listagg, wm_concat and median.

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "frame/callconv.hpp"

extern "C" {
#include "lib/stringinfo.h"
#include "port.h"
#include "utils/datum.h"
#include "utils/numeric.h"
}

namespace velmic::aggregate {
namespace {

constexpr int32 first_capacity = 1024;
constexpr int32 second_capacity = 2048;

// Values of one median group; capacities grow by the sum of the two before.
template <typename T>
struct MedianAccumulator {
    int32 capacity;
    int32 next_capacity;
    int32 count;
    T *values;
};

// Creates an empty concatenation state in the aggregate's memory context.
StringInfo makeStringAggState(FunctionCallInfo fcinfo)
{
    MemoryContext aggcontext;
    if (!AggCheckCallContext(fcinfo, &aggcontext))
        elog(ERROR, "listagg_transfn called in non-aggregate context");
    MemoryContext old = MemoryContextSwitchTo(aggcontext);
    StringInfo state = makeStringInfo();
    MemoryContextSwitchTo(old);
    return state;
}

// The concatenation state passed in argument 0, or NULL when there is none.
StringInfo string_state(FunctionCallInfo fcinfo)
{
    return PG_ARGISNULL(0) ? nullptr : reinterpret_cast<StringInfo>(PG_GETARG_POINTER(0));
}

// Appends the text of argument 1 (if any), optionally after a comma once
// something is stored.
Datum concat_step(FunctionCallInfo fcinfo, bool comma)
{
    StringInfo state = string_state(fcinfo);
    if (!PG_ARGISNULL(1)) {
        std::string_view value = velmic::frame::text_arg(fcinfo, 1);
        if (state == nullptr)
            state = makeStringAggState(fcinfo);
        else if (comma)
            appendStringInfoChar(state, ',');
        appendBinaryStringInfo(state, value.data(), static_cast<int>(value.size()));
    }
    PG_RETURN_POINTER(state);
}

// Stores one value of a median group, creating or growing the state.
template <typename T>
Datum median_step(FunctionCallInfo fcinfo, const char *name)
{
    MemoryContext aggcontext;
    if (!AggCheckCallContext(fcinfo, &aggcontext))
        elog(ERROR, "%s called in non-aggregate context", name);

    auto *state = PG_ARGISNULL(0) ? nullptr : reinterpret_cast<MedianAccumulator<T> *>(PG_GETARG_POINTER(0));
    if (PG_ARGISNULL(1))
        PG_RETURN_POINTER(state);

    if (state == nullptr) {
        state = static_cast<MedianAccumulator<T> *>(MemoryContextAlloc(aggcontext, sizeof(MedianAccumulator<T>)));
        state->capacity = first_capacity;
        state->next_capacity = second_capacity;
        state->count = 0;
        state->values = static_cast<T *>(MemoryContextAlloc(aggcontext, sizeof(T) * first_capacity));
    } else if (state->count == state->capacity) {
        // Huge allocations let a group outgrow 1 GB; the capacity stops at
        // the largest count an int32 can hold.
        if (state->capacity == PG_INT32_MAX)
            ereport(ERROR, (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED), errmsg("too many values for median")));
        const int32 grown = state->next_capacity;
        state->next_capacity = grown > PG_INT32_MAX - state->capacity ? PG_INT32_MAX : grown + state->capacity;
        state->capacity = grown;
        state->values = static_cast<T *>(repalloc_huge(state->values, sizeof(T) * static_cast<Size>(grown)));
    }

    T value;
    if constexpr (sizeof(T) == sizeof(float4))
        value = PG_GETARG_FLOAT4(1);
    else
        value = PG_GETARG_FLOAT8(1);
    state->values[state->count++] = value;
    PG_RETURN_POINTER(state);
}

// Orders NaN after every other value, as a strict "less than" for selection.
template <typename T>
bool less_value(T x, T y)
{
    if (std::isnan(y))
        return !std::isnan(x);
    return x < y;
}

// The final step of median(real) and median(double precision): the
// group's middle value or the mean of its two middle values, NULL for none.
// Only the middle is put in place (linear time, no full sort); the values
// are reordered, and selecting again later gives the same answer.
template <typename T>
Datum median_final(FunctionCallInfo fcinfo)
{
    auto *state = PG_ARGISNULL(0) ? nullptr : reinterpret_cast<MedianAccumulator<T> *>(PG_GETARG_POINTER(0));
    if (state == nullptr || state->count == 0)
        PG_RETURN_NULL();
    const int32 n = state->count;
    T *v = state->values;
    std::nth_element(v, v + n / 2, v + n, less_value<T>);
    T result;
    if (n % 2 == 1)
        result = v[n / 2];
    else
        result = (*std::max_element(v, v + n / 2, less_value<T>) + v[n / 2]) * static_cast<T>(0.5);
    if constexpr (std::is_same_v<T, float4>)
        PG_RETURN_FLOAT4(result);
    else
        PG_RETURN_FLOAT8(result);
}

// Values of one numeric median group, kept exactly; the capacity doubles.
struct NumericMedian {
    int32 capacity;
    int32 count;
    Datum *values;
};

// Stores one numeric value of a median group, copied into the aggregate's
// memory context.
Datum numeric_median_step(FunctionCallInfo fcinfo)
{
    MemoryContext aggcontext;
    if (!AggCheckCallContext(fcinfo, &aggcontext))
        elog(ERROR, "median_numeric_transfn called in non-aggregate context");
    auto *state = PG_ARGISNULL(0) ? nullptr : reinterpret_cast<NumericMedian *>(PG_GETARG_POINTER(0));
    if (PG_ARGISNULL(1))
        PG_RETURN_POINTER(state);
    if (state == nullptr) {
        state = static_cast<NumericMedian *>(MemoryContextAlloc(aggcontext, sizeof(NumericMedian)));
        state->capacity = first_capacity;
        state->count = 0;
        state->values = static_cast<Datum *>(MemoryContextAlloc(aggcontext, sizeof(Datum) * first_capacity));
    } else if (state->count == state->capacity) {
        if (state->capacity == PG_INT32_MAX)
            ereport(ERROR, (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED), errmsg("too many values for median")));
        const int32 grown = state->capacity > PG_INT32_MAX / 2 ? PG_INT32_MAX : state->capacity * 2;
        state->values = static_cast<Datum *>(repalloc_huge(state->values, sizeof(Datum) * static_cast<Size>(grown)));
        state->capacity = grown;
    }
    Numeric value = PG_GETARG_NUMERIC(1);
    MemoryContext old = MemoryContextSwitchTo(aggcontext);
    state->values[state->count++] = datumCopy(NumericGetDatum(value), false, -1);
    MemoryContextSwitchTo(old);
    PG_RETURN_POINTER(state);
}

// Orders numerics as the type's comparison does (NaN above everything).
bool numeric_less(Datum a, Datum b)
{
    return DatumGetInt32(DirectFunctionCall2(numeric_cmp, a, b)) < 0;
}

[[nodiscard]] bool numeric_special(Datum v)
{
    Numeric n = DatumGetNumeric(v);
    return numeric_is_nan(n) || numeric_is_inf(n);
}

// The mean of two numerics exactly, with no more decimals than it needs
// and at least as many as the more precise of the two has.
[[nodiscard]] Datum exact_mean(Datum a, Datum b)
{
    const Datum half =
        DirectFunctionCall3(numeric_in, CStringGetDatum("0.5"), ObjectIdGetDatum(InvalidOid), Int32GetDatum(-1));
    const Datum mean = DirectFunctionCall2(numeric_mul, DirectFunctionCall2(numeric_add, a, b), half);
    if (numeric_special(a) || numeric_special(b))
        return mean;
    const int32 scale_a = DatumGetInt32(DirectFunctionCall1(numeric_scale, a));
    const int32 scale_b = DatumGetInt32(DirectFunctionCall1(numeric_scale, b));
    const Datum trimmed = DirectFunctionCall1(numeric_trim_scale, mean);
    const int32 scale_t = DatumGetInt32(DirectFunctionCall1(numeric_scale, trimmed));
    const int32 target = std::max({scale_a, scale_b, scale_t});
    return DirectFunctionCall2(numeric_round, trimmed, Int32GetDatum(target));
}

} // namespace
} // namespace velmic::aggregate

using namespace velmic::aggregate;

// listagg(value): appends each non-NULL value.
VELMIC_FUNCTION(velmic_listagg1_transfn)
{
    return concat_step(fcinfo, false);
}

// wm_concat(value): appends each non-NULL value after a comma.
VELMIC_FUNCTION(velmic_wm_concat_transfn)
{
    return concat_step(fcinfo, true);
}

// listagg(value, delimiter): the server's string_agg step.
VELMIC_ALIAS(velmic_listagg2_transfn, string_agg_transfn)

// Final step of the three text aggregates: the server's string_agg result.
VELMIC_ALIAS(velmic_listagg_finalfn, string_agg_finalfn)

// median(real): stores one value.
VELMIC_FUNCTION(velmic_median4_transfn)
{
    return median_step<float4>(fcinfo, "median4_transfn");
}

// median(real): the median of the stored values.
VELMIC_ALIAS(velmic_median4_finalfn, median_final<float4>)

// median(double precision): stores one value.
VELMIC_FUNCTION(velmic_median8_transfn)
{
    return median_step<float8>(fcinfo, "median8_transfn");
}

// median(double precision): the median of the stored values.
VELMIC_ALIAS(velmic_median8_finalfn, median_final<float8>)

// median(numeric): stores one value.
VELMIC_ALIAS(velmic_median_numeric_transfn, numeric_median_step)

// median(numeric): the middle value, or the exact mean of the two middle
// values. Only the middle is put in place; the values are reordered, and
// selecting again later gives the same answer.
VELMIC_FUNCTION(velmic_median_numeric_finalfn)
{
    auto *state = PG_ARGISNULL(0) ? nullptr : reinterpret_cast<NumericMedian *>(PG_GETARG_POINTER(0));
    if (state == nullptr || state->count == 0)
        PG_RETURN_NULL();
    const int32 n = state->count;
    Datum *v = state->values;
    std::nth_element(v, v + n / 2, v + n, numeric_less);
    if (n % 2 == 1)
        return datumCopy(v[n / 2], false, -1);
    return exact_mean(*std::max_element(v, v + n / 2, numeric_less), v[n / 2]);
}
