-- Compares the declared decode overloads with other shapes of its SQL
-- declaration: the catalog rows, the result type each sample call resolves
-- to (or the error it raises; the calls are only parsed), and the time to
-- parse, plan and run one statement. Run as a superuser in a database with
-- velmic:  psql -X -f bench/decode_forms.sql   (everything is rolled back)
\set ON_ERROR_STOP 1
\set QUIET 1
BEGIN;
CREATE SCHEMA df_var;   -- decode("any", "any", anycompatible [, VARIADIC "any"])
CREATE SCHEMA df_one;   -- "any" expr and searches, one anycompatible result group, per count
CREATE SCHEMA df_arr;   -- decode(anycompatible, VARIADIC anycompatiblearray)
CREATE SCHEMA df_data;
SELECT probin AS lib FROM pg_proc WHERE proname = 'decode' AND prosrc = 'ora_decode' LIMIT 1 \gset
-- The alternatives are only parsed, never called.
CREATE FUNCTION df_var.decode("any", "any", anycompatible) RETURNS anycompatible
    AS :'lib', 'ora_decode' LANGUAGE C IMMUTABLE;
CREATE FUNCTION df_var.decode("any", "any", anycompatible, VARIADIC "any") RETURNS anycompatible
    AS :'lib', 'ora_decode' LANGUAGE C IMMUTABLE;
CREATE FUNCTION df_arr.decode(anycompatible, VARIADIC anycompatiblearray) RETURNS anycompatible
    AS :'lib', 'ora_decode' LANGUAGE C IMMUTABLE;
SELECT format('CREATE FUNCTION df_one.decode(%s) RETURNS anycompatible AS %L, %L LANGUAGE C IMMUTABLE',
              string_agg(CASE WHEN i = 0 OR (i % 2 = 1 AND NOT (n % 2 = 0 AND i = n - 1)) THEN '"any"'
                              ELSE 'anycompatible' END, ', ' ORDER BY i), :'lib', 'ora_decode')
FROM generate_series(3, 100) n, generate_series(0, n - 1) i GROUP BY n ORDER BY n \gexec

CREATE TABLE df_data.t (x int, s text, n numeric, v varchar(5), d date, ts timestamp,
                        tz timestamptz, i2 int2, f4 real, b8 bigint, bo bool, arr int[]);
CREATE TABLE df_data.calls (k serial, call text);
INSERT INTO df_data.calls (call) VALUES
    ($$decode(x, 1, 'a', 2, 'b')$$),
    ($$decode(x, 1, 'a', 2, 'b', 'c')$$),
    ($$decode(s, 'a', 1, 2)$$),
    ($$decode(2, 1, 'a', 2)$$),
    ($$decode(x, 1, 0.5, 0)$$),
    ($$decode(x, 1, 0, 0.5)$$),
    ($$decode(n, 1.5, 'x', 3, 'y')$$),
    ($$decode(x, 1, 1, b8)$$),
    ($$decode(x, 1, i2, i2)$$),
    ($$decode(x, 1, i2, f4)$$),
    ($$decode(x, 1, f4, 2)$$),
    ($$decode(x, 1, v, s)$$),
    ($$decode(x, 1, v, 'b')$$),
    ($$decode(x, 1, NULL, 2, 5)$$),
    ($$decode(x, 1, NULL, 'z')$$),
    ($$decode(x, 1, NULL)$$),
    ($$decode(x, 1, 'a', NULL)$$),
    ($$decode(x, 1, d, 2, '1999-12-31')$$),
    ($$decode(x, 1, d, tz)$$),
    ($$decode(x, 1, d, ts)$$),
    ($$decode(x, 1, ts, '2000-01-01 10:00')$$),
    ($$decode(x, 1, tz, ts)$$),
    ($$decode(d, '2024-02-29', 'leap', 'other')$$),
    ($$decode(ts, d, 1, 0)$$),
    ($$decode(x, 1, bo, false)$$),
    ($$decode(x, 1, arr, '{2}')$$),
    ($$decode(x, 1, s, x)$$),
    ($$decode(x, 1, 0, 'none')$$),
    ($$decode(s, 1, 'a')$$);

