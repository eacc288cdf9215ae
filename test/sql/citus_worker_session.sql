-- dbms_output, dbms_pipe and dbms_alert warn in a session that a Citus
-- coordinator opened on a worker (Citus names those "citus_internal gpid=N"):
-- what they keep stays on that node. Once per transaction and package.
SET application_name = 'citus_internal gpid=10000012345';
SELECT dbms_output.enable();
BEGIN;
SELECT dbms_output.put_line('lost on the worker'), dbms_output.put_line('warned once');
SELECT dbms_pipe.pack_message('m'), dbms_pipe.send_message('citus_ws_pipe');
SELECT dbms_pipe.receive_message('citus_ws_pipe', 0), dbms_pipe.unpack_message_text();
SELECT dbms_alert.register('citus_ws_alert');
SELECT dbms_alert.remove('citus_ws_alert');
COMMIT;
-- a new transaction warns again
SELECT dbms_alert.signal('citus_ws_alert', 'x');
-- with server output on, the lines reach the client through the coordinator
SELECT dbms_output.serveroutput(true);
SELECT dbms_output.put_line('relayed');
-- an ordinary session is not warned
RESET application_name;
SELECT dbms_output.serveroutput(false);
SELECT dbms_output.put_line('kept'), dbms_pipe.purge('citus_ws_pipe');
SELECT dbms_output.disable();
