// Transition, combine and final functions of listagg, wm_concat and median.
//
// Their transition state is a bytea, so that it can leave the process: the
// server's parallel aggregation passes it between processes and Citus's
// partial aggregation (which takes no state of type internal) ships it from
// the workers to the coordinator. While a group is aggregated the state is
// an expanded object of the aggregate's memory context, changed in place, so
// a row costs a store, not a copy; it is flattened only when it travels.
// A flat state may come from anywhere (a crafted bytea), so reading one
// checks it fully.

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
#include "utils/expandeddatum.h"
#include "utils/memutils.h"
#include "utils/numeric.h"
}

namespace velmic::aggregate {
namespace {

constexpr int32 first_capacity = 1024;
constexpr int32 second_capacity = 2048;

// What a state holds; the first word of its flat form, which tells the
// aggregates' states apart.
enum class Kind : int32 {
    text = 0x56414731,
    float4 = 0x56414732,
    float8 = 0x56414733,
    numeric = 0x56414734,
};

// A state in its expanded form. Text: the concatenation (text) and the length
// of the separator before its first value (cursor). Medians: count values,
// room for capacity; a numeric median keeps each value as its own copy and
// builds its flat form (text, as numeric's binary form) when it travels.
struct State {
    ExpandedObjectHeader hdr;
    Kind kind;
    int32 cursor;
    int32 count;
    int32 capacity;
    int32 next_capacity;
    void *values;
    bool flat_ready;
    StringInfoData text;
};

// Flat form: the varlena header, the kind, then for text the cursor and the
// concatenation; for medians the count and the values (floats as the
// machine stores them, numerics in their binary send form).
constexpr Size flat_header = VARHDRSZ + 2 * sizeof(int32);

// Bytes of one stored value of a median state.
std::size_t value_size(Kind kind)
{
    return kind == Kind::float4 ? sizeof(float4) : kind == Kind::float8 ? sizeof(float8) : sizeof(Datum);
}

void build_numeric_flat(State *s);

// Size of the flat form, for the server's flattening of an expanded value.
Size state_flat_size(ExpandedObjectHeader *eoh)
{
    auto *s = reinterpret_cast<State *>(eoh);
    switch (s->kind) {
    case Kind::text:
        return flat_header + static_cast<Size>(s->text.len);
    case Kind::numeric:
        build_numeric_flat(s);
        return flat_header + static_cast<Size>(s->text.len);
    default:
        return flat_header + value_size(s->kind) * static_cast<Size>(s->count);
    }
}

// Writes the flat form into the space the server gives.
void state_flatten(ExpandedObjectHeader *eoh, void *result, Size size)
{
    auto *s = reinterpret_cast<State *>(eoh);
    char *out = static_cast<char *>(result);
    SET_VARSIZE(out, size);
    const int32 kind = static_cast<int32>(s->kind);
    const int32 second = s->kind == Kind::text ? s->cursor : s->count;
    memcpy(out + VARHDRSZ, &kind, sizeof(int32));
    memcpy(out + VARHDRSZ + sizeof(int32), &second, sizeof(int32));
    if (s->kind == Kind::text || s->kind == Kind::numeric)
        memcpy(out + flat_header, s->text.data, size - flat_header);
    else
        memcpy(out + flat_header, s->values, size - flat_header);
}

constexpr ExpandedObjectMethods state_methods = {state_flat_size, state_flatten};

// The aggregate's memory context; an internal error outside an aggregate.
MemoryContext aggregate_context(FunctionCallInfo fcinfo, const char *name)
{
    MemoryContext aggcontext;
    if (!AggCheckCallContext(fcinfo, &aggcontext))
        elog(ERROR, "%s called in non-aggregate context", name);
    return aggcontext;
}

// The error for a state that is not one of this aggregate's.
[[noreturn]] void bad_state(Kind kind)
{
    ereport(ERROR, (errcode(ERRCODE_INVALID_BINARY_REPRESENTATION),
                    errmsg("invalid %s state", kind == Kind::text ? "listagg" : "median")));
}

// An empty state in a memory context of its own under parent.
State *make_state(MemoryContext parent, Kind kind)
{
    MemoryContext context = AllocSetContextCreate(parent, "velmic aggregate state", ALLOCSET_SMALL_SIZES);
    auto *s = static_cast<State *>(MemoryContextAllocZero(context, sizeof(State)));
    EOH_init_header(&s->hdr, &state_methods, context);
    s->kind = kind;
    if (kind == Kind::text || kind == Kind::numeric) {
        MemoryContext old = MemoryContextSwitchTo(context);
        initStringInfo(&s->text);
        MemoryContextSwitchTo(old);
    }
    return s;
}

// Makes room for extra more values; capacities grow by the sum of the two
// before (1024, 2048, 3072, 5120, ...) or to what is needed.
void reserve_values(State *s, int32 extra)
{
    if (extra <= s->capacity - s->count)
        return;
    // Huge allocations let a group outgrow 1 GB; the count stops at the
    // largest an int32 can hold.
    if (extra > PG_INT32_MAX - s->count)
        ereport(ERROR, (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED), errmsg("too many values for median")));
    int32 grown = first_capacity;
    if (s->capacity == 0) {
        s->next_capacity = second_capacity;
    } else {
        grown = s->next_capacity;
        s->next_capacity = grown > PG_INT32_MAX - s->capacity ? PG_INT32_MAX : grown + s->capacity;
    }
    grown = std::max(grown, s->count + extra);
    const Size bytes = value_size(s->kind) * static_cast<Size>(grown);
    s->values =
        s->values == nullptr ? MemoryContextAllocHuge(s->hdr.eoh_context, bytes) : repalloc_huge(s->values, bytes);
    s->capacity = grown;
}

// Stores a copy of one numeric in a numeric median state.
void add_numeric(State *s, Datum value)
{
    reserve_values(s, 1);
    MemoryContext old = MemoryContextSwitchTo(s->hdr.eoh_context);
    static_cast<Datum *>(s->values)[s->count++] = datumCopy(value, false, -1);
    MemoryContextSwitchTo(old);
    s->flat_ready = false;
}

// The numeric values in numeric's binary form, kept in text until the next
// value comes.
void build_numeric_flat(State *s)
{
    if (s->flat_ready)
        return;
    resetStringInfo(&s->text);
    const auto *values = static_cast<const Datum *>(s->values);
    for (int32 i = 0; i < s->count; i++) {
        if ((i & 0xFFFF) == 0)
            CHECK_FOR_INTERRUPTS();
        bytea *one = DatumGetByteaPP(DirectFunctionCall1(numeric_send, values[i]));
        MemoryContext old = MemoryContextSwitchTo(s->hdr.eoh_context);
        appendBinaryStringInfo(&s->text, VARDATA_ANY(one), static_cast<int>(VARSIZE_ANY_EXHDR(one)));
        MemoryContextSwitchTo(old);
        pfree(one);
    }
    s->flat_ready = true;
}

// The expanded state a datum points to, or nullptr when it is a flat one.
State *expanded_state(Datum d, Kind kind)
{
    if (!VARATT_IS_EXTERNAL_EXPANDED(DatumGetPointer(d)))
        return nullptr;
    ExpandedObjectHeader *eoh = DatumGetEOHP(d);
    if (eoh->eoh_methods != &state_methods)
        bad_state(kind);
    auto *s = reinterpret_cast<State *>(eoh);
    if (s->kind != kind)
        bad_state(kind);
    return s;
}

// Appends what another state holds (expanded or flat) to s; for text, returns
// the length of the separator before the appended part's first value.
int32 append_state(State *s, Datum from)
{
    if (const State *other = expanded_state(from, s->kind)) {
        // a state merged into itself only comes from a crafted aggregate
        if (other == s)
            bad_state(s->kind);
        if (s->kind == Kind::text) {
            MemoryContext old = MemoryContextSwitchTo(s->hdr.eoh_context);
            appendBinaryStringInfo(&s->text, other->text.data, other->text.len);
            MemoryContextSwitchTo(old);
        } else if (s->kind == Kind::numeric) {
            for (int32 i = 0; i < other->count; i++) {
                if ((i & 0xFFFF) == 0)
                    CHECK_FOR_INTERRUPTS();
                add_numeric(s, static_cast<const Datum *>(other->values)[i]);
            }
        } else if (other->count > 0) {
            reserve_values(s, other->count);
            const std::size_t size = value_size(s->kind);
            memcpy(static_cast<char *>(s->values) + size * static_cast<Size>(s->count), other->values,
                   size * static_cast<Size>(other->count));
            s->count += other->count;
        }
        return other->cursor;
    }

    bytea *flat = DatumGetByteaP(from);
    const Size len = VARSIZE(flat) - VARHDRSZ;
    const char *data = VARDATA(flat);
    int32 kind;
    int32 second;
    if (len < 2 * sizeof(int32))
        bad_state(s->kind);
    memcpy(&kind, data, sizeof(int32));
    memcpy(&second, data + sizeof(int32), sizeof(int32));
    const char *payload = data + 2 * sizeof(int32);
    const Size payload_len = len - 2 * sizeof(int32);
    if (kind != static_cast<int32>(s->kind) || second < 0)
        bad_state(s->kind);
    switch (s->kind) {
    case Kind::text: {
        if (static_cast<Size>(second) > payload_len)
            bad_state(s->kind);
        MemoryContext old = MemoryContextSwitchTo(s->hdr.eoh_context);
        appendBinaryStringInfo(&s->text, payload, static_cast<int>(payload_len));
        MemoryContextSwitchTo(old);
        break;
    }
    case Kind::numeric: {
        // numeric's binary input checks every value
        StringInfoData buf;
        buf.data = const_cast<char *>(payload);
        buf.len = static_cast<int>(payload_len);
        buf.maxlen = buf.len;
        buf.cursor = 0;
        for (int32 i = 0; i < second; i++) {
            if ((i & 0xFFFF) == 0)
                CHECK_FOR_INTERRUPTS();
            Datum v = DirectFunctionCall3(numeric_recv, PointerGetDatum(&buf), ObjectIdGetDatum(InvalidOid),
                                          Int32GetDatum(-1));
            add_numeric(s, v);
            pfree(DatumGetPointer(v));
        }
        if (buf.cursor != buf.len)
            bad_state(s->kind);
        break;
    }
    default: {
        const std::size_t size = value_size(s->kind);
        if (payload_len != size * static_cast<Size>(second))
            bad_state(s->kind);
        if (second > 0) {
            reserve_values(s, second);
            memcpy(static_cast<char *>(s->values) + size * static_cast<Size>(s->count), payload, payload_len);
            s->count += second;
        }
        break;
    }
    }
    if (reinterpret_cast<Pointer>(flat) != DatumGetPointer(from))
        pfree(flat);
    return s->kind == Kind::text ? second : 0;
}

// The state of argument 0 to change in place: the expanded state the
// aggregate already keeps, or a new one under the aggregate's context
// (holding a copy of argument 0 when that is a state from elsewhere).
State *own_state(FunctionCallInfo fcinfo, Kind kind, MemoryContext aggcontext)
{
    if (!PG_ARGISNULL(0)) {
        const Datum d = PG_GETARG_DATUM(0);
        State *s = expanded_state(d, kind);
        if (s != nullptr && VARATT_IS_EXTERNAL_EXPANDED_RW(DatumGetPointer(d)) &&
            MemoryContextGetParent(s->hdr.eoh_context) == aggcontext)
            return s;
    }
    State *s = make_state(aggcontext, kind);
    // the first state's separator is the one the result skips
    if (!PG_ARGISNULL(0))
        s->cursor = append_state(s, PG_GETARG_DATUM(0));
    return s;
}

// The state of argument 0 to read: the expanded one, or one made from the
// flat form in the current memory context.
State *read_state(FunctionCallInfo fcinfo, Kind kind)
{
    const Datum d = PG_GETARG_DATUM(0);
    if (State *s = expanded_state(d, kind))
        return s;
    State *s = make_state(CurrentMemoryContext, kind);
    s->cursor = append_state(s, d);
    return s;
}

// The read-write pointer the aggregate keeps as its transition value.
[[nodiscard]] Datum state_datum(State *s)
{
    return EOHPGetRWDatum(&s->hdr);
}

// Appends the text of argument 1 (if any) after the separator.
Datum concat_step(FunctionCallInfo fcinfo, std::string_view separator)
{
    MemoryContext aggcontext = aggregate_context(fcinfo, "listagg_transfn");
    if (PG_ARGISNULL(1)) {
        if (PG_ARGISNULL(0))
            PG_RETURN_NULL();
        PG_RETURN_DATUM(PG_GETARG_DATUM(0));
    }
    const bool first = PG_ARGISNULL(0);
    State *s = own_state(fcinfo, Kind::text, aggcontext);
    if (first)
        s->cursor = static_cast<int32>(separator.size());
    std::string_view value = velmic::frame::text_arg(fcinfo, 1);
    MemoryContext old = MemoryContextSwitchTo(s->hdr.eoh_context);
    appendBinaryStringInfo(&s->text, separator.data(), static_cast<int>(separator.size()));
    appendBinaryStringInfo(&s->text, value.data(), static_cast<int>(value.size()));
    MemoryContextSwitchTo(old);
    PG_RETURN_DATUM(state_datum(s));
}

// Merges the state in argument 1 into the one in argument 0.
Datum combine_step(FunctionCallInfo fcinfo, Kind kind, const char *name)
{
    MemoryContext aggcontext = aggregate_context(fcinfo, name);
    if (PG_ARGISNULL(1)) {
        if (PG_ARGISNULL(0))
            PG_RETURN_NULL();
        PG_RETURN_DATUM(state_datum(own_state(fcinfo, kind, aggcontext)));
    }
    if (PG_ARGISNULL(0)) {
        // the second state becomes the first: its separator leads
        State *s = make_state(aggcontext, kind);
        s->cursor = append_state(s, PG_GETARG_DATUM(1));
        PG_RETURN_DATUM(state_datum(s));
    }
    State *s = own_state(fcinfo, kind, aggcontext);
    append_state(s, PG_GETARG_DATUM(1));
    PG_RETURN_DATUM(state_datum(s));
}

// Stores one value of a median group.
template <typename T>
Datum median_step(FunctionCallInfo fcinfo, const char *name)
{
    constexpr Kind kind = std::is_same_v<T, float4> ? Kind::float4 : Kind::float8;
    MemoryContext aggcontext = aggregate_context(fcinfo, name);
    if (PG_ARGISNULL(1)) {
        if (PG_ARGISNULL(0))
            PG_RETURN_NULL();
        PG_RETURN_DATUM(PG_GETARG_DATUM(0));
    }
    State *s = own_state(fcinfo, kind, aggcontext);
    reserve_values(s, 1);
    T value;
    if constexpr (std::is_same_v<T, float4>)
        value = PG_GETARG_FLOAT4(1);
    else
        value = PG_GETARG_FLOAT8(1);
    static_cast<T *>(s->values)[s->count++] = value;
    PG_RETURN_DATUM(state_datum(s));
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
    constexpr Kind kind = std::is_same_v<T, float4> ? Kind::float4 : Kind::float8;
    aggregate_context(fcinfo, "median_finalfn");
    if (PG_ARGISNULL(0))
        PG_RETURN_NULL();
    State *s = read_state(fcinfo, kind);
    if (s->count == 0)
        PG_RETURN_NULL();
    const int32 n = s->count;
    T *v = static_cast<T *>(s->values);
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

// Orders numerics as the type's comparison does (NaN above everything).
bool numeric_less(Datum a, Datum b)
{
    return DatumGetInt32(DirectFunctionCall2(numeric_cmp, a, b)) < 0;
}

// NaN or an infinity, whose mean needs no scale.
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
    aggregate_context(fcinfo, "listagg_finalfn");
    if (PG_ARGISNULL(0))
        PG_RETURN_NULL();
    const State *s = read_state(fcinfo, Kind::text);
    PG_RETURN_TEXT_P(cstring_to_text_with_len(s->text.data + s->cursor, s->text.len - s->cursor));
}

// Merges two concatenation states: the second one's text follows the
// first's, its separator included.
VELMIC_FUNCTION(velmic_listagg_combinefn)
{
    return combine_step(fcinfo, Kind::text, "listagg_combinefn");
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
    return combine_step(fcinfo, Kind::float4, "median4_combinefn");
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
    return combine_step(fcinfo, Kind::float8, "median8_combinefn");
}

// median(numeric): stores one value.
VELMIC_FUNCTION(velmic_median_numeric_transfn)
{
    MemoryContext aggcontext = aggregate_context(fcinfo, "median_numeric_transfn");
    if (PG_ARGISNULL(1)) {
        if (PG_ARGISNULL(0))
            PG_RETURN_NULL();
        PG_RETURN_DATUM(PG_GETARG_DATUM(0));
    }
    State *s = own_state(fcinfo, Kind::numeric, aggcontext);
    add_numeric(s, NumericGetDatum(PG_GETARG_NUMERIC(1)));
    PG_RETURN_DATUM(EOHPGetRWDatum(&s->hdr));
}

// median(numeric): merges two groups' values.
VELMIC_FUNCTION(velmic_median_numeric_combinefn)
{
    return combine_step(fcinfo, Kind::numeric, "median_numeric_combinefn");
}

// median(numeric): the middle value, or the exact mean of the two middle
// values; under velmic.compatibility = oracle without trailing zeros, as
// Oracle's NUMBER has none. Only the middle is put in place; the values are
// reordered, and selecting again later gives the same answer.
VELMIC_FUNCTION(velmic_median_numeric_finalfn)
{
    aggregate_context(fcinfo, "median_numeric_finalfn");
    if (PG_ARGISNULL(0))
        PG_RETURN_NULL();
    State *s = read_state(fcinfo, Kind::numeric);
    if (s->count == 0)
        PG_RETURN_NULL();
    const int32 n = s->count;
    Datum *v = static_cast<Datum *>(s->values);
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