-- Result type of each call under one search_path, or its error.
CREATE FUNCTION df_data.resolve(call text, path text) RETURNS text LANGUAGE plpgsql AS $f$
DECLARE r text;
BEGIN
    EXECUTE format('SET LOCAL search_path = %s, pg_catalog', path);
    EXECUTE format('CREATE TEMP VIEW df_v AS SELECT %s AS r FROM df_data.t', call);
    SELECT format_type(atttypid, atttypmod) INTO r FROM pg_attribute
     WHERE attrelid = 'df_v'::regclass AND attname = 'r';
    DROP VIEW df_v;
    RETURN r;
EXCEPTION WHEN OTHERS THEN
    RETURN 'ERROR: ' || SQLERRM;
END $f$;

SELECT pronamespace::regnamespace AS schema, count(*) AS overloads,
       pg_size_pretty(sum(pg_column_size(p.*))::bigint) AS pg_proc_bytes
FROM pg_proc p WHERE proname = 'decode' AND pronamespace <> 'pg_catalog'::regnamespace GROUP BY 1 ORDER BY 1;

SELECT extnamespace::regnamespace::text AS ext FROM pg_extension WHERE extname = 'velmic' \gset
CREATE TEMP TABLE df_res AS
SELECT k, call, df_data.resolve(call, :'ext') AS declared_today,
       df_data.resolve(call, 'df_var') AS variadic_any,
       df_data.resolve(call, 'df_one') AS one_group,
       df_data.resolve(call, 'df_arr') AS variadic_array
FROM df_data.calls;
SELECT call, declared_today, variadic_any, one_group, left(variadic_array, 60) AS variadic_array
FROM df_res ORDER BY k;
-- Calls that resolve today and resolve otherwise (another type or an error).
SELECT count(*) AS resolve_today,
       count(*) FILTER (WHERE variadic_any <> declared_today) AS variadic_any_differs,
       count(*) FILTER (WHERE one_group <> declared_today) AS one_group_differs,
       count(*) FILTER (WHERE variadic_array <> declared_today) AS variadic_array_differs
FROM df_res WHERE declared_today NOT LIKE 'ERROR:%';

-- Microseconds to parse, plan and run one statement (EXECUTE in a loop;
-- minimum and median of 5 rounds). Every call matches its first search, so
-- the forms that take "any" read only arguments of the type they expect.
CREATE FUNCTION df_data.per_statement(path text, q text, n int) RETURNS float8 LANGUAGE plpgsql AS $f$
DECLARE t0 timestamptz; r text;
BEGIN
    EXECUTE format('SET LOCAL search_path = %s, pg_catalog', path);
    t0 := clock_timestamp();
    FOR i IN 1..n LOOP EXECUTE q INTO r; END LOOP;
    RETURN extract(epoch FROM clock_timestamp() - t0) * 1e6 / n;
END $f$;
WITH runs AS (
    SELECT v.form, v.path, v.q, df_data.per_statement(v.path, v.q, 20000) AS us
    FROM generate_series(1, 5) r,
         (VALUES ('case', :'ext', $$SELECT CASE 1 WHEN 1 THEN 'a' WHEN 2 THEN 'b' ELSE 'c' END$$),
                 ('today', :'ext', $$SELECT decode(1, 1, 'a', 2, 'b', 'c')$$),
                 ('one_group', 'df_one', $$SELECT decode(1, 1, 'a', 2, 'b', 'c')$$),
                 ('variadic_any', 'df_var', $$SELECT decode(1, 1, 'a', 2, 'b', 'c')$$),
                 ('today', :'ext', $$SELECT decode(1, 1, 'a', 2, 'b', 3, 'c', 4, 'd', 5, 'e', 6, 'f', 7, 'g', 8, 'h', 9, 'i', 'j')$$),
                 ('one_group', 'df_one', $$SELECT decode(1, 1, 'a', 2, 'b', 3, 'c', 4, 'd', 5, 'e', 6, 'f', 7, 'g', 8, 'h', 9, 'i', 'j')$$),
                 ('variadic_any', 'df_var', $$SELECT decode(1, 1, 'a', 2, 'b', 3, 'c', 4, 'd', 5, 'e', 6, 'f', 7, 'g', 8, 'h', 9, 'i', 'j')$$)) v(form, path, q))
SELECT form, CASE WHEN q LIKE '%CASE%' THEN 'CASE, 6 parts' ELSE format('decode, %s arguments', length(q) - length(replace(q, ',', '')) + 1) END AS statement,
       round(min(us)::numeric, 1) AS min_us, round(percentile_cont(0.5) WITHIN GROUP (ORDER BY us)::numeric, 1) AS median_us
FROM runs GROUP BY form, q ORDER BY 2, 3;
ROLLBACK;
