-- dbms_sql: column values converted to the defined type, target checks,
-- domains, NULLs, array columns, and describe_columns.
CREATE SCHEMA dbms_sql_values;
SET search_path = dbms_sql_values, public;
CREATE DOMAIN small_int AS integer CHECK (VALUE < 10);
CREATE DOMAIN short_ints AS integer[] CHECK (cardinality(VALUE) <= 2);

CREATE FUNCTION try(stmt text) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE stmt;
    RETURN 'ok';
EXCEPTION WHEN OTHERS THEN
    RETURN SQLSTATE || ': ' || SQLERRM;
END
$$;

-- one row of a query read through each kind of conversion
CREATE FUNCTION read_as(query text, def anyelement, size integer, target anyelement) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    c integer := dbms_sql.open_cursor();
    r text;
BEGIN
    PERFORM dbms_sql.parse(c, query);
    PERFORM dbms_sql.define_column(c, 1, def, size);
    PERFORM dbms_sql.execute_and_fetch(c);
    BEGIN
        CALL dbms_sql.column_value(c, 1, target);
        r := format('%s (%s)', coalesce(target::text, 'NULL'), pg_typeof(target));
    EXCEPTION WHEN OTHERS THEN
        r := SQLSTATE || ': ' || SQLERRM;
    END;
    PERFORM dbms_sql.close_cursor(c);
    RETURN r;
END
$$;
SELECT label, r FROM (VALUES
    ('varchar(5) cuts',        read_as('SELECT ''abcdefgh''::text', ''::varchar, 5, ''::varchar)),
    ('char(3) cuts',           read_as('SELECT ''abcdef''::text', ''::char(1), 3, ''::char(1))),
    ('text unlimited',         read_as('SELECT ''abcdefgh''::varchar(8)', ''::text, -1, ''::text)),
    ('integer into bigint',    read_as('SELECT 42', 0::bigint, -1, 0::bigint)),
    ('numeric into integer',   read_as('SELECT 2.6', 0, -1, 0)),
    ('text into date',         read_as('SELECT ''2024-02-29''::text', NULL::date, -1, NULL::date)),
    ('date into text',         read_as('SELECT date ''2024-02-29''', ''::text, -1, ''::text)),
    ('no cast',                read_as('SELECT point(1, 2)', 0, -1, 0)),
    ('domain ok',              read_as('SELECT 5', 0::small_int, -1, 0::small_int)),
    ('domain violated',        read_as('SELECT 50', 0::small_int, -1, 0::small_int)),
    ('NULL value',             read_as('SELECT NULL::integer', 0, -1, 0)),
    ('NULL into domain',       read_as('SELECT NULL::integer', 0::small_int, -1, 0::small_int))) t(label, r);

-- the target must be the defined type itself
DO $$
DECLARE
    c integer := dbms_sql.open_cursor();
    v integer;
BEGIN
    PERFORM dbms_sql.parse(c, 'SELECT 42');
    PERFORM dbms_sql.define_column(c, 1, 0::bigint);
    PERFORM dbms_sql.execute_and_fetch(c);
    RAISE NOTICE 'as bigint: %', dbms_sql.column_value_f(c, 1, 0::bigint);
    CALL dbms_sql.column_value(c, 1, v);
EXCEPTION WHEN OTHERS THEN
    RAISE NOTICE '%: %', SQLSTATE, SQLERRM;
    PERFORM dbms_sql.close_cursor(c);
END
$$;

-- position checks and reading before fetching
SELECT dbms_sql.open_cursor() AS c \gset
SELECT dbms_sql.parse(:c, 'SELECT g, g::text FROM generate_series(1, 2) g');
SELECT dbms_sql.define_column(:c, 1, 0), dbms_sql.define_column(:c, 2, ''::text);
BEGIN;
SELECT dbms_sql.execute(:c);
SELECT try('SELECT dbms_sql.column_value_f(' || :c || ', 1, 0)');
SELECT dbms_sql.fetch_rows(:c);
SELECT s, try(replace(s, '#', :'c')) FROM (VALUES
    ('SELECT dbms_sql.column_value_f(#, 0, 0)'),
    ('SELECT dbms_sql.column_value_f(#, 3, 0)'),
    ('SELECT dbms_sql.column_value_f(#, NULL, 0)'),
    ('SELECT dbms_sql.column_value_f(#, 2, 0)'),
    ('SELECT dbms_sql.column_value_f(#, 2, NULL::varchar)')) t(s);
SELECT dbms_sql.column_value_f(:c, 1, 0), dbms_sql.column_value_f(:c, 2, ''::text);
SELECT dbms_sql.fetch_rows(:c), dbms_sql.column_value_f(:c, 1, 0);
SELECT dbms_sql.fetch_rows(:c);
SELECT try('SELECT dbms_sql.column_value_f(' || :c || ', 1, 0)');
COMMIT;
SELECT dbms_sql.close_cursor(:c);

-- reading one cursor is not disturbed by executing or fetching another
DO $$
DECLARE
    a integer := dbms_sql.open_cursor();
    b integer := dbms_sql.open_cursor();
    v integer;
BEGIN
    PERFORM dbms_sql.parse(a, 'SELECT 1');
    PERFORM dbms_sql.define_column(a, 1, 0);
    PERFORM dbms_sql.parse(b, 'SELECT 2 WHERE false');
    PERFORM dbms_sql.define_column(b, 1, 0);
    PERFORM dbms_sql.execute_and_fetch(a);
    PERFORM dbms_sql.execute(b);
    PERFORM dbms_sql.fetch_rows(b);
    CALL dbms_sql.column_value(a, 1, v);
    RAISE NOTICE 'a still reads %', v;
    PERFORM dbms_sql.close_cursor(a);
    PERFORM dbms_sql.close_cursor(b);
