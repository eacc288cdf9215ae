-- dbms_sql under both values of velmic.compatibility, after Oracle's
-- documentation (PL/SQL Packages and Types Reference, DBMS_SQL:
-- TO_REFCURSOR, TO_CURSOR_NUMBER, IS_OPEN, DESCRIBE_COLUMNS, the bulk
-- fetch example with DEFINE_ARRAY).
\getenv abs_srcdir PG_ABS_SRCDIR
\i :abs_srcdir/sql/include/compat_table.psql

CREATE TABLE dsq_emp (id integer NOT NULL, name text, hired timestamp(0), stamp timestamp(3), plain timestamp,
                      day date);
INSERT INTO dsq_emp VALUES (1, 'ann', '2024-07-04 10:30', '2024-07-04 10:30:01.5', '2024-07-04', '1999-12-31'),
                           (2, 'bob', NULL, NULL, NULL, NULL);

-- TO_REFCURSOR's documented pattern: open, parse, bind, execute,
-- to_refcursor, FETCH, without define_column; afterwards the number is
-- no longer dbms_sql's (IS_OPEN raises under oracle)
CREATE FUNCTION dsq_refcursor() RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    c integer := dbms_sql.open_cursor();
    r refcursor;
    rec record;
    result text := '';
BEGIN
    PERFORM dbms_sql.parse(c, 'SELECT id, name FROM dsq_emp WHERE id >= :lo ORDER BY id');
    PERFORM dbms_sql.bind_variable(c, 'lo', 1);
    result := 'execute ' || dbms_sql.execute(c);
    BEGIN
        r := dbms_sql.to_refcursor(c);
    EXCEPTION WHEN OTHERS THEN
        PERFORM dbms_sql.close_cursor(c);
        RETURN result || '; ' || SQLERRM;
    END;
    LOOP
        FETCH r INTO rec;
        EXIT WHEN NOT FOUND;
        result := result || '; ' || rec::text;
    END LOOP;
    CLOSE r;
    BEGIN
        result := result || '; is_open ' || dbms_sql.is_open(c);
    EXCEPTION WHEN OTHERS THEN
        result := result || '; is_open: ' || SQLERRM;
    END;
    RETURN result;
END $$;
-- TO_CURSOR_NUMBER refuses a REF CURSOR that was fetched from
CREATE FUNCTION dsq_fetched_refcursor() RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    r refcursor := 'dsq_fetched';
    rec record;
    c integer;
BEGIN
    OPEN r FOR SELECT id FROM dsq_emp ORDER BY id;
    FETCH r INTO rec;
    c := dbms_sql.to_cursor_number(r);
    PERFORM dbms_sql.close_cursor(c);
    RETURN 'taken over';
EXCEPTION WHEN OTHERS THEN
    RETURN SQLERRM;
END $$;
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$dsq_refcursor()$$,
    $$dsq_fetched_refcursor()$$,
    $$dbms_sql.is_open(99)$$,
    $$dbms_sql.is_open(12345)$$]);

-- DESCRIBE_COLUMNS: the DATE of migrated code (timestamp, timestamp(0))
-- is 12, timestamp(1..6) 180; col_null_ok follows NOT NULL
CREATE FUNCTION dsq_describe() RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    c integer := dbms_sql.open_cursor();
    n integer;
    d dbms_sql.desc_tab;
    result text := '';
BEGIN
    PERFORM dbms_sql.parse(c, 'SELECT id, name, hired, stamp, plain, day, id + 1 AS expr FROM dsq_emp');
    CALL dbms_sql.describe_columns(c, n, d);
    PERFORM dbms_sql.close_cursor(c);
    FOR i IN 1..n LOOP
        result := result || format('%s %s %s; ', d[i].col_name, d[i].col_type > 1000, d[i].col_null_ok);
        IF d[i].col_type < 1000 THEN
            result := result || d[i].col_type || '; ';
        END IF;
    END LOOP;
    RETURN result;
END $$;
SELECT * FROM pg_temp.compat_table(ARRAY[$$dsq_describe()$$]);

