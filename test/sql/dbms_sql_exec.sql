-- dbms_sql: query and statement execution, fetching, bulk binds, exact mode,
-- transactions and portals.
CREATE SCHEMA dbms_sql_exec;
SET search_path = dbms_sql_exec, public;
CREATE TABLE t (id integer PRIMARY KEY, name text);
INSERT INTO t SELECT i, 'name ' || i FROM generate_series(1, 2500) i;
CREATE TABLE ins (v integer, w text);
CREATE SEQUENCE rows_read;

CREATE FUNCTION try(stmt text) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE stmt;
    RETURN 'ok';
EXCEPTION WHEN OTHERS THEN
    RETURN SQLSTATE || ': ' || SQLERRM;
END
$$;

-- the migrated loop: bind, define, execute, fetch row by row, read typed values
DO $$
DECLARE
    c integer := dbms_sql.open_cursor();
    n bigint;
    v_id integer;
    v_name text;
    rows integer := 0;
    id_sum bigint := 0;
    last_name text;
BEGIN
    PERFORM dbms_sql.parse(c, 'SELECT id, name FROM dbms_sql_exec.t WHERE id > :x ORDER BY id', dbms_sql.native());
    PERFORM dbms_sql.bind_variable(c, 'x', 2490);
    PERFORM dbms_sql.define_column(c, 1, v_id);
    PERFORM dbms_sql.define_column(c, 2, v_name, 100);
    n := dbms_sql.execute(c);
    RAISE NOTICE 'execute returned %, last_row_count %', n, dbms_sql.last_row_count();
    LOOP
        EXIT WHEN dbms_sql.fetch_rows(c) = 0;
        CALL dbms_sql.column_value(c, 1, v_id);
        CALL dbms_sql.column_value(c, 2, v_name);
        rows := rows + 1;
        id_sum := id_sum + v_id;
        last_name := v_name;
    END LOOP;
    RAISE NOTICE 'rows %, id sum %, last %, last_row_count %', rows, id_sum, last_name, dbms_sql.last_row_count();
    PERFORM dbms_sql.close_cursor(c);
END
$$;

-- 2500 rows through scalar columns: one row per fetch, read in blocks of
-- 1000; executing again in the same transaction starts over
DO $$
DECLARE
    c integer := dbms_sql.open_cursor();
    fetched integer := 0;
    k integer;
    base bigint;
    total bigint := 0;
BEGIN
    PERFORM dbms_sql.parse(c, 'SELECT id, nextval(''dbms_sql_exec.rows_read'') FROM dbms_sql_exec.t ORDER BY id');
    PERFORM dbms_sql.define_column(c, 1, 0);
    PERFORM dbms_sql.define_column(c, 2, 0::bigint);
    FOR run IN 1..2 LOOP
        fetched := 0;
        total := 0;
        IF run = 2 THEN base := currval('dbms_sql_exec.rows_read'); END IF;
        PERFORM dbms_sql.execute(c);
        LOOP
            k := dbms_sql.fetch_rows(c);
            EXIT WHEN k = 0;
            IF k <> 1 THEN RAISE EXCEPTION 'fetch returned %', k; END IF;
            fetched := fetched + k;
            total := total + dbms_sql.column_value_f(c, 1, 0);
            IF run = 2 AND fetched IN (1, 1000, 1001, 2001) THEN
                RAISE NOTICE 'row %: % rows read from the portal', fetched, currval('dbms_sql_exec.rows_read') - base;
            END IF;
            EXIT WHEN run = 1 AND fetched = 1200;
        END LOOP;
        RAISE NOTICE 'run %: % rows, sum %', run, fetched, total;
    END LOOP;
    RAISE NOTICE 'after the end: %', dbms_sql.fetch_rows(c);
    PERFORM dbms_sql.close_cursor(c);
END
$$;

-- array columns: cnt 300 and 200 hand out batches of 200; with a scalar
-- column besides, batches of 1
CREATE FUNCTION array_batches(with_scalar boolean, limit_rows integer) RETURNS SETOF text LANGUAGE plpgsql AS $$
DECLARE
    c integer := dbms_sql.open_cursor();
    k integer;
    a integer[];
    b text[];
    batches text := '';
