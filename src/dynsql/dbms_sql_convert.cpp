// dbms_sql: how fetched and returned values become values of the type the
// caller defined or reads them into (casts, type modifiers, domains), and
// how an array column's batch is built.

#include <cstring>

#include "dynsql/dbms_sql_cursor.hpp"
#include "formats/format_model.hpp"
#include "formats/settings.hpp"
#include "frame/settings.hpp"

extern "C" {
#include "catalog/pg_type.h"
#include "utils/date.h"
#include "utils/lsyscache.h"
#include "utils/timestamp.h"
}

namespace velmic::dynsql {

// Prepares how values fetched as type source become values of the defined type.
void init_cast_cache_entry(MemoryContext cxt, CastEntry *e, Oid defined, int32 type_mod, Oid source, bool is_array)
{
    const Oid base = getBaseType(defined);
    memset(e, 0, sizeof(CastEntry));
    e->cxt = cxt;
    e->source_type = source;
    e->is_array = is_array;
    e->target_domain = defined != base ? defined : InvalidOid;
    e->target_type_mod = type_mod;
    if (is_array) {
        e->element_type = base;
        get_typlenbyvalalign(base, &e->element_length, &e->element_by_value, &e->element_align);
        e->array_type = get_array_type(base);
        e->result_type = e->array_type;
        get_typlenbyval(e->array_type, &e->result_length, &e->result_by_value);
    } else {
        e->result_type = base;
        get_typlenbyval(base, &e->result_length, &e->result_by_value);
    }
    // Domain checks, casts and typmod coercions may be user functions,
    // which could call back into this cursor.
    e->runs_code = is_array || e->target_domain != InvalidOid;
    if (defined == source) {
        e->without_cast = type_mod == -1;
        if (e->without_cast) {
            e->valid = true;
            return;
        }
    } else {
        e->without_cast = false;
    }
    e->runs_code = true;

    Oid funcid = InvalidOid;
    e->path = find_coercion_pathway(base, source, COERCION_ASSIGNMENT, &funcid);
    if (e->path == COERCION_PATH_NONE)
        ereport(ERROR, (errcode(ERRCODE_CANNOT_COERCE),
                        errmsg("cannot to find cast from source type \"%s\" to target type \"%s\"",
                               format_type_be(source), format_type_be(base))));
    if (e->path == COERCION_PATH_FUNC) {
        fmgr_info_cxt(funcid, &e->cast_function, e->cxt);
        e->cast_nargs = get_func_nargs(funcid);
    } else if (e->path == COERCION_PATH_COERCEVIAIO) {
        Oid out;
        bool varlena;
        getTypeOutputInfo(source, &out, &varlena);
        fmgr_info_cxt(out, &e->output_function, e->cxt);
        Oid in;
        getTypeInputInfo(defined, &in, &e->input_type_param);
        fmgr_info_cxt(in, &e->input_function, e->cxt);
    }
    if (type_mod != -1) {
        Oid typmod_func = InvalidOid;
        e->typmod_path = find_typmod_coercion_function(base, &typmod_func);
        if (e->typmod_path == COERCION_PATH_FUNC)
            fmgr_info_cxt(typmod_func, &e->typmod_function, e->cxt);
    }
    e->valid = true;
}

namespace {

// Under oracle, a date or timestamp read into a character variable is
// written by velmic.nls_date_format, as Oracle's implicit conversion
// writes it; nullptr where that does not apply.
char *oracle_date_text(const CastEntry *e, Datum value)
{
    const char *fmt = velmic::formats::nls_date_format;
    if (fmt == nullptr || fmt[0] == '\0' || !velmic::settings::oracle_mode() ||
        TypeCategory(e->result_type) != TYPCATEGORY_STRING)
        return nullptr;
    if (e->source_type == TIMESTAMPOID)
        return velmic::formats::cstring_by_session_format(DatumGetTimestamp(value), fmt);
    if (e->source_type == DATEOID) {
        const DateADT d = DatumGetDateADT(value);
        if (DATE_NOT_FINITE(d))
            return nullptr;
        return velmic::formats::cstring_by_session_format(date2timestamp_opt_overflow(d, nullptr), fmt);
    }
    return nullptr;
}

} // namespace

// Converts one fetched value to the defined type and checks its domain.
Datum cast_value(CastEntry *e, Datum value, bool isnull)
{
    if (!isnull && !e->without_cast) {
        switch (e->path) {
        case COERCION_PATH_FUNC:
            // Cast functions may also take the type modifier and the
            // explicit flag; pass them as the executor would.
            if (e->cast_nargs >= 3)
                value = FunctionCall3Coll(&e->cast_function, InvalidOid, value, Int32GetDatum(-1), BoolGetDatum(false));
            else if (e->cast_nargs == 2)
                value = FunctionCall2Coll(&e->cast_function, InvalidOid, value, Int32GetDatum(-1));
            else
                value = FunctionCall1Coll(&e->cast_function, InvalidOid, value);
            break;
        case COERCION_PATH_RELABELTYPE:
            break;
        case COERCION_PATH_COERCEVIAIO: {
            char *str = oracle_date_text(e, value);
            if (str == nullptr)
                str = OutputFunctionCall(&e->output_function, value);
            value = InputFunctionCall(&e->input_function, str, e->input_type_param, e->target_type_mod);
            break;
        }
        default:
            ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
                            errmsg("unsupported cast path yet %d", static_cast<int>(e->path))));
        }
        if (e->target_type_mod != -1 && e->typmod_path == COERCION_PATH_FUNC)
            value = FunctionCall3Coll(&e->typmod_function, InvalidOid, value, Int32GetDatum(e->target_type_mod),
                                      BoolGetDatum(true));
    }
    if (e->target_domain != InvalidOid)
        domain_check(value, isnull, e->target_domain, &e->domain_extra, e->cxt);
    return value;
}

