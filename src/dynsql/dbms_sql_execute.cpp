// dbms_sql: executing a cursor (a query opens its portal, any other
// statement runs once or once per element of its array binds and fills its
// RETURNING ... INTO variables) and fetching rows in batches.

#include <cstring>

#include "dynsql/dbms_sql_cursor.hpp"
#include "frame/settings.hpp"
#include "frame/subsystem.hpp"

extern "C" {
#include "tcop/pquery.h"
#include "utils/datum.h"
}

namespace velmic::dynsql {
namespace {

constexpr uint64 MAX_FETCH_BLOCK = 1000;

// For last_row_count: the rows the session's last fetch handed out, and
// all that its cursor handed out since it was executed.
uint64 last_row_count = 0;
uint64 last_row_total = 0;

// After DISCARD ALL no fetch has been made.
void forget_row_count()
{
    last_row_count = 0;
    last_row_total = 0;
}

// Connects to SPI for one execution or fetch.
void connect_spi()
{
    if (SPI_connect() != SPI_OK_CONNECT)
        elog(ERROR, "SPI_connact failed");
}

// Builds, in the transaction context, the row descriptor of the defined
// columns, which of them are arrays, the batch size and the cast entries.
void prepare_columns(Cursor *c)
{
    MemoryContext old = MemoryContextSwitchTo(c->transaction_context);
    const int ncols = c->max_column_position;
    TupleDesc desc = CreateTemplateTupleDesc(ncols);
    bool *array_columns = static_cast<bool *>(palloc0(sizeof(bool) * (ncols + 1)));
    uint64 batch_rows = 0;
    bool scalar_seen = false;
    for (int pos = 1; pos <= ncols; pos++) {
        const Column *col = get_col(c, pos);
        char name[32];
        snprintf(name, sizeof(name), "col%d", pos);
        TupleDescInitEntry(desc, static_cast<AttrNumber>(pos), name, col->type_id, col->type_mod, 0);
        if (col->array_type_id != InvalidOid) {
            array_columns[pos - 1] = true;
            if (!scalar_seen)
                batch_rows = batch_rows == 0 ? col->row_count : Min(batch_rows, col->row_count);
        } else {
            scalar_seen = true;
            batch_rows = 1;
        }
    }
    c->column_descriptor = desc;
    c->array_columns = array_columns;
    c->batch_rows = batch_rows;
    c->casts = static_cast<CastEntry *>(palloc0(sizeof(CastEntry) * (ncols + 1)));
    MemoryContextSwitchTo(old);
}

// Checks that the portal's rows have as many columns as are defined and
// keeps their descriptor; a portal that does not fit is closed.
void check_row_type(Cursor *c, Portal portal)
{
    if (portal->tupDesc == nullptr || portal->tupDesc->natts != c->max_column_position) {
        close_own_portal(c);
        ereport(ERROR, (errcode(ERRCODE_DATA_EXCEPTION),
                        errmsg("number of defined columns is different than number of query's columns")));
    }
    MemoryContext old = MemoryContextSwitchTo(c->transaction_context);
    c->fetched_descriptor = CreateTupleDescCopy(portal->tupDesc);
    MemoryContextSwitchTo(old);
}

// Opens the cursor's portal over its statement with the current bindings.
void execute_query(Cursor *c)
{
    const int n = c->variable_count;
    MemoryContext old = MemoryContextSwitchTo(c->transaction_context);
    Datum *values = static_cast<Datum *>(palloc0(sizeof(Datum) * (n + 1)));
    Oid *types = static_cast<Oid *>(palloc0(sizeof(Oid) * (n + 1)));
    char *nulls = static_cast<char *>(palloc0(n + 1));
    int i = 0;
    for (Variable *v = c->variables; v != nullptr; v = v->next, i++) {
        if (v->is_array)
            ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
                            errmsg("a array (bulk) variable can be used only when no column is defined")));
        if (v->type_id == InvalidOid)
            ereport(ERROR, (errcode(ERRCODE_UNDEFINED_PARAMETER), errmsg("variable \"%s\" has not a value", v->name)));
        types[i] = v->type_id;
        if (v->is_null) {
            nulls[i] = 'n';
        } else {
            nulls[i] = ' ';
            values[i] = datumCopy(v->value, v->type_by_value, v->type_length);
        }
    }

