COMMENT ON SCHEMA dbms_pipe IS 'Typed messages between sessions through named pipes shared by the whole server';

CREATE OR REPLACE FUNCTION dbms_pipe.pack_message(item double precision)
RETURNS pg_catalog.void LANGUAGE sql VOLATILE PARALLEL UNSAFE
AS 'SELECT dbms_pipe.pack_message($1::pg_catalog.numeric)';

CREATE OR REPLACE FUNCTION dbms_pipe.pack_message(item timestamp with time zone)
RETURNS pg_catalog.void LANGUAGE sql VOLATILE PARALLEL UNSAFE
AS 'SELECT dbms_pipe.pack_message($1::pg_catalog.timestamp)';
-- dbms_pipe: time-outs given as numbers (numeric or double precision).
CREATE FUNCTION dbms_pipe.send_message(pipename pg_catalog.text, timeout double precision, maxpipesize integer DEFAULT NULL)
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_pipe_send_message_float'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.send_message(pg_catalog.text, double precision, integer) IS 'Sends the packed message to a pipe, waiting up to timeout seconds (a number, rounded to whole seconds); 0 sent, 1 timed out';

CREATE FUNCTION dbms_pipe.receive_message(pipename pg_catalog.text, timeout double precision)
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_pipe_receive_message_float'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.receive_message(pg_catalog.text, double precision) IS 'Receives the oldest message of a pipe, waiting up to timeout seconds (a number, rounded to whole seconds); 0 received, 1 timed out';

-- dbms_pipe: date and timestamp items unpack as each other; Oracle's codes and create_pipe under velmic.compatibility = oracle.
COMMENT ON FUNCTION dbms_pipe.unpack_message_date() IS 'Takes the next item of the received message, which must be a date or a timestamp (cast to a date)';
COMMENT ON FUNCTION dbms_pipe.unpack_message_timestamp() IS 'Takes the next item of the received message, which must be a timestamp or a date (cast to a timestamp)';
COMMENT ON FUNCTION dbms_pipe.next_item_type() IS 'Type code of the next item of the received message (0: none left); Oracle''s codes under velmic.compatibility = oracle';
COMMENT ON FUNCTION dbms_pipe.create_pipe(pg_catalog.text, integer, boolean) IS 'Creates a registered pipe, private to the current user by default; 0 created (or, under velmic.compatibility = oracle, kept when it exists and may be used), 1 no free slot';