BEGIN
    PERFORM dbms_sql.parse(c, 'SELECT id, name, id FROM dbms_sql_exec.t WHERE id <= :lim ORDER BY id');
    PERFORM dbms_sql.bind_variable(c, 'lim', limit_rows);
    PERFORM dbms_sql.define_array(c, 1, a, 300, 1);
    PERFORM dbms_sql.define_array(c, 2, b, 200, 1);
    IF with_scalar THEN
        PERFORM dbms_sql.define_column(c, 3, 0);
    ELSE
        PERFORM dbms_sql.define_array(c, 3, a, 1000, 1);
    END IF;
    PERFORM dbms_sql.execute(c);
    LOOP
        k := dbms_sql.fetch_rows(c);
        EXIT WHEN k = 0;
        CALL dbms_sql.column_value(c, 1, a);
        CALL dbms_sql.column_value(c, 2, b);
        IF k <> cardinality(a) OR k <> cardinality(b) THEN
            RAISE EXCEPTION 'fetched % but arrays of % and %', k, cardinality(a), cardinality(b);
        END IF;
        IF k > 1 THEN
            RETURN NEXT format('%s rows: %s..%s, %s..%s', k, a[1], a[k], b[1], b[k]);
        END IF;
        batches := batches || k || ' ';
    END LOOP;
    RETURN NEXT 'batches: ' || left(batches, 40) || ' (' || length(batches) || ' chars)';
    PERFORM dbms_sql.close_cursor(c);
END
$$;
SELECT * FROM array_batches(false, 1100);
SELECT * FROM array_batches(true, 5);

-- an array column with cnt above 1000 still hands out whole batches
DO $$
DECLARE
    c integer := dbms_sql.open_cursor();
    a integer[];
BEGIN
    PERFORM dbms_sql.parse(c, 'SELECT id FROM dbms_sql_exec.t ORDER BY id');
    PERFORM dbms_sql.define_array(c, 1, a, 1500, 1);
    PERFORM dbms_sql.execute(c);
    FOR i IN 1..3 LOOP
        RAISE NOTICE 'fetch %: % rows', i, dbms_sql.fetch_rows(c);
        IF dbms_sql.last_row_count() > 0 THEN
            CALL dbms_sql.column_value(c, 1, a);
            RAISE NOTICE '  % .. %', a[1], a[cardinality(a)];
        END IF;
    END LOOP;
    PERFORM dbms_sql.close_cursor(c);
END
$$;

-- execute_and_fetch, exact mode
SELECT dbms_sql.open_cursor() AS c \gset
SELECT dbms_sql.parse(:c, 'SELECT id FROM dbms_sql_exec.t WHERE id BETWEEN :lo AND :hi');
SELECT dbms_sql.define_column(:c, 1, 0);
SELECT dbms_sql.bind_variable(:c, 'lo', 1), dbms_sql.bind_variable(:c, 'hi', 2);
\set VERBOSITY default
SELECT dbms_sql.execute_and_fetch(:c, true);
SELECT dbms_sql.bind_variable(:c, 'lo', 3000), dbms_sql.bind_variable(:c, 'hi', 3000);
SELECT dbms_sql.execute_and_fetch(:c, true);
\set VERBOSITY terse
SELECT dbms_sql.bind_variable(:c, 'lo', 7), dbms_sql.bind_variable(:c, 'hi', 7);
SELECT dbms_sql.execute_and_fetch(:c, true), dbms_sql.column_value_f(:c, 1, 0);
SELECT dbms_sql.execute_and_fetch(:c), dbms_sql.last_row_count();
SELECT try('SELECT dbms_sql.execute_and_fetch(' || :c || ', NULL)');

-- a cursor lives across transactions; what it fetched does not
BEGIN;
SELECT dbms_sql.execute(:c), dbms_sql.last_row_count();
SELECT dbms_sql.fetch_rows(:c), dbms_sql.last_row_count();
COMMIT;
SELECT try('SELECT dbms_sql.fetch_rows(' || :c || ')');
SELECT try('SELECT dbms_sql.column_value_f(' || :c || ', 1, 0)');
BEGIN;
SELECT dbms_sql.execute(:c);
SELECT dbms_sql.fetch_rows(:c), dbms_sql.column_value_f(:c, 1, 0);
-- executing twice in one transaction closes the first portal
SELECT dbms_sql.execute(:c);
SELECT dbms_sql.fetch_rows(:c), dbms_sql.column_value_f(:c, 1, 0);
-- a portal closed behind the cursor's back leaves it not executed
CLOSE "__velmic_dbms_sql_cursor_0";
SELECT try('SELECT dbms_sql.fetch_rows(' || :c || ')');
SELECT try('SELECT dbms_sql.column_value_f(' || :c || ', 1, 0)');
SELECT dbms_sql.execute(:c);
SELECT dbms_sql.fetch_rows(:c), dbms_sql.column_value_f(:c, 1, 0);
COMMIT;
-- a portal dropped by a rolled-back subtransaction likewise
DO $$
DECLARE
    c integer := 0;