// Checks the variable a value is read into against the defined column:
// the same position may be read into variables of different types, so
// every call checks, but a target seen before passes without catalog work.
void check_target(CastEntry *e, Oid defined, Oid target)
{
    if (target == e->checked_target)
        return;
    if (e->is_array) {
        const Oid target_base = getBaseType(target);
        if (target_base != e->array_type)
            ereport(ERROR, (errcode(ERRCODE_DATATYPE_MISMATCH),
                            errmsg("unexpected target type \"%s\" (expected type \"%s\")", format_type_be(target_base),
                                   format_type_be(e->array_type))));
        e->array_target_domain = target != target_base ? target : InvalidOid;
    } else if (target != defined) {
        ereport(ERROR,
                (errcode(ERRCODE_DATATYPE_MISMATCH), errmsg("unexpected target type \"%s\" (expected type \"%s\")",
                                                            format_type_be(target), format_type_be(defined))));
    }
    e->checked_target = target;
}

namespace {

// Oracle's array fetch: the batch goes into the collection the caller
// passed in, at the indexes that follow the rows fetched before it (from
// lower_bnd on), and the collection keeps its other elements, so that a
// fetch loop accumulates every row. PostgreSQL arrays have no holes: an
// index between the two that neither fills is NULL.
Datum accumulate_batch(const CastEntry *e, Datum *elems, bool *nulls, int count, int64 first, const NullableDatum *into)
{
    const int64 last = first + count - 1;
    if (first < PG_INT32_MIN || last >= PG_INT32_MAX)
        ereport(ERROR, (errcode(ERRCODE_ARRAY_SUBSCRIPT_ERROR), errmsg("array subscript out of range"),
                        errdetail("Rows fetched so far would go to indexes %lld to %lld.",
                                  static_cast<long long>(first), static_cast<long long>(last))));
    ArrayType *kept = nullptr;
    if (into != nullptr && !into->isnull) {
        kept = DatumGetArrayTypeP(into->value);
        if (ARR_NDIM(kept) == 0)
            kept = nullptr;
        else if (ARR_NDIM(kept) != 1)
            ereport(ERROR, (errcode(ERRCODE_ARRAY_SUBSCRIPT_ERROR),
                            errmsg("a column defined by define_array is read into a one-dimensional array only")));
    }
    int lbs[1] = {static_cast<int>(first)};
    int dims[1] = {count};
    if (kept == nullptr)
        return PointerGetDatum(construct_md_array(elems, nulls, 1, dims, lbs, e->element_type, e->element_length,
                                                  e->element_by_value, e->element_align));

    const int64 kept_first = ARR_LBOUND(kept)[0];
    const int64 kept_last = kept_first + ARR_DIMS(kept)[0] - 1;
    const int64 low = Min(first, kept_first);
    const int64 total = Max(last, kept_last) - low + 1;
    if (total > static_cast<int64>(MaxArraySize))
        ereport(ERROR, (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED),
                        errmsg("array size exceeds the maximum allowed (%d)", static_cast<int>(MaxArraySize))));
    Datum *kept_values;
    bool *kept_nulls;
    int kept_count;
    deconstruct_array(kept, e->element_type, e->element_length, e->element_by_value, e->element_align, &kept_values,
                      &kept_nulls, &kept_count);
    Datum *values = static_cast<Datum *>(palloc0(sizeof(Datum) * total));
    bool *value_nulls = static_cast<bool *>(palloc(sizeof(bool) * total));
    memset(value_nulls, true, sizeof(bool) * total);
    for (int k = 0; k < kept_count; k++) {
        if ((k & 0xfff) == 0)
            CHECK_FOR_INTERRUPTS();
        values[kept_first - low + k] = kept_values[k];
        value_nulls[kept_first - low + k] = kept_nulls[k];
    }
    for (int k = 0; k < count; k++) {
        values[first - low + k] = elems[k];
        value_nulls[first - low + k] = nulls[k];
    }
    lbs[0] = static_cast<int>(low);
    dims[0] = static_cast<int>(total);
    return PointerGetDatum(construct_md_array(values, value_nulls, 1, dims, lbs, e->element_type, e->element_length,
                                              e->element_by_value, e->element_align));
}

} // namespace

