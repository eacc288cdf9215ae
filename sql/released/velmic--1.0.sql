-- velmic install script, assembled from the pieces in sql/ by the build.
\echo Use "CREATE EXTENSION velmic" to load this file. \quit

-- Functions whose Oracle meaning differs from a built-in of the same name
-- live here; put it before pg_catalog in search_path for Oracle semantics.
CREATE SCHEMA oracle;
GRANT USAGE ON SCHEMA oracle TO PUBLIC;
COMMENT ON SCHEMA oracle IS 'Oracle-semantics variants of functions that PostgreSQL also defines';
-- dbms_output: buffered session output.
CREATE SCHEMA dbms_output;
GRANT USAGE ON SCHEMA dbms_output TO PUBLIC;

CREATE FUNCTION dbms_output.enable()
RETURNS void AS 'MODULE_PATHNAME', 'dbms_output_enable_default'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.enable() IS 'Enables output with a buffer of 20000 bytes';

CREATE FUNCTION dbms_output.enable(buffer_size integer)
RETURNS void AS 'MODULE_PATHNAME', 'dbms_output_enable'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.enable(integer) IS 'Enables output with a buffer of the given size (NULL: 1000000 bytes)';

CREATE FUNCTION dbms_output.disable()
RETURNS void AS 'MODULE_PATHNAME', 'dbms_output_disable'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.disable() IS 'Disables output and discards the buffer';

CREATE FUNCTION dbms_output.serveroutput(boolean)
RETURNS void AS 'MODULE_PATHNAME', 'dbms_output_serveroutput'
LANGUAGE C STRICT VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.serveroutput(boolean) IS 'Sends every completed line to the client at once (on) or disables output (off)';

CREATE FUNCTION dbms_output.put(a text)
RETURNS void AS 'MODULE_PATHNAME', 'dbms_output_put'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.put(text) IS 'Appends text to the current line';

CREATE FUNCTION dbms_output.put_line(a text)
RETURNS void AS 'MODULE_PATHNAME', 'dbms_output_put_line'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.put_line(text) IS 'Appends text and ends the line';

CREATE FUNCTION dbms_output.new_line()
RETURNS void AS 'MODULE_PATHNAME', 'dbms_output_new_line'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.new_line() IS 'Ends the current line';

CREATE FUNCTION dbms_output.get_line(OUT line text, OUT status integer)
AS 'MODULE_PATHNAME', 'dbms_output_get_line'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.get_line() IS 'Returns the next buffered line with status 0, or NULL with status 1';

CREATE FUNCTION dbms_output.get_lines(OUT lines text[], INOUT numlines integer)
AS 'MODULE_PATHNAME', 'dbms_output_get_lines'
LANGUAGE C STRICT VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_output.get_lines(integer) IS 'Returns up to numlines buffered lines and how many were returned';

-- Oracle converts numbers and dates to text implicitly; these overloads do
-- the same so migrated calls resolve without casts.
DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['integer', 'bigint', 'numeric', 'double precision',
                             'date', 'timestamp', 'timestamp with time zone']
    LOOP
        EXECUTE format($f$
            CREATE FUNCTION dbms_output.put(a %1$s) RETURNS void
            LANGUAGE sql VOLATILE PARALLEL UNSAFE
            AS 'SELECT dbms_output.put($1::text)';
            COMMENT ON FUNCTION dbms_output.put(%1$s) IS 'Appends the value as text to the current line';
            CREATE FUNCTION dbms_output.put_line(a %1$s) RETURNS void
            LANGUAGE sql VOLATILE PARALLEL UNSAFE
            AS 'SELECT dbms_output.put_line($1::text)';
            COMMENT ON FUNCTION dbms_output.put_line(%1$s) IS 'Appends the value as text and ends the line';
        $f$, t);
    END LOOP;
END
$$;
-- dbms_utility: call stack and timer.
CREATE SCHEMA dbms_utility;
GRANT USAGE ON SCHEMA dbms_utility TO PUBLIC;

CREATE FUNCTION dbms_utility.format_call_stack()
RETURNS text AS 'MODULE_PATHNAME', 'dbms_utility_format_call_stack0'
LANGUAGE C VOLATILE PARALLEL RESTRICTED;
COMMENT ON FUNCTION dbms_utility.format_call_stack() IS 'Returns the current PL/pgSQL call stack with its header';

CREATE FUNCTION dbms_utility.format_call_stack(option text)
RETURNS text AS 'MODULE_PATHNAME', 'dbms_utility_format_call_stack1'
LANGUAGE C STRICT VOLATILE PARALLEL RESTRICTED;
COMMENT ON FUNCTION dbms_utility.format_call_stack(text) IS 'Returns the current PL/pgSQL call stack in layout o, p or s';

CREATE FUNCTION dbms_utility.get_time()
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_utility_get_time'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_utility.get_time() IS 'Returns a wall-clock reading in hundredths of a second, for measuring elapsed time';
-- varchar2 (declared length in bytes) and nvarchar2 (declared length in
-- characters): stored as text, with their own length coercions, casts to
-- and from the server's character types, text's comparison operators and
-- index support, and || for varchar2.

CREATE TYPE varchar2;
CREATE TYPE nvarchar2;

CREATE FUNCTION varchar2in(cstring, oid, integer) RETURNS varchar2
AS 'MODULE_PATHNAME', 'varchar2in' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION varchar2in(cstring, oid, integer) IS 'Text input of varchar2, checking the length in bytes';

CREATE FUNCTION varchar2out(varchar2) RETURNS cstring
AS 'MODULE_PATHNAME', 'varchar2out' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION varchar2out(varchar2) IS 'Text output of varchar2';

CREATE FUNCTION varchar2recv(internal, oid, integer) RETURNS varchar2
AS 'MODULE_PATHNAME', 'varchar2recv' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION varchar2recv(internal, oid, integer) IS 'Binary input of varchar2, checking the length in bytes';

CREATE FUNCTION varchar2send(varchar2) RETURNS bytea
AS 'varcharsend' LANGUAGE internal STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION varchar2send(varchar2) IS 'Binary output of varchar2';

CREATE FUNCTION nvarchar2in(cstring, oid, integer) RETURNS nvarchar2
AS 'MODULE_PATHNAME', 'nvarchar2in' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION nvarchar2in(cstring, oid, integer) IS 'Text input of nvarchar2, checking the length in characters';

CREATE FUNCTION nvarchar2out(nvarchar2) RETURNS cstring
AS 'MODULE_PATHNAME', 'nvarchar2out' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION nvarchar2out(nvarchar2) IS 'Text output of nvarchar2';

CREATE FUNCTION nvarchar2recv(internal, oid, integer) RETURNS nvarchar2
AS 'MODULE_PATHNAME', 'nvarchar2recv' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION nvarchar2recv(internal, oid, integer) IS 'Binary input of nvarchar2, checking the length in characters';

CREATE FUNCTION nvarchar2send(nvarchar2) RETURNS bytea
AS 'varcharsend' LANGUAGE internal STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION nvarchar2send(nvarchar2) IS 'Binary output of nvarchar2';

CREATE TYPE varchar2 (
    INPUT = varchar2in,
    OUTPUT = varchar2out,
    RECEIVE = varchar2recv,
    SEND = varchar2send,
    TYPMOD_IN = pg_catalog.varchartypmodin,
    TYPMOD_OUT = pg_catalog.varchartypmodout,
    INTERNALLENGTH = VARIABLE,
    ALIGNMENT = int4,
    STORAGE = extended,
    CATEGORY = 'S',
    PREFERRED = false,
    COLLATABLE = true
);
COMMENT ON TYPE varchar2 IS 'Variable-length character string whose declared length counts bytes';

CREATE TYPE nvarchar2 (
    INPUT = nvarchar2in,
    OUTPUT = nvarchar2out,
    RECEIVE = nvarchar2recv,
    SEND = nvarchar2send,
    TYPMOD_IN = pg_catalog.varchartypmodin,
    TYPMOD_OUT = pg_catalog.varchartypmodout,
    INTERNALLENGTH = VARIABLE,
    ALIGNMENT = int4,
    STORAGE = extended,
    CATEGORY = 'S',
    PREFERRED = false,
    COLLATABLE = true
);
COMMENT ON TYPE nvarchar2 IS 'Variable-length character string whose declared length counts characters';

-- Length coercions, with planner support that drops those that cannot fail.
CREATE FUNCTION velmic_varchar_transform(internal) RETURNS internal
AS 'MODULE_PATHNAME', 'velmic_varchar_transform' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION velmic_varchar_transform(internal) IS 'Planner support for the varchar2 and nvarchar2 length coercions';

CREATE FUNCTION varchar2(varchar2, integer, boolean) RETURNS varchar2
AS 'MODULE_PATHNAME', 'varchar2' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE
SUPPORT velmic_varchar_transform;
COMMENT ON FUNCTION varchar2(varchar2, integer, boolean) IS 'Applies a declared length in bytes: refuses longer values on assignment, cuts them in an explicit cast';

CREATE FUNCTION nvarchar2(nvarchar2, integer, boolean) RETURNS nvarchar2
AS 'MODULE_PATHNAME', 'nvarchar2' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE
SUPPORT velmic_varchar_transform;
COMMENT ON FUNCTION nvarchar2(nvarchar2, integer, boolean) IS 'Applies a declared length in characters: refuses longer values on assignment, cuts them in an explicit cast';

CREATE CAST (varchar2 AS varchar2) WITH FUNCTION varchar2(varchar2, integer, boolean) AS IMPLICIT;
CREATE CAST (nvarchar2 AS nvarchar2) WITH FUNCTION nvarchar2(nvarchar2, integer, boolean) AS IMPLICIT;

-- Casts as the server has them for varchar: both types are binary
-- coercible to and from text, varchar and char. A mix of varchar2 and
-- nvarchar2 becomes nvarchar2, as in Oracle, so only that direction is
-- implicit.
CREATE CAST (varchar2 AS text) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (text AS varchar2) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (varchar2 AS varchar) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (varchar AS varchar2) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (bpchar AS varchar2) WITH FUNCTION pg_catalog.text(bpchar) AS IMPLICIT;
CREATE CAST (varchar2 AS bpchar) WITHOUT FUNCTION AS IMPLICIT;

CREATE CAST (nvarchar2 AS text) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (text AS nvarchar2) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (nvarchar2 AS varchar) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (varchar AS nvarchar2) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (bpchar AS nvarchar2) WITH FUNCTION pg_catalog.text(bpchar) AS IMPLICIT;
CREATE CAST (nvarchar2 AS bpchar) WITHOUT FUNCTION AS IMPLICIT;

CREATE CAST (varchar2 AS nvarchar2) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (nvarchar2 AS varchar2) WITHOUT FUNCTION AS ASSIGNMENT;

-- Comparison, ordering and hashing are text's own, as for varchar: the
-- comparison operators are text's, and an index on a column of either
-- type takes text's btree or hash operator class. So a column compared
-- with any character value (a literal, a text variable, upper(x), a
-- prefix LIKE) can use its index, and sorting, grouping, DISTINCT and
-- merge and hash joins work as they do for text.

-- || on varchar2, with the NULL handling of velmic.varchar2_null_safe_concat.
CREATE FUNCTION varchar2_concat(varchar2, varchar2) RETURNS varchar2
AS 'MODULE_PATHNAME', 'velmic_concat2' LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION varchar2_concat(varchar2, varchar2) IS 'Concatenates two varchar2 values; NULL counts as the empty string when velmic.varchar2_null_safe_concat is on';

CREATE OPERATOR || (LEFTARG = varchar2, RIGHTARG = varchar2, FUNCTION = varchar2_concat);
-- dbms_pipe: typed messages between sessions through named pipes.
CREATE SCHEMA dbms_pipe;
GRANT USAGE ON SCHEMA dbms_pipe TO PUBLIC;

CREATE FUNCTION dbms_pipe.pack_message(item text)
RETURNS void AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_text'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(text) IS 'Appends a text item to the message being packed';

CREATE FUNCTION dbms_pipe.pack_message(item numeric)
RETURNS void AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_number'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(numeric) IS 'Appends a number item to the message being packed';

