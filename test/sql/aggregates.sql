-- listagg, wm_concat and median: NULLs, empty input, window use.
CREATE TABLE aggregates_t (g integer, v text, x double precision);
INSERT INTO aggregates_t VALUES
    (1, 'a', 3), (1, NULL, NULL), (1, 'b', 1), (1, 'c', 2),
    (2, NULL, NULL), (3, 'd', 4), (3, 'e', 1), (3, 'f', 3), (3, 'g', 2);

SELECT g, listagg(v ORDER BY v) AS plain, wm_concat(v ORDER BY v) AS wm,
       listagg(v, ', ' ORDER BY v) AS delim, listagg(v, NULL ORDER BY v) AS null_delim,
       median(x) AS median
FROM aggregates_t GROUP BY g ORDER BY g;
-- no rows at all
SELECT listagg(v) IS NULL AS l1, listagg(v, ',') IS NULL AS l2, wm_concat(v) IS NULL AS wm,
       median(x) IS NULL AS m
FROM aggregates_t WHERE false;

-- bare literals and other numeric types resolve
SELECT median(v) FROM (VALUES (1.0), (3.0), (2.0), (10.0)) t(v);
SELECT median(v) AS int_median, pg_typeof(median(v)) FROM (VALUES (3), (1), (2)) t(v);
SELECT listagg('x', '-') AS lit FROM generate_series(1, 3);

-- real keeps its own precision; NaN sorts last
SELECT median(v) AS m, pg_typeof(median(v)) FROM (VALUES (1::real), (2::real)) t(v);
SELECT median(v) AS m FROM (VALUES (1::real), (2::real), ('NaN'::real)) t(v);
SELECT median(v) AS with_nan FROM (VALUES (1), (2), ('NaN'::float8)) t(v);
SELECT median(v) AS nan_middle FROM (VALUES (1), ('NaN'::float8)) t(v);
SELECT median(v) AS inf FROM (VALUES (1), ('Infinity'::float8), ('-Infinity'), (5)) t(v);

-- as window aggregates: whole partitions and running frames
SELECT g, x, median(x) OVER (PARTITION BY g) AS part,
       median(x) OVER (PARTITION BY g ORDER BY x) AS running,
       listagg(v, '-') OVER (PARTITION BY g ORDER BY x) AS running_list,
       wm_concat(v) OVER (PARTITION BY g ORDER BY x ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) AS sliding
FROM aggregates_t WHERE x IS NOT NULL ORDER BY g, x;

-- 5000 values need several growths of the value array; the answer matches sorting
SELECT median(i) AS median, median(i) = percentile_cont(0.5) WITHIN GROUP (ORDER BY i) AS same,
       median(i::real) = percentile_cont(0.5) WITHIN GROUP (ORDER BY i) AS same_real
FROM (SELECT (i * 7919) % 5001 AS i FROM generate_series(1, 5000) i) s;
SELECT median(i) = percentile_cont(0.5) WITHIN GROUP (ORDER BY i) AS same_odd
FROM (SELECT (i * 7919) % 5003 AS i FROM generate_series(1, 5001) i) s;

DROP TABLE aggregates_t;
