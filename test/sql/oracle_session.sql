-- dbms_application_info, dbms_session and dbms_lock: session-local
-- settings, what pg_stat_activity shows, and the cancellable sleep.

-- set_module, set_action, set_client_info and the reads (PL/SQL Packages
-- and Types Reference, "DBMS_APPLICATION_INFO"): Oracle's byte limits,
-- NULL clearing, and the application name shown to monitoring
SELECT * FROM dbms_application_info.read_module();
SELECT dbms_application_info.set_module('add_employee', 'insert into emp');
SELECT m.module_name, m.action_name, a.application_name,
       sys_context('USERENV', 'MODULE') AS ctx_module, sys_context('USERENV', 'ACTION') AS ctx_action
FROM dbms_application_info.read_module() m, pg_stat_activity a WHERE a.pid = pg_backend_pid();
SELECT dbms_application_info.set_action(NULL);
SELECT m.*, a.application_name FROM dbms_application_info.read_module() m, pg_stat_activity a
WHERE a.pid = pg_backend_pid();
-- longer values are cut to 48 / 32 / 64 bytes, never inside a character
SELECT dbms_application_info.set_module(repeat('m', 47) || 'é', repeat('a', 40));
SELECT octet_length(module_name) AS module_bytes, octet_length(action_name) AS action_bytes
FROM dbms_application_info.read_module();
SELECT dbms_application_info.set_client_info(repeat('c', 70));
SELECT octet_length(dbms_application_info.read_client_info()) AS client_info_bytes,
       userenv('CLIENT_INFO') = dbms_application_info.read_client_info() AS via_userenv;
-- not transactional: a rollback keeps them
BEGIN;
SELECT dbms_application_info.set_module('in_tx', NULL);
SELECT dbms_application_info.set_client_info('');
ROLLBACK;
SELECT m.*, dbms_application_info.read_client_info() IS NULL AS client_info_cleared, a.application_name
FROM dbms_application_info.read_module() m, pg_stat_activity a WHERE a.pid = pg_backend_pid();
-- what other sessions read is printable ASCII, as the server makes
-- application_name: other bytes (multi-byte characters, escapes) are '?'
SELECT dbms_application_info.set_module(E'modé\x1b[2J', E'act\ttab');
SELECT m.module_name = E'modé\x1b[2J' AS kept_as_given, a.application_name
FROM dbms_application_info.read_module() m, pg_stat_activity a WHERE a.pid = pg_backend_pid();
-- with neither set, the application_name setting shows again
SET application_name = 'oracle_session_test';
SELECT dbms_application_info.set_module(NULL, NULL);
SELECT application_name FROM pg_stat_activity WHERE pid = pg_backend_pid();

-- dbms_session.set_identifier / clear_identifier (PL/SQL Packages and
-- Types Reference, "DBMS_SESSION")
SELECT dbms_session.set_identifier('batch-7');
SELECT sys_context('USERENV', 'CLIENT_IDENTIFIER') AS client_identifier;
SELECT dbms_session.clear_identifier();
SELECT sys_context('USERENV', 'CLIENT_IDENTIFIER') IS NULL AS cleared;

-- sleep (PL/SQL Packages and Types Reference, "DBMS_LOCK.SLEEP",
-- "DBMS_SESSION.SLEEP"): fractions, bad values, and cancel
SELECT dbms_lock.sleep(0.01), dbms_session.sleep(0), dbms_lock.sleep(1::integer / 100);
SELECT dbms_lock.sleep(-0.01);
SELECT dbms_session.sleep(3153601);
SELECT dbms_lock.sleep('NaN');
SELECT dbms_lock.sleep(NULL);
SET statement_timeout = '200ms';
SELECT dbms_lock.sleep(60);
SELECT dbms_session.sleep(3153600);
RESET statement_timeout;