// Converts the value (scalar, or the array over the batch) in the cursor's
// short-lived memory; the caller copies the result out. Under oracle an
// array column's batch is added to the collection in *into.
Datum convert_value(Cursor *c, CastEntry *e, int position, const NullableDatum *into, bool *isnull)
{
    *isnull = false;
    if (!e->is_array) {
        Datum v = heap_getattr(c->tuples[c->batch_start], position, c->fetched_descriptor, isnull);
        return cast_value(e, v, *isnull);
    }
    const uint64 end = Min(c->batch_start + c->batch_rows, c->rows_buffered);
    const int count = static_cast<int>(end - c->batch_start);
    Datum *elems = static_cast<Datum *>(palloc(sizeof(Datum) * (count + 1)));
    bool *nulls = static_cast<bool *>(palloc(sizeof(bool) * (count + 1)));
    for (int k = 0; k < count; k++) {
        CHECK_FOR_INTERRUPTS();
        Datum v = heap_getattr(c->tuples[c->batch_start + k], position, c->fetched_descriptor, &nulls[k]);
        elems[k] = cast_value(e, v, nulls[k]);
    }
    Datum result;
    if (velmic::settings::oracle_mode()) {
        const int64 before = static_cast<int64>(c->rows_fetched - c->last_fetched);
        result = accumulate_batch(e, elems, nulls, count, get_col(c, position)->lower_bound + before, into);
    } else {
        int dims[1] = {count};
        int lbs[1] = {1};
        result = PointerGetDatum(construct_md_array(elems, nulls, 1, dims, lbs, e->element_type, e->element_length,
                                                    e->element_by_value, e->element_align));
    }
    if (e->array_target_domain != InvalidOid)
        domain_check(result, false, e->array_target_domain, &e->array_domain_extra, e->cxt);
    return result;
}

} // namespace velmic::dynsql
