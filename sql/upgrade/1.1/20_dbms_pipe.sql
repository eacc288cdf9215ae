-- dbms_pipe: time-outs given as numbers (numeric or double precision).
CREATE FUNCTION dbms_pipe.send_message(pipename text, timeout double precision, maxpipesize integer DEFAULT NULL)
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_pipe_send_message_float'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.send_message(text, double precision, integer) IS 'Sends the packed message to a pipe, waiting up to timeout seconds (a number, rounded to whole seconds); 0 sent, 1 timed out';

CREATE FUNCTION dbms_pipe.receive_message(pipename text, timeout double precision)
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_pipe_receive_message_float'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_pipe.receive_message(text, double precision) IS 'Receives the oldest message of a pipe, waiting up to timeout seconds (a number, rounded to whole seconds); 0 received, 1 timed out';