END
$$;

-- array columns: the target is checked at every call; NULL elements stay;
-- a domain over the array type is checked on the whole array
DO $$
DECLARE
    c integer := dbms_sql.open_cursor();
    a integer[];
    n dbms_sql.number_table;
    s short_ints;
    t text[];
BEGIN
    PERFORM dbms_sql.parse(c, 'SELECT v FROM unnest(ARRAY[1, 2, NULL]) v');
    PERFORM dbms_sql.define_array(c, 1, a, 3);
    PERFORM dbms_sql.execute(c);
    RAISE NOTICE 'fetched %', dbms_sql.fetch_rows(c);
    CALL dbms_sql.column_value(c, 1, a);
    RAISE NOTICE 'integer[]: %', a;
    RAISE NOTICE 'function form: %', dbms_sql.column_value_f(c, 1, NULL::integer[]);
    BEGIN
        CALL dbms_sql.column_value(c, 1, t);
        RAISE NOTICE 'text[] accepted: %', t;
    EXCEPTION WHEN OTHERS THEN
        RAISE NOTICE 'text[]: %: %', SQLSTATE, SQLERRM;
    END;
    BEGIN
        CALL dbms_sql.column_value(c, 1, n);
    EXCEPTION WHEN OTHERS THEN
        RAISE NOTICE 'number_table: %: %', SQLSTATE, SQLERRM;
    END;
    BEGIN
        CALL dbms_sql.column_value(c, 1, s);
    EXCEPTION WHEN OTHERS THEN
        RAISE NOTICE 'short_ints: %: %', SQLSTATE, SQLERRM;
    END;
    BEGIN
        RAISE NOTICE 'scalar target: %', dbms_sql.column_value_f(c, 1, 0);
    EXCEPTION WHEN OTHERS THEN
        RAISE NOTICE 'scalar target: %: %', SQLSTATE, SQLERRM;
    END;
    PERFORM dbms_sql.close_cursor(c);
END
$$;

-- number_table columns read from integer queries
DO $$
DECLARE
    c integer := dbms_sql.open_cursor();
    n dbms_sql.number_table;
    d dbms_sql.date_table;
BEGIN
    PERFORM dbms_sql.parse(c, 'SELECT g, date ''2024-01-01'' + g FROM generate_series(1, 4) g');
    PERFORM dbms_sql.define_array(c, 1, n, 3);
    PERFORM dbms_sql.define_array(c, 2, d, 3);
    PERFORM dbms_sql.execute(c);
    WHILE dbms_sql.fetch_rows(c) > 0 LOOP
        CALL dbms_sql.column_value(c, 1, n);
        CALL dbms_sql.column_value(c, 2, d);
        RAISE NOTICE '% %', n, d;
    END LOOP;
    PERFORM dbms_sql.close_cursor(c);
END
$$;

-- describe_columns
SELECT dbms_sql.open_cursor() AS c \gset
SELECT dbms_sql.parse(:c, 'SELECT 1::numeric(10,2) AS a, ''x''::varchar(20) AS b, 7 AS "Grüße", 1.5::numeric(5,-2) AS neg, now() AS ts, 5::small_int AS dom');
SELECT col_cnt FROM dbms_sql.describe_columns_f(:c);
SELECT d.col_type::regtype, (d).col_max_len, (d).col_name, (d).col_name_len, (d).col_schema_name,
       (d).col_schema_name_len, (d).col_precision, (d).col_scale, (d).col_charsetid, (d).col_charsetform,
       (d).col_null_ok, (d).col_type_name, (d).col_type_name_len
FROM dbms_sql.describe_columns_f(:c) f, unnest(f.desc_t) d;
-- a statement that returns no rows has no columns
SELECT dbms_sql.parse(:c, 'CREATE TEMP TABLE dbms_sql_values_never (a int)');
SELECT * FROM dbms_sql.describe_columns_f(:c);
-- the variables must be bound for the statement to be described
SELECT dbms_sql.parse(:c, 'SELECT :a + 1 AS plus, :b::text AS t');
SELECT try('SELECT dbms_sql.describe_columns_f(' || :c || ')');
SELECT dbms_sql.bind_variable(:c, 'a', 1), dbms_sql.bind_variable(:c, 'b', 2.5);
SELECT col_cnt, (desc_t[1]).col_type::regtype, (desc_t[2]).col_name FROM dbms_sql.describe_columns_f(:c);
SELECT dbms_sql.parse(:c, 'SELECT FROM WHERE');
SELECT try('SELECT dbms_sql.describe_columns_f(' || :c || ')');
-- the procedure form, as migrated code calls it
DO $$
DECLARE
    c integer := dbms_sql.open_cursor();
    n integer;
    d dbms_sql.desc_tab;
    r dbms_sql.desc_rec[];
BEGIN
    PERFORM dbms_sql.parse(c, 'SELECT relname, relpages FROM pg_class LIMIT 1');
    CALL dbms_sql.describe_columns(c, n, d);
    FOR i IN 1..n LOOP
        RAISE NOTICE '% % %', d[i].col_name, d[i].col_type_name, d[i].col_null_ok;
    END LOOP;
    CALL dbms_sql.describe_columns(c, n, r);
    RAISE NOTICE '% columns, first %', n, r[1].col_name;
    PERFORM dbms_sql.close_cursor(c);
END
$$;
SELECT dbms_sql.close_cursor(:c);

RESET search_path;
DROP SCHEMA dbms_sql_values CASCADE;
