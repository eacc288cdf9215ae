-- The number type: NUMBER, NUMBER(p) and NUMBER(p, s) in columns, CAST and
-- PL/pgSQL, mixed with numeric without casts (SQL Language Reference,
-- "Numeric Data Types", table "Storage of Scale and Precision").
CREATE TABLE number_storage (declared text, v number, n9 number(9), n9_2 number(9,2), n9_1 number(9,1),
                             n38_1 number(38,1), n7_m2 number(7,-2));
INSERT INTO number_storage VALUES ('7456123.89', 7456123.89, 7456123.89, 7456123.89, 7456123.89, 7456123.89,
                                   7456123.89);
SELECT * FROM number_storage;
CREATE TABLE number_small (v text, n4_5 number(4,5), n2_7 number(2,7), n2_5 number(2,5));
INSERT INTO number_small VALUES ('first', .01234, .0000012, 1.2e-4), ('second', .00012, .00000123, 1.2e-5),
                                ('third', .000127, NULL, NULL);
SELECT * FROM number_small;
-- Storing more integer digits than p - s allows
INSERT INTO number_storage (n9) VALUES (1234567890);
SELECT CAST(7456123.89 AS number(6));
SELECT CAST(0.1 AS number(4,5));
SELECT CAST(-99999.995 AS number(7,2));

-- Rounding half away from zero, no trailing zeros, the declared type shown
SELECT CAST(5200 AS number(8,2)) AS no_zeros, CAST(2.5 AS number(1)) AS half_up, CAST(-2.5 AS number(1)) AS half_down,
       1.50::number AS plain, CAST(1234.5678 AS number(6,-2)) AS neg_scale, 12::number(2) AS int_source,
       '0.100'::number(3,2) AS text_source;
SELECT format_type(atttypid, atttypmod) FROM pg_attribute
WHERE attrelid = 'number_storage'::regclass AND attnum > 1 ORDER BY attnum;

-- Declarations and values Oracle refuses
SELECT 1::number(0);
SELECT 1::number(39);
SELECT 1::number(5, -85);
SELECT 1::number(5, 128);
SELECT 1e126::number;
SELECT 'NaN'::numeric::number;
SELECT 'Infinity'::float8::number;

-- PL/pgSQL declarations round and check on assignment
DO $$
DECLARE
    x number(5,2) := 123.456;
    y numeric := x;
    z number;
BEGIN
    z := x * 2;
    RAISE NOTICE 'x=% y=% z=%', x, y, z;
    x := 1000;
END $$;

-- Mixing with numeric and integers in either direction, without casts, and
-- no new ambiguity for numeric operators and velmic's numeric functions
SELECT v + 1 AS plus_int, v * n9_2 AS times, v - 1.5 AS minus_num, pg_typeof(v + n9_2) AS sum_type,
       round(v, 1) AS round_num, v = 7456123.89 AS eq, v > 1 AS gt, oracle.mod(n9, 7) AS ora_mod,
       nvl(v, 0) AS nvl_, pg_typeof(nvl(v, 0)) AS nvl_type, greatest(v, 1.5) AS greatest_,
       abs(-v) AS abs_, to_char(n9) AS to_char_
FROM number_storage;
SELECT 1 + 1 AS ints, 1.5 + 2 AS num_int, pg_typeof(1 + 2.5) AS t, 10 / 4 AS int_div, 2 * 3.5 AS num_mul;
SELECT n9 FROM number_storage UNION ALL SELECT 1 UNION ALL SELECT 2.5 ORDER BY 1;
SELECT CASE WHEN true THEN 1::number ELSE 2.5 END AS case_mix, 1.5::number::integer AS to_int,
       7::number::float8 AS to_float, pg_typeof(sum(v)) AS sum_type, sum(v) AS sum_ FROM number_storage;
INSERT INTO number_storage (n9_2) SELECT 12.345::numeric;
INSERT INTO number_storage (n9_2) VALUES (1.005::float8);
SELECT n9_2 FROM number_storage WHERE declared IS NULL ORDER BY 1;

-- An index on a number column serves numeric comparisons
CREATE INDEX ON number_storage (n9_2);
SET enable_seqscan = off;
EXPLAIN (COSTS OFF) SELECT * FROM number_storage WHERE n9_2 = 12.35;
SELECT n9_2 FROM number_storage WHERE n9_2 = 12.35;
RESET enable_seqscan;
DROP TABLE number_storage, number_small;
