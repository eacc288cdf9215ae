// Transition, final, combine, serial and deserial functions of listagg,
// wm_concat and median. Every state can be split and merged, so that the
// server's parallel aggregation and a distributed database's partial
// aggregation (Citus) run them next to the data.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "frame/callconv.hpp"
#include "frame/settings.hpp"

extern "C" {
#include "lib/stringinfo.h"
#include "libpq/pqformat.h"
#include "miscadmin.h"
#include "port.h"
#include "utils/datum.h"
#include "utils/numeric.h"
}

namespace velmic::aggregate {
namespace {

constexpr int32 first_capacity = 1024;
constexpr int32 second_capacity = 2048;

// The aggregate's memory context; an internal error outside an aggregate.
MemoryContext aggregate_context(FunctionCallInfo fcinfo, const char *name)
{
    MemoryContext aggcontext;
    if (!AggCheckCallContext(fcinfo, &aggcontext))
        elog(ERROR, "%s called in non-aggregate context", name);
    return aggcontext;
}

// A concatenation state is a StringInfo whose text starts with the separator
// that went before its first value; cursor holds that separator's length.
// The result skips it; merging two states appends the second one whole, so
// the separator between their values is the one the second group used.
StringInfo make_concat_state(MemoryContext context)
{
    MemoryContext old = MemoryContextSwitchTo(context);
    StringInfo state = makeStringInfo();
    MemoryContextSwitchTo(old);
    return state;
}

// The concatenation state passed in argument n, or NULL when there is none.
StringInfo string_state(FunctionCallInfo fcinfo, int n)
{
    return PG_ARGISNULL(n) ? nullptr : reinterpret_cast<StringInfo>(PG_GETARG_POINTER(n));
}

// Appends the text of argument 1 (if any) after the separator.
Datum concat_step(FunctionCallInfo fcinfo, std::string_view separator)
{
    StringInfo state = string_state(fcinfo, 0);
    if (!PG_ARGISNULL(1)) {
        std::string_view value = velmic::frame::text_arg(fcinfo, 1);
        if (state == nullptr) {
            state = make_concat_state(aggregate_context(fcinfo, "listagg_transfn"));
            state->cursor = static_cast<int>(separator.size());
        }
        appendBinaryStringInfo(state, separator.data(), static_cast<int>(separator.size()));
        appendBinaryStringInfo(state, value.data(), static_cast<int>(value.size()));
    }
    PG_RETURN_POINTER(state);
}

// Values of one median group; capacities grow by the sum of the two before.
template <typename T>
struct MedianAccumulator {
    int32 capacity;
    int32 next_capacity;
    int32 count;
    T *values;
};

// An empty median state able to hold capacity values, in context.
template <typename T>
MedianAccumulator<T> *make_median_state(MemoryContext context, int32 capacity)
{
    auto *state = static_cast<MedianAccumulator<T> *>(MemoryContextAlloc(context, sizeof(MedianAccumulator<T>)));
    state->capacity = capacity;
    state->next_capacity = capacity > PG_INT32_MAX / 2 ? PG_INT32_MAX : capacity * 2;
    state->count = 0;
    state->values =
        static_cast<T *>(MemoryContextAllocHuge(context, sizeof(T) * static_cast<Size>(std::max(capacity, 1))));
    return state;
}

// Makes room for extra more values in a median state.
template <typename T>
void reserve_values(MedianAccumulator<T> *state, int32 extra)
{
    if (extra <= state->capacity - state->count)
        return;
    // Huge allocations let a group outgrow 1 GB; the count stops at the
    // largest an int32 can hold.
    if (extra > PG_INT32_MAX - state->count)
        ereport(ERROR, (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED), errmsg("too many values for median")));
    const int32 needed = state->count + extra;
    int32 grown = state->next_capacity;
    state->next_capacity = grown > PG_INT32_MAX - state->capacity ? PG_INT32_MAX : grown + state->capacity;
    grown = std::max(grown, needed);
    state->capacity = grown;
    state->values = static_cast<T *>(repalloc_huge(state->values, sizeof(T) * static_cast<Size>(grown)));
}

template <typename T>
MedianAccumulator<T> *median_state(FunctionCallInfo fcinfo, int n)
{
    return PG_ARGISNULL(n) ? nullptr : reinterpret_cast<MedianAccumulator<T> *>(PG_GETARG_POINTER(n));
}

// Stores one value of a median group, creating or growing the state.
template <typename T>
Datum median_step(FunctionCallInfo fcinfo, const char *name)
{
    MemoryContext aggcontext = aggregate_context(fcinfo, name);
    auto *state = median_state<T>(fcinfo, 0);
    if (PG_ARGISNULL(1))
        PG_RETURN_POINTER(state);

    if (state == nullptr) {
        state = make_median_state<T>(aggcontext, first_capacity);
        state->next_capacity = second_capacity;
    } else {
        reserve_values(state, 1);
    }

    T value;
    if constexpr (sizeof(T) == sizeof(float4))
        value = PG_GETARG_FLOAT4(1);
    else
        value = PG_GETARG_FLOAT8(1);
    state->values[state->count++] = value;
    PG_RETURN_POINTER(state);
}

// Merges the values of the state in argument 1 into the one in argument 0.
template <typename T>
Datum median_combine(FunctionCallInfo fcinfo, const char *name)
{
    MemoryContext aggcontext = aggregate_context(fcinfo, name);
    auto *into = median_state<T>(fcinfo, 0);
    auto *from = median_state<T>(fcinfo, 1);
    if (from == nullptr || from->count == 0)
        PG_RETURN_POINTER(into);
    // The second state may live in per-row memory: its values are copied.
    if (into == nullptr)
        into = make_median_state<T>(aggcontext, std::max(from->count, first_capacity));
    else
        reserve_values(into, from->count);
    memcpy(into->values + into->count, from->values, sizeof(T) * static_cast<Size>(from->count));
    into->count += from->count;
    PG_RETURN_POINTER(into);
}

// The values of a median state as bytea: their count, then each value in
// network byte order.
template <typename T>
Datum median_serialize(FunctionCallInfo fcinfo, const char *name)
{
    aggregate_context(fcinfo, name);
    auto *state = reinterpret_cast<MedianAccumulator<T> *>(PG_GETARG_POINTER(0));
    StringInfoData buf;
    pq_begintypsend(&buf);
    pq_sendint32(&buf, static_cast<uint32>(state->count));
    for (int32 i = 0; i < state->count; i++) {
        if ((i & 0xFFFF) == 0)
            CHECK_FOR_INTERRUPTS();
        if constexpr (std::is_same_v<T, float4>)
            pq_sendfloat4(&buf, state->values[i]);
        else
            pq_sendfloat8(&buf, state->values[i]);
    }
    PG_RETURN_BYTEA_P(pq_endtypsend(&buf));
}

// Reads a bytea argument as a message buffer (no copy).
void read_message(FunctionCallInfo fcinfo, StringInfo buf)
{
    bytea *data = PG_GETARG_BYTEA_PP(0);
    buf->data = VARDATA_ANY(data);
    buf->len = static_cast<int>(VARSIZE_ANY_EXHDR(data));
    buf->maxlen = buf->len;
    buf->cursor = 0;
}

[[noreturn]] void bad_state(const char *name)
{
    ereport(ERROR, (errcode(ERRCODE_INVALID_BINARY_REPRESENTATION), errmsg("invalid %s state", name)));
}

// A median state, in the current memory context, from median_serialize's
// form; anything else is refused.
template <typename T>
Datum median_deserialize(FunctionCallInfo fcinfo, const char *name)
{
    aggregate_context(fcinfo, name);
    StringInfoData buf;
    read_message(fcinfo, &buf);
    if (buf.len < 4)
        bad_state("median");
    const int32 count = static_cast<int32>(pq_getmsgint(&buf, 4));
    if (count < 0 || static_cast<Size>(count) != static_cast<Size>(buf.len - 4) / sizeof(T) ||
        (buf.len - 4) % sizeof(T) != 0)
        bad_state("median");
    auto *state = make_median_state<T>(CurrentMemoryContext, count);
    for (int32 i = 0; i < count; i++) {
        if ((i & 0xFFFF) == 0)
            CHECK_FOR_INTERRUPTS();
        if constexpr (std::is_same_v<T, float4>)
            state->values[i] = pq_getmsgfloat4(&buf);
        else
            state->values[i] = pq_getmsgfloat8(&buf);
    }
    state->count = count;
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
    auto *state = median_state<T>(fcinfo, 0);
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

NumericMedian *make_numeric_state(MemoryContext context, int32 capacity)
{
    auto *state = static_cast<NumericMedian *>(MemoryContextAlloc(context, sizeof(NumericMedian)));
    state->capacity = std::max(capacity, 1);
    state->count = 0;
    state->values =
        static_cast<Datum *>(MemoryContextAllocHuge(context, sizeof(Datum) * static_cast<Size>(state->capacity)));
    return state;
}

// Makes room for extra more values in a numeric median state.
void reserve_numerics(NumericMedian *state, int32 extra)
{
    if (extra <= state->capacity - state->count)
        return;
    if (extra > PG_INT32_MAX - state->count)
        ereport(ERROR, (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED), errmsg("too many values for median")));
    const int32 needed = state->count + extra;
    int32 grown = state->capacity > PG_INT32_MAX / 2 ? PG_INT32_MAX : state->capacity * 2;
    grown = std::max(grown, needed);
    state->values = static_cast<Datum *>(repalloc_huge(state->values, sizeof(Datum) * static_cast<Size>(grown)));
    state->capacity = grown;
}

NumericMedian *numeric_state(FunctionCallInfo fcinfo, int n)
{
    return PG_ARGISNULL(n) ? nullptr : reinterpret_cast<NumericMedian *>(PG_GETARG_POINTER(n));
}

// Stores one numeric value of a median group, copied into the aggregate's
// memory context.
Datum numeric_median_step(FunctionCallInfo fcinfo)
{
    MemoryContext aggcontext = aggregate_context(fcinfo, "median_numeric_transfn");
    auto *state = numeric_state(fcinfo, 0);
    if (PG_ARGISNULL(1))
        PG_RETURN_POINTER(state);
    if (state == nullptr)
        state = make_numeric_state(aggcontext, first_capacity);
    else
        reserve_numerics(state, 1);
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
    return concat_step(fcinfo, {});
}

// wm_concat(value): appends each non-NULL value after a comma.
VELMIC_FUNCTION(velmic_wm_concat_transfn)
{
    return concat_step(fcinfo, ",");
}

// listagg(value, delimiter): appends each non-NULL value after the
// delimiter (none when it is NULL).
VELMIC_FUNCTION(velmic_listagg2_transfn)
{
    return concat_step(fcinfo, PG_ARGISNULL(2) ? std::string_view{} : velmic::frame::text_arg(fcinfo, 2));
}

// Final step of the three text aggregates: the text after the first
// value's separator.
VELMIC_FUNCTION(velmic_listagg_finalfn)
{
    StringInfo state = string_state(fcinfo, 0);
    if (state == nullptr)
        PG_RETURN_NULL();
    PG_RETURN_TEXT_P(cstring_to_text_with_len(state->data + state->cursor, state->len - state->cursor));
}

// Merges two concatenation states: the second one's text follows the
// first's, separator included.
VELMIC_FUNCTION(velmic_listagg_combinefn)
{
    MemoryContext aggcontext = aggregate_context(fcinfo, "listagg_combinefn");
    StringInfo into = string_state(fcinfo, 0);
    StringInfo from = string_state(fcinfo, 1);
    if (from == nullptr)
        PG_RETURN_POINTER(into);
    if (into == nullptr) {
        into = make_concat_state(aggcontext);
        into->cursor = from->cursor;
    }
    appendBinaryStringInfo(into, from->data, from->len);
    PG_RETURN_POINTER(into);
}

// A concatenation state as bytea: the separator's length, then the text.
VELMIC_FUNCTION(velmic_listagg_serialfn)
{
    aggregate_context(fcinfo, "listagg_serialfn");
    StringInfo state = reinterpret_cast<StringInfo>(PG_GETARG_POINTER(0));
    StringInfoData buf;
    pq_begintypsend(&buf);
    pq_sendint32(&buf, static_cast<uint32>(state->cursor));
    pq_sendbytes(&buf, state->data, state->len);
    PG_RETURN_BYTEA_P(pq_endtypsend(&buf));
}

// A concatenation state, in the current memory context, from
// velmic_listagg_serialfn's form; anything else is refused.
VELMIC_FUNCTION(velmic_listagg_deserialfn)
{
    aggregate_context(fcinfo, "listagg_deserialfn");
    StringInfoData buf;
    read_message(fcinfo, &buf);
    if (buf.len < 4)
        bad_state("listagg");
    const int32 cursor = static_cast<int32>(pq_getmsgint(&buf, 4));
    const int len = buf.len - 4;
    if (cursor < 0 || cursor > len)
        bad_state("listagg");
    StringInfo state = makeStringInfo();
    appendBinaryStringInfo(state, buf.data + 4, len);
    state->cursor = cursor;
    PG_RETURN_POINTER(state);
}

// median(real): stores one value.
VELMIC_FUNCTION(velmic_median4_transfn)
{
    return median_step<float4>(fcinfo, "median4_transfn");
}

// median(real): the median of the stored values.
VELMIC_ALIAS(velmic_median4_finalfn, median_final<float4>)

// median(real): merges two groups' values.
VELMIC_FUNCTION(velmic_median4_combinefn)
{
    return median_combine<float4>(fcinfo, "median4_combinefn");
}

// median(real): the stored values as bytea.
VELMIC_FUNCTION(velmic_median4_serialfn)
{
    return median_serialize<float4>(fcinfo, "median4_serialfn");
}

// median(real): the stored values from bytea.
VELMIC_FUNCTION(velmic_median4_deserialfn)
{
    return median_deserialize<float4>(fcinfo, "median4_deserialfn");
}

// median(double precision): stores one value.
VELMIC_FUNCTION(velmic_median8_transfn)
{
    return median_step<float8>(fcinfo, "median8_transfn");
}

// median(double precision): the median of the stored values.
VELMIC_ALIAS(velmic_median8_finalfn, median_final<float8>)

// median(double precision): merges two groups' values.
VELMIC_FUNCTION(velmic_median8_combinefn)
{
    return median_combine<float8>(fcinfo, "median8_combinefn");
}

// median(double precision): the stored values as bytea.
VELMIC_FUNCTION(velmic_median8_serialfn)
{
    return median_serialize<float8>(fcinfo, "median8_serialfn");
}

// median(double precision): the stored values from bytea.
VELMIC_FUNCTION(velmic_median8_deserialfn)
{
    return median_deserialize<float8>(fcinfo, "median8_deserialfn");
}

// median(numeric): stores one value.
VELMIC_ALIAS(velmic_median_numeric_transfn, numeric_median_step)

// median(numeric): the middle value, or the exact mean of the two middle
// values; under velmic.compatibility = oracle without trailing zeros, as
// Oracle's NUMBER has none. Only the middle is put in place; the values are
// reordered, and selecting again later gives the same answer.
VELMIC_FUNCTION(velmic_median_numeric_finalfn)
{
    auto *state = numeric_state(fcinfo, 0);
    if (state == nullptr || state->count == 0)
        PG_RETURN_NULL();
    const int32 n = state->count;
    Datum *v = state->values;
    std::nth_element(v, v + n / 2, v + n, numeric_less);
    Datum result;
    if (n % 2 == 1)
        result = datumCopy(v[n / 2], false, -1);
    else
        result = exact_mean(*std::max_element(v, v + n / 2, numeric_less), v[n / 2]);
    if (velmic::settings::oracle_mode())
        result = DirectFunctionCall1(numeric_trim_scale, result);
    return result;
}

// median(numeric): merges two groups' values, copied into the aggregate's
// memory context.
VELMIC_FUNCTION(velmic_median_numeric_combinefn)
{
    MemoryContext aggcontext = aggregate_context(fcinfo, "median_numeric_combinefn");
    auto *into = numeric_state(fcinfo, 0);
    auto *from = numeric_state(fcinfo, 1);
    if (from == nullptr || from->count == 0)
        PG_RETURN_POINTER(into);
    if (into == nullptr)
        into = make_numeric_state(aggcontext, std::max(from->count, first_capacity));
    else
        reserve_numerics(into, from->count);
    MemoryContext old = MemoryContextSwitchTo(aggcontext);
    for (int32 i = 0; i < from->count; i++) {
        if ((i & 0xFFFF) == 0)
            CHECK_FOR_INTERRUPTS();
        into->values[into->count++] = datumCopy(from->values[i], false, -1);
    }
    MemoryContextSwitchTo(old);
    PG_RETURN_POINTER(into);
}

// median(numeric): the stored values as bytea, their count then each in
// numeric's binary form.
VELMIC_FUNCTION(velmic_median_numeric_serialfn)
{
    aggregate_context(fcinfo, "median_numeric_serialfn");
    auto *state = reinterpret_cast<NumericMedian *>(PG_GETARG_POINTER(0));
    StringInfoData buf;
    pq_begintypsend(&buf);
    pq_sendint32(&buf, static_cast<uint32>(state->count));
    for (int32 i = 0; i < state->count; i++) {
        if ((i & 0xFFFF) == 0)
            CHECK_FOR_INTERRUPTS();
        bytea *one = DatumGetByteaPP(DirectFunctionCall1(numeric_send, state->values[i]));
        pq_sendbytes(&buf, VARDATA_ANY(one), static_cast<int>(VARSIZE_ANY_EXHDR(one)));
        pfree(one);
    }
    PG_RETURN_BYTEA_P(pq_endtypsend(&buf));
}

// median(numeric): the stored values from bytea, each checked by numeric's
// binary input; anything else is refused.
VELMIC_FUNCTION(velmic_median_numeric_deserialfn)
{
    aggregate_context(fcinfo, "median_numeric_deserialfn");
    StringInfoData buf;
    read_message(fcinfo, &buf);
    if (buf.len < 4)
        bad_state("median");
    const int32 count = static_cast<int32>(pq_getmsgint(&buf, 4));
    // A value takes at least 8 bytes (four 16-bit header fields).
    if (count < 0 || count > (buf.len - 4) / 8)
        bad_state("median");
    NumericMedian *state = make_numeric_state(CurrentMemoryContext, count);
    for (int32 i = 0; i < count; i++) {
        if ((i & 0xFFFF) == 0)
            CHECK_FOR_INTERRUPTS();
        state->values[i] =
            DirectFunctionCall3(numeric_recv, PointerGetDatum(&buf), ObjectIdGetDatum(InvalidOid), Int32GetDatum(-1));
    }
    if (buf.cursor != buf.len)
        bad_state("median");
    state->count = count;
    PG_RETURN_POINTER(state);
}
