-- dbms_output: buffered session output.
CREATE SCHEMA dbms_output;
GRANT USAGE ON SCHEMA dbms_output TO PUBLIC;
COMMENT ON SCHEMA dbms_output IS 'Buffered session output: put, put_line, get_line and get_lines';

CREATE FUNCTION dbms_output.enable()
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_output_enable_default'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.enable() IS 'Enables output with a buffer of 20000 bytes';

CREATE FUNCTION dbms_output.enable(buffer_size integer)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_output_enable'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.enable(integer) IS 'Enables output with a buffer of the given size (NULL: 1000000 bytes; under velmic.compatibility = oracle: unlimited, and never smaller than before)';

CREATE FUNCTION dbms_output.disable()
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_output_disable'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.disable() IS 'Disables output and discards the buffer';

CREATE FUNCTION dbms_output.serveroutput(boolean)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_output_serveroutput'
LANGUAGE C STRICT VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.serveroutput(boolean) IS 'Sends every completed line to the client at once (on) or disables output (off)';

CREATE FUNCTION dbms_output.put(a pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_output_put'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.put(pg_catalog.text) IS 'Appends text to the current line';

CREATE FUNCTION dbms_output.put_line(a pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_output_put_line'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.put_line(pg_catalog.text) IS 'Appends text and ends the line';

CREATE FUNCTION dbms_output.new_line()
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_output_new_line'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.new_line() IS 'Ends the current line';

-- A named row type rather than OUT arguments: the procedure of the same
-- name takes those arguments as INOUT, and a CALL would find both.
CREATE TYPE dbms_output.line_status AS (line pg_catalog.text, status integer);
COMMENT ON TYPE dbms_output.line_status IS 'Result of dbms_output.get_line';
CREATE FUNCTION dbms_output.get_line()
RETURNS dbms_output.line_status AS 'MODULE_PATHNAME', 'dbms_output_get_line'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.get_line() IS 'Returns the next buffered line with status 0, or NULL with status 1';

-- A named row type rather than OUT arguments: the procedure of the same
-- name takes those arguments as INOUT, and a CALL would find both.
CREATE TYPE dbms_output.lines_count AS (lines pg_catalog.text[], numlines integer);
COMMENT ON TYPE dbms_output.lines_count IS 'Result of dbms_output.get_lines';
CREATE FUNCTION dbms_output.get_lines(numlines integer)
RETURNS dbms_output.lines_count AS 'MODULE_PATHNAME', 'dbms_output_get_lines'
LANGUAGE C STRICT VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.get_lines(integer) IS 'Returns up to numlines buffered lines and how many were returned';

-- The overloads for numbers and dates: tools/gen/10_dbms_output_overloads.pl.