-- COLUMN_VALUE of a date or timestamp into a character variable: under
-- oracle through velmic.nls_date_format, as Oracle's implicit conversion
CREATE FUNCTION dsq_date_text() RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    c integer := dbms_sql.open_cursor();
    t text;
    v varchar(30);
    ts timestamp;
    result text := '';
BEGIN
    PERFORM dbms_sql.parse(c, 'SELECT hired, day, hired FROM dsq_emp ORDER BY id');
    PERFORM dbms_sql.define_column(c, 1, t);
    PERFORM dbms_sql.define_column(c, 2, v, 30);
    PERFORM dbms_sql.define_column(c, 3, ts);
    PERFORM dbms_sql.execute(c);
    WHILE dbms_sql.fetch_rows(c) > 0 LOOP
        CALL dbms_sql.column_value(c, 1, t);
        CALL dbms_sql.column_value(c, 2, v);
        CALL dbms_sql.column_value(c, 3, ts);
        result := result || format('%s / %s / %s; ', t, v, ts);
    END LOOP;
    PERFORM dbms_sql.close_cursor(c);
    RETURN result;
END $$;
SET velmic.nls_date_format = 'DD-MON-RR HH24:MI';
SET DateStyle = 'ISO, YMD';
SELECT * FROM pg_temp.compat_table(ARRAY[$$dsq_date_text()$$]);
RESET velmic.nls_date_format;
RESET DateStyle;

-- The bulk loop of Oracle's example reads the collection after every
-- fetch, the last one (of no rows) included, and leaves when a fetch gave
-- fewer rows than asked for: with 6 rows in batches of 3, the third
-- fetch gives none
CREATE FUNCTION dsq_bulk_loop() RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    c integer := dbms_sql.open_cursor();
    n integer;
    n_tab dbms_sql.number_table;
    result text := '';
BEGIN
    PERFORM dbms_sql.parse(c, 'SELECT g FROM generate_series(1, 6) g');
    PERFORM dbms_sql.define_array(c, 1, n_tab, 3);
    PERFORM dbms_sql.execute(c);
    LOOP
        n := dbms_sql.fetch_rows(c);
        BEGIN
            CALL dbms_sql.column_value(c, 1, n_tab);
        EXCEPTION WHEN OTHERS THEN
            PERFORM dbms_sql.close_cursor(c);
            RETURN result || SQLERRM;
        END;
        result := result || format('%s: %s; ', n, n_tab);
        EXIT WHEN n <> 3;
    END LOOP;
    PERFORM dbms_sql.close_cursor(c);
    RETURN result;
END $$;
SELECT * FROM pg_temp.compat_table(ARRAY[$$dsq_bulk_loop()$$]);

-- PARSE runs DDL and checks the syntax (PL/SQL Packages and Types
-- Reference, DBMS_SQL.PARSE: DDL is executed by PARSE; LAST_ERROR_POSITION
-- gives the byte offset of the error in the statement); under velmic
-- both wait for EXECUTE
CREATE FUNCTION dsq_parse(stmt text) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    c integer := dbms_sql.open_cursor();
    result text;
BEGIN
    BEGIN
        PERFORM dbms_sql.parse(c, stmt);
        result := 'parsed, table ' || (to_regclass('dsq_made') IS NOT NULL);
        result := result || '; executed ' || dbms_sql.execute(c) || ', table ' || (to_regclass('dsq_made') IS NOT NULL);
    EXCEPTION WHEN OTHERS THEN
        result := coalesce(result || '; ', '') || SQLERRM || ' at ' || dbms_sql.last_error_position();
    END;
    PERFORM dbms_sql.close_cursor(c);
    IF to_regclass('dsq_made') IS NOT NULL THEN
        DROP TABLE dsq_made;
    END IF;
    RETURN result;
END $$;
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$dsq_parse('CREATE TABLE dsq_made (a integer)')$$,
    $$dsq_parse('SELECT id, FROM dsq_emp WHERE id = :x')$$,
    $$dsq_parse('SELECT id FROM dsq_emp WHERE id = :x AND')$$,
    $$dsq_parse('SELECT nosuch FROM dsq_emp')$$]);

DROP TABLE dsq_emp;
