-- remainder: x - y*n with n = x/y rounded to nearest, halves away from zero.
SELECT x, y, remainder(x, y) AS r
FROM (VALUES (5, 3), (4, 3), (-5, 3), (5, -3), (5, 2), (-5, 2), (3, 2), (1, 2), (6, 3),
             (7, -1), (-2147483648, -1), (2147483647, 2), (-2147483648, 3)) v(x, y);
SELECT remainder(5::smallint, 2::smallint) AS int2, pg_typeof(remainder(5::smallint, 2::smallint)),
       remainder((-32768)::smallint, (-1)::smallint) AS int2_min,
       remainder(5::bigint, 2) AS int8, remainder(-9223372036854775808, -1) AS int8_min,
       remainder(9223372036854775807, 2) AS int8_max,
       remainder(9007199254740993, 2) AS beyond_double;
SELECT x, y, remainder(x, y) AS r
FROM (VALUES (10.5, 3), (5.0, 2), (-5, 2), (7.25, 0.5), (6.0, 3), (1, 1e-20),
             (49999999999999999999, 100000000000000000000),
             ('NaN', 0), (7, 'NaN'), ('Infinity', 3), ('-Infinity', 3), (7, 'Infinity'), (-7, '-Infinity')) v(x, y);
SELECT remainder(NULL, 3) IS NULL AS null_arg, pg_typeof(remainder(10.5, 3)) AS mixed;
SELECT remainder(5, 0);
SELECT remainder(5::smallint, 0::smallint);
SELECT remainder(5::bigint, 0);
SELECT remainder(5.0, 0.00);