BEGIN
    BEGIN
        PERFORM dbms_sql.execute(c);
        RAISE EXCEPTION 'undo';
    EXCEPTION WHEN raise_exception THEN
        NULL;
    END;
    RAISE NOTICE '%', try('SELECT dbms_sql.fetch_rows(0)');
    PERFORM dbms_sql.execute(c);
    RAISE NOTICE 'fetched %, value %', dbms_sql.fetch_rows(c), dbms_sql.column_value_f(c, 1, 0);
END
$$;
SELECT dbms_sql.close_cursor(:c);

-- query path errors
SELECT dbms_sql.open_cursor() AS c \gset
SELECT dbms_sql.parse(:c, 'SELECT 1, 2, 3');
SELECT dbms_sql.define_column(:c, 1, 0), dbms_sql.define_column(:c, 3, 0);
SELECT try('SELECT dbms_sql.execute(' || :c || ')');
SELECT dbms_sql.define_column(:c, 2, 0);
SELECT dbms_sql.execute(:c);
SELECT dbms_sql.parse(:c, 'SELECT 1, 2');
SELECT dbms_sql.define_column(:c, 1, 0);
SELECT try('SELECT dbms_sql.execute(' || :c || ')');
SELECT dbms_sql.parse(:c, 'SELECT :a');
SELECT dbms_sql.define_column(:c, 1, 0);
SELECT try('SELECT dbms_sql.execute(' || :c || ')');
SELECT dbms_sql.bind_array(:c, 'a', ARRAY[1]);
SELECT try('SELECT dbms_sql.execute(' || :c || ')');
SELECT dbms_sql.parse(:c, 'SELECT 1');
SELECT try('SELECT dbms_sql.fetch_rows(' || :c || ')');
SELECT dbms_sql.close_cursor(:c);

-- statement path: bulk inserts over bound arrays and ranges
CREATE FUNCTION bulk(label text, a integer[], b text[], lo integer, hi integer) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    c integer := dbms_sql.open_cursor();
    n bigint;
    got text;
BEGIN
    DELETE FROM dbms_sql_exec.ins;
    PERFORM dbms_sql.parse(c, 'INSERT INTO dbms_sql_exec.ins VALUES (:v, :w)');
    IF lo IS NULL THEN
        PERFORM dbms_sql.bind_array(c, 'v', a);
    ELSE
        PERFORM dbms_sql.bind_array(c, 'v', a, lo, hi);
    END IF;
    IF b IS NULL THEN
        PERFORM dbms_sql.bind_variable(c, 'w', 'scalar');
    ELSE
        PERFORM dbms_sql.bind_array(c, 'w', b);
    END IF;
    n := dbms_sql.execute(c);
    PERFORM dbms_sql.close_cursor(c);
    SELECT string_agg(coalesce(v::text, 'NULL') || '/' || w, ' ' ORDER BY ctid) INTO got FROM dbms_sql_exec.ins;
    RETURN format('%s: %s rows [%s]', label, n, got);
END
$$;
SELECT bulk('all', ARRAY[1, 2, 3], NULL, NULL, NULL);
SELECT bulk('range 2..3', ARRAY[1, 2, 3], NULL, 2, 3);
SELECT bulk('range 0..1', ARRAY[1, 2, 3], NULL, 0, 1);
SELECT bulk('range 0..0', ARRAY[1, 2, 3], NULL, 0, 0);
SELECT bulk('range past the end', ARRAY[1, 2, 3], NULL, 2, 9);
SELECT bulk('range after the end', ARRAY[1, 2, 3], NULL, 5, 9);
SELECT bulk('lengths 3 and 2', ARRAY[1, 2, 3], ARRAY['a', 'b'], NULL, NULL);
SELECT bulk('ranged with unranged', ARRAY[1, 2, 3], ARRAY['a', 'b', 'c'], 2, 3);
SELECT bulk('NULL element', ARRAY[1, NULL, 3], NULL, NULL, NULL);
SELECT bulk('two dimensions', ARRAY[[1, 2], [3, 4]], NULL, NULL, NULL);
SELECT bulk('NULL array', NULL, NULL, NULL, NULL);

