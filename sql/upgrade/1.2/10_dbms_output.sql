-- 10_dbms_output: what 1.2 adds.

DROP FUNCTION dbms_output.get_line();
-- A named row type rather than OUT arguments: the procedure of the same
-- name takes those arguments as INOUT, and a CALL would find both.
CREATE TYPE dbms_output.line_status AS (line pg_catalog.text, status integer);
COMMENT ON TYPE dbms_output.line_status IS 'Result of dbms_output.get_line';
CREATE FUNCTION dbms_output.get_line()
RETURNS dbms_output.line_status AS 'MODULE_PATHNAME', 'dbms_output_get_line'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.get_line() IS 'Returns the next buffered line with status 0, or NULL with status 1';

DROP FUNCTION dbms_output.get_lines(integer);
-- A named row type rather than OUT arguments: the procedure of the same
-- name takes those arguments as INOUT, and a CALL would find both.
CREATE TYPE dbms_output.lines_count AS (lines pg_catalog.text[], numlines integer);
COMMENT ON TYPE dbms_output.lines_count IS 'Result of dbms_output.get_lines';
CREATE FUNCTION dbms_output.get_lines(numlines integer)
RETURNS dbms_output.lines_count AS 'MODULE_PATHNAME', 'dbms_output_get_lines'
LANGUAGE C STRICT VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.get_lines(integer) IS 'Returns up to numlines buffered lines and how many were returned';