CREATE FUNCTION dbms_pipe.pack_message(item integer)
RETURNS void AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_integer'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(integer) IS 'Appends an integer as a number item to the message being packed';

CREATE FUNCTION dbms_pipe.pack_message(item bigint)
RETURNS void AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_bigint'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(bigint) IS 'Appends a bigint as a number item to the message being packed';

CREATE FUNCTION dbms_pipe.pack_message(item double precision)
RETURNS void LANGUAGE sql VOLATILE PARALLEL UNSAFE
AS 'SELECT dbms_pipe.pack_message($1::numeric)';
COMMENT ON FUNCTION dbms_pipe.pack_message(double precision) IS 'Appends a floating-point value as a number item to the message being packed';

CREATE FUNCTION dbms_pipe.pack_message(item date)
RETURNS void AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_date'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(date) IS 'Appends a date item to the message being packed';

CREATE FUNCTION dbms_pipe.pack_message(item timestamp)
RETURNS void AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_timestamp'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(timestamp) IS 'Appends a timestamp item to the message being packed';

CREATE FUNCTION dbms_pipe.pack_message(item timestamp with time zone)
RETURNS void LANGUAGE sql VOLATILE PARALLEL UNSAFE
AS 'SELECT dbms_pipe.pack_message($1::timestamp)';
COMMENT ON FUNCTION dbms_pipe.pack_message(timestamp with time zone) IS 'Appends a timestamp item (in the session time zone) to the message being packed';

CREATE FUNCTION dbms_pipe.pack_message(item bytea)
RETURNS void AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_bytea'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(bytea) IS 'Appends a bytea item to the message being packed';

CREATE FUNCTION dbms_pipe.pack_message(item record)
RETURNS void AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_record'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(record) IS 'Appends a row of a composite type to the message being packed';

CREATE FUNCTION dbms_pipe.unpack_message_text()
RETURNS text AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_text'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unpack_message_text() IS 'Takes the next item of the received message, which must be text';

CREATE FUNCTION dbms_pipe.unpack_message_number()
RETURNS numeric AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_number'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unpack_message_number() IS 'Takes the next item of the received message, which must be a number';

CREATE FUNCTION dbms_pipe.unpack_message_date()
RETURNS date AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_date'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unpack_message_date() IS 'Takes the next item of the received message, which must be a date';

CREATE FUNCTION dbms_pipe.unpack_message_timestamp()
RETURNS timestamp AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_timestamp'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unpack_message_timestamp() IS 'Takes the next item of the received message, which must be a timestamp';

CREATE FUNCTION dbms_pipe.unpack_message_bytea()
RETURNS bytea AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_bytea'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unpack_message_bytea() IS 'Takes the next item of the received message, which must be bytea';

CREATE FUNCTION dbms_pipe.unpack_message_record()
RETURNS record AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_record'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unpack_message_record() IS 'Takes the next item of the received message, which must be a row';

CREATE FUNCTION dbms_pipe.next_item_type()
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_pipe_next_item_type'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.next_item_type() IS 'Type code of the next item of the received message (0: none left)';

CREATE FUNCTION dbms_pipe.reset_buffer()
RETURNS void AS 'MODULE_PATHNAME', 'dbms_pipe_reset_buffer'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.reset_buffer() IS 'Discards the message being packed and the one being unpacked';

CREATE FUNCTION dbms_pipe.send_message(pipename text, timeout integer DEFAULT 86400000, maxpipesize integer DEFAULT NULL)
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_pipe_send_message'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.send_message(text, integer, integer) IS 'Sends the packed message to a pipe, waiting up to timeout seconds; 0 sent, 1 timed out';

CREATE FUNCTION dbms_pipe.receive_message(pipename text, timeout integer DEFAULT 86400000)
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_pipe_receive_message'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.receive_message(text, integer) IS 'Receives the oldest message of a pipe, waiting up to timeout seconds; 0 received, 1 timed out';

CREATE FUNCTION dbms_pipe.create_pipe(pipename text, maxpipesize integer DEFAULT NULL, private boolean DEFAULT true)
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_pipe_create_pipe'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.create_pipe(text, integer, boolean) IS 'Creates a registered pipe, private to the current user by default; 0 created, 1 no free slot';

CREATE FUNCTION dbms_pipe.remove_pipe(pipename text)
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_pipe_remove_pipe'
LANGUAGE C STRICT VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.remove_pipe(text) IS 'Removes a pipe and its messages; returns 0';

CREATE FUNCTION dbms_pipe.purge(pipename text)
RETURNS void AS 'MODULE_PATHNAME', 'dbms_pipe_purge'
LANGUAGE C STRICT VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.purge(text) IS 'Discards the messages of a pipe; an unregistered pipe goes with them';

CREATE FUNCTION dbms_pipe.list_pipes(OUT name varchar, OUT items integer, OUT size integer,
                                     OUT "limit" integer, OUT private boolean, OUT owner varchar)
RETURNS SETOF record AS 'MODULE_PATHNAME', 'dbms_pipe_list_pipes'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.list_pipes() IS 'Lists the pipes with their queued messages, bytes, limit and owner';

CREATE FUNCTION dbms_pipe.unique_session_name()
RETURNS varchar AS 'MODULE_PATHNAME', 'dbms_pipe_unique_session_name'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unique_session_name() IS 'A pipe name unique to the current session';

-- dbms_alert: named alerts signalled in a transaction and delivered at commit.
CREATE SCHEMA dbms_alert;
GRANT USAGE ON SCHEMA dbms_alert TO PUBLIC;

CREATE FUNCTION dbms_alert.register(name text)
RETURNS void AS 'MODULE_PATHNAME', 'dbms_alert_register'
LANGUAGE C STRICT VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.register(text) IS 'Registers the session for an alert';

CREATE FUNCTION dbms_alert.remove(name text)
RETURNS void AS 'MODULE_PATHNAME', 'dbms_alert_remove'
LANGUAGE C STRICT VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.remove(text) IS 'Unregisters the session from an alert and drops its queued occurrences';

CREATE FUNCTION dbms_alert.removeall()
RETURNS void AS 'MODULE_PATHNAME', 'dbms_alert_removeall'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.removeall() IS 'Unregisters the session from every alert';

CREATE FUNCTION dbms_alert.signal(name text, message text)
RETURNS void AS 'MODULE_PATHNAME', 'dbms_alert_signal'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.signal(text, text) IS 'Signals an alert, delivered when the transaction commits';

CREATE FUNCTION dbms_alert.waitany(timeout double precision, OUT name text, OUT message text, OUT status integer)
AS 'MODULE_PATHNAME', 'dbms_alert_waitany'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.waitany(double precision) IS 'Waits up to timeout seconds for any registered alert; status 0 received, 1 timed out';

CREATE FUNCTION dbms_alert.waitany(OUT name text, OUT message text, OUT status integer)
AS 'MODULE_PATHNAME', 'dbms_alert_waitany_maxwait'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.waitany() IS 'Waits up to 86400000 seconds for any registered alert';

CREATE FUNCTION dbms_alert.waitone(name text, timeout double precision, OUT message text, OUT status integer)
AS 'MODULE_PATHNAME', 'dbms_alert_waitone'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.waitone(text, double precision) IS 'Waits up to timeout seconds for the named alert; status 0 received, 1 timed out';

CREATE FUNCTION dbms_alert.waitone(name text, OUT message text, OUT status integer)
AS 'MODULE_PATHNAME', 'dbms_alert_waitone_maxwait'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.waitone(text) IS 'Waits up to 86400000 seconds for the named alert';

CREATE FUNCTION dbms_alert.set_defaults(sensitivity double precision)
RETURNS void AS 'MODULE_PATHNAME', 'dbms_alert_set_defaults'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.set_defaults(double precision) IS 'Not supported: always raises feature not supported';

CREATE FUNCTION dbms_alert.defered_signal()
RETURNS trigger AS 'MODULE_PATHNAME', 'dbms_alert_defered_signal'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.defered_signal() IS 'Trigger function kept for compatibility; does nothing';
-- dbms_sql: dynamic SQL through numbered cursors with named bind variables.
CREATE SCHEMA dbms_sql;
GRANT USAGE ON SCHEMA dbms_sql TO PUBLIC;

