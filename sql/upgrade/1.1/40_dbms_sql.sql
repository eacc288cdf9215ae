COMMENT ON SCHEMA dbms_sql IS 'Dynamic SQL through numbered cursors with named bind variables, run with the caller''s rights';

-- dbms_sql: objects added in 1.1.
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

-- dbms_sql: descriptions changed in 1.1.
COMMENT ON FUNCTION dbms_sql.last_row_count() IS 'Rows handed out by the session''s last fetch (0 after an execute); under velmic.compatibility = oracle, every row that fetch''s cursor handed out since its execution';
COMMENT ON FUNCTION dbms_sql.define_array(integer, integer, pg_catalog.anycompatiblearray, integer, integer) IS 'Defines a result column read cnt rows at a time as an array; under velmic.compatibility = oracle the rows accumulate from index lower_bnd';
