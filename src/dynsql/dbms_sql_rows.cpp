// dbms_sql.fetch_all_f: the rows of an executed query as a set, one fetch
// per row and each row's defined columns read into the fields of a type the
// caller names, so that a PL/pgSQL loop over them makes no call per row.

#include "dynsql/dbms_sql_cursor.hpp"

extern "C" {
#include "funcapi.h"
#include "miscadmin.h"
#include "utils/builtins.h"
#include "utils/tuplestore.h"
}

namespace velmic::dynsql {
namespace {

// True when the fetched rows are the rows of desc as they are: as many
// columns, of its types, none converted on reading.
[[nodiscard]] bool as_fetched(const Cursor *c, TupleDesc desc)
{
    if (c->fetched_descriptor == nullptr || c->fetched_descriptor->natts != desc->natts)
        return false;
    for (int i = 0; i < desc->natts; i++) {
        const Form_pg_attribute attr = TupleDescAttr(desc, i);
        const CastEntry &e = c->casts[i];
        if (attr->attisdropped || TupleDescAttr(c->fetched_descriptor, i)->atttypid != attr->atttypid || !e.valid ||
            !e.without_cast || e.runs_code)
            return false;
    }
    return true;
}

// Fetches every remaining row of the cursor into the call's tuplestore; the
// fields of the row type take the defined columns 1, 2, ... in order.
void fetch_all(FunctionCallInfo fcinfo)
{
    // Raised before anything is fetched, so that no row is lost to it.
    Cursor *c = get_idle_cursor(fcinfo);
    for (const Column *col = c->columns; col != nullptr; col = col->next)
        if (col->array_type_id != InvalidOid)
            ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
                            errmsg("fetch_all_f cannot read a column defined with define_array")));
    // Where the caller gives no row description (a composite result in a
    // select list), the type of row_type is the description.
    auto *rsinfo = reinterpret_cast<ReturnSetInfo *>(fcinfo->resultinfo);
    const bool expected = rsinfo != nullptr && IsA(rsinfo, ReturnSetInfo) && rsinfo->expectedDesc != nullptr;
    InitMaterializedSRF(fcinfo, expected ? MAT_SRF_USE_EXPECTED_DESC | MAT_SRF_BLESS : 0);
    TupleDesc desc = rsinfo->setDesc;
    const int natts = desc->natts;
    auto *values = static_cast<Datum *>(palloc(sizeof(Datum) * natts));
    auto *nulls = static_cast<bool *>(palloc(sizeof(bool) * natts));
    // The fields are checked against the definitions as column_value checks
    // its target, before a row is taken.
    if (natts > c->max_column_position)
        ereport(ERROR, (errcode(ERRCODE_DATATYPE_MISMATCH),
                        errmsg("row type has %d fields, but %d columns are defined", natts, c->max_column_position)));
    for (int i = 0; i < natts; i++) {
        const Form_pg_attribute attr = TupleDescAttr(desc, i);
        const Oid defined = get_col(c, i + 1)->type_id;
        if (!attr->attisdropped && attr->atttypid != defined)
            ereport(ERROR, (errcode(ERRCODE_DATATYPE_MISMATCH),
                            errmsg("unexpected target type \"%s\" (expected type \"%s\")",
                                   format_type_be(attr->atttypid), format_type_be(defined))));
    }
    MemoryContext row_cxt =
        AllocSetContextCreate(CurrentMemoryContext, "dbms_sql fetch_all_f row", ALLOCSET_SMALL_SIZES);
    // Set after the first row when every field takes its column as fetched
    // (the defined type, no conversion): the fetched rows then go into the
    // set as they are.
    bool direct = false;
    for (;;) {
        CHECK_FOR_INTERRUPTS();
        // The cursor is looked up again for each row: reading a value can
        // run conversion code, which must not have closed it.
        c = get_idle_cursor(fcinfo);
        if (fetch_next(c) == 0)
            break;
        if (direct) {
            tuplestore_puttuple(rsinfo->setResult, c->tuples[c->batch_start]);
            continue;
        }
        MemoryContext caller = MemoryContextSwitchTo(row_cxt);
        for (int i = 0; i < natts; i++) {
            const Form_pg_attribute attr = TupleDescAttr(desc, i);
            if (attr->attisdropped) {
                nulls[i] = true;
                values[i] = 0;
                continue;
            }
            values[i] = fetched_value(c, i + 1, attr->atttypid, &nulls[i]);
        }
        MemoryContextSwitchTo(caller);
        tuplestore_putvalues(rsinfo->setResult, desc, values, nulls);
        MemoryContextReset(row_cxt);
        direct = as_fetched(c, desc);
    }
    MemoryContextDelete(row_cxt);
}

} // namespace
} // namespace velmic::dynsql

// dbms_sql.fetch_all_f(c, row_type): the remaining rows as values of
// row_type's type.
VELMIC_FUNCTION(dbms_sql_fetch_all_f)
{
    velmic::dynsql::fetch_all(fcinfo);
    return static_cast<Datum>(0);
}