-- One result column as describe_columns reports it.
CREATE TYPE dbms_sql.desc_rec AS (
    col_type integer,
    col_max_len integer,
    col_name text,
    col_name_len integer,
    col_schema_name text,
    col_schema_name_len integer,
    col_precision integer,
    col_scale integer,
    col_charsetid integer,
    col_charsetform integer,
    col_null_ok boolean,
    col_type_name text,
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
RETURNS void AS 'MODULE_PATHNAME', 'dbms_sql_close_cursor'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.close_cursor(integer) IS 'Closes the cursor and frees everything it holds';

CREATE FUNCTION dbms_sql.parse(c integer, statement text, language_flag integer DEFAULT 1)
RETURNS void AS 'MODULE_PATHNAME', 'dbms_sql_parse'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.parse(integer, text, integer) IS 'Parses a statement with :name bind variables into the cursor';

CREATE FUNCTION dbms_sql.bind_variable(c integer, name text, value "any")
RETURNS void AS 'MODULE_PATHNAME', 'dbms_sql_bind_variable'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.bind_variable(integer, text, "any") IS 'Binds a value to a bind variable';

CREATE FUNCTION dbms_sql.bind_variable_f(c integer, name text, value "any")
RETURNS void AS 'MODULE_PATHNAME', 'dbms_sql_bind_variable_f'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.bind_variable_f(integer, text, "any") IS 'Binds a value to a bind variable (same as bind_variable)';

CREATE FUNCTION dbms_sql.bind_array(c integer, name text, table_variable anycompatiblearray)
RETURNS void AS 'MODULE_PATHNAME', 'dbms_sql_bind_array_3'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.bind_array(integer, text, anycompatiblearray) IS 'Binds an array to a bind variable: the statement runs once per element';

CREATE FUNCTION dbms_sql.bind_array(c integer, name text, table_variable anycompatiblearray, index1 integer, index2 integer)
RETURNS void AS 'MODULE_PATHNAME', 'dbms_sql_bind_array_5'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.bind_array(integer, text, anycompatiblearray, integer, integer) IS 'Binds an array to a bind variable, running the statement for elements index1 to index2';

CREATE FUNCTION dbms_sql.define_column(c integer, "position" integer, "column" "any", column_size integer DEFAULT -1)
RETURNS void AS 'MODULE_PATHNAME', 'dbms_sql_define_column'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.define_column(integer, integer, "any", integer) IS 'Defines the type (and size) of a result column';

CREATE FUNCTION dbms_sql.define_array(c integer, "position" integer, table_variable anycompatiblearray, cnt integer, lower_bnd integer DEFAULT 1)
RETURNS void AS 'MODULE_PATHNAME', 'dbms_sql_define_array'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.define_array(integer, integer, anycompatiblearray, integer, integer) IS 'Defines a result column read cnt rows at a time as an array';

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
COMMENT ON FUNCTION dbms_sql.last_row_count() IS 'Rows handed out by the session''s last fetch (0 after an execute)';

CREATE PROCEDURE dbms_sql.column_value(c integer, "position" integer, INOUT value anyelement)
AS 'MODULE_PATHNAME', 'dbms_sql_column_value'
LANGUAGE C;
COMMENT ON PROCEDURE dbms_sql.column_value(integer, integer, anyelement) IS 'Stores the value of a column of the fetched row (or batch) in the variable';

CREATE FUNCTION dbms_sql.column_value_f(c integer, "position" integer, value anyelement)
RETURNS anyelement AS 'MODULE_PATHNAME', 'dbms_sql_column_value_f'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.column_value_f(integer, integer, anyelement) IS 'Returns the value of a column of the fetched row (or batch), typed like the third argument';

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
RETURNS void AS 'MODULE_PATHNAME', 'dbms_sql_debug_cursor'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.debug_cursor(integer) IS 'Reports the cursor''s statement, bindings and column definitions as notices';
-- plvlex: the token scanner for SQL text.
CREATE SCHEMA plvlex;
GRANT USAGE ON SCHEMA plvlex TO PUBLIC;

CREATE FUNCTION plvlex.tokens(str text, skip_spaces boolean, qualified_names boolean,
                              OUT start_pos integer, OUT token text, OUT keycode integer,
                              OUT class text, OUT separator text, OUT mod text)
RETURNS SETOF record AS 'MODULE_PATHNAME', 'plvlex_tokens'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvlex.tokens(text, boolean, boolean) IS 'Splits SQL text into tokens with their position, class, keyword code and modifier';
-- dbms_assert: quoting and checks of the pieces spliced into SQL text.
CREATE SCHEMA dbms_assert;
GRANT USAGE ON SCHEMA dbms_assert TO PUBLIC;

CREATE FUNCTION dbms_assert.enquote_literal(str text)
RETURNS text AS 'MODULE_PATHNAME', 'dbms_assert_enquote_literal'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_assert.enquote_literal(text) IS 'Quotes the text as a string literal';

CREATE FUNCTION dbms_assert.enquote_name(str text, capitalize boolean DEFAULT true)
RETURNS text AS 'MODULE_PATHNAME', 'dbms_assert_enquote_name'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_assert.enquote_name(text, boolean) IS 'Quotes the text as a name where needed; folds the result to lower case unless capitalize is false';

CREATE FUNCTION dbms_assert.noop(str text)
RETURNS text AS 'MODULE_PATHNAME', 'dbms_assert_noop'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_assert.noop(text) IS 'Returns the text unchanged';

CREATE FUNCTION dbms_assert.qualified_sql_name(str text)
RETURNS text AS 'MODULE_PATHNAME', 'dbms_assert_qualified_sql_name'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_assert.qualified_sql_name(text) IS 'Returns the text if it is a qualified SQL name, else raises 44004';

CREATE FUNCTION dbms_assert.simple_sql_name(str text)
RETURNS text AS 'MODULE_PATHNAME', 'dbms_assert_simple_sql_name'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_assert.simple_sql_name(text) IS 'Returns the text if it is a simple SQL name, else raises 44003';

CREATE FUNCTION dbms_assert.schema_name(str text)
RETURNS text AS 'MODULE_PATHNAME', 'dbms_assert_schema_name'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_assert.schema_name(text) IS 'Returns the text if it names a schema the current user may use, else raises 44001';

CREATE FUNCTION dbms_assert.object_name(str text)
RETURNS text AS 'MODULE_PATHNAME', 'dbms_assert_object_name'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_assert.object_name(text) IS 'Returns the text if it names an existing relation, else raises 44002';

CREATE FUNCTION dbms_assert.sql_object_name(str text)
RETURNS text AS 'MODULE_PATHNAME', 'dbms_assert_object_name'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_assert.sql_object_name(text) IS 'Returns the text if it names an existing relation, else raises 44002 (same as object_name)';
-- utl_file: server-side text files inside the directories listed in
-- utl_file.utl_file_dir.
CREATE SCHEMA utl_file;
GRANT USAGE ON SCHEMA utl_file TO PUBLIC;

-- The directories the package may use, optionally under an alias that SQL
-- code names as the location. Every role may read the list; only the owner
-- (the superuser who installed the extension) may change it.
CREATE TABLE utl_file.utl_file_dir (dir text, dirname text);
REVOKE ALL ON utl_file.utl_file_dir FROM PUBLIC;
GRANT SELECT ON utl_file.utl_file_dir TO PUBLIC;
COMMENT ON TABLE utl_file.utl_file_dir IS 'Directories utl_file may use (dir), with an optional alias (dirname)';
-- The list is configuration: pg_dump keeps its rows.
SELECT pg_catalog.pg_extension_config_dump('utl_file.utl_file_dir', '');

-- An open file of the session.
CREATE DOMAIN utl_file.file_type AS integer;
COMMENT ON DOMAIN utl_file.file_type IS 'Handle of a file opened by utl_file.fopen';

CREATE FUNCTION utl_file.fopen(location text, filename text, open_mode text,
                               max_linesize integer DEFAULT 1024, encoding text DEFAULT NULL)
RETURNS utl_file.file_type AS 'MODULE_PATHNAME', 'utl_file_fopen'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.fopen(text, text, text, integer, text) IS 'Opens a file for reading (r), writing (w) or appending (a) and returns its handle';

CREATE FUNCTION utl_file.is_open(file utl_file.file_type)
RETURNS boolean AS 'MODULE_PATHNAME', 'utl_file_is_open'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.is_open(utl_file.file_type) IS 'Tells whether the handle names an open file';

CREATE FUNCTION utl_file.get_line(file utl_file.file_type, len integer DEFAULT NULL)
RETURNS text AS 'MODULE_PATHNAME', 'utl_file_get_line'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.get_line(utl_file.file_type, integer) IS 'Reads the next line; raises no_data_found at the end of the file';

CREATE PROCEDURE utl_file.get_line(file utl_file.file_type, INOUT buffer text, len integer DEFAULT NULL)
LANGUAGE sql
AS 'SELECT utl_file.get_line($1, $3)';
COMMENT ON PROCEDURE utl_file.get_line(utl_file.file_type, text, integer) IS 'Reads the next line into buffer; raises no_data_found at the end of the file';

CREATE FUNCTION utl_file.get_nextline(file utl_file.file_type)
RETURNS text AS 'MODULE_PATHNAME', 'utl_file_get_nextline'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.get_nextline(utl_file.file_type) IS 'Reads the next line; NULL at the end of the file';

CREATE FUNCTION utl_file.put(file utl_file.file_type, buffer text)
RETURNS boolean AS 'MODULE_PATHNAME', 'utl_file_put'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.put(utl_file.file_type, text) IS 'Writes text without a line end';

CREATE FUNCTION utl_file.put_line(file utl_file.file_type, buffer text, autoflush boolean DEFAULT false)
RETURNS boolean AS 'MODULE_PATHNAME', 'utl_file_put_line'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.put_line(utl_file.file_type, text, boolean) IS 'Writes text and a line end, flushing when autoflush is true';

-- Oracle converts numbers and dates to text implicitly; these overloads do
-- the same so migrated calls resolve without casts.
DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['integer', 'bigint', 'numeric', 'double precision',
                             'date', 'timestamp', 'timestamp with time zone']
    LOOP
        EXECUTE pg_catalog.format($f$
            CREATE FUNCTION utl_file.put(file utl_file.file_type, buffer %1$s) RETURNS boolean
            LANGUAGE sql VOLATILE PARALLEL UNSAFE
            AS 'SELECT utl_file.put($1, $2::pg_catalog.text)';
            COMMENT ON FUNCTION utl_file.put(utl_file.file_type, %1$s) IS 'Writes the value as text without a line end';
            CREATE FUNCTION utl_file.put_line(file utl_file.file_type, buffer %1$s, autoflush boolean DEFAULT false)
            RETURNS boolean
            LANGUAGE sql VOLATILE PARALLEL UNSAFE
            AS 'SELECT utl_file.put_line($1, $2::pg_catalog.text, $3)';
            COMMENT ON FUNCTION utl_file.put_line(utl_file.file_type, %1$s, boolean) IS 'Writes the value as text and a line end';
        $f$, t);
    END LOOP;
END
$$;

CREATE FUNCTION utl_file.new_line(file utl_file.file_type, lines integer DEFAULT 1)
RETURNS boolean AS 'MODULE_PATHNAME', 'utl_file_new_line'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.new_line(utl_file.file_type, integer) IS 'Writes line ends (one by default)';

CREATE FUNCTION utl_file.putf(file utl_file.file_type, format text,
                              arg1 text DEFAULT NULL, arg2 text DEFAULT NULL, arg3 text DEFAULT NULL,
                              arg4 text DEFAULT NULL, arg5 text DEFAULT NULL)
RETURNS boolean AS 'MODULE_PATHNAME', 'utl_file_putf'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.putf(utl_file.file_type, text, text, text, text, text, text) IS 'Writes a format where %s takes the next argument, %% is a percent sign and \n a line feed';

CREATE FUNCTION utl_file.fflush(file utl_file.file_type)
RETURNS void AS 'MODULE_PATHNAME', 'utl_file_fflush'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.fflush(utl_file.file_type) IS 'Writes buffered data to the file';

CREATE FUNCTION utl_file.fclose(file utl_file.file_type)
RETURNS utl_file.file_type AS 'MODULE_PATHNAME', 'utl_file_fclose'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.fclose(utl_file.file_type) IS 'Closes the file and returns NULL';

CREATE FUNCTION utl_file.fclose_all()
RETURNS void AS 'MODULE_PATHNAME', 'utl_file_fclose_all'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.fclose_all() IS 'Closes every file the session has open';

CREATE FUNCTION utl_file.fremove(location text, filename text)
RETURNS void AS 'MODULE_PATHNAME', 'utl_file_fremove'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.fremove(text, text) IS 'Deletes a file';

CREATE FUNCTION utl_file.frename(src_location text, src_filename text, dest_location text,
                                 dest_filename text, overwrite boolean DEFAULT false)
RETURNS void AS 'MODULE_PATHNAME', 'utl_file_frename'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.frename(text, text, text, text, boolean) IS 'Renames a file; an existing target is replaced only when overwrite is true';

CREATE FUNCTION utl_file.fcopy(src_location text, src_filename text, dest_location text,
                               dest_filename text, start_line integer DEFAULT 1, end_line integer DEFAULT NULL)
RETURNS void AS 'MODULE_PATHNAME', 'utl_file_fcopy'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.fcopy(text, text, text, text, integer, integer) IS 'Copies lines start_line to end_line (default: all) of a file into a new file';

CREATE FUNCTION utl_file.fgetattr(location text, filename text,
                                  OUT fexists boolean, OUT file_length bigint, OUT block_size integer)
AS 'MODULE_PATHNAME', 'utl_file_fgetattr'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.fgetattr(text, text) IS 'Returns whether the file exists, its length in bytes and the block size';


CREATE FUNCTION utl_file.tmpdir()
RETURNS text AS 'MODULE_PATHNAME', 'utl_file_tmpdir'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.tmpdir() IS 'Returns the system directory for temporary files';
-- Date and time functions: month and weekday arithmetic, truncation and
-- rounding by format, to_date, sysdate and the time zones.

CREATE FUNCTION add_months(date, integer)
RETURNS date AS 'MODULE_PATHNAME', 'add_months'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION add_months(date, integer) IS 'Adds months to a date; a month end stays a month end, a day past the target month''s end is clipped';

CREATE FUNCTION last_day(date)
RETURNS date AS 'MODULE_PATHNAME', 'last_day'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION last_day(date) IS 'Returns the last day of the date''s month';

CREATE FUNCTION months_between(date, date)
RETURNS numeric AS 'MODULE_PATHNAME', 'months_between'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION months_between(date, date) IS 'Returns the months from the second date to the first, the fraction in 31-day months';

CREATE FUNCTION next_day(date, text)
RETURNS date AS 'MODULE_PATHNAME', 'next_day'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION next_day(date, text) IS 'Returns the first later date on the named weekday';

CREATE FUNCTION next_day(date, integer)
RETURNS date AS 'MODULE_PATHNAME', 'next_day_by_index'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION next_day(date, integer) IS 'Returns the first later date on weekday 1 (Sunday) to 7 (Saturday)';

CREATE FUNCTION trunc(date, fmt text DEFAULT 'DD')
RETURNS date AS 'MODULE_PATHNAME', 'ora_date_trunc'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION trunc(date, text) IS 'Truncates a date to the start of the unit the format names (default DD)';

CREATE FUNCTION round(date, fmt text DEFAULT 'DD')
RETURNS date AS 'MODULE_PATHNAME', 'ora_date_round'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION round(date, text) IS 'Rounds a date to the nearest start of the unit the format names (default DD)';

CREATE FUNCTION trunc(timestamp, fmt text DEFAULT 'DD')
RETURNS timestamp AS 'MODULE_PATHNAME', 'ora_timestamp_trunc'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION trunc(timestamp, text) IS 'Truncates a timestamp to the start of the unit the format names (default DD)';

CREATE FUNCTION round(timestamp, fmt text DEFAULT 'DD')
RETURNS timestamp AS 'MODULE_PATHNAME', 'ora_timestamp_round'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION round(timestamp, text) IS 'Rounds a timestamp to the nearest start of the unit the format names (default DD)';

CREATE FUNCTION trunc(timestamptz, fmt text DEFAULT 'DD')
RETURNS timestamptz AS 'MODULE_PATHNAME', 'ora_timestamptz_trunc'
LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION trunc(timestamptz, text) IS 'Truncates a timestamptz in the session time zone to the start of the unit the format names (default DD)';

CREATE FUNCTION round(timestamptz, fmt text DEFAULT 'DD')
RETURNS timestamptz AS 'MODULE_PATHNAME', 'ora_timestamptz_round'
LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION round(timestamptz, text) IS 'Rounds a timestamptz in the session time zone to the nearest start of the unit the format names (default DD)';

CREATE FUNCTION oracle.to_date(text)
RETURNS timestamp AS 'MODULE_PATHNAME', 'ora_to_date'
LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_date(text) IS 'Reads a timestamp under velmic.nls_date_format (or the server''s input rules when unset); the empty string gives NULL';

CREATE FUNCTION oracle.to_date(text, text)
RETURNS timestamp LANGUAGE sql STABLE PARALLEL SAFE
RETURN CASE WHEN $1 <> '' THEN pg_catalog.to_timestamp($1, $2)::timestamp END;
COMMENT ON FUNCTION oracle.to_date(text, text) IS 'Reads a timestamp, time of day included, by a format picture; the empty string gives NULL';

CREATE FUNCTION sysdate()
RETURNS timestamp AS 'MODULE_PATHNAME', 'velmic_sysdate'
LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION sysdate() IS 'Returns the statement''s start time in velmic.timezone, to the second';

CREATE FUNCTION sessiontimezone()
RETURNS text AS 'MODULE_PATHNAME', 'velmic_sessiontimezone'
LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION sessiontimezone() IS 'Returns the session''s TimeZone setting';

CREATE FUNCTION dbtimezone()
RETURNS text AS 'MODULE_PATHNAME', 'velmic_dbtimezone'
LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION dbtimezone() IS 'Returns velmic.timezone, the time zone of sysdate';

-- Migrated code holds Oracle dates in timestamp columns: the same
-- functions on timestamp keep the time of day, and the timestamptz forms
-- work in the session's time zone (they also let bare literals resolve).

CREATE FUNCTION add_months(timestamp, integer)
RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN pg_catalog.isfinite($1) THEN add_months($1::date, $2) + $1::time ELSE $1 END;
COMMENT ON FUNCTION add_months(timestamp, integer) IS 'Adds months to a timestamp, keeping the time of day';

CREATE FUNCTION add_months(timestamptz, integer)
RETURNS timestamptz LANGUAGE sql STABLE PARALLEL SAFE
RETURN add_months($1::timestamp, $2)::timestamptz;
COMMENT ON FUNCTION add_months(timestamptz, integer) IS 'Adds months to a timestamptz in the session time zone, keeping the time of day';

-- Other numeric month counts (smallint, bigint, numeric, real) resolve to
-- these; a fraction is dropped, as Oracle does when it converts the count.
CREATE FUNCTION add_months(date, double precision)
RETURNS date LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN add_months($1, pg_catalog.trunc($2)::integer);
COMMENT ON FUNCTION add_months(date, double precision) IS 'Adds the whole part of a month count to a date';

CREATE FUNCTION add_months(timestamp, double precision)
RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN add_months($1, pg_catalog.trunc($2)::integer);
COMMENT ON FUNCTION add_months(timestamp, double precision) IS 'Adds the whole part of a month count to a timestamp, keeping the time of day';

CREATE FUNCTION add_months(timestamptz, double precision)
RETURNS timestamptz LANGUAGE sql STABLE PARALLEL SAFE
RETURN add_months($1, pg_catalog.trunc($2)::integer);
COMMENT ON FUNCTION add_months(timestamptz, double precision) IS 'Adds the whole part of a month count to a timestamptz in the session time zone';

CREATE FUNCTION last_day(timestamp)
RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN pg_catalog.isfinite($1) THEN last_day($1::date) + $1::time ELSE $1 END;
COMMENT ON FUNCTION last_day(timestamp) IS 'Returns the last day of the timestamp''s month at the same time of day';

CREATE FUNCTION last_day(timestamptz)
RETURNS timestamptz LANGUAGE sql STABLE PARALLEL SAFE
RETURN last_day($1::timestamp)::timestamptz;
COMMENT ON FUNCTION last_day(timestamptz) IS 'Returns the last day of the month in the session time zone at the same time of day';

CREATE FUNCTION next_day(timestamp, text)
RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN pg_catalog.isfinite($1) THEN next_day($1::date, $2) + $1::time
            ELSE next_day($1::date, $2)::timestamp END;
COMMENT ON FUNCTION next_day(timestamp, text) IS 'Returns the first later day on the named weekday at the same time of day';

CREATE FUNCTION next_day(timestamptz, text)
RETURNS timestamptz LANGUAGE sql STABLE PARALLEL SAFE
RETURN next_day($1::timestamp, $2)::timestamptz;
COMMENT ON FUNCTION next_day(timestamptz, text) IS 'Returns the first later day on the named weekday in the session time zone at the same time of day';

CREATE FUNCTION next_day(timestamp, integer)
RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN pg_catalog.isfinite($1) THEN next_day($1::date, $2) + $1::time
            ELSE next_day($1::date, $2)::timestamp END;
COMMENT ON FUNCTION next_day(timestamp, integer) IS 'Returns the first later day on weekday 1 (Sunday) to 7 (Saturday) at the same time of day';

CREATE FUNCTION next_day(timestamptz, integer)
RETURNS timestamptz LANGUAGE sql STABLE PARALLEL SAFE
RETURN next_day($1::timestamp, $2)::timestamptz;
COMMENT ON FUNCTION next_day(timestamptz, integer) IS 'Returns the first later day on weekday 1 (Sunday) to 7 (Saturday) in the session time zone';

-- Oracle counts the time of day in the fraction, except between equal days
-- of the month or two month ends, which are whole months apart.
CREATE FUNCTION months_between(timestamp, timestamp)
RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE
    WHEN NOT pg_catalog.isfinite($1) OR NOT pg_catalog.isfinite($2)
        THEN months_between($1::date, $2::date)
    WHEN pg_catalog.date_part('day', $1) = pg_catalog.date_part('day', $2)
      OR ($1::date = last_day($1::date) AND $2::date = last_day($2::date))
        THEN months_between($1::date, $2::date)
    ELSE ((pg_catalog.date_part('year', $1) - pg_catalog.date_part('year', $2)) * 12
          + pg_catalog.date_part('month', $1) - pg_catalog.date_part('month', $2)
          + (pg_catalog.date_part('day', $1) - pg_catalog.date_part('day', $2)
             + (pg_catalog.date_part('epoch', $1::time) - pg_catalog.date_part('epoch', $2::time)) / 86400) / 31
         )::numeric
END;
COMMENT ON FUNCTION months_between(timestamp, timestamp) IS 'Returns the months from the second timestamp to the first, the fraction (time of day included) in 31-day months';

CREATE FUNCTION months_between(timestamptz, timestamptz)
RETURNS numeric LANGUAGE sql STABLE PARALLEL SAFE
RETURN months_between($1::timestamp, $2::timestamp);
COMMENT ON FUNCTION months_between(timestamptz, timestamptz) IS 'Returns the months between two timestamptz values in the session time zone';
-- zededud: the session's business-day calendar. The calendar lives in the
-- session, so nothing that reads it runs in a parallel worker.
CREATE SCHEMA zededud;
GRANT USAGE ON SCHEMA zededud TO PUBLIC;

CREATE FUNCTION zededud.add_bizdays(day date, days integer)
RETURNS date AS 'MODULE_PATHNAME', 'zededud_add_bizdays'
LANGUAGE C VOLATILE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION zededud.add_bizdays(date, integer) IS 'Returns the date the given number of business days later (negative: earlier)';

CREATE FUNCTION zededud.nearest_bizday(day date)
RETURNS date AS 'MODULE_PATHNAME', 'zededud_nearest_bizday'
LANGUAGE C VOLATILE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION zededud.nearest_bizday(date) IS 'Returns the nearer of the business days before and after the date (the earlier on a tie)';

CREATE FUNCTION zededud.next_bizday(day date)
RETURNS date AS 'MODULE_PATHNAME', 'zededud_next_bizday'
LANGUAGE C VOLATILE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION zededud.next_bizday(date) IS 'Returns the first business day after the date';

CREATE FUNCTION zededud.prev_bizday(day date)
RETURNS date AS 'MODULE_PATHNAME', 'zededud_prev_bizday'
LANGUAGE C VOLATILE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION zededud.prev_bizday(date) IS 'Returns the last business day before the date';

CREATE FUNCTION zededud.bizdays_between(day1 date, day2 date)
RETURNS integer AS 'MODULE_PATHNAME', 'zededud_bizdays_between'
LANGUAGE C VOLATILE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION zededud.bizdays_between(date, date) IS 'Counts the business days from the earlier to the later date, the start counted only with include_start on';

CREATE FUNCTION zededud.isbizday(day date)
RETURNS boolean AS 'MODULE_PATHNAME', 'zededud_isbizday'
LANGUAGE C VOLATILE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION zededud.isbizday(date) IS 'Tells whether the date is a business day';

CREATE FUNCTION zededud.set_nonbizday(dow text)
RETURNS void AS 'MODULE_PATHNAME', 'zededud_set_nonbizday_dow'
LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION zededud.set_nonbizday(text) IS 'Marks a weekday (English name) as a non-business day';

CREATE FUNCTION zededud.unset_nonbizday(dow text)
RETURNS void AS 'MODULE_PATHNAME', 'zededud_unset_nonbizday_dow'
LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION zededud.unset_nonbizday(text) IS 'Makes a weekday (English name) a business day again';

CREATE FUNCTION zededud.set_nonbizday(day date, repeat boolean DEFAULT false)
RETURNS void AS 'MODULE_PATHNAME', 'zededud_set_nonbizday_day'
LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION zededud.set_nonbizday(date, boolean) IS 'Registers a holiday on the date, or on its day and month every year when repeat is true';

CREATE FUNCTION zededud.unset_nonbizday(day date, repeat boolean DEFAULT false)
RETURNS void AS 'MODULE_PATHNAME', 'zededud_unset_nonbizday_day'
LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION zededud.unset_nonbizday(date, boolean) IS 'Removes a holiday registered on the date (repeat false) or its day and month (repeat true)';

CREATE FUNCTION zededud.use_easter(useit boolean DEFAULT true)
RETURNS void AS 'MODULE_PATHNAME', 'zededud_use_easter'
LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION zededud.use_easter(boolean) IS 'Switches Easter Sunday and Easter Monday as non-business days on or off';

CREATE FUNCTION zededud.using_easter()
RETURNS boolean AS 'MODULE_PATHNAME', 'zededud_using_easter'
LANGUAGE C VOLATILE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION zededud.using_easter() IS 'Tells whether Easter Sunday and Monday are non-business days';

CREATE FUNCTION zededud.use_great_friday(useit boolean DEFAULT true)
RETURNS void AS 'MODULE_PATHNAME', 'zededud_use_great_friday'
LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION zededud.use_great_friday(boolean) IS 'Switches Good Friday as a non-business day on or off';

CREATE FUNCTION zededud.using_great_friday()
RETURNS boolean AS 'MODULE_PATHNAME', 'zededud_using_great_friday'
LANGUAGE C VOLATILE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION zededud.using_great_friday() IS 'Tells whether Good Friday is a non-business day';

CREATE FUNCTION zededud.include_start(include boolean DEFAULT true)
RETURNS void AS 'MODULE_PATHNAME', 'zededud_include_start'
LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION zededud.include_start(boolean) IS 'Sets whether bizdays_between counts its start day';

CREATE FUNCTION zededud.including_start()
RETURNS boolean AS 'MODULE_PATHNAME', 'zededud_including_start'
LANGUAGE C VOLATILE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION zededud.including_start() IS 'Tells whether bizdays_between counts its start day';

CREATE FUNCTION zededud.default_holidays(country text)
RETURNS void AS 'MODULE_PATHNAME', 'zededud_default_holidays'
LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION zededud.default_holidays(text) IS 'Loads a country''s calendar: Czech, Germany, Poland, Austria, Slovakia, Russia, Gb or Usa';

CREATE FUNCTION zededud.version()
RETURNS cstring AS 'MODULE_PATHNAME', 'zededud_version'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION zededud.version() IS 'Returns the version string of the business-day calendar';

CREATE FUNCTION zededud.days_inmonth(day date)
RETURNS integer AS 'MODULE_PATHNAME', 'zededud_days_inmonth'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION zededud.days_inmonth(date) IS 'Returns the number of days of the date''s month';

CREATE FUNCTION zededud.isleapyear(day date)
RETURNS boolean AS 'MODULE_PATHNAME', 'zededud_isleapyear'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION zededud.isleapyear(date) IS 'Tells whether the date''s year is a leap year';

-- Migrated code passes Oracle dates as timestamps: the same routines on
-- timestamp and timestamptz (the latter in the session time zone, and the
-- form bare literals resolve to). Results that are days keep the time of day.
DO $$
DECLARE
    t text;
    vol text;
BEGIN
    FOREACH t IN ARRAY ARRAY['timestamp', 'timestamptz'] LOOP
        EXECUTE format($f$
            CREATE FUNCTION zededud.add_bizdays(day %1$s, days integer) RETURNS %1$s
            LANGUAGE sql VOLATILE PARALLEL RESTRICTED
            RETURN CASE WHEN pg_catalog.isfinite(day)
                        THEN (zededud.add_bizdays(day::date, days) + day::time)::%1$s ELSE day END;
            COMMENT ON FUNCTION zededud.add_bizdays(%1$s, integer) IS 'Returns the day the given number of business days later (negative: earlier), at the same time of day';

            CREATE FUNCTION zededud.nearest_bizday(day %1$s) RETURNS %1$s
            LANGUAGE sql VOLATILE PARALLEL RESTRICTED
            RETURN CASE WHEN pg_catalog.isfinite(day)
                        THEN (zededud.nearest_bizday(day::date) + day::time)::%1$s ELSE day END;
            COMMENT ON FUNCTION zededud.nearest_bizday(%1$s) IS 'Returns the nearer business day before or after, at the same time of day';

            CREATE FUNCTION zededud.next_bizday(day %1$s) RETURNS %1$s
            LANGUAGE sql VOLATILE PARALLEL RESTRICTED
            RETURN CASE WHEN pg_catalog.isfinite(day)
                        THEN (zededud.next_bizday(day::date) + day::time)::%1$s ELSE day END;
            COMMENT ON FUNCTION zededud.next_bizday(%1$s) IS 'Returns the first business day after, at the same time of day';

            CREATE FUNCTION zededud.prev_bizday(day %1$s) RETURNS %1$s
            LANGUAGE sql VOLATILE PARALLEL RESTRICTED
            RETURN CASE WHEN pg_catalog.isfinite(day)
                        THEN (zededud.prev_bizday(day::date) + day::time)::%1$s ELSE day END;
            COMMENT ON FUNCTION zededud.prev_bizday(%1$s) IS 'Returns the last business day before, at the same time of day';

            CREATE FUNCTION zededud.bizdays_between(day1 %1$s, day2 %1$s) RETURNS integer
            LANGUAGE sql VOLATILE PARALLEL RESTRICTED
            RETURN zededud.bizdays_between(day1::date, day2::date);
            COMMENT ON FUNCTION zededud.bizdays_between(%1$s, %1$s) IS 'Counts the business days between the days of two timestamps';

            CREATE FUNCTION zededud.isbizday(day %1$s) RETURNS boolean
            LANGUAGE sql VOLATILE PARALLEL RESTRICTED
            RETURN zededud.isbizday(day::date);
            COMMENT ON FUNCTION zededud.isbizday(%1$s) IS 'Tells whether the day is a business day';

            CREATE FUNCTION zededud.set_nonbizday(day %1$s, repeat boolean DEFAULT false) RETURNS void
            LANGUAGE sql VOLATILE PARALLEL UNSAFE
            RETURN zededud.set_nonbizday(day::date, repeat);
            COMMENT ON FUNCTION zededud.set_nonbizday(%1$s, boolean) IS 'Registers a holiday on the day, or on its day and month every year when repeat is true';

            CREATE FUNCTION zededud.unset_nonbizday(day %1$s, repeat boolean DEFAULT false) RETURNS void
            LANGUAGE sql VOLATILE PARALLEL UNSAFE
            RETURN zededud.unset_nonbizday(day::date, repeat);
            COMMENT ON FUNCTION zededud.unset_nonbizday(%1$s, boolean) IS 'Removes a holiday registered on the day or its day and month';
        $f$, t);
        vol := CASE t WHEN 'timestamp' THEN 'IMMUTABLE' ELSE 'STABLE' END;
        EXECUTE format($f$
            CREATE FUNCTION zededud.days_inmonth(day %1$s) RETURNS integer
            LANGUAGE sql %2$s PARALLEL SAFE
            RETURN zededud.days_inmonth(day::date);
            COMMENT ON FUNCTION zededud.days_inmonth(%1$s) IS 'Returns the number of days of the month';

            CREATE FUNCTION zededud.isleapyear(day %1$s) RETURNS boolean
            LANGUAGE sql %2$s PARALLEL SAFE
            RETURN zededud.isleapyear(day::date);
            COMMENT ON FUNCTION zededud.isleapyear(%1$s) IS 'Tells whether the year is a leap year';
        $f$, t, vol);
    END LOOP;
END
$$;
-- Display-width padding, char length with trailing blanks, and conversions
-- between numbers, timestamps and text and between character forms.

CREATE FUNCTION oracle.lpad(str text, len integer, pad text) RETURNS text
AS 'MODULE_PATHNAME', 'velmic_lpad' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.lpad(text, integer, text) IS 'Pads str on the left with pad to len display columns, or cuts it to that width';

CREATE FUNCTION oracle.lpad(str text, len integer) RETURNS text
AS $$ SELECT oracle.lpad($1, $2, ' ') $$ LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.lpad(text, integer) IS 'Pads str on the left with spaces to len display columns, or cuts it to that width';

CREATE FUNCTION oracle.rpad(str text, len integer, pad text) RETURNS text
AS 'MODULE_PATHNAME', 'velmic_rpad' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.rpad(text, integer, text) IS 'Pads str on the right with pad to len display columns, or cuts it to that width';

CREATE FUNCTION oracle.rpad(str text, len integer) RETURNS text
AS $$ SELECT oracle.rpad($1, $2, ' ') $$ LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.rpad(text, integer) IS 'Pads str on the right with spaces to len display columns, or cuts it to that width';

CREATE FUNCTION oracle.length(str bpchar) RETURNS integer
AS 'MODULE_PATHNAME', 'velmic_bpcharlen' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.length(bpchar) IS 'Length of a char value in characters, trailing blanks included';

-- to_char(x) and to_number(str) without a format: no built-in has these
-- shapes, so they are in the extension's schema and work right after
-- CREATE EXTENSION; the same functions are in oracle as well, where the
-- functions named like built-ins are looked for. A text overload lets an
-- untyped literal resolve; smallint has its own so that it is not printed
-- as a float.
DO $$
DECLARE
    s text;
BEGIN
    FOREACH s IN ARRAY ARRAY[$s$@extschema@$s$, 'oracle']
    LOOP
        EXECUTE format($f$
            CREATE FUNCTION %1$s.to_char(num integer) RETURNS text
            AS 'MODULE_PATHNAME', 'velmic_to_char_int4' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
            COMMENT ON FUNCTION %1$s.to_char(integer) IS 'Decimal text of an integer';

            CREATE FUNCTION %1$s.to_char(num smallint) RETURNS text
            AS 'MODULE_PATHNAME', 'velmic_to_char_int4' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
            COMMENT ON FUNCTION %1$s.to_char(smallint) IS 'Decimal text of an integer';

            CREATE FUNCTION %1$s.to_char(num bigint) RETURNS text
            AS 'MODULE_PATHNAME', 'velmic_to_char_int8' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
            COMMENT ON FUNCTION %1$s.to_char(bigint) IS 'Decimal text of an integer';

            CREATE FUNCTION %1$s.to_char(num real) RETURNS text
            AS 'MODULE_PATHNAME', 'velmic_to_char_float4' LANGUAGE C STABLE STRICT PARALLEL SAFE;
            COMMENT ON FUNCTION %1$s.to_char(real) IS 'Text of a number with the decimal point of lc_numeric';

            CREATE FUNCTION %1$s.to_char(num double precision) RETURNS text
            AS 'MODULE_PATHNAME', 'velmic_to_char_float8' LANGUAGE C STABLE STRICT PARALLEL SAFE;
            COMMENT ON FUNCTION %1$s.to_char(double precision) IS 'Text of a number with the decimal point of lc_numeric';

            CREATE FUNCTION %1$s.to_char(num numeric) RETURNS text
            AS 'MODULE_PATHNAME', 'velmic_to_char_numeric' LANGUAGE C STABLE STRICT PARALLEL SAFE;
            COMMENT ON FUNCTION %1$s.to_char(numeric) IS 'Text of a number without trailing fractional zeros, with the decimal point of lc_numeric';

            CREATE FUNCTION %1$s.to_char(ts timestamp) RETURNS text
            AS 'MODULE_PATHNAME', 'velmic_to_char_timestamp' LANGUAGE C STABLE STRICT PARALLEL SAFE;
            COMMENT ON FUNCTION %1$s.to_char(timestamp) IS 'Text of a timestamp in velmic.nls_date_format, or in the standard output form when that is unset';

            CREATE FUNCTION %1$s.to_char(str text) RETURNS text
            AS 'SELECT $1' LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;
            COMMENT ON FUNCTION %1$s.to_char(text) IS 'Returns a character value unchanged';

            CREATE FUNCTION %1$s.to_number(str text) RETURNS numeric
            AS 'MODULE_PATHNAME', 'velmic_to_number' LANGUAGE C STABLE STRICT PARALLEL SAFE;
            COMMENT ON FUNCTION %1$s.to_number(text) IS 'Number read from text with the decimal point and thousands separator of lc_numeric; NULL for the empty string';
        $f$, s);
    END LOOP;
END
$$;

CREATE FUNCTION to_multi_byte(str text) RETURNS text
AS 'MODULE_PATHNAME', 'velmic_to_multi_byte' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION to_multi_byte(text) IS 'Replaces printable ASCII characters by their full-width forms (UTF8, EUC_JP, EUC_JIS_2004, EUC_CN)';

CREATE FUNCTION to_single_byte(str text) RETURNS text
AS 'MODULE_PATHNAME', 'velmic_to_single_byte' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION to_single_byte(text) IS 'Replaces full-width forms by their ASCII characters (UTF8, EUC_JP, EUC_JIS_2004, EUC_CN)';

CREATE FUNCTION oracle.unistr(str text) RETURNS text
AS 'MODULE_PATHNAME', 'velmic_unistr' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.unistr(text) IS 'Decodes \XXXX, \uXXXX, \+XXXXXX and \UXXXXXXXX escapes and \\ into characters';
-- plvstr and plvchr: positional string and character utilities; Oracle's
-- substr (schema oracle), substrb and instr.
CREATE SCHEMA plvstr;
GRANT USAGE ON SCHEMA plvstr TO PUBLIC;
CREATE SCHEMA plvchr;
GRANT USAGE ON SCHEMA plvchr TO PUBLIC;

-- Oracle's substr, instr and substrb
CREATE FUNCTION oracle.substr(text, integer)
RETURNS text AS 'MODULE_PATHNAME', 'oracle_substr2'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.substr(text, integer) IS 'Characters from a position to the end; a negative position counts from the end';

-- The length rule reads velmic.using_substring_zero_width_in_substr.
CREATE FUNCTION oracle.substr(text, integer, integer)
RETURNS text AS 'MODULE_PATHNAME', 'oracle_substr3'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.substr(text, integer, integer) IS 'Characters from a position with a length; a negative length gives NULL';

-- Oracle truncates fractional positions and lengths.
CREATE FUNCTION oracle.substr(text, numeric)
RETURNS text LANGUAGE sql STRICT IMMUTABLE PARALLEL SAFE
AS $$ SELECT oracle.substr($1, trunc($2)::integer) $$;
COMMENT ON FUNCTION oracle.substr(text, numeric) IS 'Characters from a truncated position to the end';

CREATE FUNCTION oracle.substr(text, numeric, numeric)
RETURNS text LANGUAGE sql STRICT STABLE PARALLEL SAFE
AS $$ SELECT oracle.substr($1, trunc($2)::integer, trunc($3)::integer) $$;
COMMENT ON FUNCTION oracle.substr(text, numeric, numeric) IS 'Characters from a truncated position with a truncated length';

CREATE FUNCTION substrb(text, integer)
RETURNS text AS 'MODULE_PATHNAME', 'oracle_substrb2'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION substrb(text, integer) IS 'Bytes from a byte position to the end; a negative position counts from the end';

CREATE FUNCTION substrb(text, integer, integer)
RETURNS text AS 'MODULE_PATHNAME', 'oracle_substrb3'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION substrb(text, integer, integer) IS 'Bytes from a byte position with a length in bytes';

-- instr has no built-in namesake; it is both stand-alone and in oracle.
CREATE FUNCTION instr(text, text)
RETURNS integer AS 'MODULE_PATHNAME', 'plvstr_instr2'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION instr(text, text) IS 'Position of the first occurrence of a substring, 0 if none';

CREATE FUNCTION instr(text, text, integer)
RETURNS integer AS 'MODULE_PATHNAME', 'plvstr_instr3'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION instr(text, text, integer) IS 'Position of the first occurrence from a position; a negative one searches backwards from the end';

CREATE FUNCTION instr(text, text, integer, integer)
RETURNS integer AS 'MODULE_PATHNAME', 'plvstr_instr4'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION instr(text, text, integer, integer) IS 'Position of the nth occurrence from a position; a negative one searches backwards';

CREATE FUNCTION oracle.instr(text, text)
RETURNS integer AS 'MODULE_PATHNAME', 'plvstr_instr2'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.instr(text, text) IS 'Position of the first occurrence of a substring, 0 if none';

CREATE FUNCTION oracle.instr(text, text, integer)
RETURNS integer AS 'MODULE_PATHNAME', 'plvstr_instr3'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.instr(text, text, integer) IS 'Position of the first occurrence from a position; a negative one searches backwards from the end';

CREATE FUNCTION oracle.instr(text, text, integer, integer)
RETURNS integer AS 'MODULE_PATHNAME', 'plvstr_instr4'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.instr(text, text, integer, integer) IS 'Position of the nth occurrence from a position; a negative one searches backwards';

-- plvstr
CREATE FUNCTION plvstr.normalize(string_in text)
RETURNS text AS 'MODULE_PATHNAME', 'plvstr_normalize'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.normalize(text) IS 'Collapses white space to single spaces and drops control characters';

CREATE FUNCTION plvstr.is_prefix(string_in text, prefix_in text, case_sensitive boolean DEFAULT true)
RETURNS boolean AS 'MODULE_PATHNAME', 'plvstr_is_prefix_text'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.is_prefix(text, text, boolean) IS 'True when the string begins with the prefix';

CREATE FUNCTION plvstr.is_prefix(num_in integer, prefix_in integer)
RETURNS boolean AS 'MODULE_PATHNAME', 'plvstr_is_prefix_int'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.is_prefix(integer, integer) IS 'True when the leading decimal digits of the number are the prefix';

CREATE FUNCTION plvstr.is_prefix(num_in bigint, prefix_in bigint)
RETURNS boolean AS 'MODULE_PATHNAME', 'plvstr_is_prefix_int64'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.is_prefix(bigint, bigint) IS 'True when the leading decimal digits of the number are the prefix';

CREATE FUNCTION plvstr.substr(string_in text, start_in integer)
RETURNS text AS 'MODULE_PATHNAME', 'plvstr_substr2'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.substr(text, integer) IS 'Characters from a position to the end, as oracle.substr';

CREATE FUNCTION plvstr.substr(string_in text, start_in integer, len_in integer)
RETURNS text AS 'MODULE_PATHNAME', 'plvstr_substr3'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.substr(text, integer, integer) IS 'Characters from a position with a length, as oracle.substr';

CREATE FUNCTION plvstr.instr(string_in text, pattern_in text)
RETURNS integer AS 'MODULE_PATHNAME', 'plvstr_instr2'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.instr(text, text) IS 'Position of the first occurrence of a pattern, 0 if none';

CREATE FUNCTION plvstr.instr(string_in text, pattern_in text, start_in integer)
RETURNS integer AS 'MODULE_PATHNAME', 'plvstr_instr3'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.instr(text, text, integer) IS 'Position of the first occurrence from a position; a negative one searches backwards';

CREATE FUNCTION plvstr.instr(string_in text, pattern_in text, start_in integer, nth_in integer)
RETURNS integer AS 'MODULE_PATHNAME', 'plvstr_instr4'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.instr(text, text, integer, integer) IS 'Position of the nth occurrence from a position; a negative one searches backwards';

CREATE FUNCTION plvstr.lpart(string_in text, divider_in text, start_in integer DEFAULT 1,
                             nth_in integer DEFAULT 1, all_if_notfound_in boolean DEFAULT false)
RETURNS text AS 'MODULE_PATHNAME', 'plvstr_lpart'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.lpart(text, text, integer, integer, boolean) IS 'The part of a string before the nth divider';

CREATE FUNCTION plvstr.rpart(string_in text, divider_in text, start_in integer DEFAULT 1,
                             nth_in integer DEFAULT 1, all_if_notfound_in boolean DEFAULT false)
RETURNS text AS 'MODULE_PATHNAME', 'plvstr_rpart'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.rpart(text, text, integer, integer, boolean) IS 'The part of a string after the nth divider';

CREATE FUNCTION plvstr.lstrip(string_in text, substring_in text, num_in integer DEFAULT 1)
RETURNS text AS 'MODULE_PATHNAME', 'plvstr_lstrip'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.lstrip(text, text, integer) IS 'Removes up to num_in leading copies of a substring';

CREATE FUNCTION plvstr.rstrip(string_in text, substring_in text, num_in integer DEFAULT 1)
RETURNS text AS 'MODULE_PATHNAME', 'plvstr_rstrip'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.rstrip(text, text, integer) IS 'Removes up to num_in trailing copies of a substring';

CREATE FUNCTION plvstr.rvrs(string_in text, start_in integer DEFAULT 1, end_in integer DEFAULT NULL)
RETURNS text AS 'MODULE_PATHNAME', 'plvstr_rvrs'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.rvrs(text, integer, integer) IS 'The characters from start to end in reverse order';

CREATE FUNCTION plvstr.left(string_in text, num_in integer)
RETURNS text AS 'MODULE_PATHNAME', 'plvstr_left'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.left(text, integer) IS 'The first n characters, or all but the last -n';

CREATE FUNCTION plvstr.right(string_in text, num_in integer)
RETURNS text AS 'MODULE_PATHNAME', 'plvstr_right'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.right(text, integer) IS 'The last n characters, or all but the first -n';

CREATE FUNCTION plvstr.swap(string_in text, replace_in text, start_in integer DEFAULT 1,
                            oldlen_in integer DEFAULT NULL)
RETURNS text AS 'MODULE_PATHNAME', 'plvstr_swap'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.swap(text, text, integer, integer) IS 'Replaces oldlen_in characters from start_in (default: the replacement''s length)';

CREATE FUNCTION plvstr.betwn(string_in text, start_in integer, end_in integer, inclusive boolean DEFAULT true)
RETURNS text AS 'MODULE_PATHNAME', 'plvstr_betwn_i'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.betwn(text, integer, integer, boolean) IS 'The characters between two positions';

CREATE FUNCTION plvstr.betwn(string_in text, start_in text, end_in text DEFAULT NULL,
                             startnth_in integer DEFAULT 1, endnth_in integer DEFAULT 1,
                             inclusive boolean DEFAULT true, gotoend boolean DEFAULT false)
RETURNS text AS 'MODULE_PATHNAME', 'plvstr_betwn_c'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.betwn(text, text, text, integer, integer, boolean, boolean) IS 'The characters between two delimiters';

-- plvchr
CREATE FUNCTION plvchr.nth(string_in text, nth_in integer)
RETURNS text AS 'MODULE_PATHNAME', 'plvchr_nth'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvchr.nth(text, integer) IS 'The nth character';

CREATE FUNCTION plvchr.first(string_in text)
RETURNS text AS 'MODULE_PATHNAME', 'plvchr_first'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvchr.first(text) IS 'The first character';

CREATE FUNCTION plvchr.last(string_in text)
RETURNS text AS 'MODULE_PATHNAME', 'plvchr_last'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvchr.last(text) IS 'The last character';

CREATE FUNCTION plvchr.is_kind(letter_in integer, kind_in integer)
RETURNS boolean AS 'MODULE_PATHNAME', 'plvchr_is_kind_i'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvchr.is_kind(integer, integer) IS 'True when a character code is of a kind (1 blank, 2 digit, 3 quote, 4 other, 5 letter)';

CREATE FUNCTION plvchr.is_kind(letter_in text, kind_in integer)
RETURNS boolean AS 'MODULE_PATHNAME', 'plvchr_is_kind_a'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvchr.is_kind(text, integer) IS 'True when the first character is of a kind (1 blank, 2 digit, 3 quote, 4 other, 5 letter)';

CREATE FUNCTION plvchr.char_name(letter_in text)
RETURNS text AS 'MODULE_PATHNAME', 'plvchr_char_name'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvchr.char_name(text) IS 'Name of a leading control character or space, else the first character';

-- One test per kind, for character codes and for strings.
DO $$
DECLARE
    k record;
BEGIN
    FOR k IN SELECT * FROM (VALUES ('blank', 1), ('digit', 2), ('quote', 3), ('other', 4), ('letter', 5)) AS v(name, code)
    LOOP
        EXECUTE format($f$
            CREATE FUNCTION plvchr.is_%1$s(letter_in integer) RETURNS boolean
            LANGUAGE sql STRICT IMMUTABLE PARALLEL SAFE
            AS 'SELECT plvchr.is_kind($1, %2$s)';
            COMMENT ON FUNCTION plvchr.is_%1$s(integer) IS 'True when a character code is a %1$s';
            CREATE FUNCTION plvchr.is_%1$s(letter_in text) RETURNS boolean
            LANGUAGE sql STRICT IMMUTABLE PARALLEL SAFE
            AS 'SELECT plvchr.is_kind($1, %2$s)';
            COMMENT ON FUNCTION plvchr.is_%1$s(text) IS 'True when the first character is a %1$s';
        $f$, k.name, k.code);
    END LOOP;
END
$$;

CREATE FUNCTION plvchr.quoted1(string_in text)
RETURNS text LANGUAGE sql STRICT IMMUTABLE PARALLEL SAFE
AS $$ SELECT '''' || $1 || '''' $$;
COMMENT ON FUNCTION plvchr.quoted1(text) IS 'The string between apostrophes';

CREATE FUNCTION plvchr.quoted2(string_in text)
RETURNS text LANGUAGE sql STRICT IMMUTABLE PARALLEL SAFE
AS $$ SELECT '"' || $1 || '"' $$;
COMMENT ON FUNCTION plvchr.quoted2(text) IS 'The string between double quotes';

CREATE FUNCTION plvchr.stripped(string_in text, char_in text)
RETURNS text LANGUAGE sql STRICT IMMUTABLE PARALLEL SAFE
AS $$ SELECT pg_catalog.translate($1, $2, '') $$;
COMMENT ON FUNCTION plvchr.stripped(text, text) IS 'The string without any of the given characters';
-- plvsubst: template substitution with a per-session keyword.
CREATE SCHEMA plvsubst;
GRANT USAGE ON SCHEMA plvsubst TO PUBLIC;

CREATE FUNCTION plvsubst.string(template_in text, vals_in anyarray, subst_in text DEFAULT NULL)
RETURNS text AS 'MODULE_PATHNAME', 'plvsubst_string_array'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvsubst.string(text, anyarray, text) IS 'Fills the template''s keywords with the array''s values in order (NULL keyword: the session''s)';

CREATE FUNCTION plvsubst.string(template_in text, vals_in text, delim_in text DEFAULT ',', subst_in text DEFAULT NULL)
RETURNS text AS 'MODULE_PATHNAME', 'plvsubst_string_string'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvsubst.string(text, text, text, text) IS 'Fills the template''s keywords with the delimited values in order (NULL keyword: the session''s)';

CREATE FUNCTION plvsubst.setsubst(str text)
RETURNS void AS 'MODULE_PATHNAME', 'plvsubst_setsubst'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvsubst.setsubst(text) IS 'Sets the session''s substitution keyword';

CREATE FUNCTION plvsubst.setsubst()
RETURNS void AS 'MODULE_PATHNAME', 'plvsubst_setsubst_default'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvsubst.setsubst() IS 'Restores the default substitution keyword %s';

CREATE FUNCTION plvsubst.subst()
RETURNS text AS 'MODULE_PATHNAME', 'plvsubst_subst'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvsubst.subst() IS 'The session''s substitution keyword';
-- Oracle's regexp_instr and regexp_replace; they share names with
-- built-ins, so they live in schema oracle.
CREATE FUNCTION oracle.regexp_instr(text, text)
RETURNS integer AS 'MODULE_PATHNAME', 'velmic_regexp_instr_no_start'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_instr(text, text) IS 'Position where the first match of a pattern begins, 0 if none';

CREATE FUNCTION oracle.regexp_instr(text, text, integer)
RETURNS integer AS 'MODULE_PATHNAME', 'velmic_regexp_instr_no_n'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_instr(text, text, integer) IS 'Position where the first match from a position begins, 0 if none';

CREATE FUNCTION oracle.regexp_instr(text, text, integer, integer)
RETURNS integer AS 'MODULE_PATHNAME', 'velmic_regexp_instr_no_endoption'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_instr(text, text, integer, integer) IS 'Position where the nth match from a position begins, 0 if none';

CREATE FUNCTION oracle.regexp_instr(text, text, integer, integer, integer)
RETURNS integer AS 'MODULE_PATHNAME', 'velmic_regexp_instr_no_flags'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_instr(text, text, integer, integer, integer) IS 'Position where the nth match begins (return_opt 0) or just after it ends (1)';

CREATE FUNCTION oracle.regexp_instr(text, text, integer, integer, integer, text)
RETURNS integer AS 'MODULE_PATHNAME', 'velmic_regexp_instr_no_subexpr'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_instr(text, text, integer, integer, integer, text) IS 'Position of the nth match under option letters (NULL: none)';

CREATE FUNCTION oracle.regexp_instr(text, text, integer, integer, integer, text, integer)
RETURNS integer AS 'MODULE_PATHNAME', 'velmic_regexp_instr'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_instr(text, text, integer, integer, integer, text, integer) IS 'Position of a capture group of the nth match (group 0: the whole match)';

CREATE FUNCTION oracle.regexp_replace(text, text, text)
RETURNS text AS 'MODULE_PATHNAME', 'velmic_textregexreplace_noopt'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_replace(text, text, text) IS 'Replaces every match of a pattern; a NULL pattern leaves the source';

CREATE FUNCTION oracle.regexp_replace(text, text, text, text)
RETURNS text AS 'MODULE_PATHNAME', 'velmic_textregexreplace'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_replace(text, text, text, text) IS 'Replaces every match of a pattern under option letters';

CREATE FUNCTION oracle.regexp_replace(text, text, text, integer)
RETURNS text AS 'MODULE_PATHNAME', 'velmic_textregexreplace_extended_no_n'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_replace(text, text, text, integer) IS 'Replaces every match from a position';

CREATE FUNCTION oracle.regexp_replace(text, text, text, integer, integer)
RETURNS text AS 'MODULE_PATHNAME', 'velmic_textregexreplace_extended_no_flags'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_replace(text, text, text, integer, integer) IS 'Replaces the nth match from a position (0: every match)';

CREATE FUNCTION oracle.regexp_replace(text, text, text, integer, integer, text)
RETURNS text AS 'MODULE_PATHNAME', 'velmic_textregexreplace_extended'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_replace(text, text, text, integer, integer, text) IS 'Replaces the nth match from a position under option letters (0: every match)';
-- Null handling, decode, greatest and least; dump, nlssort, sys_guid and
-- version information.

CREATE FUNCTION lnnvl(condition boolean)
RETURNS boolean AS 'MODULE_PATHNAME', 'ora_lnnvl'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION lnnvl(boolean) IS 'True when the condition is false or unknown, false when it is true';

CREATE FUNCTION nvl(expr1 anycompatible, expr2 anycompatible)
RETURNS anycompatible AS 'MODULE_PATHNAME', 'ora_nvl'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION nvl(anycompatible, anycompatible) IS 'Returns expr1 unless it is NULL, else expr2';

-- The tested value may be of any type; only whether it is NULL matters.
CREATE FUNCTION nvl2(expr1 "any", expr2 anycompatible, expr3 anycompatible)
RETURNS anycompatible AS 'MODULE_PATHNAME', 'ora_nvl2'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION nvl2("any", anycompatible, anycompatible) IS 'Returns expr2 when expr1 is not NULL, else expr3';

-- The built-in concat turns NULL into ''; Oracle's gives NULL for two NULLs.
CREATE FUNCTION oracle.concat(char1 text, char2 text)
RETURNS text AS 'MODULE_PATHNAME', 'ora_concat'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.concat(text, text) IS 'Concatenates two texts, ignoring a NULL side; NULL when both are NULL';

-- decode(expr, search, result [, search, result]... [, default]): the
-- expression and the searches form one anycompatible group, so mixed
-- numeric types and bare literals resolve; the results and the default
-- form a second group, declared once per common result type (bare
-- literals resolve to text) and once as anyelement for every other type.
DO $$
DECLARE
    rt text;
    n integer;
    i integer;
    args text[];
    sig text;
BEGIN
    FOREACH rt IN ARRAY ARRAY['text', 'integer', 'bigint', 'numeric', 'double precision',
                              'date', 'timestamp without time zone', 'timestamp with time zone',
                              'anyelement']
    LOOP
        FOR n IN 3..100 LOOP
            args := ARRAY['anycompatible'];
            FOR i IN 1..n - 1 LOOP
                IF i % 2 = 1 AND NOT (n % 2 = 0 AND i = n - 1) THEN
                    args := args || 'anycompatible'::text;
                ELSE
                    args := args || rt;
                END IF;
            END LOOP;
            sig := array_to_string(args, ', ');
            EXECUTE format($f$
                CREATE FUNCTION decode(%1$s) RETURNS %2$s
                AS 'MODULE_PATHNAME', 'ora_decode'
                LANGUAGE C IMMUTABLE PARALLEL SAFE;
                COMMENT ON FUNCTION decode(%1$s) IS 'Returns the result of the first search equal to expr (NULL matches NULL), else the default or NULL';
            $f$, sig, rt);
        END LOOP;
    END LOOP;
END
$$;

-- greatest and least are keywords: unqualified calls reach the built-in
-- expressions, which skip NULLs; these return NULL when any value is NULL.
CREATE FUNCTION oracle.greatest(anycompatible)
RETURNS anycompatible LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT $1';
COMMENT ON FUNCTION oracle.greatest(anycompatible) IS 'Returns its only argument';

CREATE FUNCTION oracle.greatest(anycompatible, VARIADIC anycompatiblearray)
RETURNS anycompatible AS 'MODULE_PATHNAME', 'ora_greatest'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.greatest(anycompatible, anycompatiblearray) IS 'Returns the greatest of the values, or NULL when any is NULL';

CREATE FUNCTION oracle.least(anycompatible)
RETURNS anycompatible LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT $1';
COMMENT ON FUNCTION oracle.least(anycompatible) IS 'Returns its only argument';

CREATE FUNCTION oracle.least(anycompatible, VARIADIC anycompatiblearray)
RETURNS anycompatible AS 'MODULE_PATHNAME', 'ora_least'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.least(anycompatible, anycompatiblearray) IS 'Returns the least of the values, or NULL when any is NULL';

CREATE FUNCTION dump(expr anyelement)
RETURNS text AS 'MODULE_PATHNAME', 'velmic_dump'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION dump(anyelement) IS 'Shows the type, stored size and bytes (decimal) of a value';

CREATE FUNCTION dump(expr anyelement, return_fmt integer)
RETURNS text AS 'MODULE_PATHNAME', 'velmic_dump'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION dump(anyelement, integer) IS 'Shows the type, stored size and bytes of a value in octal (8), decimal (10), hex (16) or characters (17)';

CREATE FUNCTION set_nls_sort(locale text)
RETURNS void AS 'MODULE_PATHNAME', 'ora_set_nls_sort'
LANGUAGE C STRICT VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION set_nls_sort(text) IS 'Sets the collation locale nlssort uses when it is given none';

CREATE FUNCTION nlssort(str text, locale text DEFAULT NULL)
RETURNS bytea AS 'MODULE_PATHNAME', 'ora_nlssort'
LANGUAGE C STABLE PARALLEL RESTRICTED;
COMMENT ON FUNCTION nlssort(text, text) IS 'Returns the binary sort key of str under a collation locale (default: set_nls_sort''s, else the database''s)';

CREATE FUNCTION sys_guid()
RETURNS bytea AS 'MODULE_PATHNAME', 'velmic_sys_guid'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION sys_guid() IS 'Returns a new 16-byte unique identifier from the generator velmic.sys_guid_source names';

CREATE FUNCTION get_major_version()
RETURNS text AS 'MODULE_PATHNAME', 'ora_get_major_version'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION get_major_version() IS 'Returns "PostgreSQL" and the server version velmic was built for';

CREATE FUNCTION get_major_version_num()
RETURNS text AS 'MODULE_PATHNAME', 'ora_get_major_version_num'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION get_major_version_num() IS 'Returns the major server version velmic was built for';

CREATE FUNCTION get_full_version_num()
RETURNS text AS 'MODULE_PATHNAME', 'ora_get_full_version_num'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION get_full_version_num() IS 'Returns the major and minor server version velmic was built for';

CREATE FUNCTION get_platform()
RETURNS text AS 'MODULE_PATHNAME', 'ora_get_platform'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION get_platform() IS 'Returns the pointer width of the build (64bit or 32bit)';

CREATE FUNCTION get_status()
RETURNS text AS 'MODULE_PATHNAME', 'ora_get_status'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION get_status() IS 'Returns the release status of the build';
-- listagg, wm_concat and median, as ordinary and window aggregates.

CREATE FUNCTION velmic_listagg1_transfn(internal, text)
RETURNS internal AS 'MODULE_PATHNAME', 'velmic_listagg1_transfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION velmic_listagg1_transfn(internal, text) IS 'Transition step of listagg(text)';

CREATE FUNCTION velmic_wm_concat_transfn(internal, text)
RETURNS internal AS 'MODULE_PATHNAME', 'velmic_wm_concat_transfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION velmic_wm_concat_transfn(internal, text) IS 'Transition step of wm_concat(text)';

CREATE FUNCTION velmic_listagg2_transfn(internal, text, text)
RETURNS internal AS 'MODULE_PATHNAME', 'velmic_listagg2_transfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION velmic_listagg2_transfn(internal, text, text) IS 'Transition step of listagg(text, text)';

CREATE FUNCTION velmic_listagg_finalfn(internal)
RETURNS text AS 'MODULE_PATHNAME', 'velmic_listagg_finalfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION velmic_listagg_finalfn(internal) IS 'Final step of listagg and wm_concat';

CREATE FUNCTION velmic_median4_transfn(internal, real)
RETURNS internal AS 'MODULE_PATHNAME', 'velmic_median4_transfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION velmic_median4_transfn(internal, real) IS 'Transition step of median(real)';

CREATE FUNCTION velmic_median4_finalfn(internal)
RETURNS real AS 'MODULE_PATHNAME', 'velmic_median4_finalfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION velmic_median4_finalfn(internal) IS 'Final step of median(real)';

CREATE FUNCTION velmic_median8_transfn(internal, double precision)
RETURNS internal AS 'MODULE_PATHNAME', 'velmic_median8_transfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION velmic_median8_transfn(internal, double precision) IS 'Transition step of median(double precision)';

CREATE FUNCTION velmic_median8_finalfn(internal)
RETURNS double precision AS 'MODULE_PATHNAME', 'velmic_median8_finalfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION velmic_median8_finalfn(internal) IS 'Final step of median(double precision)';

CREATE AGGREGATE listagg(text) (
    SFUNC = velmic_listagg1_transfn,
    STYPE = internal,
    FINALFUNC = velmic_listagg_finalfn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE listagg(text) IS 'Concatenates the non-NULL values';

CREATE AGGREGATE listagg(text, text) (
    SFUNC = velmic_listagg2_transfn,
    STYPE = internal,
    FINALFUNC = velmic_listagg_finalfn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE listagg(text, text) IS 'Concatenates the non-NULL values separated by the delimiter';

CREATE AGGREGATE wm_concat(text) (
    SFUNC = velmic_wm_concat_transfn,
    STYPE = internal,
    FINALFUNC = velmic_listagg_finalfn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE wm_concat(text) IS 'Concatenates the non-NULL values separated by commas';

CREATE AGGREGATE median(real) (
    SFUNC = velmic_median4_transfn,
    STYPE = internal,
    FINALFUNC = velmic_median4_finalfn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE median(real) IS 'Median of the non-NULL values';

CREATE AGGREGATE median(double precision) (
    SFUNC = velmic_median8_transfn,
    STYPE = internal,
    FINALFUNC = velmic_median8_finalfn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE median(double precision) IS 'Median of the non-NULL values';
-- dbms_random: one seedable generator per session.
CREATE SCHEMA dbms_random;
GRANT USAGE ON SCHEMA dbms_random TO PUBLIC;

CREATE FUNCTION dbms_random.initialize(val integer)
RETURNS void AS 'MODULE_PATHNAME', 'dbms_random_initialize'
LANGUAGE C STRICT VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.initialize(integer) IS 'Seeds the session''s generator with an integer';

CREATE FUNCTION dbms_random.seed(val integer)
RETURNS void AS 'MODULE_PATHNAME', 'dbms_random_seed_int'
LANGUAGE C STRICT VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.seed(integer) IS 'Seeds the session''s generator with an integer';

CREATE FUNCTION dbms_random.seed(val text)
RETURNS void AS 'MODULE_PATHNAME', 'dbms_random_seed_varchar'
LANGUAGE C STRICT VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.seed(text) IS 'Seeds the session''s generator with a hash of the text';

CREATE FUNCTION dbms_random.random()
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_random_random'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.random() IS 'Returns a random even integer in -32766..32768';

CREATE FUNCTION dbms_random.value()
RETURNS double precision AS 'MODULE_PATHNAME', 'dbms_random_value'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.value() IS 'Returns a random number in [0, 1)';

CREATE FUNCTION dbms_random.value(low double precision, high double precision)
RETURNS double precision AS 'MODULE_PATHNAME', 'dbms_random_value_range'
LANGUAGE C STRICT VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.value(double precision, double precision) IS 'Returns a random number in [low, high); NULL when low > high';

CREATE FUNCTION dbms_random.normal()
RETURNS double precision AS 'MODULE_PATHNAME', 'dbms_random_normal'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.normal() IS 'Returns a random number from the standard normal distribution';

CREATE FUNCTION dbms_random.string(opt text, len integer)
RETURNS text AS 'MODULE_PATHNAME', 'dbms_random_string'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.string(text, integer) IS 'Returns a random string: opt u (upper), l (lower), a (letters), x (upper and digits) or p (printable)';

CREATE FUNCTION dbms_random.terminate()
RETURNS void AS 'MODULE_PATHNAME', 'dbms_random_terminate'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.terminate() IS 'Does nothing; kept for migrated code';
-- remainder(x, y): x - y*n with n = x/y rounded to the nearest integer.

CREATE FUNCTION remainder(n2 smallint, n1 smallint)
RETURNS smallint AS 'MODULE_PATHNAME', 'velmic_reminder_smallint'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION remainder(smallint, smallint) IS 'Remainder of n2 divided by n1, the quotient rounded to the nearest integer';

CREATE FUNCTION remainder(n2 integer, n1 integer)
RETURNS integer AS 'MODULE_PATHNAME', 'velmic_reminder_int'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION remainder(integer, integer) IS 'Remainder of n2 divided by n1, the quotient rounded to the nearest integer';

CREATE FUNCTION remainder(n2 bigint, n1 bigint)
RETURNS bigint AS 'MODULE_PATHNAME', 'velmic_reminder_bigint'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION remainder(bigint, bigint) IS 'Remainder of n2 divided by n1, the quotient rounded to the nearest integer';

CREATE FUNCTION remainder(n2 numeric, n1 numeric)
RETURNS numeric AS 'MODULE_PATHNAME', 'velmic_reminder_numeric'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION remainder(numeric, numeric) IS 'Remainder of n2 divided by n1, the quotient rounded to the nearest integer';
-- dovidu: unit-test assertions. They are VOLATILE although they keep no
-- state: an IMMUTABLE assertion with constant arguments would be evaluated
-- by the planner, raising failures from branches that never run.
CREATE SCHEMA dovidu;
GRANT USAGE ON SCHEMA dovidu TO PUBLIC;

CREATE FUNCTION dovidu.assert_true(condition boolean)
RETURNS void AS 'MODULE_PATHNAME', 'dovidu_assert_true'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_true(boolean) IS 'Fails unless the condition is true';

CREATE FUNCTION dovidu.assert_true(condition boolean, message text)
RETURNS void AS 'MODULE_PATHNAME', 'dovidu_assert_true_message'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_true(boolean, text) IS 'Fails with the message unless the condition is true';

CREATE FUNCTION dovidu.assert_false(condition boolean)
RETURNS void AS 'MODULE_PATHNAME', 'dovidu_assert_false'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_false(boolean) IS 'Fails unless the condition is false';

CREATE FUNCTION dovidu.assert_false(condition boolean, message text)
RETURNS void AS 'MODULE_PATHNAME', 'dovidu_assert_false_message'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_false(boolean, text) IS 'Fails with the message unless the condition is false';

CREATE FUNCTION dovidu.assert_null(actual "any")
RETURNS void AS 'MODULE_PATHNAME', 'dovidu_assert_null'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_null("any") IS 'Fails unless the value is NULL';

CREATE FUNCTION dovidu.assert_null(actual "any", message text)
RETURNS void AS 'MODULE_PATHNAME', 'dovidu_assert_null_message'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_null("any", text) IS 'Fails with the message unless the value is NULL';

CREATE FUNCTION dovidu.assert_not_null(actual "any")
RETURNS void AS 'MODULE_PATHNAME', 'dovidu_assert_not_null'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_not_null("any") IS 'Fails when the value is NULL';

CREATE FUNCTION dovidu.assert_not_null(actual "any", message text)
RETURNS void AS 'MODULE_PATHNAME', 'dovidu_assert_not_null_message'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_not_null("any", text) IS 'Fails with the message when the value is NULL';

CREATE FUNCTION dovidu.assert_equals(expected anycompatible, actual anycompatible)
RETURNS void AS 'MODULE_PATHNAME', 'dovidu_assert_equals'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_equals(anycompatible, anycompatible) IS 'Fails unless both values are non-NULL and equal';

CREATE FUNCTION dovidu.assert_equals(expected anycompatible, actual anycompatible, message text)
RETURNS void AS 'MODULE_PATHNAME', 'dovidu_assert_equals_message'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_equals(anycompatible, anycompatible, text) IS 'Fails with the message unless both values are non-NULL and equal';

CREATE FUNCTION dovidu.assert_equals(expected double precision, actual double precision, range double precision)
RETURNS void AS 'MODULE_PATHNAME', 'dovidu_assert_equals_range'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_equals(double precision, double precision, double precision) IS 'Fails unless the numbers differ by less than range';

CREATE FUNCTION dovidu.assert_equals(expected double precision, actual double precision, range double precision, message text)
RETURNS void AS 'MODULE_PATHNAME', 'dovidu_assert_equals_range_message'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_equals(double precision, double precision, double precision, text) IS 'Fails with the message unless the numbers differ by less than range';

CREATE FUNCTION dovidu.assert_not_equals(expected anycompatible, actual anycompatible)
RETURNS void AS 'MODULE_PATHNAME', 'dovidu_assert_not_equals'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_not_equals(anycompatible, anycompatible) IS 'Fails unless both values are non-NULL and different';

CREATE FUNCTION dovidu.assert_not_equals(expected anycompatible, actual anycompatible, message text)
RETURNS void AS 'MODULE_PATHNAME', 'dovidu_assert_not_equals_message'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_not_equals(anycompatible, anycompatible, text) IS 'Fails with the message unless both values are non-NULL and different';

CREATE FUNCTION dovidu.assert_not_equals(expected double precision, actual double precision, range double precision)
RETURNS void AS 'MODULE_PATHNAME', 'dovidu_assert_not_equals_range'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_not_equals(double precision, double precision, double precision) IS 'Fails unless the numbers differ by at least range';

CREATE FUNCTION dovidu.assert_not_equals(expected double precision, actual double precision, range double precision, message text)
RETURNS void AS 'MODULE_PATHNAME', 'dovidu_assert_not_equals_range_message'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_not_equals(double precision, double precision, double precision, text) IS 'Fails with the message unless the numbers differ by at least range';

CREATE FUNCTION dovidu.fail()
RETURNS void AS 'MODULE_PATHNAME', 'dovidu_fail'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.fail() IS 'Always fails';

CREATE FUNCTION dovidu.fail(message text)
RETURNS void AS 'MODULE_PATHNAME', 'dovidu_fail_message'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.fail(text) IS 'Always fails with the message';

-- With a bare message literal, a call such as assert_equals(1, 2, 'msg')
-- would otherwise resolve to the range form (double precision is the
-- preferred numeric type) and fail to read 'msg' as a number; exact
-- numeric overloads of the message forms keep such calls on the message form
-- (and a text one keeps all-literal calls resolvable).
DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['integer', 'bigint', 'numeric', 'double precision', 'text']
    LOOP
        EXECUTE format($f$
            CREATE FUNCTION dovidu.assert_equals(expected %1$s, actual %1$s, message text)
            RETURNS void AS 'MODULE_PATHNAME', 'dovidu_assert_equals_message'
            LANGUAGE C VOLATILE PARALLEL SAFE;
            COMMENT ON FUNCTION dovidu.assert_equals(%1$s, %1$s, text) IS 'Fails with the message unless both values are non-NULL and equal';
            CREATE FUNCTION dovidu.assert_not_equals(expected %1$s, actual %1$s, message text)
            RETURNS void AS 'MODULE_PATHNAME', 'dovidu_assert_not_equals_message'
            LANGUAGE C VOLATILE PARALLEL SAFE;
            COMMENT ON FUNCTION dovidu.assert_not_equals(%1$s, %1$s, text) IS 'Fails with the message unless both values are non-NULL and different';
        $f$, t);
    END LOOP;
END
$$;
-- Row triggers that treat '' and NULL alike in character columns.
CREATE FUNCTION velmic_replace_empty_strings()
RETURNS trigger AS 'MODULE_PATHNAME', 'velmic_replace_empty_strings'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION velmic_replace_empty_strings() IS 'BEFORE ROW trigger: turns empty strings in character columns into NULL (argument: warning or error to report)';

CREATE FUNCTION velmic_replace_null_strings()
RETURNS trigger AS 'MODULE_PATHNAME', 'velmic_replace_null_strings'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION velmic_replace_null_strings() IS 'BEFORE ROW trigger: turns NULLs in character columns into empty strings (argument: warning or error to report)';
