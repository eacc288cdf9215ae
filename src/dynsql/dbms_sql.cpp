// dbms_sql: numbered cursors that run SQL text known only at run time, with
// named bind variables, scalar and array binding, column definitions,
// single and bulk execution, batched fetching, typed column values and
// result descriptions.

#include <cstring>
#include <iterator>

#include "dynsql/sqlscan.hpp"
#include "frame/callconv.hpp"
#include "frame/settings.hpp"

extern "C" {
#include "access/tupdesc.h"
#include "catalog/pg_type.h"
#include "executor/spi.h"
#include "mb/pg_wchar.h"
#include "nodes/parsenodes.h"
#include "parser/parse_coerce.h"
#include "parser/scansup.h"
#include "utils/array.h"
#include "utils/datum.h"
#include "utils/hsearch.h"
#include "utils/lsyscache.h"
#include "utils/plancache.h"
#include "tcop/pquery.h"
#include "utils/portal.h"
#include "utils/syscache.h"
#include "utils/typcache.h"
#include "utils/timestamp.h"
#include "utils/datetime.h"
}

namespace velmic::dynsql {
namespace {

constexpr int MAX_CURSORS = 100;
constexpr uint64 MAX_FETCH_BLOCK = 1000;

// One distinct bind variable of a parsed statement.
struct Variable {
    Variable *next;
    char *name;
    Datum value;
    Oid type_id;
    bool type_by_value;
    int16 type_length;
    bool is_null;
    int number;
    bool is_array;
    Oid element_type_id;
    bool element_by_value;
    int16 element_length;
    int index1;
    int index2;
    int out_column;          // column of RETURNING ... INTO this variable receives, or 0
    bool in_statement;       // also used as an input parameter
    Oid out_type;            // type of the returned column
    ArrayBuildState *out_values; // values returned by the last execution, or nullptr
};

// One defined output column.
struct Column {
    Column *next;
    int position;
    Oid type_id;
    int32 type_mod;
    Oid array_type_id;
    uint64 row_count;
    int32 lower_bound;       // array columns: index of the first row fetched
};

// How values of one column position are converted to the defined type.
struct CastEntry {
    bool valid;
    MemoryContext cxt;       // where the conversion's function data lives
    bool without_cast;
    bool runs_code;          // converting may call functions that are not the server's own
    Oid source_type;         // fetched type the entry was prepared for
    Oid result_type;         // defined type without its domain
    int16 result_length;
    bool result_by_value;
    Oid element_type;        // array columns: the element type and its storage
    int16 element_length;
    bool element_by_value;
    char element_align;
    Oid array_type;          // array columns: the array type a target must have
    Oid checked_target;      // the last target type that passed the check
    Oid array_target_domain; // and its domain, if it is one
    Oid target_domain;
    int32 target_type_mod;
    bool is_array;
    CoercionPathType path;
    CoercionPathType typmod_path;
    FmgrInfo cast_function;
    int cast_nargs;
    FmgrInfo typmod_function;
    FmgrInfo output_function;
    FmgrInfo input_function;
    Oid input_type_param;
    void *domain_extra;
    void *array_domain_extra;
};

// Where the rewriter put a parameter in place of a bind variable, so that
// positions in the rewritten text can be given back in the original one.
struct BindSpan {
    int rewritten;
    int rewritten_len;
    int original;
    int original_len;
};

struct Cursor;

// Ties a portal to the cursor that opened it. It lives in the portal's own
// memory, so it lasts exactly as long as the portal, and its callback
// tells the cursor when the portal is gone; a portal handed over to other
// code is untied by clearing cursor.
struct PortalLink {
    MemoryContextCallback callback;
    Cursor *cursor;
};

// One slot of the session's cursor table.
struct Cursor {
    int16 cursor_id;
    char *parsed_query;
    char *original_query;
    int variable_count;
    int max_column_position;
    Variable *variables;
    Variable *last_variable;
    BindSpan *spans;
    int span_count;
    Column *columns;
    Column *last_column;
    char portal_name[32];
    Portal portal;
    PortalLink *portal_link;
    SPIPlanPtr plan;
    Oid *plan_types;
    MemoryContext cursor_context;
    MemoryContext transaction_context;
    MemoryContext tuples_context;
    MemoryContext short_life_context;
    MemoryContext out_context;   // values of RETURNING ... INTO variables
    int out_count;
    HeapTuple *tuples;
    TupleDesc column_descriptor;
    TupleDesc fetched_descriptor;
    CastEntry *casts;
    bool *array_columns;
    uint64 rows_buffered;
    uint64 rows_read;
    uint64 batch_start;
    uint64 batch_rows;
    uint64 last_fetched;
    uint64 rows_fetched;     // handed out by all fetches since the execution
    bool assigned;
    bool executed;
    bool busy;
    MemoryContextCallback reset_callback;
};

Cursor cursors[MAX_CURSORS];
MemoryContext persist_context = nullptr;
uint64 last_row_count = 0;
uint64 last_row_total = 0;
int last_error_offset = 0;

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
        ereport(ERROR,
                (errcode(ERRCODE_OBJECT_IN_USE),
                 errmsg("cursor %d is in use by the statement it is running", c->cursor_id)));
}

// As get_cursor with the open check, for calls that use or change the
// cursor's state.
Cursor *get_idle_cursor(FunctionCallInfo fcinfo)
{
    Cursor *c = get_cursor(fcinfo, true);
    refuse_if_busy(c);
    return c;
}

// Turns a zeroed slot into an open cursor.
void init_cursor(Cursor *c, int id)
{
    if (persist_context == nullptr) {
        // Kept under TopMemoryContext so the memory shows in the server's
        // context statistics.
        persist_context = AllocSetContextCreate(TopMemoryContext, "dbms_sql persist context", ALLOCSET_DEFAULT_SIZES);
        memset(cursors, 0, sizeof(cursors));
    }
    c->cursor_id = static_cast<int16>(id);
    c->cursor_context = AllocSetContextCreate(persist_context, "dbms_sql cursor context", ALLOCSET_DEFAULT_SIZES);
    c->assigned = true;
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

// Lets go of the cursor's portal without closing it.
void release_portal(Cursor *c)
{
    if (c->portal_link != nullptr)
        c->portal_link->cursor = nullptr;
    c->portal_link = nullptr;
    c->portal = nullptr;
    c->executed = false;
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

// Finds a variable by exact name; appends it when asked to, else it must exist.
Variable *append_var(Cursor *c, const char *name);

Variable *get_var(Cursor *c, const char *name, bool append)
{
    for (Variable *v = c->variables; v != nullptr; v = v->next)
        if (strcmp(v->name, name) == 0)
            return v;
    if (!append)
        ereport(ERROR,
                (errcode(ERRCODE_UNDEFINED_PARAMETER), errmsg("variable \"%s\" doesn't exists", name)));
    return append_var(c, name);
}

// Appends a new variable with the next parameter number.
Variable *append_var(Cursor *c, const char *name)
{
    auto *v = static_cast<Variable *>(MemoryContextAllocZero(c->cursor_context, sizeof(Variable)));
    v->name = MemoryContextStrdup(c->cursor_context, name);
    v->number = ++c->variable_count;
    v->index1 = v->index2 = -1;
    if (c->last_variable != nullptr)
        c->last_variable->next = v;
    else
        c->variables = v;
    c->last_variable = v;
    return v;
}

// ---- parsing ---------------------------------------------------------------

// Normalises a bind variable name as the server does an unquoted identifier.
char *variable_name(const char *s, std::size_t len)
{
    return downcase_identifier(s, static_cast<int>(len), false, true);
}

// Whether a token is the single character ch.
[[nodiscard]] bool is_char(const sqlscan::Token &t, char ch)
{
    return t.cls == sqlscan::TokenClass::others && t.keycode == static_cast<unsigned char>(ch) && t.len == 1;
}

// Whether the token after a colon names a bind variable: a name or keyword,
// or, as Oracle's positional placeholders, an integer (but not the upper
// bound of an array slice, inside brackets).
[[nodiscard]] bool names_bind(const sqlscan::Token &t, int bracket_depth)
{
    using sqlscan::TokenClass;
    if (t.cls == TokenClass::keyword)
        return true;
    if (t.cls == TokenClass::ident)
        return t.modifier == nullptr;
    return t.cls == TokenClass::nconst && bracket_depth == 0 && t.modifier != nullptr && t.modifier[0] == 'i';
}

// White space and comments, which may stand between any two tokens.
[[nodiscard]] bool filler(const sqlscan::Token &t)
{
    return t.cls == sqlscan::TokenClass::whitespace || t.cls == sqlscan::TokenClass::comment;
}

// Whether the tokens from i on are only ":a, :b, ..." (and an optional
// semicolon), as after INTO in Oracle's RETURNING clause.
[[nodiscard]] bool bind_list_follows(const sqlscan::TokenList &tokens, int i)
{
    bool want_bind = true;
    for (; i < tokens.count; i++) {
        const sqlscan::Token &t = tokens.items[i];
        if (filler(t))
            continue;
        if (want_bind) {
            if (!is_char(t, ':') || i + 1 == tokens.count || !names_bind(tokens.items[i + 1], 0))
                return false;
            i++;
            want_bind = false;
        } else if (is_char(t, ',')) {
            want_bind = true;
        } else if (is_char(t, ';')) {
            for (i++; i < tokens.count; i++)
                if (!filler(tokens.items[i]))
                    return false;
            return true;
        } else {
            return false;
        }
    }
    return !want_bind;
}

// The index of INTO in a closing "RETURNING ... INTO :a, :b" of the
// statement (outside parentheses), or -1 when there is none.
[[nodiscard]] int returning_into(const sqlscan::TokenList &tokens)
{
    int depth = 0;
    bool returning = false;
    for (int i = 0; i < tokens.count; i++) {
        const sqlscan::Token &t = tokens.items[i];
        if (is_char(t, '('))
            depth++;
        else if (is_char(t, ')') && depth > 0)
            depth--;
        if (depth != 0 || t.cls != sqlscan::TokenClass::keyword)
            continue;
        if (strcmp(t.text, "returning") == 0)
            returning = true;
        else if (returning && strcmp(t.text, "into") == 0 && bind_list_follows(tokens, i + 1))
            return i;
    }
    return -1;
}

// Records one replaced bind variable; the list grows in steps of 16.
void add_bind_span(Cursor *c, BindSpan span)
{
    constexpr int step = 16;
    if (c->spans == nullptr)
        c->spans = static_cast<BindSpan *>(MemoryContextAlloc(c->cursor_context, sizeof(BindSpan) * step));
    else if (c->span_count % step == 0)
        c->spans = static_cast<BindSpan *>(repalloc(c->spans, sizeof(BindSpan) * (c->span_count + step)));
    c->spans[c->span_count++] = span;
}

// A bind variable name and its variable, while parse rewrites a statement;
// the table keeps statements with many variables linear.
struct NameEntry {
    char name[NAMEDATALEN];
    Variable *variable;
};

// The variable a bind token names, created on first use.
Variable *bind_of(Cursor *c, HTAB *names, std::string_view stmt, const sqlscan::Token &name_token)
{
    char *name = variable_name(stmt.data() + name_token.pos, static_cast<std::size_t>(name_token.len));
    bool found;
    auto *entry = static_cast<NameEntry *>(hash_search(names, name, HASH_ENTER, &found));
    if (!found)
        entry->variable = append_var(c, name);
    pfree(name);
    return entry->variable;
}

// Rewrites the statement with $n parameters in place of its bind variables.
// The server's own lexer finds them, so nothing inside strings, quoted
// names, dollar quotes or comments of either kind is taken for one; all
// other text is kept byte for byte. Oracle's closing "RETURNING ... INTO
// :a, :b", which the server does not know, is cut off; its variables
// receive the returned columns in order.
void rewrite_statement(Cursor *c, std::string_view stmt, StringInfo out)
{
    const sqlscan::TokenList tokens = sqlscan::scan(stmt, false);
    HASHCTL ctl{};
    ctl.keysize = NAMEDATALEN;
    ctl.entrysize = sizeof(NameEntry);
    ctl.hcxt = CurrentMemoryContext;
    HTAB *names = hash_create("dbms_sql bind names", 64, &ctl, HASH_ELEM | HASH_STRINGS | HASH_CONTEXT);
    const int into = returning_into(tokens);
    const int end = into >= 0 ? into : tokens.count;
    int copied = 0;
    int depth = 0;
    for (int i = 0; i < end; i++) {
        CHECK_FOR_INTERRUPTS();
        const sqlscan::Token &t = tokens.items[i];
        if (is_char(t, '['))
            depth++;
        else if (is_char(t, ']') && depth > 0)
            depth--;
        if (!is_char(t, ':') || i + 1 >= end || !names_bind(tokens.items[i + 1], depth))
            continue;
        const sqlscan::Token &name_token = tokens.items[i + 1];
        Variable *v = bind_of(c, names, stmt, name_token);
        v->in_statement = true;
        appendBinaryStringInfo(out, stmt.data() + copied, t.pos - copied);
        const int rewritten = out->len;
        appendStringInfo(out, "$%d", v->number);
        copied = name_token.pos + name_token.len;
        add_bind_span(c, BindSpan{rewritten, out->len - rewritten, t.pos, copied - t.pos});
        i++;
    }
    const int stop = into >= 0 ? tokens.items[into].pos : static_cast<int>(stmt.size());
    appendBinaryStringInfo(out, stmt.data() + copied, stop - copied);
    if (into < 0)
        return;
    for (int i = into + 1; i < tokens.count; i++) {
        if (!is_char(tokens.items[i], ':'))
            continue;
        Variable *v = bind_of(c, names, stmt, tokens.items[i + 1]);
        v->out_column = ++c->out_count;
        i++;
    }
}

// The byte offset in the original statement of a byte offset in the
// rewritten one; inside a parameter it is where the bind variable starts.
int original_offset(const Cursor *c, int rewritten)
{
    int shift = 0;
    for (int k = 0; k < c->span_count; k++) {
        const BindSpan &b = c->spans[k];
        if (rewritten < b.rewritten)
            break;
        if (rewritten < b.rewritten + b.rewritten_len)
            return b.original;
        shift = b.original + b.original_len - (b.rewritten + b.rewritten_len);
    }
    return rewritten + shift;
}

// Remembers, for last_error_position, where in the cursor's statement the
// error being raised points; errors that point nowhere in it give 0.
void note_error_position(const Cursor *c, MemoryContext cxt)
{
    MemoryContext old = MemoryContextSwitchTo(cxt);
    ErrorData *error = CopyErrorData();
    MemoryContextSwitchTo(old);
    last_error_offset = 0;
    if (error->internalquery != nullptr && c->parsed_query != nullptr && error->internalpos > 0 &&
        strcmp(error->internalquery, c->parsed_query) == 0) {
        const int len = static_cast<int>(strlen(c->parsed_query));
        const int bytes = pg_mbcharcliplen(c->parsed_query, len, error->internalpos - 1);
        last_error_offset = original_offset(c, bytes);
    }
    FreeErrorData(error);
}

// ---- binding -----------------------------------------------------------------

// Copies a value into the given context, detoasted so it outlives its source row.
Datum copy_value(Datum value, bool by_value, int16 length, MemoryContext cxt)
{
    MemoryContext old = MemoryContextSwitchTo(cxt);
    Datum result;
    if (!by_value && length == -1)
        result = PointerGetDatum(PG_DETOAST_DATUM_COPY(value));
    else
        result = datumCopy(value, by_value, length);
    MemoryContextSwitchTo(old);
    return result;
}

// The variable named by argument 1, for binding.
Variable *bind_target(FunctionCallInfo fcinfo, Cursor *c)
{
    if (PG_ARGISNULL(1))
        ereport(ERROR, (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED), errmsg("name of bind variable is NULL")));
    std::string_view name = frame::text_arg(fcinfo, 1);
    if (!name.empty() && name.front() == ':')
        name.remove_prefix(1);
    char *normalised = variable_name(name.data(), name.size());
    Variable *v = get_var(c, normalised, false);
    pfree(normalised);
    return v;
}

// The type of polymorphic argument n, taken from the call expression.
Oid argument_type(FunctionCallInfo fcinfo, int n)
{
    const Oid type = get_fn_expr_argtype(fcinfo->flinfo, n);
    if (!OidIsValid(type))
        elog(ERROR, "could not determine the data type of argument %d", n + 1);
    return type;
}

// Releases the old value of a variable about to be bound again.
void release_value(Variable *v)
{
    if (v->type_id != InvalidOid && !v->is_null && !v->type_by_value)
        pfree(DatumGetPointer(v->value));
    v->is_null = true;
}

// Binds a scalar value to a variable.
void bind_variable(FunctionCallInfo fcinfo)
{
    Cursor *c = get_idle_cursor(fcinfo);
    Variable *v = bind_target(fcinfo, c);

    Oid type = argument_type(fcinfo, 2);
    if (type == RECORDOID)
        ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED), errmsg("cannot to bind a value of record type")));
    type = getBaseType(type);
    const bool unknown = type == UNKNOWNOID;
    if (unknown)
        type = TEXTOID;

    release_value(v);
    v->type_id = type;
    v->is_array = false;
    if (PG_ARGISNULL(2))
        return;

    get_typlenbyval(type, &v->type_length, &v->type_by_value);
    if (unknown) {
        MemoryContext old = MemoryContextSwitchTo(c->cursor_context);
        v->value = PointerGetDatum(cstring_to_text(DatumGetCString(PG_GETARG_DATUM(2))));
        MemoryContextSwitchTo(old);
    } else {
        v->value = copy_value(PG_GETARG_DATUM(2), v->type_by_value, v->type_length, c->cursor_context);
    }
    v->is_null = false;
}

