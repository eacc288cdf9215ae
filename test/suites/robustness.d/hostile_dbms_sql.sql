-- Crash reproducers for dbms_sql and plvlex, run as an ordinary role: a
-- portal declared under the cursor's name, user code closing the cursor
-- while column_value converts, 32768 defined columns, and a long chain of
-- dotted names for plvlex. Each must end in the expected error or result.
CREATE ROLE hostile_dbms_sql_rob NOSUPERUSER;
CREATE SCHEMA hostile_dbms_sql_rob AUTHORIZATION hostile_dbms_sql_rob;
SET ROLE hostile_dbms_sql_rob;

-- A portal re-created under the cursor's name is not read as the cursor's.
DO $$
DECLARE
    c integer := dbms_sql.open_cursor();
    r refcursor := format('__velmic_dbms_sql_cursor_%s', c);
    v text;
BEGIN
    PERFORM dbms_sql.parse(c, 'SELECT ''abc''::text FROM generate_series(1, 3)');
    PERFORM dbms_sql.define_column(c, 1, ''::text);
    PERFORM dbms_sql.execute(c);
    PERFORM dbms_sql.fetch_rows(c);
    v := dbms_sql.column_value_f(c, 1, ''::text);
    CLOSE r;
    OPEN r FOR SELECT 42::int;
    BEGIN
        PERFORM dbms_sql.fetch_rows(c);
        v := dbms_sql.column_value_f(c, 1, ''::text);
        RAISE EXCEPTION 'read a foreign portal: %', v;
    EXCEPTION WHEN invalid_cursor_state THEN
        NULL;
    END;
    CLOSE r;
    PERFORM dbms_sql.close_cursor(c);
END
$$;

-- A domain check that closes the cursor while column_value converts.
CREATE FUNCTION hostile_dbms_sql_rob.closer(v text) RETURNS boolean LANGUAGE plpgsql AS $$
BEGIN
    IF v = 'fetched' THEN
        PERFORM dbms_sql.close_cursor(pg_catalog.current_setting('hostile.c')::integer);
    END IF;
    RETURN true;
END
$$;
CREATE DOMAIN hostile_dbms_sql_rob.closing AS text CHECK (hostile_dbms_sql_rob.closer(VALUE));
DO $$
DECLARE
    c integer := dbms_sql.open_cursor();
    v hostile_dbms_sql_rob.closing;
BEGIN
    PERFORM set_config('hostile.c', c::text, true);
    PERFORM dbms_sql.parse(c, 'SELECT ''fetched''::text');
    PERFORM dbms_sql.define_column(c, 1, ''::hostile_dbms_sql_rob.closing);
    PERFORM dbms_sql.execute(c);
    PERFORM dbms_sql.fetch_rows(c);
    BEGIN
        v := dbms_sql.column_value_f(c, 1, ''::hostile_dbms_sql_rob.closing);
        RAISE EXCEPTION 'closed the cursor in use';
    EXCEPTION WHEN object_in_use THEN
        NULL;
    END;
    PERFORM dbms_sql.close_cursor(c);
END
$$;

-- 32768 defined columns: refused from position 1665 on.
DO $$
DECLARE
    c integer := dbms_sql.open_cursor();
BEGIN
    PERFORM dbms_sql.parse(c, 'SELECT 1');
    BEGIN
        FOR i IN 1..32768 LOOP
            PERFORM dbms_sql.define_column(c, i, 1);
        END LOOP;
        PERFORM dbms_sql.execute(c);
        RAISE EXCEPTION 'defined 32768 columns';
    EXCEPTION WHEN invalid_parameter_value THEN
        NULL;
    END;
    PERFORM dbms_sql.close_cursor(c);
END
$$;

-- 2 MB of dotted name parts join into one name in linear time and memory.
DO $$
BEGIN
    IF (SELECT count(*) FROM plvlex.tokens(repeat('a.', 1000000) || 'a', true, true)) <> 1 THEN
        RAISE EXCEPTION 'dotted name not joined';
    END IF;
END
$$;

RESET ROLE;
DROP SCHEMA hostile_dbms_sql_rob CASCADE;
DROP ROLE hostile_dbms_sql_rob;
