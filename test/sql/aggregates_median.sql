-- median of numeric values, computed exactly (SQL Language Reference,
-- "MEDIAN": a numeric argument gives a result of the same numeric type;
-- an even count gives the mean of the two middle values).
SELECT vals, (SELECT median(v) FROM unnest(vals) AS v) AS median,
       pg_typeof((SELECT median(v) FROM unnest(vals) AS v)) AS type
FROM (VALUES ('{1.10,2.20}'::numeric[]), ('{1,2,3,4}'), ('{3,1,2}'), ('{1,2}'), ('{0.1,0.2,0.3,0.4}'),
             ('{-1.5,1.5}'), ('{5}'), ('{1.000,2}'), ('{0.333333333333333333333,0.666666666666666666667}'),
             ('{123456789012345678901234567890.1,123456789012345678901234567890.2}'),
             ('{1,NULL,3}'), ('{NULL}'), ('{}'), ('{1,NaN}'), ('{1,2,NaN}'), ('{-Infinity,Infinity}'),
             ('{1,Infinity}')) AS t(vals);
-- the other types keep their forms: integers and floats as double precision
SELECT median(x) AS int_median, pg_typeof(median(x)) AS int_type, median(x::numeric) AS num_median
FROM generate_series(1, 4) x;
-- as a window function and per group; many values (the array grows)
SELECT g, v, median(v) OVER (PARTITION BY g) AS m
FROM (VALUES (1, 1.10), (1, 2.20), (2, 5.5), (2, 6.5), (2, 10)) AS t(g, v) ORDER BY g, v;
SELECT median(x / 100.0) = percentile_cont(0.5) WITHIN GROUP (ORDER BY x / 100.0)::numeric AS same_as_cont,
       median(x / 100.0) AS m
FROM generate_series(1, 5000) x;

-- Under velmic.compatibility = oracle the result has no trailing zeros, as
-- Oracle's NUMBER prints none (SQL Language Reference, "MEDIAN": the example's
-- salaries of NUMBER(8,2) give medians such as 2850 and 4400); the default
-- keeps the scale of the middle values.
\getenv abs_srcdir PG_ABS_SRCDIR
\i :abs_srcdir/sql/include/compat_table.psql
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$(SELECT median(v) FROM unnest('{2800.00,2900.00}'::numeric[]) v)$$,
    $$(SELECT median(v) FROM unnest('{4400.00}'::numeric[]) v)$$,
    $$(SELECT median(v) FROM unnest('{5200.00,1.10,9999.99}'::numeric[]) v)$$,
    $$(SELECT median(v) FROM unnest('{1.10,2.20}'::numeric[]) v)$$,
    $$(SELECT median(v) FROM unnest('{0.00,0.000}'::numeric[]) v)$$,
    $$(SELECT median(v) FROM unnest('{1,NaN}'::numeric[]) v)$$]);
