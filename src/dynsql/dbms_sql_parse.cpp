// dbms_sql: parsing a statement (bind variables become $n parameters,
// Oracle's RETURNING ... INTO is taken apart, error positions are mapped
// back to the original text) and binding scalar and array values.

#include <cstring>
#include <string_view>

#include "dynsql/dbms_sql_cursor.hpp"
#include "dynsql/sqlscan.hpp"
#include "frame/settings.hpp"

extern "C" {
#include "mb/pg_wchar.h"
#include "parser/parser.h"
#include "tcop/utility.h"
#include "parser/scansup.h"
#include "utils/datum.h"
#include "utils/hsearch.h"
#include "utils/lsyscache.h"
}

namespace velmic::dynsql {

int last_error_offset = 0;

namespace {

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

// Finds a variable by exact name; appends it when asked to, else it must exist.
Variable *get_var(Cursor *c, const char *name, bool append)
{
    for (Variable *v = c->variables; v != nullptr; v = v->next)
        if (strcmp(v->name, name) == 0)
            return v;
    if (!append)
        ereport(ERROR, (errcode(ERRCODE_UNDEFINED_PARAMETER), errmsg("variable \"%s\" doesn't exists", name)));
    return append_var(c, name);
}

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

// Under oracle, parse checks the statement's syntax as Oracle's PARSE
// does (the server's raw parser), keeping the error's place for
// last_error_position; returns whether the statement is DDL, which
// Oracle runs at parse.
bool check_at_parse(Cursor *c)
{
    MemoryContext caller = CurrentMemoryContext;
    List *volatile raw = NIL;
    // The caller's error context (a PL/pgSQL statement) would move the
    // error's place into its own query text; it comes back for the rethrow.
    ErrorContextCallback *const context = error_context_stack;
    error_context_stack = nullptr;
    PG_TRY();
    {
        raw = raw_parser(c->parsed_query, RAW_PARSE_DEFAULT);
    }
    PG_CATCH();
    {
        error_context_stack = context;
        MemoryContextSwitchTo(caller);
        ErrorData *error = CopyErrorData();
        FlushErrorState();
        last_error_offset = 0;
        if (error->cursorpos > 0) {
            const int len = static_cast<int>(strlen(c->parsed_query));
            last_error_offset = original_offset(c, pg_mbcharcliplen(c->parsed_query, len, error->cursorpos - 1));
            // the place is in the statement, not in the caller's query
            error->internalpos = error->cursorpos;
            error->internalquery = pstrdup(c->parsed_query);
            error->cursorpos = 0;
        }
        ReThrowError(error);
    }
    PG_END_TRY();
    error_context_stack = context;
    if (list_length(raw) != 1)
        return false;
    Node *stmt = linitial_node(RawStmt, raw)->stmt;
    return GetCommandLogLevel(stmt) == LOGSTMT_DDL;
}

} // namespace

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

} // namespace velmic::dynsql

using namespace velmic::dynsql;

// dbms_sql.last_error_position(): byte offset from 0 in the statement of the
// session's last failed execute or describe_columns where the error lies.
VELMIC_FUNCTION(dbms_sql_last_error_position)
{
    PG_RETURN_INT32(last_error_offset);
}

// dbms_sql.parse(c, statement): a cursor parsed before starts afresh.
// Under oracle the syntax is checked here and DDL runs here, as in
// Oracle; execute then does nothing more for it.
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
    if (velmic::settings::oracle_mode()) {
        last_error_offset = 0;
        volatile bool ddl = false;
        PG_TRY();
        {
            ddl = check_at_parse(c);
        }
        PG_CATCH();
        {
            // a statement that does not parse leaves the cursor unparsed
            const int id = c->cursor_id;
            discard_cursor(c);
            init_cursor(c, id);
            PG_RE_THROW();
        }
        PG_END_TRY();
        if (ddl && c->variable_count == 0) {
            (void) execute_cursor(c);
            c->ran_at_parse = true;
        }
    }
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
