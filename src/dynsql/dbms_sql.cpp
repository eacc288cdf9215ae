// dbms_sql: the session's table of numbered cursors and their lifetime
// (open, close, the memory of a cursor and of its transaction, its portal),
// the hand-over between cursors and refcursors, and debug_cursor.

#include <cstring>

#include "dynsql/dbms_sql_cursor.hpp"
#include "frame/settings.hpp"
#include "frame/subsystem.hpp"

extern "C" {
#include "utils/lsyscache.h"
}

namespace velmic::dynsql {
namespace {

constexpr int MAX_CURSORS = 100;

// The session's cursor slots, by number, and the memory all their cursors
// live under.
Cursor cursors[MAX_CURSORS];
MemoryContext persist_context = nullptr;

// Forgets everything of a cursor that lived in its transaction context;
// runs whenever that context is emptied or deleted.
void cursor_xact_reset(void *arg)
{
    auto *c = static_cast<Cursor *>(arg);
    c->transaction_context = nullptr;
    c->short_life_context = nullptr;
    c->tuples_context = nullptr;
    c->tuples = nullptr;
    c->rows_buffered = 0;
    c->rows_read = 0;
    c->batch_start = 0;
    c->last_fetched = 0;
    c->rows_fetched = 0;
    c->executed = false;
    c->fetched_descriptor = nullptr;
    c->column_descriptor = nullptr;
    c->casts = nullptr;
    c->array_columns = nullptr;
}

// Returns the slot named by argument 0, optionally requiring it to be open.
Cursor *get_cursor(FunctionCallInfo fcinfo, bool must_be_open)
{
    if (PG_ARGISNULL(0))
        ereport(ERROR, (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED), errmsg("cursor id is NULL")));
    const int32 id = PG_GETARG_INT32(0);
    if (static_cast<uint32>(id) > MAX_CURSORS - 1)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("value of cursor id is out of range")));
    Cursor *c = &cursors[id];
    if (must_be_open && !c->assigned)
        ereport(ERROR, (errcode(ERRCODE_INVALID_CURSOR_NAME), errmsg("cursor is not valid")));
    return c;
}

// Refuses a call while the cursor runs a statement or a conversion: code
// run from there must not pull the cursor's state away.
void refuse_if_busy(const Cursor *c)
{
    if (c->busy)
        ereport(ERROR, (errcode(ERRCODE_OBJECT_IN_USE),
                        errmsg("cursor %d is in use by the statement it is running", c->cursor_id)));
}

// Forgets the cursor's portal; runs when the portal's own memory goes away,
// that is when the portal is dropped by whoever drops it.
void cursor_portal_gone(void *arg)
{
    auto *link = static_cast<PortalLink *>(arg);
    if (Cursor *c = link->cursor) {
        c->portal = nullptr;
        c->portal_link = nullptr;
        c->executed = false;
    }
}

// Lets go of the cursor's portal without closing it.
void release_portal(Cursor *c)
{
    if (c->portal_link != nullptr)
        c->portal_link->cursor = nullptr;
    c->portal_link = nullptr;
    c->portal = nullptr;
    c->executed = false;
}

// Reports the bindings of a cursor as notices.
void show_variables(const Cursor *c)
{
    for (const Variable *v = c->variables; v != nullptr; v = v->next) {
        if (v->type_id == InvalidOid) {
            elog(NOTICE, "variable \"%s\" is not assigned", v->name);
        } else if (v->is_null) {
            elog(NOTICE, "variable \"%s\" is NULL", v->name);
        } else {
            Oid out;
            bool varlena;
            getTypeOutputInfo(v->type_id, &out, &varlena);
            elog(NOTICE, "variable \"%s\" is assigned to \"%s\"", v->name, OidOutputFunctionCall(out, v->value));
        }
    }
}

} // namespace

// As get_cursor with the open check, for calls that use or change the
// cursor's state.
Cursor *get_idle_cursor(FunctionCallInfo fcinfo)
{
    Cursor *c = get_cursor(fcinfo, true);
    refuse_if_busy(c);
    return c;
}

// Turns a zeroed slot into an open cursor.
void close_all_cursors();

void init_cursor(Cursor *c, int id)
{
    velmic::frame::on_discard_all(close_all_cursors);
    if (persist_context == nullptr) {
        // Kept under TopMemoryContext so the memory shows in the server's
        // context statistics.
        persist_context = AllocSetContextCreate(TopMemoryContext, "dbms_sql persist context", ALLOCSET_DEFAULT_SIZES);
        memset(cursors, 0, sizeof(cursors));
    }
    c->cursor_id = static_cast<int16>(id);
    c->cursor_context = AllocSetContextCreate(persist_context, "dbms_sql cursor context", ALLOCSET_DEFAULT_SIZES);
    c->assigned = true;
    c->converted = false;
}

