-- Hostile uses of dbms_sql and plvlex by an ordinary role: portals declared
-- under a cursor's name, user code run by a conversion that calls back into
-- the cursor, column positions past the row limit, comments around bind
-- variables, and long dotted names. Each must end with a clear error or the
-- right result.
CREATE ROLE hostile_dbms_sql_user NOSUPERUSER LOGIN;
CREATE SCHEMA hostile_dbms_sql AUTHORIZATION hostile_dbms_sql_user;
SET ROLE hostile_dbms_sql_user;
SET search_path = hostile_dbms_sql, pg_catalog;
\set ON_ERROR_ROLLBACK on

-- A portal the user declares under the cursor's name after closing the
-- cursor's own is never read as the cursor's; executing again while the
-- user's portal holds the name is refused.
SELECT dbms_sql.open_cursor() AS c \gset
SELECT format('__velmic_dbms_sql_cursor_%s', :c) AS portal \gset
SELECT dbms_sql.parse(:c, 'SELECT ''abc''::text FROM generate_series(1, 3)');
SELECT dbms_sql.define_column(:c, 1, ''::text);
BEGIN;
SELECT dbms_sql.execute(:c);
SELECT dbms_sql.fetch_rows(:c), dbms_sql.column_value_f(:c, 1, ''::text);
CLOSE :"portal";
DECLARE :"portal" CURSOR FOR SELECT 42::int;
SELECT dbms_sql.fetch_rows(:c);
SELECT dbms_sql.column_value_f(:c, 1, ''::text);
SELECT dbms_sql.execute(:c);
ROLLBACK;
-- the same inside one statement, where a new portal may take the old one's memory
SELECT set_config('hostile.c', :'c', false);
BEGIN;
SELECT dbms_sql.execute(:c);
DO $$
DECLARE
    c integer := current_setting('hostile.c')::integer;
    r refcursor := format('__velmic_dbms_sql_cursor_%s', c);
BEGIN
    PERFORM dbms_sql.fetch_rows(c);
    CLOSE r;
    OPEN r FOR SELECT 'not the cursor''s'::text FROM generate_series(1, 5);
    PERFORM dbms_sql.fetch_rows(c);
EXCEPTION WHEN invalid_cursor_state THEN
    RAISE NOTICE 'refused: %', SQLERRM;
END
$$;
ROLLBACK;

-- the cursor's own portal closed under it, then executed again: it works
BEGIN;
SELECT dbms_sql.execute(:c);
CLOSE :"portal";
SELECT dbms_sql.execute(:c), dbms_sql.fetch_rows(:c), dbms_sql.column_value_f(:c, 1, ''::text);
COMMIT;

-- User code run while column_value converts (a domain check, a cast
-- function) may not touch the cursor: every call on it is refused with
-- 55006, and the read still finishes with the right value.
CREATE TABLE calls (call text);
INSERT INTO calls VALUES
    ('SELECT dbms_sql.close_cursor(#)'),
    ('SELECT dbms_sql.parse(#, ''select 1'')'),
    ('SELECT dbms_sql.execute(#)'),
    ('SELECT dbms_sql.fetch_rows(#)'),
    ('SELECT dbms_sql.execute_and_fetch(#, false)'),
    ('SELECT dbms_sql.column_value_f(#, 1, NULL::text)'),
    ('SELECT dbms_sql.define_column(#, 2, 1)'),
    ('SELECT dbms_sql.bind_variable(#, ''x'', 1)'),
    ('SELECT dbms_sql.variable_value_f(#, ''x'', 1)'),
    ('SELECT * FROM dbms_sql.describe_columns_f(#)'),
    ('SELECT dbms_sql.debug_cursor(#)');

-- Runs every call on the cursor being read; reports how each ends. Only
-- fetched values meddle, not the constants that give the calls their types.
CREATE FUNCTION meddle(v text) RETURNS boolean LANGUAGE plpgsql AS $$
DECLARE
    r record;
