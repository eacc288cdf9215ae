-- dbms_pipe: typed messages between sessions through named pipes.
CREATE SCHEMA dbms_pipe;
GRANT USAGE ON SCHEMA dbms_pipe TO PUBLIC;
COMMENT ON SCHEMA dbms_pipe IS 'Typed messages between sessions through named pipes shared by the whole server';

CREATE FUNCTION dbms_pipe.pack_message(item pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_text'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(pg_catalog.text) IS 'Appends a text item to the message being packed';

CREATE FUNCTION dbms_pipe.pack_message(item numeric)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_number'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(numeric) IS 'Appends a number item to the message being packed';

CREATE FUNCTION dbms_pipe.pack_message(item integer)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_integer'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(integer) IS 'Appends an integer as a number item to the message being packed';

CREATE FUNCTION dbms_pipe.pack_message(item bigint)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_bigint'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(bigint) IS 'Appends a bigint as a number item to the message being packed';

CREATE FUNCTION dbms_pipe.pack_message(item double precision)
RETURNS pg_catalog.void LANGUAGE sql VOLATILE PARALLEL UNSAFE
AS 'SELECT dbms_pipe.pack_message($1::pg_catalog.numeric)';
COMMENT ON FUNCTION dbms_pipe.pack_message(double precision) IS 'Appends a floating-point value as a number item to the message being packed';

CREATE FUNCTION dbms_pipe.pack_message(item pg_catalog.date)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_date'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(pg_catalog.date) IS 'Appends a date item to the message being packed';

CREATE FUNCTION dbms_pipe.pack_message(item timestamp)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_timestamp'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(timestamp) IS 'Appends a timestamp item to the message being packed';

CREATE FUNCTION dbms_pipe.pack_message(item timestamp with time zone)
RETURNS pg_catalog.void LANGUAGE sql VOLATILE PARALLEL UNSAFE
AS 'SELECT dbms_pipe.pack_message($1::pg_catalog.timestamp)';
COMMENT ON FUNCTION dbms_pipe.pack_message(timestamp with time zone) IS 'Appends a timestamp item (in the session time zone) to the message being packed';

CREATE FUNCTION dbms_pipe.pack_message(item pg_catalog.bytea)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_bytea'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(pg_catalog.bytea) IS 'Appends a bytea item to the message being packed';

CREATE FUNCTION dbms_pipe.pack_message(item pg_catalog.record)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_pipe_pack_message_record'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.pack_message(pg_catalog.record) IS 'Appends a row of a composite type to the message being packed';

CREATE FUNCTION dbms_pipe.unpack_message_text()
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_text'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unpack_message_text() IS 'Takes the next item of the received message, which must be text';

CREATE FUNCTION dbms_pipe.unpack_message_number()
RETURNS numeric AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_number'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unpack_message_number() IS 'Takes the next item of the received message, which must be a number';

CREATE FUNCTION dbms_pipe.unpack_message_date()
RETURNS pg_catalog.date AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_date'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unpack_message_date() IS 'Takes the next item of the received message, which must be a date or a timestamp (cast to a date)';

CREATE FUNCTION dbms_pipe.unpack_message_timestamp()
RETURNS timestamp AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_timestamp'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unpack_message_timestamp() IS 'Takes the next item of the received message, which must be a timestamp or a date (cast to a timestamp)';

CREATE FUNCTION dbms_pipe.unpack_message_bytea()
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_bytea'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unpack_message_bytea() IS 'Takes the next item of the received message, which must be bytea';

CREATE FUNCTION dbms_pipe.unpack_message_record()
RETURNS pg_catalog.record AS 'MODULE_PATHNAME', 'dbms_pipe_unpack_message_record'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unpack_message_record() IS 'Takes the next item of the received message, which must be a row';

CREATE FUNCTION dbms_pipe.next_item_type()
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_pipe_next_item_type'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.next_item_type() IS 'Type code of the next item of the received message (0: none left); Oracle''s codes under velmic.compatibility = oracle';

CREATE FUNCTION dbms_pipe.reset_buffer()
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_pipe_reset_buffer'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.reset_buffer() IS 'Discards the message being packed and the one being unpacked';

CREATE FUNCTION dbms_pipe.send_message(pipename pg_catalog.text, timeout integer DEFAULT 86400000, maxpipesize integer DEFAULT NULL)
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_pipe_send_message'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.send_message(pg_catalog.text, integer, integer) IS 'Sends the packed message to a pipe, waiting up to timeout seconds; 0 sent, 1 timed out';

CREATE FUNCTION dbms_pipe.receive_message(pipename pg_catalog.text, timeout integer DEFAULT 86400000)
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_pipe_receive_message'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.receive_message(pg_catalog.text, integer) IS 'Receives the oldest message of a pipe, waiting up to timeout seconds; 0 received, 1 timed out';

CREATE FUNCTION dbms_pipe.send_message(pipename pg_catalog.text, timeout double precision, maxpipesize integer DEFAULT NULL)
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_pipe_send_message_float'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.send_message(pg_catalog.text, double precision, integer) IS 'Sends the packed message to a pipe, waiting up to timeout seconds (a number, rounded to whole seconds); 0 sent, 1 timed out';

CREATE FUNCTION dbms_pipe.receive_message(pipename pg_catalog.text, timeout double precision)
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_pipe_receive_message_float'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.receive_message(pg_catalog.text, double precision) IS 'Receives the oldest message of a pipe, waiting up to timeout seconds (a number, rounded to whole seconds); 0 received, 1 timed out';

CREATE FUNCTION dbms_pipe.create_pipe(pipename pg_catalog.text, maxpipesize integer DEFAULT NULL, private boolean DEFAULT true)
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_pipe_create_pipe'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.create_pipe(pg_catalog.text, integer, boolean) IS 'Creates a registered pipe, private to the current user by default; 0 created (or, under velmic.compatibility = oracle, kept when it exists and may be used), 1 no free slot';

CREATE FUNCTION dbms_pipe.remove_pipe(pipename pg_catalog.text)
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_pipe_remove_pipe'
LANGUAGE C STRICT VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.remove_pipe(pg_catalog.text) IS 'Removes a pipe and its messages; returns 0';

CREATE FUNCTION dbms_pipe.purge(pipename pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_pipe_purge'
LANGUAGE C STRICT VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.purge(pg_catalog.text) IS 'Discards the messages of a pipe; an unregistered pipe goes with them';

CREATE FUNCTION dbms_pipe.list_pipes(OUT name varchar, OUT items integer, OUT size integer,
                                     OUT "limit" integer, OUT private boolean, OUT owner varchar)
RETURNS SETOF pg_catalog.record AS 'MODULE_PATHNAME', 'dbms_pipe_list_pipes'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.list_pipes() IS 'Lists the pipes with their queued messages, bytes, limit and owner';

CREATE FUNCTION dbms_pipe.unique_session_name()
RETURNS varchar AS 'MODULE_PATHNAME', 'dbms_pipe_unique_session_name'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.unique_session_name() IS 'A pipe name unique to the current session';