// Remembers the portal the cursor has just opened. The cursor never looks
// its portal up by name: a portal of the same name declared by the user
// after ours was closed is not ours, and the callback tells us when ours is
// gone, so that a recycled address cannot pass for it either.
void adopt_portal(Cursor *c, Portal portal)
{
    auto *link = static_cast<PortalLink *>(MemoryContextAllocZero(portal->portalContext, sizeof(PortalLink)));
    link->cursor = c;
    link->callback.func = cursor_portal_gone;
    link->callback.arg = link;
    MemoryContextRegisterResetCallback(portal->portalContext, &link->callback);
    c->portal = portal;
    c->portal_link = link;
}

// The cursor's own portal when the cursor is executed and that portal can
// still run; otherwise the cursor is not executed.
Portal live_portal(Cursor *c)
{
    if (!c->executed || c->portal == nullptr)
        return nullptr;
    if (c->portal->status == PORTAL_FAILED) {
        c->executed = false;
        return nullptr;
    }
    return c->portal;
}

// Drops the cursor's own portal if it still exists, whatever its state.
void close_own_portal(Cursor *c)
{
    if (c->portal != nullptr)
        SPI_cursor_close(c->portal);
    release_portal(c);
}

// Frees everything a cursor holds and leaves the slot zeroed.
void discard_cursor(Cursor *c)
{
    close_own_portal(c);
    if (c->cursor_context != nullptr)
        MemoryContextDelete(c->cursor_context);
    if (c->transaction_context != nullptr)
        MemoryContextDelete(c->transaction_context);
    if (c->plan != nullptr)
        SPI_freeplan(c->plan);
    memset(c, 0, sizeof(Cursor));
}

// After DISCARD ALL: every cursor closed (the server has already dropped
// their portals), no number remembered as handed over by to_refcursor, and
// no parse error remembered.
void close_all_cursors()
{
    for (Cursor &c : cursors)
        if (c.assigned)
            discard_cursor(&c);
        else
            c.converted = false;
    last_error_offset = 0;
}

// Gives the cursor an empty transaction context (emptying the one of an
// earlier execution in this transaction) with its short-lived child.
void begin_transaction_state(Cursor *c)
{
    if (c->transaction_context != nullptr) {
        MemoryContext cxt = c->transaction_context;
        MemoryContextReset(cxt);
        cursor_xact_reset(c);
        c->transaction_context = cxt;
    } else {
        c->transaction_context =
            AllocSetContextCreate(TopTransactionContext, "dbms_sql transaction context", ALLOCSET_DEFAULT_SIZES);
    }
    // Reset callbacks fire once; register again for the context's next life.
    c->reset_callback.func = cursor_xact_reset;
    c->reset_callback.arg = c;
    MemoryContextRegisterResetCallback(c->transaction_context, &c->reset_callback);
    c->short_life_context =
        AllocSetContextCreate(c->transaction_context, "dbms_sql short life context", ALLOCSET_DEFAULT_SIZES);
}

} // namespace velmic::dynsql

using namespace velmic::dynsql;

// dbms_sql.open_cursor(): takes the lowest free slot.
VELMIC_FUNCTION(dbms_sql_open_cursor)
{
    for (int i = 0; i < MAX_CURSORS; i++) {
        if (!cursors[i].assigned) {
            init_cursor(&cursors[i], i);
            PG_RETURN_INT32(i);
        }
    }
    ereport(ERROR, (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED), errmsg("too many opened cursors"),
                    errdetail("There is not free slot for new dbms_sql's cursor."),
                    errhint("You should to close unused cursors")));
    PG_RETURN_NULL();
}

// dbms_sql.is_open(c). Under oracle, as Oracle documents, any number
// never opened is FALSE, and a number to_refcursor took is refused.
VELMIC_FUNCTION(dbms_sql_is_open)
{
    // Cleanup handlers test a cursor variable that may never have been set.
    if (PG_ARGISNULL(0))
        PG_RETURN_BOOL(false);
    if (!velmic::settings::oracle_mode())
        PG_RETURN_BOOL(get_cursor(fcinfo, false)->assigned);
    const int32 id = PG_GETARG_INT32(0);
    if (static_cast<uint32>(id) > MAX_CURSORS - 1)
        PG_RETURN_BOOL(false);
    if (cursors[id].converted)
        ereport(ERROR, (errcode(ERRCODE_INSUFFICIENT_PRIVILEGE), errmsg("dbms_sql access denied"),
                        errdetail("Cursor %d was handed over by to_refcursor.", id)));
    PG_RETURN_BOOL(cursors[id].assigned);
}