    prepare_columns(c);
    snprintf(c->portal_name, sizeof(c->portal_name), "__velmic_dbms_sql_cursor_%d", c->cursor_id);

    MemoryContextSwitchTo(old);
    connect_spi();
    Portal portal = SPI_cursor_open_with_args(c->portal_name, c->parsed_query, n, types, values, nulls, false, 0);
    if (portal == nullptr)
        elog(ERROR, "could not open cursor for query \"%s\": %s", c->parsed_query, SPI_result_code_string(SPI_result));
    adopt_portal(c, portal);
    SPI_finish();
    check_row_type(c, portal);
    c->executed = true;
}

// Whether a variable only receives a returned value.
[[nodiscard]] bool out_only(const Variable *v)
{
    return v->out_column > 0 && !v->in_statement;
}

// Forgets the values RETURNING ... INTO variables got from an earlier execution.
void reset_returned(Cursor *c)
{
    if (c->out_count == 0)
        return;
    if (c->out_context == nullptr)
        c->out_context = AllocSetContextCreate(c->cursor_context, "dbms_sql returned values", ALLOCSET_SMALL_SIZES);
    else
        MemoryContextReset(c->out_context);
    for (Variable *v = c->variables; v != nullptr; v = v->next) {
        v->out_values = nullptr;
        v->out_type = InvalidOid;
    }
}

// Collects the rows one execution returned into its INTO variables.
void capture_returned(Cursor *c)
{
    if (c->out_count == 0 || SPI_tuptable == nullptr)
        return;
    const TupleDesc desc = SPI_tuptable->tupdesc;
    if (desc->natts < c->out_count)
        ereport(ERROR, (errcode(ERRCODE_SYNTAX_ERROR),
                        errmsg("RETURNING gives %d columns for %d INTO variables", desc->natts, c->out_count)));
    for (Variable *v = c->variables; v != nullptr; v = v->next) {
        if (v->out_column == 0)
            continue;
        const Oid type = TupleDescAttr(desc, v->out_column - 1)->atttypid;
        if (v->out_values == nullptr) {
            v->out_values = initArrayResult(type, c->out_context, false);
            v->out_type = type;
        }
        for (uint64 k = 0; k < SPI_processed; k++) {
            CHECK_FOR_INTERRUPTS();
            bool isnull;
            Datum value = heap_getattr(SPI_tuptable->vals[k], v->out_column, desc, &isnull);
            accumArrayResult(v->out_values, value, isnull, type, c->out_context);
        }
    }
}

// Prepares (or keeps) the cursor's plan for these parameter types.
void ensure_plan(Cursor *c, Oid *types)
{
    const int n = c->variable_count;
    // The kept plan is only reused with the parameter types it was made
    // for; a variable bound again with another type gets a fresh plan.
    if (c->plan != nullptr && memcmp(types, c->plan_types, sizeof(Oid) * n) != 0) {
        SPI_freeplan(c->plan);
        c->plan = nullptr;
    }
    if (c->plan == nullptr) {
        SPIPlanPtr plan = SPI_prepare(c->parsed_query, n, types);
        if (plan == nullptr)
            elog(ERROR, "cannot to prepare plan");
        SPI_keepplan(plan);
        c->plan = plan;
        if (c->plan_types != nullptr)
            pfree(c->plan_types);
        c->plan_types = static_cast<Oid *>(MemoryContextAlloc(c->cursor_context, sizeof(Oid) * (n + 1)));
        memcpy(c->plan_types, types, sizeof(Oid) * n);
    }
}

