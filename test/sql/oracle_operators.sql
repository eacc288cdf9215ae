-- Operators of schema oracle that take the place of built-ins of the same
-- operand types: only where oracle stands before pg_catalog.

CREATE TEMP TABLE ops (d1 timestamp, d2 timestamp, s text, n integer);
INSERT INTO ops VALUES ('2024-02-28 18:00', '2024-03-01 06:00', NULL, 7), ('2024-03-01', '2024-03-01 00:20', 'x', NULL);

-- Without oracle first the built-ins answer, also with oracle after
-- pg_catalog or with pg_catalog not listed (it is then searched first)
SET search_path = public, oracle;
SELECT d2 - d1 AS interval_diff, 'a' || s AS concat, 'n' || n AS concat_any FROM ops;
SET search_path = pg_catalog, oracle, public;
SELECT d2 - d1 AS interval_diff, 'a' || s AS concat FROM ops;

SET search_path = "$user", public, oracle, pg_catalog;

-- DATE - DATE is a number of days (SQL Language Reference, "Datetime/
-- Interval Arithmetic": subtracting one date from another gives the
-- number of days between them), so the arithmetic of migrated code works
SELECT d2 - d1 AS days, (d2 - d1) * 24 * 60 AS minutes, round((d2 - d1) * 24, 1) AS hours,
       pg_typeof(d2 - d1) AS type, d1 - d2 AS negative
FROM ops;
SELECT timestamp '2024-03-01 12:00' - date '2024-02-29' AS ts_date,
       date '2024-03-01' - timestamp '2024-02-29 12:00' AS date_ts,
       date '2024-03-01' - date '2024-02-28' AS date_date,
       timestamptz '2024-03-01 12:00+00' - timestamptz '2024-03-01 00:00+02' AS tz_days,
       timestamp '2024-01-01' - timestamp '2024-01-01 00:00:01' AS one_second,
       timestamp '2024-03-01' - 1 AS minus_number, timestamp '2024-03-01' - interval '1 hour' AS minus_interval;
SELECT timestamp 'infinity' - timestamp '2024-01-01';
SELECT timestamp '294276-12-31' - timestamp '4713-01-01 BC';

-- || with a NULL operand gives the other (Oracle's concatenation treats
-- NULL as the empty string); NULL || NULL stays NULL
SELECT 'a' || s AS text_null, s || 'b' AS null_text, (s || NULL) IS NULL AS both_null,
       'n=' || n AS text_int, n || '!' AS int_text, 'v'::varchar || s::varchar AS varchars,
       'c'::char(3) || s AS chars
FROM ops;
DO $$
DECLARE
    l text;
BEGIN
    FOR i IN 1..3 LOOP
        l := l || i || ',';
    END LOOP;
    RAISE NOTICE 'accumulated: %', l;
END $$;
-- the other operators keep their meaning
SELECT 'arr'::text || ARRAY['b'] AS text_array, ARRAY['a'] || ARRAY['b'] AS arrays,
       '\x01'::bytea || '\x02'::bytea AS bytea, '{"a":1}'::jsonb || '{"b":2}'::jsonb AS jsonb,
       'a' || 1.5 || true AS mixed, pg_typeof('a' || 'b') AS type;

-- dates in concatenation and to_char(date): velmic.nls_date_format under
-- oracle, written as to_char(date, fmt) writes it (SQL Language Reference,
-- "Datetime Format Models": RR, and "Implicit Data Conversion"); under
-- velmic the standard output and the server's to_char as before
SET velmic.nls_date_format = 'DD-MON-RR';
SET DateStyle = 'ISO, YMD';
\getenv abs_srcdir PG_ABS_SRCDIR
\i :abs_srcdir/sql/include/compat_table.psql
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$'due ' || date '2024-07-04'$$,
    $$timestamp '2024-07-04 10:30' || ' due'$$,
    $$'at ' || NULL::timestamp$$,
    $$to_char(timestamp '1999-12-31 23:59')$$,
    $$to_char(date '2049-01-15')$$,
    $$'tz ' || timestamptz '2024-07-04 10:30+00'$$]);
SET velmic.nls_date_format = 'YYYY-MM-DD HH24:MI:SS "day" DDD';
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$'at ' || timestamp '2024-07-04 10:30:05'$$,
    $$to_char(timestamp 'infinity')$$]);
SET velmic.nls_date_format = 'RRRR-MM-DD FF';
SELECT * FROM pg_temp.compat_table(ARRAY[$$to_char(timestamp '2024-07-04 10:30:05.25')$$]);
RESET velmic.nls_date_format;
SELECT * FROM pg_temp.compat_table(ARRAY[$$'at ' || timestamp '2024-07-04 10:30'$$]);
RESET DateStyle;
RESET search_path;

-- Implicit conversions of arguments (SQL Language Reference, "Implicit
-- Data Conversion"): a number where text is taken, as to_char(number)
-- writes it, and a date as to_char(date) writes it
SET search_path = "$user", public, oracle, pg_catalog;
SELECT lpad(7, 3, 0) AS lpad_number, lpad('7', 3, 0) AS lpad_text, rpad(7.5, 5, 0) AS rpad_number,
       lpad('ab', 5, 'x') AS lpad_unchanged;
SET DateStyle = 'ISO, YMD';
SELECT substr(timestamp '2024-07-04 10:30', 1, 4) AS year, substr(date '2024-07-04', 6) AS rest;
SET velmic.nls_date_format = 'DD-MON-RR';
SELECT substr(timestamp '2024-07-04 10:30', 4, 3) AS month;
RESET velmic.nls_date_format;
RESET DateStyle;
RESET search_path;