-- the kept plan: reused across executions and transactions, and made anew
-- when a variable is bound with another type
SELECT dbms_sql.open_cursor() AS c \gset
SELECT dbms_sql.parse(:c, 'INSERT INTO dbms_sql_exec.ins VALUES (NULL, pg_typeof(:w)::text || '' '' || coalesce(:w::text, ''null''))');
SELECT dbms_sql.bind_variable(:c, 'w', 'first');
SELECT dbms_sql.execute(:c);
SELECT dbms_sql.execute(:c);
SELECT dbms_sql.bind_variable(:c, 'w', 42);
SELECT dbms_sql.execute(:c);
SELECT dbms_sql.bind_variable(:c, 'w', NULL::date);
SELECT dbms_sql.execute(:c);
SELECT w FROM ins WHERE v IS NULL ORDER BY ctid;
SELECT dbms_sql.parse(:c, 'UPDATE dbms_sql_exec.ins SET w = :w WHERE v IS NULL');
SELECT dbms_sql.bind_variable(:c, 'w', 'x');
SELECT dbms_sql.execute(:c), dbms_sql.last_row_count();
SELECT try('SELECT dbms_sql.fetch_rows(' || :c || ')');
SELECT dbms_sql.parse(:c, 'SELECT :never');
SELECT try('SELECT dbms_sql.execute(' || :c || ')');
SELECT dbms_sql.parse(:c, 'SELECT broken syntax here');
SELECT try('SELECT dbms_sql.execute(' || :c || ')');
SELECT dbms_sql.close_cursor(:c);

-- a statement run by the cursor cannot close or re-run that cursor
SELECT dbms_sql.open_cursor() AS c \gset
SELECT dbms_sql.parse(:c, 'SELECT dbms_sql.close_cursor(' || :c || ')');
SELECT try('SELECT dbms_sql.execute(' || :c || ')');
SELECT dbms_sql.parse(:c, 'SELECT dbms_sql.parse(' || :c || ', ''select 1'') FROM generate_series(1, 3)');
SELECT dbms_sql.define_column(:c, 1, ''::text);
BEGIN;
SELECT dbms_sql.execute(:c);
SELECT try('SELECT dbms_sql.fetch_rows(' || :c || ')');
COMMIT;
SELECT dbms_sql.is_open(:c);
SELECT dbms_sql.close_cursor(:c);