// Under oracle, a query executed without defined columns is opened as
// Oracle opens it, so that to_refcursor can hand it over (or columns be
// defined before the first fetch); returns false, having run nothing,
// for any other statement and for array or RETURNING bindings.
bool open_undefined_query(Cursor *c)
{
    if (!velmic::settings::oracle_mode() || c->out_count > 0)
        return false;
    for (Variable *v = c->variables; v != nullptr; v = v->next)
        if (v->is_array)
            return false;
    connect_spi();
    const int n = c->variable_count;
    Oid *types = parameter_types(c);
    ensure_plan(c, types);
    if (!SPI_is_cursor_plan(c->plan)) {
        SPI_finish();
        return false;
    }
    MemoryContext old = MemoryContextSwitchTo(c->short_life_context);
    Datum *values = static_cast<Datum *>(palloc0(sizeof(Datum) * (n + 1)));
    char *nulls = static_cast<char *>(palloc0(n + 1));
    int i = 0;
    for (Variable *v = c->variables; v != nullptr; v = v->next, i++) {
        values[i] = v->is_null ? static_cast<Datum>(0) : v->value;
        nulls[i] = v->is_null ? 'n' : ' ';
    }
    MemoryContextSwitchTo(old);
    snprintf(c->portal_name, sizeof(c->portal_name), "__velmic_dbms_sql_cursor_%d", c->cursor_id);
    // the portal keeps its own copy of the parameters
    Portal portal = SPI_cursor_open(c->portal_name, c->plan, values, nulls, false);
    if (portal == nullptr)
        elog(ERROR, "could not open cursor for query \"%s\": %s", c->parsed_query, SPI_result_code_string(SPI_result));
    adopt_portal(c, portal);
    SPI_finish();
    MemoryContextReset(c->short_life_context);
    c->executed = true;
    return true;
}

// Runs a statement without defined columns, once or once per array element.
int64 execute_statement(Cursor *c)
{
    connect_spi();
    const int n = c->variable_count;
    Oid *types = parameter_types(c);
    ensure_plan(c, types);

    MemoryContext old = MemoryContextSwitchTo(c->short_life_context);
    Datum *values = static_cast<Datum *>(palloc0(sizeof(Datum) * (n + 1)));
    char *nulls = static_cast<char *>(palloc0(n + 1));
    ArrayIterator *iterators = static_cast<ArrayIterator *>(palloc0(sizeof(ArrayIterator) * (n + 1)));
    bool have_arrays = false;
    bool ranged = false;
    int lower = 0;
    int upper = 0;
    bool skip_all = false;
    int i = 0;
    for (Variable *v = c->variables; v != nullptr; v = v->next, i++) {
        if (out_only(v)) {
            // Bound for its type only; the statement no longer names it.
            values[i] = static_cast<Datum>(0);
            nulls[i] = 'n';
            continue;
        }
        if (!v->is_array) {
            values[i] = v->value;
            nulls[i] = v->is_null ? 'n' : ' ';
            continue;
        }
        if (v->is_null) {
            skip_all = true;
            break;
        }
        have_arrays = true;
        iterators[i] = array_create_iterator(DatumGetArrayTypeP(v->value), 0, nullptr);
        if (v->index1 != -1) {
            if (!ranged) {
                lower = v->index1;
                upper = v->index2;
                ranged = true;
            } else {
                lower = Max(lower, v->index1);
                upper = Min(upper, v->index2);
            }
        }
    }
    MemoryContextSwitchTo(old);

    int64 rows = 0;
    if (skip_all) {
        // a NULL array: nothing to execute
    } else if (!have_arrays) {
        const int rc = SPI_execute_plan(c->plan, values, nulls, false, 0);
        if (rc < 0)
            elog(ERROR, "cannot to execute a query");
        rows = static_cast<int64>(SPI_processed);
        capture_returned(c);
    } else {
        int64 remaining = ranged ? static_cast<int64>(upper) - lower + 1 : -1;
        bool exhausted = ranged && remaining <= 0;
        Datum value;
        bool isnull;
        for (int skip = 1; !exhausted && ranged && skip < lower; skip++) {
            CHECK_FOR_INTERRUPTS();
            for (int k = 0; k < n && !exhausted; k++)
                if (iterators[k] != nullptr && !array_iterate(iterators[k], &value, &isnull))
                    exhausted = true;
        }
        while (!exhausted && remaining != 0) {
            CHECK_FOR_INTERRUPTS();
            for (int k = 0; k < n && !exhausted; k++) {
                if (iterators[k] == nullptr)
                    continue;
                if (!array_iterate(iterators[k], &value, &isnull)) {
                    exhausted = true;
                    break;
                }
                values[k] = value;
                nulls[k] = isnull ? 'n' : ' ';
            }
            if (exhausted)
                break;
            const int rc = SPI_execute_plan(c->plan, values, nulls, false, 0);
            if (rc < 0)
                elog(ERROR, "cannot to execute a query");
            rows += static_cast<int64>(SPI_processed);
            capture_returned(c);
            SPI_freetuptable(SPI_tuptable);
            if (remaining > 0)
                remaining--;
        }
    }
    MemoryContextReset(c->short_life_context);
    SPI_finish();
    return rows;
}

