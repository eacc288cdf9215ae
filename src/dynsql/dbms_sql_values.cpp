// dbms_sql: defining the columns of a query (define_column, define_array),
// reading the fetched values of those columns (column_value) and the values
// of bind variables after execution (variable_value).

#include <iterator>

#include "dynsql/dbms_sql_cursor.hpp"
#include "frame/settings.hpp"

extern "C" {
#include "catalog/pg_type.h"
#include "utils/datum.h"
#include "utils/lsyscache.h"
#include "utils/typcache.h"
}

namespace velmic::dynsql {
namespace {

// Finds the column record of a position, creating an undefined one if missing.
// Positions beyond the number of columns a row can have are refused here, so
// the row descriptor built at execution always has room for them.
Column *find_or_create_column(Cursor *c, int position)
{
    if (position < 1 || position > MaxTupleAttributeNumber)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                        errmsg("column position %d is out of range [1, %d]", position, MaxTupleAttributeNumber)));
    for (Column *col = c->columns; col != nullptr; col = col->next)
        if (col->position == position)
            return col;
    auto *col = static_cast<Column *>(MemoryContextAllocZero(c->cursor_context, sizeof(Column)));
    col->position = position;
    col->type_mod = -1;
    if (c->last_column != nullptr)
        c->last_column->next = col;
    else
        c->columns = col;
    c->last_column = col;
    if (position > c->max_column_position)
        c->max_column_position = position;
    return col;
}

// Reads the value of a column position for the current batch, as the
// target type; the result lives in the caller's memory context. into is
// the variable's value as the caller passed it.
Datum column_value(Cursor *c, int position, Oid target, const NullableDatum *into, bool *isnull)
{
    // Under oracle an array column after a fetch of no rows gives the
    // collection as it was passed in (empty when NULL): Oracle's bulk loop
    // reads it once more after its last, empty fetch.
    if (c->last_fetched == 0 && velmic::settings::oracle_mode() && c->array_columns != nullptr &&
        c->column_descriptor != nullptr && position >= 1 && position <= c->column_descriptor->natts &&
        c->array_columns[position - 1]) {
        const Oid element = get_element_type(getBaseType(target));
        if (OidIsValid(element)) {
            *isnull = false;
            if (into != nullptr && !into->isnull)
                return PointerGetDatum(DatumGetArrayTypePCopy(into->value));
            return PointerGetDatum(construct_empty_array(element));
        }
    }
    if (c->last_fetched == 0)
        ereport(ERROR, (errcode(ERRCODE_NO_DATA_FOUND), errmsg("no data found")));
    if (c->fetched_descriptor == nullptr || c->tuples == nullptr)
        ereport(ERROR, (errcode(ERRCODE_INVALID_CURSOR_STATE), errmsg("cursor is not fetched")));
    if (c->column_descriptor == nullptr)
        ereport(ERROR, (errcode(ERRCODE_UNDEFINED_COLUMN), errmsg("no column is defined")));
    const int natts = c->column_descriptor->natts;
    if (position < 1 || position > natts)
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("column position is of of range [1, %d]", natts)));
    if (c->rows_read == c->batch_start)
        ereport(ERROR, (errcode(ERRCODE_NO_DATA_FOUND), errmsg("no data found")));
    if (position > c->fetched_descriptor->natts)
        elog(ERROR, "fetched row has no column %d", position);

    const Form_pg_attribute attr = TupleDescAttr(c->column_descriptor, position - 1);
    const Oid defined = attr->atttypid;
    const Oid source = TupleDescAttr(c->fetched_descriptor, position - 1)->atttypid;
    CastEntry *e = &c->casts[position - 1];
    if (!e->valid || e->source_type != source)
        init_cast_cache_entry(c->transaction_context, e, defined, attr->atttypmod, source,
                              c->array_columns[position - 1]);
    check_target(e, defined, target);

    if (!e->runs_code) {
        // The common case: the fetched value is of the defined type as it is.
        Datum v = heap_getattr(c->tuples[c->batch_start], position, c->fetched_descriptor, isnull);
        return *isnull ? static_cast<Datum>(0) : datumCopy(v, e->result_by_value, e->result_length);
    }

    // Conversions may run user code; while they run the cursor is in use,
    // so that code cannot close, execute or fetch it under us.
    MemoryContext caller = CurrentMemoryContext;
    volatile Datum result = 0;
    c->busy = true;
    PG_TRY();
    {
        MemoryContextSwitchTo(c->short_life_context);
        Datum converted = convert_value(c, e, position, into, isnull);
        MemoryContextSwitchTo(caller);
        result = *isnull ? static_cast<Datum>(0) : datumCopy(converted, e->result_by_value, e->result_length);
    }
    PG_FINALLY();
    {
        c->busy = false;
        MemoryContextSwitchTo(caller);
    }
    PG_END_TRY();
    MemoryContextReset(c->short_life_context);
    return result;
}