// Binds an array to a variable: one execution per element.
void bind_array(FunctionCallInfo fcinfo, int index1, int index2)
{
    Cursor *c = get_idle_cursor(fcinfo);
    Variable *v = bind_target(fcinfo, c);

    Oid type = argument_type(fcinfo, 2);
    if (type == RECORDOID)
        ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED), errmsg("cannot to bind a value of record type")));
    type = getBaseType(type);
    const Oid element = get_element_type(type);
    if (!OidIsValid(element))
        ereport(ERROR, (errcode(ERRCODE_DATATYPE_MISMATCH), errmsg("value is not a array")));

    release_value(v);
    v->is_array = true;
    v->type_id = type;
    v->element_type_id = element;
    get_typlenbyval(element, &v->element_length, &v->element_by_value);
    if (!PG_ARGISNULL(2)) {
        get_typlenbyval(type, &v->type_length, &v->type_by_value);
        v->value = copy_value(PG_GETARG_DATUM(2), v->type_by_value, v->type_length, c->cursor_context);
        v->is_null = false;
    }
    v->index1 = index1;
    v->index2 = index2;
}

// ---- columns, execution, fetching -------------------------------------------------

// Finds the column record of a position, creating an undefined one if missing.
// Positions beyond the number of columns a row can have are refused here, so
// the row descriptor built at execution always has room for them.
Column *find_or_create_column(Cursor *c, int position)
{
    if (position < 1 || position > MaxTupleAttributeNumber)
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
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

// The defined column of a position.
Column *get_col(Cursor *c, int position)
{
    for (Column *col = c->columns; col != nullptr; col = col->next)
        if (col->position == position && col->type_id != InvalidOid)
            return col;
    ereport(ERROR, (errcode(ERRCODE_UNDEFINED_COLUMN), errmsg("column no %d is not defined", position)));
    pg_unreachable();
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

// Connects to SPI for one execution or fetch.
void connect_spi()
{
    if (SPI_connect() != SPI_OK_CONNECT)
        elog(ERROR, "SPI_connact failed");
}

void prepare_columns(Cursor *c);
void check_row_type(Cursor *c, Portal portal);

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
            ereport(ERROR,
                    (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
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
        ereport(ERROR,
                (errcode(ERRCODE_DATA_EXCEPTION),
                 errmsg("number of defined columns is different than number of query's columns")));
    }
    MemoryContext old = MemoryContextSwitchTo(c->transaction_context);
    c->fetched_descriptor = CreateTupleDescCopy(portal->tupDesc);
    MemoryContextSwitchTo(old);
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
        ereport(ERROR,
                (errcode(ERRCODE_SYNTAX_ERROR),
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

// Runs a statement without defined columns, once or once per array element.
int64 execute_statement(Cursor *c)
{
    connect_spi();
    const int n = c->variable_count;
    Oid *types = parameter_types(c);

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

// Executes the cursor's statement; returns the rows processed (0 for a query).
int64 execute(Cursor *c)
{
    last_row_count = 0;
    last_row_total = 0;
    if (c->parsed_query == nullptr)
        ereport(ERROR, (errcode(ERRCODE_INVALID_CURSOR_STATE), errmsg("cursor is not parsed")));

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
        else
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
void receiver_startup(DestReceiver *, int, TupleDesc) {}
void receiver_nothing(DestReceiver *) {}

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
            ereport(ERROR,
                    (errcode(ERRCODE_TOO_MANY_ROWS), errmsg("too many rows"),
                     errdetail("In exact mode only one row is expected")));
        if (exact && fetched == 0)
            ereport(ERROR,
                    (errcode(ERRCODE_NO_DATA_FOUND), errmsg("no data found"),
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
    last_row_count = n;
    last_row_total = c->rows_fetched;
    return n;
}

// ---- column values ------------------------------------------------------------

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
        ereport(ERROR,
                (errcode(ERRCODE_CANNOT_COERCE),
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
            char *str = OutputFunctionCall(&e->output_function, value);
            value = InputFunctionCall(&e->input_function, str, e->input_type_param, e->target_type_mod);
            break;
        }
        default:
            ereport(ERROR,
                    (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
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
            ereport(ERROR,
                    (errcode(ERRCODE_DATATYPE_MISMATCH),
                     errmsg("unexpected target type \"%s\" (expected type \"%s\")", format_type_be(target_base),
                            format_type_be(e->array_type))));
        e->array_target_domain = target != target_base ? target : InvalidOid;
    } else if (target != defined) {
        ereport(ERROR,
                (errcode(ERRCODE_DATATYPE_MISMATCH),
                 errmsg("unexpected target type \"%s\" (expected type \"%s\")", format_type_be(target),
                        format_type_be(defined))));
    }
    e->checked_target = target;
}

// Oracle's array fetch: the batch goes into the collection the caller
// passed in, at the indexes that follow the rows fetched before it (from
// lower_bnd on), and the collection keeps its other elements, so that a
// fetch loop accumulates every row. PostgreSQL arrays have no holes: an
// index between the two that neither fills is NULL.
Datum accumulate_batch(const CastEntry *e, Datum *elems, bool *nulls, int count, int64 first, const NullableDatum *into)
{
    const int64 last = first + count - 1;
    if (first < PG_INT32_MIN || last >= PG_INT32_MAX)
        ereport(ERROR,
                (errcode(ERRCODE_ARRAY_SUBSCRIPT_ERROR),
                 errmsg("array subscript out of range"),
                 errdetail("Rows fetched so far would go to indexes %lld to %lld.", static_cast<long long>(first),
                           static_cast<long long>(last))));
    ArrayType *kept = nullptr;
    if (into != nullptr && !into->isnull) {
        kept = DatumGetArrayTypeP(into->value);
        if (ARR_NDIM(kept) == 0)
            kept = nullptr;
        else if (ARR_NDIM(kept) != 1)
            ereport(ERROR,
                    (errcode(ERRCODE_ARRAY_SUBSCRIPT_ERROR),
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
        ereport(ERROR,
                (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED),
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

// Reads the value of a column position for the current batch, as the
// target type; the result lives in the caller's memory context. into is
// the variable's value as the caller passed it.
Datum column_value(Cursor *c, int position, Oid target, const NullableDatum *into, bool *isnull)
{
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
            ereport(ERROR,
                    (errcode(ERRCODE_DATATYPE_MISMATCH),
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
        ereport(ERROR,
                (errcode(ERRCODE_TOO_MANY_ROWS), errmsg("too many rows"),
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

// Length of a name in characters of the database encoding.
int char_length(const char *s)
{
    return pg_mbstrlen(s);
}

// Oracle's DBMS_SQL type codes, as describe_columns reports them under oracle.
namespace oracle_code {
constexpr int varchar2 = 1;
constexpr int number = 2;
constexpr int date = 12;
constexpr int raw = 23;
constexpr int char_type = 96;
constexpr int user_defined = 109;
constexpr int timestamp = 180;
constexpr int timestamp_tz = 181;
constexpr int interval_ym = 182;
constexpr int interval_ds = 183;
constexpr int boolean = 252;
} // namespace oracle_code

// The code of the Oracle type nearest to a column's base type; a type
// Oracle has no counterpart for is reported as Oracle reports an object
// type, user-defined, with its schema and name.
[[nodiscard]] int oracle_type_code(Oid base, int32 type_mod, char category)
{
    switch (base) {
    case BPCHAROID:
    case CHAROID:
        return oracle_code::char_type;
    case INT2OID:
    case INT4OID:
    case INT8OID:
    case NUMERICOID:
    case FLOAT4OID:
    case FLOAT8OID:
    case OIDOID:
    case CASHOID:
        return oracle_code::number;
    case DATEOID:
        return oracle_code::date;
    case TIMESTAMPOID:
        return oracle_code::timestamp;
    case TIMESTAMPTZOID:
        return oracle_code::timestamp_tz;
    case INTERVALOID: {
        constexpr int year_month = INTERVAL_MASK(YEAR) | INTERVAL_MASK(MONTH);
        if (type_mod >= 0 && (INTERVAL_RANGE(type_mod) & ~year_month) == 0)
            return oracle_code::interval_ym;
        return oracle_code::interval_ds;
    }
    case BYTEAOID:
        return oracle_code::raw;
    case BOOLOID:
        return oracle_code::boolean;
    default:
        return category == TYPCATEGORY_STRING ? oracle_code::varchar2 : oracle_code::user_defined;
    }
}

// Oracle's character set form of a column: 1 for the database character
// set, 2 for the national one (nvarchar2), 0 for other types.
[[nodiscard]] int oracle_charset_form(int code, const FormData_pg_type *base)
{
    if (code != oracle_code::varchar2 && code != oracle_code::char_type)
        return 0;
    if (strcmp(NameStr(base->typname), "nvarchar2") == 0) {
        char *input = get_func_name(base->typinput);
        const bool national = input != nullptr && strcmp(input, "nvarchar2in") == 0;
        if (input != nullptr)
            pfree(input);
        if (national)
            return 2;
    }
    return 1;
}

} // namespace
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
    ereport(ERROR,
            (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED), errmsg("too many opened cursors"),
             errdetail("There is not free slot for new dbms_sql's cursor."),
             errhint("You should to close unused cursors")));
    PG_RETURN_NULL();
}

// dbms_sql.is_open(c).
VELMIC_FUNCTION(dbms_sql_is_open)
{
    // Cleanup handlers test a cursor variable that may never have been set.
    if (PG_ARGISNULL(0))
        PG_RETURN_BOOL(false);
    PG_RETURN_BOOL(get_cursor(fcinfo, false)->assigned);
}

// dbms_sql.to_refcursor(c): hands the cursor's open query to the caller as
// a refcursor (the portal's name) and closes the cursor.
VELMIC_FUNCTION(dbms_sql_to_refcursor)
{
    Cursor *c = get_idle_cursor(fcinfo);
    Portal portal = live_portal(c);
    if (portal == nullptr)
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_CURSOR_STATE), errmsg("cursor is not executed"),
                 errhint("Define the result columns before execute: only then does execute open the query.")));
    // Rows already read ahead into the cursor would be lost to the refcursor.
    if (c->tuples_context != nullptr)
        ereport(ERROR, (errcode(ERRCODE_INVALID_CURSOR_STATE), errmsg("cursor has been fetched from")));
    text *name = cstring_to_text(portal->name);
    release_portal(c);
    discard_cursor(c);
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
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_CURSOR_STATE), errmsg("cursor \"%s\" is not an open query", name)));
    // A pinned portal is in use by code that will read it again (a PL/pgSQL
    // FOR loop); it cannot change hands.
    if (portal->portalPinned)
        ereport(ERROR, (errcode(ERRCODE_OBJECT_IN_USE), errmsg("cursor \"%s\" is in use", name)));
    int slot = -1;
    for (int i = 0; i < MAX_CURSORS; i++) {
        if (cursors[i].assigned && cursors[i].portal == portal)
            ereport(ERROR,
                    (errcode(ERRCODE_INVALID_CURSOR_STATE),
                     errmsg("cursor \"%s\" belongs to dbms_sql cursor %d already", name, i)));
        if (slot < 0 && !cursors[i].assigned)
            slot = i;
    }
    if (slot < 0)
        ereport(ERROR,
                (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED), errmsg("too many opened cursors"),
                 errdetail("There is not free slot for new dbms_sql's cursor."),
                 errhint("You should to close unused cursors")));
    Cursor *c = &cursors[slot];
    init_cursor(c, slot);
    begin_transaction_state(c);
    adopt_portal(c, portal);
    c->executed = true;
    PG_RETURN_INT32(slot);
}

// dbms_sql.last_error_position(): byte offset from 0 in the statement of the
// session's last failed execute or describe_columns where the error lies.
VELMIC_FUNCTION(dbms_sql_last_error_position)
{
    PG_RETURN_INT32(last_error_offset);
}

// dbms_sql.close_cursor(c): a slot that is not open is left as it is.
VELMIC_FUNCTION(dbms_sql_close_cursor)
{
    Cursor *c = get_cursor(fcinfo, false);
    refuse_if_busy(c);
    discard_cursor(c);
    PG_RETURN_VOID();
}

// dbms_sql.parse(c, statement): a cursor parsed before starts afresh.
VELMIC_FUNCTION(dbms_sql_parse)
{
    Cursor *c = get_idle_cursor(fcinfo);
    if (PG_ARGISNULL(1))
        ereport(ERROR, (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED), errmsg("parsed query string is NULL")));
    if (c->parsed_query != nullptr) {
        const int id = c->cursor_id;
        discard_cursor(c);
        init_cursor(c, id);
    }
    char *stmt = text_to_cstring(PG_GETARG_TEXT_PP(1));
    StringInfoData out;
    initStringInfo(&out);
    rewrite_statement(c, stmt, &out);
    c->original_query = MemoryContextStrdup(c->cursor_context, stmt);
    c->parsed_query = MemoryContextStrdup(c->cursor_context, out.data);
    PG_RETURN_VOID();
}

// dbms_sql.bind_variable(c, name, value).
VELMIC_FUNCTION(dbms_sql_bind_variable)
{
    bind_variable(fcinfo);
    PG_RETURN_VOID();
}

// dbms_sql.bind_variable_f(c, name, value), the same as bind_variable.
VELMIC_FUNCTION(dbms_sql_bind_variable_f)
{
    bind_variable(fcinfo);
    PG_RETURN_VOID();
}

// dbms_sql.bind_array(c, name, array) over all elements.
VELMIC_FUNCTION(dbms_sql_bind_array_3)
{
    bind_array(fcinfo, -1, -1);
    PG_RETURN_VOID();
}

// dbms_sql.bind_array(c, name, array, index1, index2) over an element range.
VELMIC_FUNCTION(dbms_sql_bind_array_5)
{
    if (PG_ARGISNULL(3) || PG_ARGISNULL(4))
        ereport(ERROR, (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED), errmsg("index is NULL")));
    const int index1 = PG_GETARG_INT32(3);
    const int index2 = PG_GETARG_INT32(4);
    if (index1 < 0 || index2 < 0)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("index is below zero")));
    if (index1 > index2)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("index1 is greater than index2")));
    bind_array(fcinfo, index1, index2);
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

// A blessed one-field result row of column_value, by the call's variable
// type and collation. CALL looks the procedure up afresh each time, so
// fn_extra does not last; this memo saves the catalog work per fetched row.
namespace {

struct ResultDescMemo {
    Oid fn_oid;
    Oid type;
    Oid collation;
    TupleDesc desc;
};
ResultDescMemo result_desc_memo[8];
int result_desc_memo_next = 0;

} // namespace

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

// Prepares the parsed statement under SPI (left connected, the plan in
// *kept) and returns the descriptor of its result rows, or nullptr.
static TupleDesc statement_result_desc(FunctionCallInfo fcinfo, Cursor *c, MemoryContext caller, SPIPlanPtr *kept)
{
    Oid *types = parameter_types(c);
    const bool nonatomic = fcinfo->context != nullptr && IsA(fcinfo->context, CallContext) &&
                           !castNode(CallContext, fcinfo->context)->atomic;
    const int rc = SPI_connect_ext(nonatomic ? SPI_OPT_NONATOMIC : 0);
    if (rc != SPI_OK_CONNECT)
        elog(ERROR, "SPI_connect failed: %s", SPI_result_code_string(rc));

    // Parse analysis runs input functions of constants, which may be user
    // code; the statement text must stay while it runs.
    volatile SPIPlanPtr prepared = nullptr;
    last_error_offset = 0;
    c->busy = true;
    PG_TRY();
    {
        prepared = SPI_prepare(c->parsed_query, c->variable_count, types);
    }
    PG_CATCH();
    {
        c->busy = false;
        note_error_position(c, caller);
        PG_RE_THROW();
    }
    PG_END_TRY();
    c->busy = false;
    SPIPlanPtr plan = prepared;
    *kept = plan;
    if (plan == nullptr || !SPI_plan_is_valid(plan))
        elog(ERROR, "plan is not valid");
    List *sources = SPI_plan_get_plan_sources(plan);
    if (list_length(sources) != 1)
        elog(ERROR, "plan is not single execution plany");
    auto *source = static_cast<CachedPlanSource *>(linitial(sources));
    return source->resultDesc;
}

// Rewrites a column description with Oracle's type code and character set
// form; Oracle names the schema and type of user-defined types only.
static void describe_as_oracle(const FormData_pg_attribute *attr, const FormData_pg_type *type, Datum *values,
                               bool *nulls)
{
    int32 type_mod = attr->atttypmod;
    const Oid base = type->typtype == TYPTYPE_DOMAIN ? getBaseTypeAndTypmod(attr->atttypid, &type_mod) : attr->atttypid;
    HeapTuple base_tuple = nullptr;
    const FormData_pg_type *base_type = [&]() -> const FormData_pg_type * {
        if (base == attr->atttypid)
            return type;
        base_tuple = SearchSysCache1(TYPEOID, ObjectIdGetDatum(base));
        if (!HeapTupleIsValid(base_tuple))
            elog(ERROR, "cache lookup failed for type %u", base);
        return reinterpret_cast<Form_pg_type>(GETSTRUCT(base_tuple));
    }();
    const int code = oracle_type_code(base, type_mod, base_type->typcategory);
    values[0] = Int32GetDatum(code);
    values[9] = Int32GetDatum(oracle_charset_form(code, base_type));
    if (base_tuple != nullptr)
        ReleaseSysCache(base_tuple);
    if (code == oracle_code::user_defined)
        return;
    nulls[4] = nulls[11] = true;
    values[5] = values[12] = Int32GetDatum(0);
}

// Describes the result columns of the parsed statement.
static Datum describe_columns(FunctionCallInfo fcinfo)
{
    TupleDesc result_desc;
    if (get_call_result_type(fcinfo, nullptr, &result_desc) != TYPEFUNC_COMPOSITE)
        elog(ERROR, "return type must be a row type");
    if (result_desc->natts < 2)
        elog(ERROR, "second output field must be an array");
    const Oid array_type = TupleDescAttr(result_desc, 1)->atttypid;
    const Oid record_type = get_element_type(getBaseType(array_type));
    if (!OidIsValid(record_type))
        elog(ERROR, "second output field must be an array");
    TupleDesc record_desc = lookup_rowtype_tupdesc_copy(record_type, -1);
    if (record_desc->natts != 13)
        elog(ERROR, "description record must have 13 fields");
    MemoryContext caller = CurrentMemoryContext;
    ArrayBuildState *astate = initArrayResult(record_type, caller, false);

    Cursor *c = get_idle_cursor(fcinfo);
    // A cursor taken over from a refcursor has no statement: its portal's
    // rows are described.
    Portal taken_over = c->parsed_query == nullptr ? live_portal(c) : nullptr;
    if (c->parsed_query == nullptr && taken_over == nullptr)
        ereport(ERROR, (errcode(ERRCODE_INVALID_CURSOR_STATE), errmsg("cursor is not parsed")));
    TupleDesc desc;
    SPIPlanPtr plan = nullptr;
    if (taken_over != nullptr)
        desc = taken_over->tupDesc;
    else
        desc = statement_result_desc(fcinfo, c, caller, &plan);
    int count = 0;


    if (desc != nullptr) {
        for (int i = 0; i < desc->natts; i++) {
            const Form_pg_attribute attr = TupleDescAttr(desc, i);
            if (attr->attisdropped)
                continue;
            HeapTuple type_tuple = SearchSysCache1(TYPEOID, ObjectIdGetDatum(attr->atttypid));
            if (!HeapTupleIsValid(type_tuple))
                elog(ERROR, "cache lookup failed for type %u", attr->atttypid);
            const auto *type = reinterpret_cast<Form_pg_type>(GETSTRUCT(type_tuple));

            MemoryContext old = MemoryContextSwitchTo(caller);
            Datum values[13];
            bool nulls[13] = {};
            int max_length = 0;
            if (attr->attlen != -1)
                max_length = attr->attlen;
            else if (type->typcategory == TYPCATEGORY_STRING && attr->atttypmod > VARHDRSZ)
                max_length = attr->atttypmod - VARHDRSZ;
            int precision = 0;
            int scale = 0;
            if (attr->atttypid == NUMERICOID && attr->atttypmod > VARHDRSZ) {
                const int32 tm = attr->atttypmod - VARHDRSZ;
                precision = (tm >> 16) & 0xffff;
                scale = ((tm & 0x7ff) ^ 1024) - 1024;
            }
            const char *name = NameStr(attr->attname);
            char *schema = get_namespace_name(type->typnamespace);
            if (schema == nullptr)
                schema = pstrdup("");
            const char *type_name = NameStr(type->typname);
            values[0] = ObjectIdGetDatum(attr->atttypid);
            values[1] = Int32GetDatum(max_length);
            values[2] = PointerGetDatum(cstring_to_text(name));
            values[3] = Int32GetDatum(char_length(name));
            values[4] = PointerGetDatum(cstring_to_text(schema));
            values[5] = Int32GetDatum(char_length(schema));
            values[6] = Int32GetDatum(precision);
            values[7] = Int32GetDatum(scale);
            values[8] = Int32GetDatum(0);
            values[9] = Int32GetDatum(0);
            values[10] = BoolGetDatum(!(attr->attnotnull || (type->typtype == TYPTYPE_DOMAIN && type->typnotnull)));
            values[11] = PointerGetDatum(cstring_to_text(type_name));
            values[12] = Int32GetDatum(char_length(type_name));
            if (velmic::settings::oracle_mode())
                describe_as_oracle(attr, type, values, nulls);
            HeapTuple rec = heap_form_tuple(record_desc, values, nulls);
            accumArrayResult(astate, HeapTupleGetDatum(rec), false, record_type, caller);
            MemoryContextSwitchTo(old);
            ReleaseSysCache(type_tuple);
            count++;
        }
    }

    if (plan != nullptr) {
        SPI_freeplan(plan);
        const int frc = SPI_finish();
        if (frc != SPI_OK_FINISH)
            elog(ERROR, "SPI_finish failed: %s", SPI_result_code_string(frc));
    }
    MemoryContextSwitchTo(caller);

    Datum values[2];
    bool nulls[2] = {false, false};
    values[0] = Int32GetDatum(count);
    values[1] = makeArrayResult(astate, caller);
    HeapTuple tuple = heap_form_tuple(BlessTupleDesc(result_desc), values, nulls);
    return HeapTupleGetDatum(tuple);
}

// CALL dbms_sql.describe_columns(c, col_cnt, desc_t).
VELMIC_FUNCTION(dbms_sql_describe_columns)
{
    return describe_columns(fcinfo);
}

// dbms_sql.describe_columns_f(c).
VELMIC_FUNCTION(dbms_sql_describe_columns_f)
{
    return describe_columns(fcinfo);
}