// dbms_sql.to_refcursor(c): hands the cursor's open query to the caller as
// a refcursor (the portal's name) and closes the cursor.
VELMIC_FUNCTION(dbms_sql_to_refcursor)
{
    Cursor *c = get_idle_cursor(fcinfo);
    Portal portal = live_portal(c);
    if (portal == nullptr)
        ereport(ERROR, (errcode(ERRCODE_INVALID_CURSOR_STATE), errmsg("cursor is not executed"),
                        errhint("Define the result columns before execute: only then does execute open the query.")));
    // Rows already read ahead into the cursor would be lost to the refcursor.
    if (c->tuples_context != nullptr)
        ereport(ERROR, (errcode(ERRCODE_INVALID_CURSOR_STATE), errmsg("cursor has been fetched from")));
    text *name = cstring_to_text(portal->name);
    release_portal(c);
    discard_cursor(c);
    c->converted = true;
    PG_RETURN_TEXT_P(name);
}

// dbms_sql.to_cursor_number(r): takes an open refcursor over as a new
// cursor, executed, whose columns are to be defined before its first fetch.
VELMIC_FUNCTION(dbms_sql_to_cursor_number)
{
    if (PG_ARGISNULL(0))
        ereport(ERROR, (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED), errmsg("refcursor is NULL")));
    char *name = text_to_cstring(PG_GETARG_TEXT_PP(0));
    Portal portal = GetPortalByName(name);
    if (portal == nullptr)
        ereport(ERROR, (errcode(ERRCODE_UNDEFINED_CURSOR), errmsg("cursor \"%s\" does not exist", name)));
    if (portal->status != PORTAL_READY || portal->tupDesc == nullptr)
        ereport(ERROR, (errcode(ERRCODE_INVALID_CURSOR_STATE), errmsg("cursor \"%s\" is not an open query", name)));
    // A pinned portal is in use by code that will read it again (a PL/pgSQL
    // FOR loop); it cannot change hands.
    if (portal->portalPinned)
        ereport(ERROR, (errcode(ERRCODE_OBJECT_IN_USE), errmsg("cursor \"%s\" is in use", name)));
    // Oracle refuses a REF CURSOR that was fetched from.
    if (velmic::settings::oracle_mode() && (portal->portalPos > 0 || portal->atEnd))
        ereport(ERROR, (errcode(ERRCODE_INVALID_CURSOR_STATE), errmsg("cursor \"%s\" has been fetched from", name)));
    int slot = -1;
    for (int i = 0; i < MAX_CURSORS; i++) {
        if (cursors[i].assigned && cursors[i].portal == portal)
            ereport(ERROR, (errcode(ERRCODE_INVALID_CURSOR_STATE),
                            errmsg("cursor \"%s\" belongs to dbms_sql cursor %d already", name, i)));
        if (slot < 0 && !cursors[i].assigned)
            slot = i;
    }
    if (slot < 0)
        ereport(ERROR, (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED), errmsg("too many opened cursors"),
                        errdetail("There is not free slot for new dbms_sql's cursor."),
                        errhint("You should to close unused cursors")));
    Cursor *c = &cursors[slot];
    init_cursor(c, slot);
    begin_transaction_state(c);
    adopt_portal(c, portal);
    c->executed = true;
    PG_RETURN_INT32(slot);
}

// dbms_sql.close_cursor(c): a slot that is not open is left as it is.
VELMIC_FUNCTION(dbms_sql_close_cursor)
{
    Cursor *c = get_cursor(fcinfo, false);
    refuse_if_busy(c);
    discard_cursor(c);
    PG_RETURN_VOID();
}

// dbms_sql.debug_cursor(c): the cursor's state as notices.
VELMIC_FUNCTION(dbms_sql_debug_cursor)
{
    Cursor *c = get_cursor(fcinfo, false);
    refuse_if_busy(c);
    if (c->assigned) {
        if (c->original_query != nullptr)
            elog(NOTICE, "orig query: \"%s\"", c->original_query);
        if (c->parsed_query != nullptr)
            elog(NOTICE, "parsed query: \"%s\"", c->parsed_query);
    } else {
        elog(NOTICE, "cursor is not assigned");
    }
    // Output functions of bound values may be user code.
    c->busy = c->assigned;
    PG_TRY();
    {
        show_variables(c);
    }
    PG_FINALLY();
    {
        c->busy = false;
    }
    PG_END_TRY();
    for (Column *col = c->columns; col != nullptr; col = col->next) {
        const Oid shown = col->array_type_id != InvalidOid ? col->array_type_id : col->type_id;
        elog(NOTICE, "column definition for position %d is %s", col->position,
             format_type_with_typemod(shown, col->type_mod));
    }
    PG_RETURN_VOID();
}
