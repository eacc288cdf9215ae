-- round, trunc, mod and remainder of double precision, and bin_to_num.
SET search_path = "$user", public, oracle, pg_catalog;

-- SQL Language Reference, "ROUND (number)": without places a binary number
-- keeps its type and rounds to the even value; with places the result is a
-- NUMBER rounded half away from zero
SELECT round(1.5), round(2.5), round(1.5::float8), round(2.5::float8),
       round(2.5::float8, 0) AS r0, round(-2.5::float8, 0) AS rn, round(15.193::float8, 1) AS doc_1,
       round(15.193::float8, -1) AS doc_m1, pg_typeof(round(2.5::float8, 0)) AS t;
-- "TRUNC (number)": toward zero
SELECT trunc(15.79::float8, 1) AS doc_1, trunc(15.79::float8, -1) AS doc_m1, trunc(-2.75::float8, 1) AS neg,
       trunc(2.5::real, 0) AS real_arg;
-- NaN and the infinities pass through both
SELECT v, round(v, 2) AS r, trunc(v, 2) AS t
FROM (VALUES ('NaN'::float8), ('Infinity'), ('-Infinity')) AS t(v);

-- Integer and numeric arguments keep their exact forms: no detour through
-- double precision, no ambiguity
SELECT round(123456789012345678::bigint, -2) AS big, round(5, 1) AS int_arg, round(5::smallint, 1) AS small,
       round(12.345, 2) AS num, trunc(123456789012345678::bigint, -3) AS big_t, round('2.5', 0) AS untyped,
       pg_typeof(round(5, 1)) AS t;

-- "MOD": the sign of n2; oracle.mod(x, 0) follows velmic.compatibility as
-- the other forms do
SELECT mod(11.5::float8, 4) AS a, mod(-11::float8, 4) AS b, mod(11::float8, -4) AS c,
       mod('Infinity'::float8, 2) AS inf_n2, mod(5::float8, 'Infinity') AS inf_n1, mod('NaN'::float8, 0) AS nan,
       pg_typeof(mod(2.5, 1.5::float8)) AS mixed, pg_typeof(mod(3::smallint, 2::smallint)) AS small;
SELECT mod(5::float8, 0);

-- "REMAINDER": halves as the other forms of remainder do (away from zero by
-- default, to the even quotient for Oracle); NaN for a zero n1 or an
-- infinite n2; a zero result keeps the sign of n2
SELECT x, y, remainder(x, y) AS velmic_r
FROM (VALUES (5::float8, 2::float8), (7, 2), (-5, 2), (5.5, 2), (5.5, 0), ('Infinity', 2), (5, 'Infinity'),
             (-4, 2)) AS t(x, y);
SET velmic.compatibility = oracle;
SELECT x, y, remainder(x, y) AS oracle_r, mod(x, 0::float8) AS mod0
FROM (VALUES (5::float8, 2::float8), (7, 2), (-5, 2), (5.5, 0)) AS t(x, y);
RESET velmic.compatibility;

-- SQL Language Reference, "BIN_TO_NUM"
SELECT bin_to_num(1, 0, 1, 0) AS doc, bin_to_num(1) AS one, bin_to_num(0, 0) AS zero,
       bin_to_num(1.0, 0) AS one_point_zero, bin_to_num(1, NULL) AS null_bit,
       bin_to_num(VARIADIC array_fill(1, ARRAY[70])::numeric[]) = 2::numeric ^ 70 - 1 AS wide;
SELECT bin_to_num(1, 2);
SELECT bin_to_num(0.5);
