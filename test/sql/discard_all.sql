-- serial: the directory it lists in utl_file.utl_file_dir is seen by other tests
-- DISCARD ALL returns every kind of velmic session state to what a new
-- session has, as connection poolers rely on before they hand a server
-- connection to the next client. Each kind is probed three times: in a
-- new session, after a client left state behind, and after DISCARD ALL.
SELECT current_setting('data_directory') || '/discard_all_t' AS dir \gset
SELECT format('mkdir -p %L', :'dir') AS mk \gset
COPY (SELECT 1) TO PROGRAM :'mk';
INSERT INTO utl_file.utl_file_dir VALUES (:'dir', 'DISCARD_T');
-- DISCARD ALL drops temporary tables: results and handles are kept here
CREATE TABLE discard_results (phase int, kind text, state text);
CREATE TABLE discard_saved (handle utl_file.file_type, next_random double precision);
INSERT INTO discard_saved VALUES (NULL, NULL);

-- What a client leaves behind: every kind of state velmic keeps.
CREATE FUNCTION discard_dirty() RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    c integer;
    f utl_file.file_type;
    ri integer := -1;
    sl integer := 0;
BEGIN
    PERFORM dbms_output.enable();
    PERFORM dbms_output.put_line('left behind');
    PERFORM dbms_pipe.pack_message('received item');
    PERFORM dbms_pipe.send_message('discard_all_pipe');
    PERFORM dbms_pipe.receive_message('discard_all_pipe', 0);
    PERFORM dbms_pipe.pack_message('packed item');
    c := dbms_sql.open_cursor();
    PERFORM dbms_sql.parse(c, 'SELECT 1 FROM generate_series(1, 3)');
    PERFORM dbms_sql.define_column(c, 1, 1);
    PERFORM dbms_sql.execute(c);
    PERFORM dbms_sql.fetch_rows(c);
    PERFORM dbms_alert.register('DISCARD_ALL_ALERT');
    PERFORM plvsubst.setsubst('@@');
    PERFORM dbms_application_info.set_module('left module', 'left action');
    PERFORM dbms_application_info.set_client_info('left client info');
    PERFORM dbms_session.set_identifier('left identifier');
    CALL dbms_application_info.set_session_longops(ri, sl, 'left operation', 0, 0, 1, 10, 'left target', 'rows');
    f := utl_file.fopen('DISCARD_T', 'left.txt', 'w');
    PERFORM utl_file.put_line(f, 'written before DISCARD ALL');
    -- (a holiday cannot be registered twice)
    IF zededud.using_easter() THEN
        PERFORM zededud.set_nonbizday('Wednesday');
        PERFORM zededud.set_nonbizday('2024-12-24'::date, true);
        PERFORM zededud.use_easter(false);
        PERFORM zededud.include_start(false);
    END IF;
    PERFORM set_nls_sort('no_such_locale');
    PERFORM dbms_random.seed(42);
    PERFORM dbms_random.value();
    UPDATE discard_saved SET handle = f, next_random = dbms_random.value();
    PERFORM dbms_random.seed(42);
    PERFORM dbms_random.value();
END
$$;
-- the alert is signalled in a transaction of its own, so that it is queued;
-- then server output and a setting
CREATE FUNCTION discard_signal() RETURNS void LANGUAGE sql
AS $$SELECT dbms_alert.signal('DISCARD_ALL_ALERT', 'queued')$$;
CREATE FUNCTION discard_settings() RETURNS void LANGUAGE sql
AS $$SELECT dbms_output.serveroutput(true); SELECT set_config('velmic.compatibility', 'oracle', false)$$;

-- Reads each kind of state (reading may change it; every phase sets up
-- its own).
CREATE FUNCTION discard_probe(phase int) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    r record;
    s text;
