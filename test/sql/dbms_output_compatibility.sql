-- velmic.compatibility and dbms_output: the same calls under both values.
-- Oracle's side follows the PL/SQL Packages and Types Reference, DBMS_OUTPUT:
-- "ENABLE Procedure" (buffer_size NULL for no limit, 2000 to 1,000,000
-- otherwise; with several calls the largest size holds), "PUT_LINE
-- Procedure" and "Exceptions" (ORU-10028: line length overflow, limit of
-- 32767 bytes per line).
\getenv abs_srcdir PG_ABS_SRCDIR
\i :abs_srcdir/sql/include/compat_table.psql

-- Runs dbms_output calls ("put_line(...); get_line()"; each may end with a
-- FROM clause) after disabling output, goes on past a failing call, and
-- tells the errors and what is left to read: line count and byte lengths.
CREATE FUNCTION out_run(calls text) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    c text;
    errs text := '';
    g record;
BEGIN
    PERFORM dbms_output.disable();
    FOREACH c IN ARRAY regexp_split_to_array(calls, ';\s*') LOOP
        BEGIN
            EXECUTE 'SELECT dbms_output.' || c;
        EXCEPTION WHEN OTHERS THEN
            errs := errs || SQLSTATE || ' ' || SQLERRM || ' at ' || split_part(c, '(', 1) || '; ';
        END;
    END LOOP;
    SELECT * INTO g FROM dbms_output.get_lines(1000000) AS t(lines, n);
    RETURN errs || g.n || ' lines'
        || CASE WHEN g.n BETWEEN 1 AND 4
                THEN ' (' || (SELECT string_agg(coalesce(octet_length(l)::text, 'NULL'), ', ') FROM unnest(g.lines) l) || ')'
                ELSE ', ' || coalesce((SELECT sum(octet_length(l)) FROM unnest(g.lines) l), 0) || ' bytes' END;
END $$;

-- Buffer sizes. Under oracle the largest size asked for in the session
-- holds, also across disable, so the cases run in order of growing size
-- (the velmic run of a case asks for the same sizes as its oracle run).
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$out_run('enable(1); put_line(repeat(''x'', 1999)); put_line(''y'')')$$,
    $$out_run('enable(2500); enable(2000); put_line(repeat(''x'', 2400))')$$,
    $$out_run('enable(3000); disable(); enable(2000); put_line(repeat(''x'', 2900))')$$,
    $$out_run('enable(30000); enable(); put_line(repeat(''x'', 25000))')$$,
    $$out_run('enable(30000); enable(); put_line(repeat(''x'', 30000))')$$,
    $$out_run('enable(5000000); put_line(repeat(''x'', 29999)) FROM generate_series(1, 34)')$$,
    $$out_run('enable(5000000); put_line(repeat(''x'', 29999)) FROM generate_series(1, 33); put(repeat(''y'', 10000)); put(''z'')')$$]);

-- enable(NULL): 1000000 bytes, or no limit under oracle, which then holds
-- for the rest of the session
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$out_run('enable(NULL); put_line(repeat(''x'', 30000)) FROM generate_series(1, 40)')$$,
    $$out_run('enable(NULL); put_line(repeat(''x'', 30000)) FROM generate_series(1, 40); enable(2000); put_line(''more'')')$$,
    $$out_run('enable(2000); put_line(repeat(''x'', 2500))')$$]);
-- an unlimited buffer grows as it fills and reads back whole
SET velmic.compatibility = oracle;
SELECT dbms_output.enable(NULL);
DO $$
BEGIN
    FOR i IN 1 .. 200000 LOOP
        PERFORM dbms_output.put_line(i || repeat('x', i % 7));
    END LOOP;
END $$;
SELECT g.n, g.lines[1] AS first, g.lines[200000] AS last,
       g.lines = (SELECT array_agg(i || repeat('x', i % 7) ORDER BY i) FROM generate_series(1, 200000) i) AS same
FROM dbms_output.get_lines(300000) AS g(lines, n);
SELECT dbms_output.disable();
RESET velmic.compatibility;
-- a new session: the session-local helpers are made again
\c
\i :abs_srcdir/sql/include/compat_table.psql

-- line length: at most 32767 bytes under oracle, counting what put added
-- to the line before; a failing call adds nothing
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$out_run('enable(NULL); put_line(repeat(''x'', 32767))')$$,
    $$out_run('enable(NULL); put_line(repeat(''x'', 32768))')$$,
    $$out_run('enable(NULL); put(repeat(''x'', 32768)); new_line()')$$,
    $$out_run('enable(NULL); put(repeat(''x'', 32000)); put_line(repeat(''y'', 767))')$$,
    $$out_run('enable(NULL); put(repeat(''x'', 32000)); put(repeat(''y'', 768)); put_line(''z'')')$$,
    $$out_run('enable(NULL); put(''abc''); put(repeat(''x'', 32765)); new_line()')$$,
    $$out_run('enable(NULL); put_line(repeat(''é'', 16383)); put_line(repeat(''é'', 16384))')$$,
    $$out_run('enable(NULL); put_line(repeat(''x'', 30000)); put_line(repeat(''y'', 30000))')$$,
    $$out_run('enable(NULL); put(repeat(''x'', 30000)); get_line(); put(repeat(''y'', 30000)); put_line(repeat(''z'', 2767))')$$,
    $$out_run('enable(NULL); put_line(NULL); put_line(42); put_line(repeat(''x'', 32768)::text)')$$]);
-- the error under oracle
SET velmic.compatibility = oracle;
SELECT dbms_output.enable();
SELECT dbms_output.put_line(repeat('x', 40000));
-- with server output on, a line sent to the client starts the count again
SELECT dbms_output.serveroutput(true);
SELECT dbms_output.put(repeat('x', 20)), dbms_output.put_line('y'),
       dbms_output.put(repeat('z', 32766)) IS NOT NULL AS long_put_taken;
SELECT dbms_output.serveroutput(false);
RESET velmic.compatibility;

DROP FUNCTION out_run(text);

-- Reading back under oracle. PL/SQL Packages and Types Reference,
-- DBMS_OUTPUT, GET_LINE Procedure: a line not yet ended by PUT_LINE or
-- NEW_LINE is not returned; Oracle has no empty string, so an empty line
-- reads as NULL (GET_LINE and GET_LINES alike).
CREATE FUNCTION out_lines(calls text) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    c text;
    l text;
    s integer;
    g record;
BEGIN
    PERFORM dbms_output.disable();
    PERFORM dbms_output.enable();
    FOREACH c IN ARRAY regexp_split_to_array(calls, ';\s*') LOOP
        EXECUTE 'SELECT dbms_output.' || c;
    END LOOP;
    SELECT line, status INTO l, s FROM dbms_output.get_line();
    SELECT * INTO g FROM dbms_output.get_lines(10) AS t(lines, n);
    RETURN format('get_line %s %s; get_lines %s %s', coalesce(quote_literal(l), 'NULL'), s, g.n, g.lines);
END $$;
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$out_lines('put(''b'')')$$,
    $$out_lines('put_line(''a''); put_line(''b''); put(''c'')')$$,
    $$out_lines('put(''a''); get_line(); put_line(''b'')')$$,
    $$out_lines('put_line(''''); put_line(NULL); put_line(''x''); new_line()')$$,
    $$out_lines('put_line(''x''); put_line(''''); put(''y'')')$$]);
DROP FUNCTION out_lines(text);
