-- dbms_sql: dynamic SQL through numbered cursors with named bind variables.
CREATE SCHEMA dbms_sql;
GRANT USAGE ON SCHEMA dbms_sql TO PUBLIC;
COMMENT ON SCHEMA dbms_sql IS 'Dynamic SQL through numbered cursors with named bind variables, run with the caller''s rights';

-- One result column as describe_columns reports it.
CREATE TYPE dbms_sql.desc_rec AS (
    col_type integer,
    col_max_len integer,
    col_name pg_catalog.text,
    col_name_len integer,
    col_schema_name pg_catalog.text,
    col_schema_name_len integer,
    col_precision integer,
    col_scale integer,
    col_charsetid integer,
    col_charsetform integer,
    col_null_ok boolean,
    col_type_name pg_catalog.text,
    col_type_name_len integer
);
COMMENT ON TYPE dbms_sql.desc_rec IS 'Description of one result column, as returned by dbms_sql.describe_columns';

-- Collection types for declaring variables the way migrated code does.
CREATE DOMAIN dbms_sql.desc_tab AS dbms_sql.desc_rec[];
CREATE DOMAIN dbms_sql.number_table AS numeric[];
CREATE DOMAIN dbms_sql.varchar2_table AS varchar[];
CREATE DOMAIN dbms_sql.date_table AS timestamp[];
COMMENT ON DOMAIN dbms_sql.desc_tab IS 'Array of column descriptions';
COMMENT ON DOMAIN dbms_sql.number_table IS 'Array of numbers for bind_array, define_array and column_value';
COMMENT ON DOMAIN dbms_sql.varchar2_table IS 'Array of strings for bind_array, define_array and column_value';
COMMENT ON DOMAIN dbms_sql.date_table IS 'Array of dates for bind_array, define_array and column_value';