// Common checks of both column value forms; returns the open, executed
// cursor that is not in use by a conversion or statement of its own.
Cursor *column_value_cursor(FunctionCallInfo fcinfo)
{
    Cursor *c = get_idle_cursor(fcinfo);
    if (PG_ARGISNULL(1))
        ereport(ERROR, (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED), errmsg("column position (number) is NULL")));
    if (live_portal(c) == nullptr)
        ereport(ERROR, (errcode(ERRCODE_INVALID_CURSOR_STATE), errmsg("cursor is not executed")));
    return c;
}

// The value a variable holds after execution, as the target type: what
// RETURNING ... INTO gave it (one row for a scalar target, all rows for an
// array), or else the value bound to it.
Datum variable_value(Variable *v, Oid target, bool *isnull)
{
    *isnull = true;
    const Oid target_base = getBaseType(target);
    if (v->out_column == 0) {
        if (v->type_id == InvalidOid)
            ereport(ERROR, (errcode(ERRCODE_UNDEFINED_PARAMETER), errmsg("variable \"%s\" has not a value", v->name)));
        if (target_base != v->type_id)
            ereport(ERROR, (errcode(ERRCODE_DATATYPE_MISMATCH),
                            errmsg("unexpected target type \"%s\" (expected type \"%s\")", format_type_be(target_base),
                                   format_type_be(v->type_id))));
        if (v->is_null)
            return static_cast<Datum>(0);
        *isnull = false;
        Datum value = datumCopy(v->value, v->type_by_value, v->type_length);
        if (target != target_base)
            domain_check(value, false, target, nullptr, CurrentMemoryContext);
        return value;
    }
    if (v->out_values == nullptr)
        return static_cast<Datum>(0);
    const ArrayBuildState *returned = v->out_values;
    const Oid element = get_element_type(target_base);
    const bool as_array = OidIsValid(element) && target_base != v->out_type;
    if (!as_array && returned->nelems > 1)
        ereport(ERROR, (errcode(ERRCODE_TOO_MANY_ROWS), errmsg("too many rows"),
                        errdetail("The statement returned %d rows into variable \"%s\".", returned->nelems, v->name),
                        errhint("Bind an array to receive every row.")));
    CastEntry e;
    init_cast_cache_entry(CurrentMemoryContext, &e, as_array ? element : target, -1, v->out_type, as_array);
    if (!as_array) {
        if (returned->nelems == 0 || returned->dnulls[0])
            return cast_value(&e, static_cast<Datum>(0), true);
        *isnull = false;
        // The returned values stay with the cursor; the caller gets a copy.
        return datumCopy(cast_value(&e, returned->dvalues[0], false), e.result_by_value, e.result_length);
    }
    const int count = returned->nelems;
    Datum *elems = static_cast<Datum *>(palloc(sizeof(Datum) * (count + 1)));
    bool *nulls = static_cast<bool *>(palloc(sizeof(bool) * (count + 1)));
    for (int k = 0; k < count; k++) {
        CHECK_FOR_INTERRUPTS();
        nulls[k] = returned->dnulls[k];
        elems[k] = cast_value(&e, returned->dvalues[k], nulls[k]);
    }
    int dims[1] = {count};
    int lbs[1] = {1};
    Datum result = PointerGetDatum(
        construct_md_array(elems, nulls, 1, dims, lbs, element, e.element_length, e.element_by_value, e.element_align));
    if (target != target_base)
        domain_check(result, false, target, nullptr, CurrentMemoryContext);
    *isnull = false;
    return result;
}

