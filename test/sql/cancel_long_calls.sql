-- serial
-- Single calls over large input answer cancel: each of these ran for
-- seconds after its statement time-out had passed, and each must now end
-- with the time-out error. Runs alone: the inputs are hundreds of MB.
-- The time-out is short so that a fast machine cannot finish any of them
-- first; what matters is that each ends with the time-out error.
SET statement_timeout = '100ms';
-- an empty match at each of 100 million characters
SELECT oracle.regexp_instr(repeat('a', 100000000), '', 1, 100000000);
-- 100 million bytes to dump
SELECT length(dump(repeat('a', 100000000)));
-- a 200 MB template and a 20-million-element array
SELECT length(plvsubst.string(repeat('x', 200000000), array_fill(1, ARRAY[20000000])));
SELECT length(plvsubst.string(repeat('%s', 20000000), array_fill(1, ARRAY[20000000])));
-- a sort key of 100 MB: one pass of the system's strxfrm cannot be
-- interrupted, so this one ends at the end of that pass
SELECT length(nlssort(repeat('a', 100000000), 'en_US.utf8'));
RESET statement_timeout;
-- the session goes on, the collation untouched
SELECT nlssort('abc', 'C') AS c_key, 'a' < 'b' AS ordered;

-- After calls that take velmic's segment lock, wait, deliver alerts at
-- commit, fail while waiting or hold a file open, the session still
-- answers cancel: a hold-off of interrupts taken and not given back (or
-- given back twice) would leave it deaf to every later time-out.
SELECT dbms_alert.register('cancel_check');
SELECT dbms_alert.signal('cancel_check', 'delivered at commit');
SELECT message, status FROM dbms_alert.waitone('cancel_check', 0);
SELECT dbms_pipe.pack_message('x'), dbms_pipe.send_message('cancel_check_pipe', 0),
       dbms_pipe.receive_message('cancel_check_pipe', 0), dbms_pipe.unpack_message_text();
SELECT dbms_pipe.receive_message('cancel_check_pipe', 0.2) AS timed_out;
BEGIN;
SELECT dbms_alert.signal('cancel_check', 'rolled back');
ROLLBACK;
SET statement_timeout = '200ms';
SELECT status FROM dbms_alert.waitone('cancel_check', 60);
SELECT dbms_pipe.receive_message('cancel_check_pipe', 60);
SELECT pg_sleep(5);
RESET statement_timeout;
SELECT dbms_alert.removeall(), dbms_pipe.remove_pipe('cancel_check_pipe');