// Executes the cursor's statement; returns the rows processed (0 for a query).
int64 execute(Cursor *c)
{
    last_row_count = 0;
    last_row_total = 0;
    if (c->parsed_query == nullptr)
        ereport(ERROR, (errcode(ERRCODE_INVALID_CURSOR_STATE), errmsg("cursor is not parsed")));
    // DDL ran at parse already
    if (c->ran_at_parse)
        return 0;

    // A second execution in the same transaction first closes the portal
    // of the earlier one, so the name is free again.
    close_own_portal(c);
    begin_transaction_state(c);
    reset_returned(c);
    volatile int64 rows = 0;
    MemoryContext caller = CurrentMemoryContext;
    last_error_offset = 0;
    c->busy = true;
    PG_TRY();
    {
        if (c->columns != nullptr)
            execute_query(c);
        else if (!open_undefined_query(c))
            rows = execute_statement(c);
    }
    PG_CATCH();
    {
        c->busy = false;
        note_error_position(c, caller);
        PG_RE_THROW();
    }
    PG_END_TRY();
    c->busy = false;
    return rows;
}

// Receives the rows of one fetch straight into the cursor's tuple context.
struct RowReceiver {
    DestReceiver pub;
    MemoryContext cxt;
    HeapTuple *tuples;
    uint64 count;
    uint64 capacity;
};

// Keeps one fetched row.
bool receive_row(TupleTableSlot *slot, DestReceiver *self)
{
    auto *r = reinterpret_cast<RowReceiver *>(self);
    MemoryContext old = MemoryContextSwitchTo(r->cxt);
    if (r->count == r->capacity) {
        r->capacity *= 2;
        r->tuples = static_cast<HeapTuple *>(repalloc_huge(r->tuples, sizeof(HeapTuple) * r->capacity));
    }
    r->tuples[r->count++] = ExecCopySlotHeapTuple(slot);
    MemoryContextSwitchTo(old);
    return true;
}

// Start, end and release of a fetch need nothing.
void receiver_startup(DestReceiver *, int, TupleDesc) { }
void receiver_nothing(DestReceiver *) { }

