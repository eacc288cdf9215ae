-- dbms_session.unique_session_id and set_nls, and the USERENV attributes
-- of sys_context (SQL Language Reference, "SYS_CONTEXT"; PL/SQL Packages
-- and Types Reference, "DBMS_SESSION").
SELECT length(dbms_session.unique_session_id()) BETWEEN 1 AND 24 AS fits,
       dbms_session.unique_session_id() = dbms_session.unique_session_id() AS stable,
       dbms_session.unique_session_id() ~ '^[0-9A-F]+$' AS hex;

-- SET_NLS: the value is quoted as in ALTER SESSION
SELECT dbms_session.set_nls('nls_date_format', '''DD-MON-YY''');
SELECT current_setting('velmic.nls_date_format') AS setting, sys_context('USERENV', 'NLS_DATE_FORMAT') AS ctx;
SELECT dbms_session.set_nls('NLS_DATE_FORMAT', '''YYYY-MM-DD''''T''''HH24''');
SELECT current_setting('velmic.nls_date_format') AS doubled_quotes;
RESET velmic.nls_date_format;
SELECT dbms_session.set_nls('nls_territory', '''GERMANY''');
SELECT dbms_session.set_nls('NLS_NO_SUCH', '1');
SELECT dbms_session.set_nls('date_format', '''x''');

-- Attributes with a value here, Oracle's defaults, and NULL where
-- PostgreSQL has no equivalent; an unknown name is still an error
SELECT a, sys_context('USERENV', a) AS v
FROM (VALUES ('NLS_TERRITORY'), ('NLS_CALENDAR'), ('NLS_CURRENCY'), ('NLS_DATE_LANGUAGE'), ('NLS_SORT'),
             ('client_program_name'), ('PLATFORM_SLASH'), ('DATABASE_ROLE'), ('DB_DOMAIN'), ('PROXY_USER'),
             ('BG_JOB_ID'), ('CURRENT_EDITION_NAME'), ('NETWORK_PROTOCOL')) AS t(a);
SELECT sys_context('USERENV', 'SERVICE_NAME') = current_database() AS service,
       sys_context('USERENV', 'DB_UNIQUE_NAME') = current_database() AS unique_name,
       sys_context('USERENV', 'AUTHENTICATED_IDENTITY') = session_user AS identity,
       userenv('TERMINAL') IS NULL AS terminal;
SELECT sys_context('USERENV', 'NO_SUCH_ATTRIBUTE');

-- SET_SESSION_LONGOPS: a row started with the no-hint index and updated by
-- the index returned; PL/pgSQL variables filled by CALL; rows hidden from
-- roles without the privileges of their owner
DO $$
DECLARE
    r integer := dbms_application_info.set_session_longops_nohint();
    s integer;
    first integer;
BEGIN
    CALL dbms_application_info.set_session_longops(r, s, 'Table Scan', 0, 0, 1, 10, 'SCOTT.EMP', 'Blocks');
    r := -1;
    FOR i IN 0..3 LOOP
        CALL dbms_application_info.set_session_longops(r, s, 'Load', sofar => i, totalwork => 3, units => 'files');
        first := coalesce(first, r);
    END LOOP;
    RAISE NOTICE 'one row updated in place: %', r = first AND r > 0;
END $$;
SELECT sid = pg_backend_pid() AS own, opname, target_desc, sofar, totalwork, units, message,
       username = current_user AS username, elapsed_seconds >= 0 AS elapsed
FROM v$session_longops WHERE sid = pg_backend_pid() ORDER BY serial;
CALL dbms_application_info.set_session_longops(99, 0);
CREATE ROLE longops_reader;
SET ROLE longops_reader;
SELECT count(*) AS hidden FROM v$session_longops;
RESET ROLE;
DROP ROLE longops_reader;
-- A session holds at most four rows: its fifth operation takes the row of
-- its oldest, so a session that starts operation after operation never
-- fills the server's table
DO $$
DECLARE
    r integer;
    s integer;
BEGIN
    FOR i IN 1..40 LOOP
        r := -1;
        CALL dbms_application_info.set_session_longops(r, s, 'op ' || i);
    END LOOP;
END $$;
SELECT pg_catalog.string_agg(opname, ', ' ORDER BY serial) AS kept FROM v$session_longops WHERE sid = pg_backend_pid();