-- Language flags of parse; accepted and ignored (the server's SQL is parsed).
CREATE FUNCTION dbms_sql.v6() RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL RESTRICTED AS 'SELECT 0';
COMMENT ON FUNCTION dbms_sql.v6() IS 'Language flag V6 for parse (0)';
CREATE FUNCTION dbms_sql.native() RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL RESTRICTED AS 'SELECT 1';
COMMENT ON FUNCTION dbms_sql.native() IS 'Language flag NATIVE for parse (1)';
CREATE FUNCTION dbms_sql.v7() RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL RESTRICTED AS 'SELECT 2';
COMMENT ON FUNCTION dbms_sql.v7() IS 'Language flag V7 for parse (2)';

CREATE FUNCTION dbms_sql.open_cursor()
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_sql_open_cursor'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.open_cursor() IS 'Opens a new cursor and returns its id (0 to 99)';

CREATE FUNCTION dbms_sql.is_open(c integer)
RETURNS boolean AS 'MODULE_PATHNAME', 'dbms_sql_is_open'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.is_open(integer) IS 'Tells whether the cursor is open';

CREATE FUNCTION dbms_sql.close_cursor(c integer)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_sql_close_cursor'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.close_cursor(integer) IS 'Closes the cursor and frees everything it holds';

CREATE FUNCTION dbms_sql.parse(c integer, statement pg_catalog.text, language_flag integer DEFAULT 1)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_sql_parse'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.parse(integer, pg_catalog.text, integer) IS 'Parses a statement with :name bind variables into the cursor';

CREATE FUNCTION dbms_sql.bind_variable(c integer, name pg_catalog.text, value pg_catalog."any")
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_sql_bind_variable'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.bind_variable(integer, pg_catalog.text, pg_catalog."any") IS 'Binds a value to a bind variable';

CREATE FUNCTION dbms_sql.bind_variable_f(c integer, name pg_catalog.text, value pg_catalog."any")
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_sql_bind_variable_f'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.bind_variable_f(integer, pg_catalog.text, pg_catalog."any") IS 'Binds a value to a bind variable (same as bind_variable)';

CREATE FUNCTION dbms_sql.bind_array(c integer, name pg_catalog.text, table_variable pg_catalog.anycompatiblearray)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_sql_bind_array_3'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.bind_array(integer, pg_catalog.text, pg_catalog.anycompatiblearray) IS 'Binds an array to a bind variable: the statement runs once per element';

CREATE FUNCTION dbms_sql.bind_array(c integer, name pg_catalog.text, table_variable pg_catalog.anycompatiblearray, index1 integer, index2 integer)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_sql_bind_array_5'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.bind_array(integer, pg_catalog.text, pg_catalog.anycompatiblearray, integer, integer) IS 'Binds an array to a bind variable, running the statement for elements index1 to index2';

CREATE FUNCTION dbms_sql.define_column(c integer, "position" integer, "column" pg_catalog."any", column_size integer DEFAULT -1)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_sql_define_column'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.define_column(integer, integer, pg_catalog."any", integer) IS 'Defines the type (and size) of a result column';

CREATE FUNCTION dbms_sql.define_array(c integer, "position" integer, table_variable pg_catalog.anycompatiblearray, cnt integer, lower_bnd integer DEFAULT 1)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_sql_define_array'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.define_array(integer, integer, pg_catalog.anycompatiblearray, integer, integer) IS 'Defines a result column read cnt rows at a time as an array; under velmic.compatibility = oracle the rows accumulate from index lower_bnd';

CREATE FUNCTION dbms_sql.execute(c integer)
RETURNS bigint AS 'MODULE_PATHNAME', 'dbms_sql_execute'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.execute(integer) IS 'Executes the parsed statement; returns the rows processed (0 for a query with defined columns)';

CREATE FUNCTION dbms_sql.fetch_rows(c integer)
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_sql_fetch_rows'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.fetch_rows(integer) IS 'Fetches the next row (or batch of rows for array columns); returns how many, 0 at the end';

CREATE FUNCTION dbms_sql.execute_and_fetch(c integer, exact boolean DEFAULT false)
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_sql_execute_and_fetch'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.execute_and_fetch(integer, boolean) IS 'Executes the query and fetches the first row; exact requires exactly one row';

CREATE FUNCTION dbms_sql.last_row_count()
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_sql_last_row_count'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.last_row_count() IS 'Rows handed out by the session''s last fetch (0 after an execute); under velmic.compatibility = oracle, every row that fetch''s cursor handed out since its execution';

CREATE PROCEDURE dbms_sql.column_value(c integer, "position" integer, INOUT value pg_catalog.anyelement)
AS 'MODULE_PATHNAME', 'dbms_sql_column_value'
LANGUAGE C;
COMMENT ON PROCEDURE dbms_sql.column_value(integer, integer, pg_catalog.anyelement) IS 'Stores the value of a column of the fetched row (or batch) in the variable';

CREATE FUNCTION dbms_sql.column_value_f(c integer, "position" integer, value pg_catalog.anyelement)
RETURNS pg_catalog.anyelement AS 'MODULE_PATHNAME', 'dbms_sql_column_value_f'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.column_value_f(integer, integer, pg_catalog.anyelement) IS 'Returns the value of a column of the fetched row (or batch), typed like the third argument';

-- CALL needs the variable's own type, so both ways of declaring it are served.
CREATE PROCEDURE dbms_sql.describe_columns(c integer, INOUT col_cnt integer, INOUT desc_t dbms_sql.desc_tab)
AS 'MODULE_PATHNAME', 'dbms_sql_describe_columns'
LANGUAGE C;
COMMENT ON PROCEDURE dbms_sql.describe_columns(integer, integer, dbms_sql.desc_tab) IS 'Stores the number and descriptions of the parsed statement''s result columns in the variables';

CREATE PROCEDURE dbms_sql.describe_columns(c integer, INOUT col_cnt integer, INOUT desc_t dbms_sql.desc_rec[])
AS 'MODULE_PATHNAME', 'dbms_sql_describe_columns'
LANGUAGE C;
COMMENT ON PROCEDURE dbms_sql.describe_columns(integer, integer, dbms_sql.desc_rec[]) IS 'Stores the number and descriptions of the parsed statement''s result columns in the variables';

CREATE FUNCTION dbms_sql.describe_columns_f(c integer, OUT col_cnt integer, OUT desc_t dbms_sql.desc_rec[])
AS 'MODULE_PATHNAME', 'dbms_sql_describe_columns_f'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.describe_columns_f(integer) IS 'Returns the number and descriptions of the parsed statement''s result columns';

CREATE FUNCTION dbms_sql.debug_cursor(c integer)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_sql_debug_cursor'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.debug_cursor(integer) IS 'Reports the cursor''s statement, bindings and column definitions as notices';

CREATE FUNCTION dbms_sql.last_error_position()
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_sql_last_error_position'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.last_error_position() IS 'Byte offset from 0 in the statement where the last failed execute or describe_columns found the error';

CREATE FUNCTION dbms_sql.to_refcursor(c integer)
RETURNS refcursor AS 'MODULE_PATHNAME', 'dbms_sql_to_refcursor'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.to_refcursor(integer) IS 'Hands the executed, not yet fetched query of the cursor over as a refcursor and closes the cursor';

CREATE PROCEDURE dbms_sql.variable_value(c integer, name pg_catalog.text, INOUT value pg_catalog.anyelement)
AS 'MODULE_PATHNAME', 'dbms_sql_variable_value'
LANGUAGE C;
COMMENT ON PROCEDURE dbms_sql.variable_value(integer, pg_catalog.text, pg_catalog.anyelement) IS 'Stores in the variable what RETURNING ... INTO gave a bind variable, or the value bound to it';

CREATE FUNCTION dbms_sql.variable_value_f(c integer, name pg_catalog.text, value pg_catalog.anyelement)
RETURNS pg_catalog.anyelement AS 'MODULE_PATHNAME', 'dbms_sql_variable_value_f'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.variable_value_f(integer, pg_catalog.text, pg_catalog.anyelement) IS 'Returns what RETURNING ... INTO gave a bind variable, or the value bound to it, typed like the third argument';

CREATE FUNCTION dbms_sql.to_cursor_number(rc refcursor)
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_sql_to_cursor_number'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.to_cursor_number(refcursor) IS 'Takes an open refcursor over as a new executed cursor; define its columns, then fetch';
