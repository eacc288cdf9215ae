-- dump: type, stored size and bytes of a value in each format.
CREATE TABLE dump_t (t text, n numeric);
INSERT INTO dump_t VALUES ('abc', 1.5);

SELECT f, dump(1, f) AS int4_one, dump(255, f) AS int4_255 FROM (VALUES (8), (10), (16), (17)) v(f);
SELECT dump(1) AS default_format, dump(1, NULL) AS null_format;
SELECT dump(true) AS bool, dump(300::smallint, 16) AS int2, dump(-1::bigint, 16) AS int8,
       dump(DATE '2000-01-02') AS date;
-- variable-length values as stored: a table value has a short header, a literal the long one
SELECT dump(t) AS stored, dump('abc'::text) AS literal, dump(t, 17) AS chars, dump(n, 16) AS numeric FROM dump_t;
-- control characters and bytes above 127 show as '?' in format 17
SELECT dump(E'a\tb\u00e9~' || chr(127), 17) AS chars;

-- A value held elsewhere is dumped as the value itself, not as what refers
-- to it: a TOAST pointer (out of line), compressed bytes, or an expanded
-- array of PL/pgSQL, whose bytes would show a heap address.
CREATE TABLE dump_toast (t text);
ALTER TABLE dump_toast ALTER t SET STORAGE EXTERNAL;
INSERT INTO dump_toast VALUES (repeat('x', 5000));
CREATE TABLE dump_compressed (t text);
INSERT INTO dump_compressed VALUES (repeat('y', 5000));
SELECT 'out of line' AS held, dump(t) = dump(repeat('x', 5000)) AS as_value, left(dump(t), 30) AS head
FROM dump_toast
UNION ALL
SELECT 'compressed', dump(t) = dump(repeat('y', 5000)), left(dump(t), 30) FROM dump_compressed;
DO $$
DECLARE
    a integer[] := ARRAY[1, 2];
BEGIN
    a[3] := 3;
    RAISE NOTICE 'expanded array: %', dump(a);
    IF dump(a) <> dump(ARRAY[1, 2, 3]) THEN
        RAISE EXCEPTION 'expanded array dumped as %', dump(a);
    END IF;
END
$$;
DROP TABLE dump_toast, dump_compressed;

SELECT dump(NULL::integer);
SELECT dump(1, 2);

-- Under oracle, Oracle's type codes and internal forms (SQL Language
-- Reference, DUMP: "Typ=2 Len=2: 193,6" style; format 1016 adds the
-- character set, start_position and length pick bytes, NULL gives NULL;
-- NUMBER is an exponent byte and base-100 digits, DATE seven bytes)
\getenv abs_srcdir PG_ABS_SRCDIR
\i :abs_srcdir/sql/include/compat_table.psql
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$dump('abc'::text)$$, $$dump('abc'::varchar, 1016)$$, $$dump('ab '::char(3))$$, $$dump('\x0aff'::bytea, 16)$$,
    $$dump(5)$$, $$dump(100)$$, $$dump(-5)$$, $$dump(-100)$$, $$dump(0.5)$$, $$dump(-0.001)$$, $$dump(0)$$,
    $$dump(123.45)$$, $$dump(-123.456)$$, $$dump(5200.00::numeric(10,2))$$, $$dump(1e30)$$, $$dump(7::bigint)$$,
    $$dump('NaN'::numeric)$$,
    $$dump(DATE '2024-07-04')$$, $$dump(TIMESTAMP '2024-07-04 10:30:05')$$, $$dump(TIMESTAMP '2024-07-04 10:30:05.5')$$,
    $$dump('abcdef'::text, 17, 2, 3)$$, $$dump('abcdef'::text, 10, -2)$$, $$dump(E'a\tb'::text, 17)$$,
    $$dump('é'::text, 1016)$$, $$dump(NULL::text)$$, $$dump(true, 1010)$$, $$dump(1, 2)$$]);
DROP TABLE dump_t;