// Both forms of variable_value: the open cursor's variable named by
// argument 1, read while the cursor is marked in use, since conversions
// and domain checks may run user code.
Datum read_variable(FunctionCallInfo fcinfo, bool *isnull)
{
    Cursor *c = get_idle_cursor(fcinfo);
    Variable *v = bind_target(fcinfo, c);
    const Oid target = argument_type(fcinfo, 2);
    volatile Datum result = 0;
    c->busy = true;
    PG_TRY();
    {
        result = variable_value(v, target, isnull);
    }
    PG_FINALLY();
    {
        c->busy = false;
    }
    PG_END_TRY();
    return result;
}

// A blessed one-field result row of column_value, by the call's variable
// type and collation. CALL looks the procedure up afresh each time, so
// fn_extra does not last; this memo saves the catalog work per fetched row.
struct ResultDescMemo {
    Oid fn_oid;
    Oid type;
    Oid collation;
    TupleDesc desc;
};
ResultDescMemo result_desc_memo[8];
int result_desc_memo_next = 0;

// The result row descriptor of a column_value call.
TupleDesc column_value_desc(FunctionCallInfo fcinfo)
{
    const Oid fn_oid = fcinfo->flinfo->fn_oid;
    const Oid type = get_fn_expr_argtype(fcinfo->flinfo, 2);
    const Oid collation = PG_GET_COLLATION();
    for (const ResultDescMemo &m : result_desc_memo)
        if (m.desc != nullptr && m.fn_oid == fn_oid && m.type == type && m.collation == collation)
            return m.desc;
    TupleDesc desc;
    if (get_call_result_type(fcinfo, nullptr, &desc) != TYPEFUNC_COMPOSITE)
        elog(ERROR, "unexpected function result type");
    if (desc->natts != 1)
        elog(ERROR, "unexpected number of result composite fields");
    if (!OidIsValid(type))
        return BlessTupleDesc(desc);
    MemoryContext old = MemoryContextSwitchTo(TopMemoryContext);
    TupleDesc kept = BlessTupleDesc(CreateTupleDescCopy(desc));
    MemoryContextSwitchTo(old);
    ResultDescMemo &slot = result_desc_memo[result_desc_memo_next];
    result_desc_memo_next = (result_desc_memo_next + 1) % static_cast<int>(std::size(result_desc_memo));
    if (slot.desc != nullptr)
        FreeTupleDesc(slot.desc);
    slot = {fn_oid, type, collation, kept};
    return kept;
}

} // namespace

// The defined column of a position.
Column *get_col(Cursor *c, int position)
{
    for (Column *col = c->columns; col != nullptr; col = col->next)
        if (col->position == position && col->type_id != InvalidOid)
            return col;
    ereport(ERROR, (errcode(ERRCODE_UNDEFINED_COLUMN), errmsg("column no %d is not defined", position)));
    pg_unreachable();
}

// What column_value_f gives, for the other reading forms.
Datum fetched_value(Cursor *c, int position, Oid target, bool *isnull)
{
    NullableDatum into = {0, true};
    return column_value(c, position, target, &into, isnull);
}

} // namespace velmic::dynsql

using namespace velmic::dynsql;

// dbms_sql.define_column(c, position, column, column_size).
VELMIC_FUNCTION(dbms_sql_define_column)
{
    Cursor *c = get_idle_cursor(fcinfo);
    if (PG_ARGISNULL(1))
        ereport(ERROR, (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED), errmsg("column position (number) is NULL")));
    Column *col = find_or_create_column(c, PG_GETARG_INT32(1));
    Oid type = argument_type(fcinfo, 2);
    if (type == RECORDOID)
        ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED), errmsg("cannot to define a column of record type")));
    if (type == UNKNOWNOID)
        type = TEXTOID;
    if (col->type_id != InvalidOid)
        ereport(ERROR, (errcode(ERRCODE_DUPLICATE_COLUMN), errmsg("column is defined already")));
    col->type_id = type;
    if (PG_ARGISNULL(3))
        ereport(ERROR, (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED), errmsg("column_size is NULL")));
    const int32 size = PG_GETARG_INT32(3);
    if (TypeCategory(getBaseType(type)) == TYPCATEGORY_STRING && size != -1)
        col->type_mod = size + VARHDRSZ;
    else
        col->type_mod = -1;
    col->row_count = 1;
    PG_RETURN_VOID();
}