// Hands out the next batch of rows, refilling the buffer from the portal
// when it is used up.
uint64 fetch_rows(Cursor *c, bool exact)
{
    Portal portal = live_portal(c);
    if (portal == nullptr)
        ereport(ERROR, (errcode(ERRCODE_INVALID_CURSOR_STATE), errmsg("cursor is not executed")));
    // A cursor taken over from a refcursor gets its columns defined after
    // it was opened; they are checked at its first fetch.
    if (c->column_descriptor == nullptr) {
        prepare_columns(c);
        check_row_type(c, portal);
    }

    if (c->rows_read == c->rows_buffered) {
        uint64 request;
        if (exact)
            request = 2;
        else if (c->batch_rows <= 1 || c->array_columns == nullptr)
            request = MAX_FETCH_BLOCK;
        else if (c->batch_rows >= MAX_FETCH_BLOCK)
            // An array batch larger than the block is fetched whole.
            request = c->batch_rows;
        else
            request = MAX_FETCH_BLOCK / c->batch_rows * c->batch_rows;

        c->tuples = nullptr;
        c->rows_buffered = c->rows_read = c->batch_start = 0;
        c->last_fetched = 0;
        if (c->tuples_context != nullptr)
            MemoryContextReset(c->tuples_context);
        else
            c->tuples_context =
                AllocSetContextCreate(c->transaction_context, "dbms_sql tuples context", ALLOCSET_DEFAULT_SIZES);

        // The portal is run directly, as FETCH runs it, so each row is
        // copied once, into memory of the cursor.
        RowReceiver receiver{};
        receiver.pub.receiveSlot = receive_row;
        receiver.pub.rStartup = receiver_startup;
        receiver.pub.rShutdown = receiver_nothing;
        receiver.pub.rDestroy = receiver_nothing;
        receiver.pub.mydest = DestNone;
        receiver.cxt = c->tuples_context;
        receiver.capacity = Min(request, MAX_FETCH_BLOCK) + 1;
        receiver.tuples =
            static_cast<HeapTuple *>(MemoryContextAlloc(c->tuples_context, sizeof(HeapTuple) * receiver.capacity));
        c->busy = true;
        PG_TRY();
        {
            PortalRunFetch(portal, FETCH_FORWARD, static_cast<long>(request), &receiver.pub);
        }
        PG_FINALLY();
        {
            c->busy = false;
        }
        PG_END_TRY();
        const uint64 fetched = receiver.count;
        if (exact && fetched > 1)
            ereport(ERROR, (errcode(ERRCODE_TOO_MANY_ROWS), errmsg("too many rows"),
                            errdetail("In exact mode only one row is expected")));
        if (exact && fetched == 0)
            ereport(ERROR, (errcode(ERRCODE_NO_DATA_FOUND), errmsg("no data found"),
                            errdetail("In exact mode only one row is expected")));
        c->tuples = receiver.tuples;
        c->rows_buffered = fetched;
        c->rows_read = 0;
    }

    c->batch_start = c->rows_read;
    const uint64 n = Min(c->rows_buffered - c->rows_read, c->batch_rows);
    c->rows_read += n;
    c->last_fetched = n;
    c->rows_fetched += n;
    velmic::frame::on_discard_all(forget_row_count);
    last_row_count = n;
    last_row_total = c->rows_fetched;
    return n;
}

} // namespace

// Executes the cursor's statement as execute does; parse runs DDL with it.
int64 execute_cursor(Cursor *c)
{
    return execute(c);
}

// Parameter types of the statement; an array binding contributes its element type.
Oid *parameter_types(Cursor *c)
{
    Oid *types = static_cast<Oid *>(palloc0(sizeof(Oid) * (c->variable_count + 1)));
    int i = 0;
    for (Variable *v = c->variables; v != nullptr; v = v->next, i++) {
        if (v->type_id == InvalidOid)
            ereport(ERROR, (errcode(ERRCODE_UNDEFINED_PARAMETER), errmsg("variable \"%s\" has not a value", v->name)));
        types[i] = v->is_array ? v->element_type_id : v->type_id;
    }
    return types;
}

// What fetch_rows does, for the other fetching forms.
uint64 fetch_next(Cursor *c)
{
    return fetch_rows(c, false);
}

} // namespace velmic::dynsql

using namespace velmic::dynsql;

// dbms_sql.execute(c).
VELMIC_FUNCTION(dbms_sql_execute)
{
    Cursor *c = get_idle_cursor(fcinfo);
    PG_RETURN_INT64(execute(c));
}

// dbms_sql.fetch_rows(c).
VELMIC_FUNCTION(dbms_sql_fetch_rows)
{
    Cursor *c = get_idle_cursor(fcinfo);
    PG_RETURN_INT32(static_cast<int32>(fetch_rows(c, false)));
}

// dbms_sql.execute_and_fetch(c, exact).
VELMIC_FUNCTION(dbms_sql_execute_and_fetch)
{
    Cursor *c = get_idle_cursor(fcinfo);
    if (PG_ARGISNULL(1))
        ereport(ERROR, (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED), errmsg("exact option is NULL")));
    const bool exact = PG_GETARG_BOOL(1);
    execute(c);
    PG_RETURN_INT32(static_cast<int32>(fetch_rows(c, exact)));
}

// dbms_sql.last_row_count(): under oracle, as Oracle counts, every row the
// last fetched cursor handed out since its execution.
VELMIC_FUNCTION(dbms_sql_last_row_count)
{
    const uint64 count = velmic::settings::oracle_mode() ? last_row_total : last_row_count;
    PG_RETURN_INT32(static_cast<int32>(Min(count, static_cast<uint64>(PG_INT32_MAX))));
}