BEGIN
    IF v IS NULL OR v NOT LIKE 'fetched%' THEN
        RETURN true;
    END IF;
    FOR r IN SELECT call FROM hostile_dbms_sql.calls LOOP
        BEGIN
            EXECUTE pg_catalog.replace(r.call, '#', pg_catalog.current_setting('hostile.c'));
            RAISE NOTICE '% ran', r.call;
        EXCEPTION WHEN OTHERS THEN
            RAISE NOTICE '% -> %: %', r.call, SQLSTATE, SQLERRM;
        END;
    END LOOP;
    RETURN true;
END
$$;
CREATE DOMAIN meddling AS text CHECK (meddle(VALUE));
CREATE TYPE boxed AS (v text);
CREATE FUNCTION box(v text) RETURNS boxed LANGUAGE plpgsql AS $$
BEGIN
    PERFORM hostile_dbms_sql.meddle(v);
    RETURN ROW(v)::hostile_dbms_sql.boxed;
END
$$;
CREATE CAST (text AS boxed) WITH FUNCTION box(text) AS ASSIGNMENT;

SELECT set_config('hostile.c', :'c', false);
SELECT dbms_sql.parse(:c, 'SELECT ''fetched v''::text, ''fetched w''::text');
SELECT dbms_sql.define_column(:c, 1, ''::meddling), dbms_sql.define_column(:c, 2, NULL::boxed);
BEGIN;
SELECT dbms_sql.execute(:c), dbms_sql.fetch_rows(:c);
SELECT dbms_sql.column_value_f(:c, 1, ''::meddling);
SELECT dbms_sql.column_value_f(:c, 2, NULL::boxed);
-- an array column converts every element the same way
SELECT dbms_sql.parse(:c, 'SELECT ''fetched '' || i FROM generate_series(1, 2) i');
SELECT dbms_sql.define_array(:c, 1, ARRAY[]::meddling[], 5);
SELECT dbms_sql.execute(:c), dbms_sql.fetch_rows(:c);
DELETE FROM calls WHERE call NOT LIKE '%close_cursor%';
SELECT dbms_sql.column_value_f(:c, 1, ARRAY[]::text[]);
COMMIT;
-- after the refusals the cursor is intact and closes normally
SELECT dbms_sql.is_open(:c), dbms_sql.close_cursor(:c), dbms_sql.is_open(:c);

-- The portal a FOR loop reads cannot be taken over from inside the loop,
-- whatever name is tried; a portal closed under a cursor taken over from a
-- refcursor leaves the cursor not executed.
DO $$
DECLARE
    r record;
    outcome text;
BEGIN
    FOR r IN SELECT i FROM generate_series(1, 2) i LOOP
        FOR k IN 1..20 LOOP
            BEGIN
                PERFORM dbms_sql.close_cursor(dbms_sql.to_cursor_number(('<unnamed portal ' || k || '>')::refcursor));
                RAISE NOTICE 'took over portal %', k;
            EXCEPTION WHEN invalid_cursor_name THEN
                NULL;
            WHEN OTHERS THEN
                outcome := SQLSTATE || ': ' || regexp_replace(SQLERRM, '[0-9]+', 'N');
            END;
        END LOOP;
    END LOOP;
    RAISE NOTICE '%', outcome;
END
$$;
BEGIN;
DECLARE mine CURSOR FOR SELECT 1;
SELECT dbms_sql.to_cursor_number('mine') AS c \gset
SELECT dbms_sql.define_column(:c, 1, 0);
CLOSE mine;
SELECT dbms_sql.fetch_rows(:c);
SELECT dbms_sql.close_cursor(:c);
COMMIT;

-- Column positions are refused beyond the server's limit of columns in a
-- row (and below 1), for definitions of scalars and arrays alike.
SELECT dbms_sql.open_cursor() AS c \gset
SELECT dbms_sql.parse(:c, 'SELECT 1, 2');
SELECT dbms_sql.define_column(:c, 1665, 1);
SELECT dbms_sql.define_column(:c, 32768, 1);
SELECT dbms_sql.define_column(:c, 0, 1);
SELECT dbms_sql.define_column(:c, -1, 1);
SELECT dbms_sql.define_array(:c, 1665, ARRAY[1], 10);
SELECT dbms_sql.define_array(:c, 2147483647, ARRAY[1], 10);
-- the largest position is accepted and the statement's columns are compared with it
SELECT set_config('hostile.c', :'c', false);
DO $$
DECLARE
    c integer := current_setting('hostile.c')::integer;
