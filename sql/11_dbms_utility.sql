-- dbms_utility: call stack and timer.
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
