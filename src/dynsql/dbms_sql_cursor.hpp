// dbms_sql internals shared by its files: the cursor slot and what it
// holds (bind variables, defined columns, conversions), and the functions
// one part of the package offers the others.
#pragma once

#include "frame/callconv.hpp"

extern "C" {
#include "access/tupdesc.h"
#include "executor/spi.h"
#include "parser/parse_coerce.h"
#include "utils/array.h"
#include "utils/portal.h"
}

namespace velmic::dynsql {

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
    int out_column;              // column of RETURNING ... INTO this variable receives, or 0
    bool in_statement;           // also used as an input parameter
    Oid out_type;                // type of the returned column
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
    int32 lower_bound; // array columns: index of the first row fetched
};

// How values of one column position are converted to the defined type.
struct CastEntry {
    bool valid;
    MemoryContext cxt; // where the conversion's function data lives
    bool without_cast;
    bool runs_code;  // converting may call functions that are not the server's own
    Oid source_type; // fetched type the entry was prepared for
    Oid result_type; // defined type without its domain
    int16 result_length;
    bool result_by_value;
    Oid element_type; // array columns: the element type and its storage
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
    MemoryContext out_context; // values of RETURNING ... INTO variables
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
    uint64 rows_fetched; // handed out by all fetches since the execution
    bool assigned;
    bool converted;    // closed by to_refcursor, not opened again since
    bool ran_at_parse; // DDL that parse ran under oracle
    bool executed;
    bool busy;
    MemoryContextCallback reset_callback;
};

// Byte offset, for last_error_position, of the session's last failed
// execute or describe_columns in its statement.
extern int last_error_offset;

// ---- the cursor table and its lifetime (dbms_sql.cpp) ----------------------

Cursor *get_idle_cursor(FunctionCallInfo fcinfo);
void init_cursor(Cursor *c, int id);
void discard_cursor(Cursor *c);
void adopt_portal(Cursor *c, Portal portal);
Portal live_portal(Cursor *c);
void close_own_portal(Cursor *c);
void begin_transaction_state(Cursor *c);

// ---- parsing and binding (dbms_sql_parse.cpp) -------------------------------

Variable *bind_target(FunctionCallInfo fcinfo, Cursor *c);
Oid argument_type(FunctionCallInfo fcinfo, int n);
void note_error_position(const Cursor *c, MemoryContext cxt);

// ---- execution and fetching (dbms_sql_execute.cpp) --------------------------

Oid *parameter_types(Cursor *c);
int64 execute_cursor(Cursor *c);
// fetch_rows: the next row or batch; how many rows, 0 at the end.
uint64 fetch_next(Cursor *c);

// ---- conversion of fetched and returned values (dbms_sql_convert.cpp) -------

void init_cast_cache_entry(MemoryContext cxt, CastEntry *e, Oid defined, int32 type_mod, Oid source, bool is_array);
Datum cast_value(CastEntry *e, Datum value, bool isnull);
void check_target(CastEntry *e, Oid defined, Oid target);
Datum convert_value(Cursor *c, CastEntry *e, int position, const NullableDatum *into, bool *isnull);

// ---- defined columns and their values (dbms_sql_values.cpp) -----------------

Column *get_col(Cursor *c, int position);
// column_value: the fetched value of a defined column as type target.
Datum fetched_value(Cursor *c, int position, Oid target, bool *isnull);

} // namespace velmic::dynsql
