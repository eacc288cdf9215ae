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

-- A state that travels may come from anywhere (Citus's coord_combine_agg takes
-- it as text): an aggregate merging crafted states gets a clean error.
CREATE AGGREGATE pg_temp.merged_median8(bytea) (
    SFUNC = velmic_median8_combinefn, STYPE = bytea, FINALFUNC = velmic_median8_finalfn);
CREATE AGGREGATE pg_temp.merged_median_numeric(bytea) (
    SFUNC = velmic_median_numeric_combinefn, STYPE = bytea, FINALFUNC = velmic_median_numeric_finalfn);
CREATE AGGREGATE pg_temp.merged_listagg(bytea) (
    SFUNC = velmic_listagg_combinefn, STYPE = bytea, FINALFUNC = velmic_listagg_finalfn);
CREATE FUNCTION pg_temp.merge_error(agg text, state bytea) RETURNS text LANGUAGE plpgsql AS $$
DECLARE r text;
BEGIN
    EXECUTE format('SELECT pg_temp.%s(s)::text FROM (VALUES ($1)) v(s)', agg) INTO r USING state;
    RETURN coalesce(r, 'NULL');
EXCEPTION WHEN OTHERS THEN
    RETURN SQLERRM;
END $$;
SELECT agg, what, pg_temp.merge_error(agg, state::bytea)
FROM (VALUES
    ('merged_median8', '\x', 'nothing'),
    ('merged_median8', '\x3347415601000000', 'a count of 1 and no value'),
    ('merged_median8', '\x3447415600000000', 'a numeric state'),
    ('merged_median8', '\x33474156ffffffff', 'a negative count'),
    ('merged_median8', '\x3347415601000000000000000000f03f', '1.0'),
    ('merged_median_numeric', '\x34474156010000000001000000000000', 'its digit missing'),
    ('merged_median_numeric', '\x344741560100000000010000000000002710', 'a digit of 10000'),
    ('merged_median_numeric', '\x34474156010000000001000000000000000700', '7, then a stray byte'),
    ('merged_median_numeric', '\x344741560100000000010000000000000007', '7'),
    ('merged_listagg', '\x314741560500000061', 'a separator longer than the text'),
    ('merged_listagg', '\x31474156010000002c61', '",a"')
) AS t(agg, state, what);
