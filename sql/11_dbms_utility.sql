-- dbms_utility: call stack, timers, the handled error and its backtrace,
-- name lists, version and hashing.
CREATE SCHEMA dbms_utility;
GRANT USAGE ON SCHEMA dbms_utility TO PUBLIC;
COMMENT ON SCHEMA dbms_utility IS 'Call stack formatting and an elapsed-time timer';

CREATE FUNCTION dbms_utility.format_call_stack()
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'dbms_utility_format_call_stack0'
LANGUAGE C VOLATILE PARALLEL RESTRICTED;
COMMENT ON FUNCTION dbms_utility.format_call_stack() IS 'Returns the current PL/pgSQL call stack with its header';

CREATE FUNCTION dbms_utility.format_call_stack(option pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'dbms_utility_format_call_stack1'
LANGUAGE C STRICT VOLATILE PARALLEL RESTRICTED;
COMMENT ON FUNCTION dbms_utility.format_call_stack(pg_catalog.text) IS 'Returns the current PL/pgSQL call stack in layout o, p or s';

CREATE FUNCTION dbms_utility.get_time()
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_utility_get_time'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_utility.get_time() IS 'Returns a wall-clock reading in hundredths of a second, for measuring elapsed time';

CREATE FUNCTION dbms_utility.format_error_stack()
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'dbms_utility_format_error_stack'
LANGUAGE C VOLATILE PARALLEL RESTRICTED;
COMMENT ON FUNCTION dbms_utility.format_error_stack() IS 'SQLSTATE and message of the error the running PL/pgSQL exception handler handles; NULL outside one';

CREATE FUNCTION dbms_utility.format_error_backtrace()
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'dbms_utility_format_error_backtrace'
LANGUAGE C VOLATILE PARALLEL RESTRICTED;
COMMENT ON FUNCTION dbms_utility.format_error_backtrace() IS 'Where the handled error was raised: one line per PL/pgSQL frame, newest first; NULL outside a handler';

CREATE FUNCTION dbms_utility.get_cpu_time()
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_utility_get_cpu_time'
LANGUAGE C VOLATILE PARALLEL RESTRICTED;
COMMENT ON FUNCTION dbms_utility.get_cpu_time() IS 'CPU time used by the session in hundredths of a second, for measuring differences';

-- A named row type rather than OUT arguments: the procedure of the same
-- name takes those arguments as INOUT, and a CALL would find both.
CREATE TYPE dbms_utility.names_table AS (tablen integer, tab pg_catalog.text[]);
COMMENT ON TYPE dbms_utility.names_table IS 'Result of dbms_utility.comma_to_table';
CREATE FUNCTION dbms_utility.comma_to_table(list pg_catalog.text)
RETURNS dbms_utility.names_table AS 'MODULE_PATHNAME', 'dbms_utility_comma_to_table'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_utility.comma_to_table(pg_catalog.text) IS 'Splits a comma-separated list of names into an array and its count';

-- A named row type rather than OUT arguments: the procedure of the same
-- name takes those arguments as INOUT, and a CALL would find both.
CREATE TYPE dbms_utility.names_list AS (tablen integer, list pg_catalog.text);
COMMENT ON TYPE dbms_utility.names_list IS 'Result of dbms_utility.table_to_comma';
CREATE FUNCTION dbms_utility.table_to_comma(tab pg_catalog.text[])
RETURNS dbms_utility.names_list AS 'MODULE_PATHNAME', 'dbms_utility_table_to_comma'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_utility.table_to_comma(pg_catalog.text[]) IS 'Joins the names of an array up to the first NULL with commas, and counts them';

-- A named row type rather than OUT arguments: the procedure of the same
-- name takes those arguments as INOUT, and a CALL would find both.
CREATE TYPE dbms_utility.version_info AS (version pg_catalog.text, compatibility pg_catalog.text);
COMMENT ON TYPE dbms_utility.version_info IS 'Result of dbms_utility.db_version';
CREATE FUNCTION dbms_utility.db_version()
RETURNS dbms_utility.version_info AS 'MODULE_PATHNAME', 'dbms_utility_db_version'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_utility.db_version() IS 'The server version and its major version';

CREATE FUNCTION dbms_utility.get_hash_value(name pg_catalog.text, base integer, hash_size integer)
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_utility_get_hash_value'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION dbms_utility.get_hash_value(pg_catalog.text, integer, integer) IS 'base plus a hash of name modulo hash_size';