-- last_error_position: the byte offset from 0 of the error in the statement
-- as written, across rewritten bind variables (Oracle Database PL/SQL
-- Packages and Types Reference, DBMS_SQL, LAST_ERROR_POSITION function)
CREATE FUNCTION error_at(stmt text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    c integer := dbms_sql.open_cursor();
    result text;
BEGIN
    PERFORM dbms_sql.parse(c, stmt);
    PERFORM dbms_sql.bind_variable(c, 'long_name', 1);
    BEGIN
        PERFORM dbms_sql.execute(c);
        result := 'ran, ' || dbms_sql.last_error_position();
    EXCEPTION WHEN OTHERS THEN
        result := SQLSTATE || ' at ' || dbms_sql.last_error_position() || ': '
                  || pg_catalog.convert_from(pg_catalog.substring(pg_catalog.convert_to(stmt, 'UTF8'),
                                             dbms_sql.last_error_position() + 1, 6), 'UTF8');
    END;
    PERFORM dbms_sql.close_cursor(c);
    RETURN result;
END
$$;
SELECT stmt, error_at(stmt) FROM (VALUES
    ('SELECT :long_name + 1 FORM x'),
    ('SELECT :long_name, ''é'', :long_name FROM nowhere_t'),
    ('SELECT :long_name * 2'),
    ('SELECT 1/0 + :long_name')) t(stmt);
-- describe_columns reports the same way; the position is 0 after success
SELECT dbms_sql.open_cursor() AS c \gset
SELECT dbms_sql.parse(:c, 'SELECT 1 +');
SELECT * FROM dbms_sql.describe_columns_f(:c);
SELECT dbms_sql.last_error_position();
SELECT dbms_sql.parse(:c, 'SELECT 1');
SELECT col_cnt FROM dbms_sql.describe_columns_f(:c);
SELECT dbms_sql.last_error_position();
SELECT dbms_sql.close_cursor(:c);

-- to_refcursor: an executed cursor's query goes on as a refcursor and the
-- cursor is closed (Oracle Database PL/SQL Packages and Types Reference,
-- DBMS_SQL, TO_REFCURSOR function); not executed or fetched from: 24000
CREATE FUNCTION handed_over(fetch_first boolean, define boolean) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    c integer := dbms_sql.open_cursor();
    r refcursor;
    v integer;
    got text := '';
BEGIN
    PERFORM dbms_sql.parse(c, 'SELECT i FROM generate_series(1, :n) i');
    PERFORM dbms_sql.bind_variable(c, 'n', 3);
    IF define THEN
        PERFORM dbms_sql.define_column(c, 1, v);
    END IF;
    PERFORM dbms_sql.execute(c);
    IF fetch_first THEN
        PERFORM dbms_sql.fetch_rows(c);
    END IF;
    BEGIN
        r := dbms_sql.to_refcursor(c);
    EXCEPTION WHEN OTHERS THEN
        PERFORM dbms_sql.close_cursor(c);
        RETURN SQLSTATE || ': ' || SQLERRM;
    END;
    LOOP
        FETCH r INTO v;
        EXIT WHEN NOT FOUND;
        got := got || v || ' ';
    END LOOP;
    CLOSE r;
    RETURN got || 'open: ' || dbms_sql.is_open(c);
END
$$;
SELECT f, d, handed_over(f, d) FROM (VALUES (false, true), (true, true), (false, false)) t(f, d);
-- the handed-over portal is no longer the cursor's: closing the slot leaves it open
BEGIN;
SELECT dbms_sql.open_cursor() AS c \gset
SELECT dbms_sql.parse(:c, 'SELECT 7');
SELECT dbms_sql.define_column(:c, 1, 0);
SELECT dbms_sql.execute(:c);
SELECT dbms_sql.to_refcursor(:c) AS r \gset
SELECT dbms_sql.is_open(:c), dbms_sql.close_cursor(:c);
FETCH ALL FROM :"r";
COMMIT;

-- variable_value: Oracle's RETURNING ... INTO :v (cut off the statement)
-- fills the variables with the returned columns in order: one row for a
-- scalar target, every row (of every array execution) for an array target;
-- other variables give their bound value (Oracle Database PL/SQL Packages
-- and Types Reference, DBMS_SQL, VARIABLE_VALUE procedures)
CREATE TABLE rv (id integer, v numeric);
INSERT INTO rv VALUES (1, 1.5), (2, 2.5), (3, 3.5);
SELECT dbms_sql.open_cursor() AS c \gset
SELECT dbms_sql.parse(:c, 'UPDATE rv SET v = v * 2 WHERE id = :id RETURNING v, id INTO :new_v, :1;');
SELECT dbms_sql.debug_cursor(:c);
SELECT dbms_sql.bind_variable(:c, 'id', 2), dbms_sql.bind_variable(:c, 'new_v', 0::numeric),
       dbms_sql.bind_variable(:c, '1', 0);
SELECT dbms_sql.variable_value_f(:c, 'new_v', 0::numeric) AS before_execute;
SELECT dbms_sql.execute(:c), set_config('dbms_sql_exec.c', :'c', false) IS NOT NULL AS noted;
SELECT dbms_sql.variable_value_f(:c, 'new_v', 0::numeric), dbms_sql.variable_value_f(:c, ':1', 0),
       dbms_sql.variable_value_f(:c, 'ID', 0) AS bound, dbms_sql.variable_value_f(:c, 'new_v', ''::text) AS cast;
DO $$
DECLARE
    c integer := current_setting('dbms_sql_exec.c')::integer;
    n numeric;
BEGIN
    CALL dbms_sql.variable_value(c, 'new_v', n);
    RAISE NOTICE 'CALL form: %', n;
END
$$;
SELECT try(format('SELECT dbms_sql.variable_value_f(%s, %L, NULL::bytea)', :c, 'new_v'));
SELECT try(format('SELECT dbms_sql.variable_value_f(%s, %L, 0)', :c, 'id_x'));
SELECT try(format('SELECT dbms_sql.variable_value_f(%s, %L, 0::bigint)', :c, 'id'));
-- no row updated: NULL
SELECT dbms_sql.bind_variable(:c, 'id', 99), dbms_sql.execute(:c);
SELECT dbms_sql.variable_value_f(:c, 'new_v', 0::numeric) IS NULL AS no_row;
-- several rows: too many for a scalar, all of them for an array (a domain too)
SELECT dbms_sql.parse(:c, 'UPDATE rv SET v = v + 1 RETURNING id, v INTO :ids, :vs');
SELECT dbms_sql.bind_variable(:c, 'ids', 0), dbms_sql.bind_array(:c, 'vs', ARRAY[]::numeric[]);
SELECT dbms_sql.execute(:c);
SELECT try(format('SELECT dbms_sql.variable_value_f(%s, %L, 0)', :c, 'ids'));
SELECT ARRAY(SELECT unnest(dbms_sql.variable_value_f(:c, 'ids', ARRAY[]::int[])) ORDER BY 1) AS ids,
       ARRAY(SELECT unnest(dbms_sql.variable_value_f(:c, 'vs', NULL::dbms_sql.number_table)) ORDER BY 1) AS vs;
-- array executions gather the rows of every execution
SELECT dbms_sql.parse(:c, 'DELETE FROM rv WHERE id = :i RETURNING v INTO :gone');
SELECT dbms_sql.bind_array(:c, 'i', ARRAY[1, 3, 7]), dbms_sql.bind_variable(:c, 'gone', 0::numeric);
SELECT dbms_sql.execute(:c), dbms_sql.variable_value_f(:c, 'gone', ARRAY[]::numeric[]);
-- INTO needs as many returned columns; INTO elsewhere is left to the server
SELECT dbms_sql.parse(:c, 'UPDATE rv SET v = 0 RETURNING id INTO :a, :b');
SELECT dbms_sql.bind_variable(:c, 'a', 0), dbms_sql.bind_variable(:c, 'b', 0);
SELECT try(format('SELECT dbms_sql.execute(%s)', :c));
SELECT dbms_sql.parse(:c, 'SELECT ''returning 1 into :x'', (SELECT 1 AS returning) INTO :y');
SELECT dbms_sql.debug_cursor(:c);
SELECT dbms_sql.close_cursor(:c);

-- to_cursor_number: an open refcursor goes on as a dbms_sql cursor, from
-- the row it has reached; closing the cursor closes the refcursor (Oracle
-- Database PL/SQL Packages and Types Reference, DBMS_SQL, TO_CURSOR_NUMBER)
CREATE FUNCTION taken_over() RETURNS SETOF text LANGUAGE plpgsql AS $$
DECLARE
    r refcursor;
    c integer;
    v integer;
    t text;
    d dbms_sql.desc_tab;
    n integer;
BEGIN
    OPEN r FOR SELECT i, 'n' || i FROM generate_series(1, 3) i;
    FETCH r INTO v, t;
    c := dbms_sql.to_cursor_number(r);
    CALL dbms_sql.describe_columns(c, n, d);
    RETURN NEXT n || ' columns: ' || (d[1]).col_type::regtype || ', ' || (d[2]).col_type::regtype;
    PERFORM dbms_sql.define_column(c, 1, v);
    PERFORM dbms_sql.define_column(c, 2, t);
    WHILE dbms_sql.fetch_rows(c) > 0 LOOP
        RETURN NEXT dbms_sql.column_value_f(c, 1, v) || ' ' || dbms_sql.column_value_f(c, 2, t);
    END LOOP;
    PERFORM dbms_sql.close_cursor(c);
    BEGIN
        FETCH r INTO v;
    EXCEPTION WHEN invalid_cursor_name THEN
        RETURN NEXT 'refcursor closed with the cursor';
    END;
    -- and back: a cursor taken over and not fetched from is handed out again
    OPEN r FOR SELECT 42;
    r := dbms_sql.to_refcursor(dbms_sql.to_cursor_number(r));
    FETCH r INTO v;
    RETURN NEXT 'round trip: ' || v;
    CLOSE r;
END
$$;
SELECT taken_over();
BEGIN;
DECLARE tc CURSOR FOR SELECT 1, 2;
SELECT dbms_sql.to_cursor_number('tc') AS c \gset
SELECT try('SELECT dbms_sql.to_cursor_number(''tc'')');
SELECT try('SELECT dbms_sql.to_cursor_number(''no_such'')');
SELECT try('SELECT dbms_sql.to_cursor_number(NULL)');
SELECT try('SELECT dbms_sql.execute(' || :c || ')');
SELECT dbms_sql.define_column(:c, 1, 0);
SELECT try('SELECT dbms_sql.fetch_rows(' || :c || ')');
SELECT dbms_sql.close_cursor(:c);
COMMIT;

RESET search_path;
DROP SCHEMA dbms_sql_exec CASCADE;