BEGIN
    FOR i IN 1..1664 LOOP
        PERFORM dbms_sql.define_column(c, i, 1);
    END LOOP;
    PERFORM dbms_sql.execute(c);
END
$$;
SELECT dbms_sql.close_cursor(:c);

-- Bind variables are found with the server's own lexer: comments of both
-- kinds (nested block comments included) hide what is inside them; names
-- and numbers after a colon are bind variables, as in Oracle; array slices
-- keep their bounds.
CREATE FUNCTION parsed(stmt text) RETURNS SETOF text LANGUAGE plpgsql AS $$
DECLARE
    c integer := dbms_sql.open_cursor();
    n text;
BEGIN
    PERFORM dbms_sql.parse(c, stmt);
    FOR n IN SELECT pg_catalog.unnest(ARRAY['a', 'b', 'x', '1', '2']) LOOP
        BEGIN
            PERFORM dbms_sql.bind_variable(c, n, 0);
            RETURN NEXT n;
        EXCEPTION WHEN undefined_parameter THEN
            NULL;
        END;
    END LOOP;
    PERFORM dbms_sql.close_cursor(c);
END
$$;
SELECT stmt, ARRAY(SELECT parsed(stmt)) AS binds FROM (VALUES
    (E'SELECT :a -- isn''t it\n + :b'),
    ('SELECT 1 /* outer /* inner */ :x */ + :a'),
    ('SELECT 1 /* outer /* inner */ :x'),
    (E'SELECT :x--:a\n'),
    ('SELECT :1 + :2 + :"a"'),
    ('SELECT (ARRAY[1,2,3])[1:2], (ARRAY[1,2,3])[:b], :x::text, :a:=1'),
    ($s$SELECT ':a', E'\':b', $q$ :x $q$, "::1", U&':a'$s$)) t(stmt);

-- a statement with many distinct bind variables parses in linear time
SELECT dbms_sql.open_cursor() AS c \gset
SELECT dbms_sql.parse(:c, 'SELECT ' || string_agg(':b' || i, ' + ') || ', :b1') FROM generate_series(1, 100000) i;
SELECT dbms_sql.bind_variable(:c, 'b100000', 1), dbms_sql.bind_variable(:c, 'B1', 1);
SELECT dbms_sql.close_cursor(:c);

-- the statements run with the values bound to what the rewriter found
SELECT dbms_sql.open_cursor() AS c \gset
SELECT dbms_sql.parse(:c, E'SELECT :a -- isn''t it\n + :b /* and :c /* nested */ :d */, :1::int * 10');
SELECT dbms_sql.bind_variable(:c, 'a', 1), dbms_sql.bind_variable(:c, 'B', 2), dbms_sql.bind_variable(:c, ':1', 4);
SELECT dbms_sql.define_column(:c, 1, 0), dbms_sql.define_column(:c, 2, 0);
BEGIN;
SELECT dbms_sql.execute_and_fetch(:c, true);
SELECT dbms_sql.column_value_f(:c, 1, 0), dbms_sql.column_value_f(:c, 2, 0);
COMMIT;
SELECT dbms_sql.close_cursor(:c);

-- Long chains of dotted names join in one pass into one name.
SELECT count(*), max(length(token)), min(start_pos)
FROM plvlex.tokens(repeat('a.', 200000) || 'a', true, true);
SELECT token FROM plvlex.tokens('x . y.z."Q".' || repeat('"a".', 3) || 'b c', true, true);

RESET ROLE;
DROP SCHEMA hostile_dbms_sql CASCADE;
DROP ROLE hostile_dbms_sql_user;