BEGIN
    SELECT * INTO r FROM dbms_output.get_line();
    INSERT INTO discard_results VALUES (phase, 'dbms_output lines', r.status || ' ' || coalesce(r.line, '-'));
    INSERT INTO discard_results VALUES (phase, 'dbms_pipe received message',
                                        dbms_pipe.next_item_type()::text);
    PERFORM dbms_pipe.send_message('discard_all_probe', 0);
    PERFORM dbms_pipe.receive_message('discard_all_probe', 0);
    INSERT INTO discard_results VALUES (phase, 'dbms_pipe packed message', dbms_pipe.next_item_type()::text);
    INSERT INTO discard_results
    SELECT phase, 'dbms_sql open cursors', count(*) FROM generate_series(0, 99) i WHERE dbms_sql.is_open(i);
    INSERT INTO discard_results VALUES (phase, 'dbms_sql last_row_count', dbms_sql.last_row_count());
    SELECT * INTO r FROM dbms_alert.waitone('DISCARD_ALL_ALERT', 0);
    INSERT INTO discard_results VALUES (phase, 'dbms_alert registration', r.status || ' ' || coalesce(r.message, '-'));
    INSERT INTO discard_results VALUES (phase, 'plvsubst keyword', plvsubst.string('%s and @@', ARRAY['v']));
    SELECT m.module_name || ' / ' || m.action_name INTO s FROM dbms_application_info.read_module() m;
    INSERT INTO discard_results VALUES (phase, 'dbms_application_info module', coalesce(s, '-'));
    INSERT INTO discard_results VALUES (phase, 'dbms_application_info client info',
                                        coalesce(dbms_application_info.read_client_info(), '-'));
    INSERT INTO discard_results VALUES (phase, 'dbms_session identifier',
                                        coalesce(sys_context('USERENV', 'CLIENT_IDENTIFIER'), '-'));
    INSERT INTO discard_results
    SELECT phase, 'v$session_longops rows', count(*) FROM dbms_application_info.session_longops() l
    WHERE l.sid = pg_backend_pid();
    INSERT INTO discard_results
    SELECT phase, 'application_name shown', a.application_name FROM pg_stat_activity a WHERE a.pid = pg_backend_pid();
    INSERT INTO discard_results
    SELECT phase, 'utl_file open handle', coalesce(utl_file.is_open(handle), false) FROM discard_saved;
    INSERT INTO discard_results VALUES (phase, 'zededud calendar',
        concat_ws(' ', zededud.isbizday('2025-12-24'::date), zededud.isbizday('2025-12-17'::date),
                  zededud.using_easter(), zededud.including_start()));
    BEGIN
        PERFORM nlssort('a');
        INSERT INTO discard_results VALUES (phase, 'nlssort locale', 'database''s');
    EXCEPTION WHEN OTHERS THEN
        INSERT INTO discard_results VALUES (phase, 'nlssort locale', 'left one');
    END;
    INSERT INTO discard_results
    SELECT phase, 'dbms_random sequence continued', dbms_random.value() = coalesce(next_random, -1) FROM discard_saved;
    INSERT INTO discard_results VALUES (phase, 'velmic.compatibility', current_setting('velmic.compatibility'));
    -- server output, probed last: a line is sent at once when it is on
    PERFORM dbms_output.enable();
    PERFORM dbms_output.put_line('probe');
    SELECT * INTO r FROM dbms_output.get_line();
    INSERT INTO discard_results VALUES (phase, 'dbms_output server output', CASE r.status WHEN 0 THEN 'off' ELSE 'on' END);
    PERFORM dbms_output.disable();
END
$$;

SET application_name = 'discard_all_test';
SELECT discard_probe(1);
SELECT discard_dirty();
SELECT discard_signal();
SELECT discard_settings();
SELECT discard_probe(2);
SELECT dbms_output.serveroutput(false);
RESET velmic.compatibility;
SELECT discard_dirty();
SELECT discard_signal();
SELECT discard_settings();
DISCARD ALL;
SET application_name = 'discard_all_test';
SELECT discard_probe(3);

SELECT kind, n.state AS new_session, l.state AS left_behind, d.state AS after_discard,
       d.state = n.state AS as_new
FROM discard_results n
JOIN discard_results l USING (kind)
JOIN discard_results d USING (kind)
WHERE n.phase = 1 AND l.phase = 2 AND d.phase = 3
ORDER BY kind;

-- the file left open was closed with its line written
DO $$
DECLARE
    f utl_file.file_type := utl_file.fopen('DISCARD_T', 'left.txt', 'r');
    line text;
BEGIN
    line := utl_file.get_line(f);
    RAISE NOTICE 'left.txt: %', line;
    f := utl_file.fclose(f);
    PERFORM utl_file.fremove('DISCARD_T', 'left.txt');
END
$$;

-- a cursor number handed over by to_refcursor is forgotten too: under
-- oracle is_open of such a number raises, of a number never opened it is false
SET velmic.compatibility = oracle;
CREATE TABLE discard_handed (id int);
DO $$
DECLARE
    c integer := dbms_sql.open_cursor();
    r refcursor;
BEGIN
    PERFORM dbms_sql.parse(c, 'SELECT 1');
    PERFORM dbms_sql.execute(c);
    r := dbms_sql.to_refcursor(c);
    INSERT INTO discard_handed VALUES (c);
END
$$;
SELECT dbms_sql.is_open(id) FROM discard_handed;
DISCARD ALL;
SET velmic.compatibility = oracle;
SELECT dbms_sql.is_open(id) AS handed_over_open FROM discard_handed;
RESET velmic.compatibility;
DROP TABLE discard_handed;

SELECT dbms_pipe.remove_pipe('discard_all_pipe'), dbms_pipe.remove_pipe('discard_all_probe');
DELETE FROM utl_file.utl_file_dir WHERE dirname = 'DISCARD_T';
DROP FUNCTION discard_dirty(), discard_signal(), discard_settings(), discard_probe(int);
DROP TABLE discard_results, discard_saved;