// dbms_sql.define_array(c, position, array, cnt, lower_bnd).
VELMIC_FUNCTION(dbms_sql_define_array)
{
    Cursor *c = get_idle_cursor(fcinfo);
    if (PG_ARGISNULL(1))
        ereport(ERROR, (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED), errmsg("column position (number) is NULL")));
    Column *col = find_or_create_column(c, PG_GETARG_INT32(1));
    const Oid type = argument_type(fcinfo, 2);
    if (type == RECORDOID)
        ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED), errmsg("cannot to define a column of record type")));
    if (TypeCategory(type) != TYPCATEGORY_ARRAY)
        elog(ERROR, "defined value is not array");
    const Oid element = get_element_type(getBaseType(type));
    if (!OidIsValid(element))
        ereport(ERROR, (errcode(ERRCODE_DATATYPE_MISMATCH), errmsg("column is not a array")));
    if (col->type_id != InvalidOid)
        ereport(ERROR, (errcode(ERRCODE_DUPLICATE_COLUMN), errmsg("column is defined already")));
    col->array_type_id = type;
    col->type_id = element;
    if (PG_ARGISNULL(3))
        ereport(ERROR, (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED), errmsg("cnt is NULL")));
    const int32 cnt = PG_GETARG_INT32(3);
    if (cnt < 1)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("cnt is less or equal to zero")));
    col->row_count = static_cast<uint64>(cnt);
    if (PG_ARGISNULL(4))
        ereport(ERROR, (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED), errmsg("lower_bnd is NULL")));
    const int32 lower_bnd = PG_GETARG_INT32(4);
    // Oracle's collections may start at any index; velmic's batches start at 1.
    if (!velmic::settings::oracle_mode()) {
        if (lower_bnd < 1)
            ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("lower_bnd is less than one")));
        if (lower_bnd > 1)
            ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED), errmsg("lower_bnd can be only only \"1\"")));
    }
    col->lower_bound = lower_bnd;
    PG_RETURN_VOID();
}

// CALL dbms_sql.column_value(c, position, v): the value as a one-field row.
VELMIC_FUNCTION(dbms_sql_column_value)
{
    Cursor *c = column_value_cursor(fcinfo);
    TupleDesc desc = column_value_desc(fcinfo);
    bool isnull;
    Datum value = column_value(c, PG_GETARG_INT32(1), argument_type(fcinfo, 2), &fcinfo->args[2], &isnull);
    HeapTuple tuple = heap_form_tuple(desc, &value, &isnull);
    PG_RETURN_DATUM(HeapTupleGetDatum(tuple));
}

// dbms_sql.column_value_f(c, position, v): the value itself.
VELMIC_FUNCTION(dbms_sql_column_value_f)
{
    Cursor *c = column_value_cursor(fcinfo);
    bool isnull;
    Datum value = column_value(c, PG_GETARG_INT32(1), argument_type(fcinfo, 2), &fcinfo->args[2], &isnull);
    if (isnull)
        PG_RETURN_NULL();
    PG_RETURN_DATUM(value);
}

// CALL dbms_sql.variable_value(c, name, v): the variable's value as a one-field row.
VELMIC_FUNCTION(dbms_sql_variable_value)
{
    bool isnull;
    Datum value = read_variable(fcinfo, &isnull);
    HeapTuple tuple = heap_form_tuple(column_value_desc(fcinfo), &value, &isnull);
    PG_RETURN_DATUM(HeapTupleGetDatum(tuple));
}

// dbms_sql.variable_value_f(c, name, v): the variable's value itself.
VELMIC_FUNCTION(dbms_sql_variable_value_f)
{
    bool isnull;
    Datum value = read_variable(fcinfo, &isnull);
    if (isnull)
        PG_RETURN_NULL();
    PG_RETURN_DATUM(value);
}
