-- listagg, wm_concat and median split across parallel workers: the plan
-- aggregates partially in the workers (states serialized, then combined in
-- the leader) and the results equal a one-process run.
CREATE TABLE aggpar (g integer, v text, x double precision, r real, n numeric);
INSERT INTO aggpar
SELECT i % 7, CASE WHEN i % 11 = 0 THEN NULL ELSE 'v' || (i % 1000) END,
       CASE WHEN i % 13 = 0 THEN NULL ELSE (i * 7919) % 10007 END,
       ((i * 31) % 977)::real / 4,
       CASE WHEN i % 17 = 0 THEN NULL ELSE ((i::bigint * 104729) % 20011)::numeric / 100 END
FROM generate_series(1, 60000) i;
-- group 7 has values only from rows that may all land in one worker; group 8
-- has only NULLs, so some workers send no state at all
INSERT INTO aggpar VALUES (7, 'last', 1, 1, 1.50), (8, NULL, NULL, NULL, NULL);
ANALYZE aggpar;

-- The unordered text aggregates are compared as sorted lists of their pieces
-- (their order is unspecified, as in Oracle without WITHIN GROUP).
CREATE FUNCTION pg_temp.sorted(list text, delim text) RETURNS text LANGUAGE sql AS $$
    SELECT string_agg(p, delim ORDER BY p) FROM unnest(string_to_array(list, delim)) p
$$;
CREATE VIEW aggpar_results AS
SELECT g, pg_temp.sorted(listagg(v, ' / '), ' / ') AS list2, length(listagg(v)) AS list1_len,
       pg_temp.sorted(wm_concat(v), ',') AS wm, median(x) AS mx, median(r) AS mr, median(n) AS mn
FROM aggpar GROUP BY g;

SET max_parallel_workers_per_gather = 0;
CREATE TEMP TABLE serial_results AS SELECT * FROM aggpar_results;

SET max_parallel_workers_per_gather = 4;
SET parallel_setup_cost = 0;
SET parallel_tuple_cost = 0;
SET min_parallel_table_scan_size = 0;
SET parallel_leader_participation = off;
SET enable_hashagg = off;
EXPLAIN (COSTS OFF)
SELECT g, listagg(v), listagg(v, ','), wm_concat(v), median(x), median(r), median(n) FROM aggpar GROUP BY g;
CREATE TEMP TABLE parallel_results AS SELECT * FROM aggpar_results;
SELECT count(*) AS groups,
       count(*) FILTER (WHERE s IS NOT DISTINCT FROM p) AS same
FROM serial_results s FULL JOIN parallel_results p USING (g);
SELECT g, mx, mr, mn, left(list2, 20) AS list2, list1_len FROM parallel_results WHERE g >= 6 ORDER BY g;

-- one delimiter between every two values, also where two workers' parts meet
EXPLAIN (COSTS OFF) SELECT listagg(v, '--'), count(v) FROM aggpar;
SELECT (length(l) - length(replace(l, '--', ''))) / 2 = c - 1 AS delimiters, l NOT LIKE $$--%$$ AND l NOT LIKE $$%--$$ AS no_outer
FROM (SELECT listagg(v, '--') AS l, count(v) AS c FROM aggpar) s;

RESET ALL;
DROP TABLE aggpar CASCADE;
