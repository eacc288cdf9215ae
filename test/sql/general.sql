-- Null handling, decode, greatest and least: calls as migrated code writes
-- them must resolve without casts and give Oracle's answers.

CREATE TABLE general_t (col_text text, x integer, s text, n numeric, v varchar(5), d date);
INSERT INTO general_t VALUES
    (NULL, 1, 'a', 1.5, 'vv', '2024-02-29'),
    ('z', 2, 'b', NULL, NULL, NULL),
    ('y', NULL, NULL, 3, 'ww', '2024-03-01');

-- the literal-resolution list, with the search_path the README recommends
SET search_path = "$user", public, oracle, pg_catalog;
SELECT nvl(NULL, 1) AS a, nvl(1, 2.5) AS b, nvl('a', 'b') AS c,
       pg_typeof(nvl(NULL, 1)) AS ta, pg_typeof(nvl(1, 2.5)) AS tb, pg_typeof(nvl('a', 'b')) AS tc,
       oracle.greatest(1, 2.5, 3) AS g, pg_typeof(oracle.greatest(1, 2.5, 3)) AS tg;
SELECT x, nvl(col_text, 'x') AS nvl, nvl2(x, 'y', 'n') AS nvl2,
       decode(x, 1, 'one', 2, 'two', 'other') AS dec_num,
       decode(s, 'a', 1, 2) AS dec_text,
       pg_typeof(decode(x, 1, 'one', 2, 'two', 'other')) AS t1,
       pg_typeof(decode(s, 'a', 1, 2)) AS t2
FROM general_t ORDER BY x;
RESET search_path;

-- the same calls with the default search_path, and further mixed shapes
SELECT nvl(NULL, 1), nvl(1, 2.5), nvl('a', 'b'), nvl(NULL, NULL) IS NULL AS both_null;
SELECT x,
       nvl(n, x) AS num_mix,                         -- numeric and integer
       nvl(v, col_text) AS varchar_text,             -- varchar and text
       nvl(d, '2000-01-01') AS date_lit,
       nvl2(d, 1, 0.5) AS nvl2_num,
       nvl2(col_text, x, NULL) AS nvl2_null,
       decode(n, 1.5, 'x', 3, 'three', 'other') AS dec_numeric,  -- numeric against integer search
       decode(x, 1, 0.5, 0) AS dec_results,                     -- integer and numeric results
       decode(v, 'vv', v, col_text) AS dec_varchar,
       decode(x, 1, d, 2, '1999-12-31') AS dec_date,
       decode(x, 1, true, false) AS dec_bool,
       decode(s, NULL, 'none', s) AS dec_null_search
FROM general_t ORDER BY x;
SELECT pg_typeof(decode(1, 1, 1, 2::bigint)) AS int_bigint,
       pg_typeof(decode(1, 1, 'a'::varchar, 'b')) AS varchar_lit,
       pg_typeof(decode(1, 1, now(), now()::date)) AS tstz_date,
       pg_typeof(decode(1, 1, 1.5::float8, 2)) AS float_int,
       pg_typeof(decode(1, 1, '{1}'::int[], '{2}')) AS array_lit;
-- the results take the type of the declaration the server's overload rules
-- pick, not the first result's as in Oracle: smallint and real come back as
-- double precision, date with timestamp as timestamp, and a NULL or bare
-- literal result takes the type of the others
SELECT pg_typeof(decode(1, 1, 1::int2, 2::int2)) AS int2_int2,
       decode(2, 1, 1::int2, 0.1::real) AS int2_real,
       pg_typeof(decode(1, 1, '2024-02-29'::date, '2024-03-01 10:00'::timestamp)) AS date_ts,
       pg_typeof(decode(1, 1, NULL, 2, 5)) AS null_first,
       decode(2, 1, 0, 0.5) AS int_then_numeric;
SELECT decode(2, 1, 'a', 2);       -- Oracle gives '2'
SELECT decode(1, 1, 'a'::text, 2); -- text and integer results: no declaration

-- lnnvl, nvl, nvl2
SELECT lnnvl(NULL) AS null_, lnnvl(false) AS false_, lnnvl(true) AS true_, lnnvl(1 > 2) AS cond;
SELECT nvl2(1, NULL, 3) IS NULL AS chosen_null, nvl2(NULL, 2, 3) AS else_, nvl2('', 'y', 'n') AS empty_string;

-- concat lives in oracle: the built-in keeps its meaning unless oracle is in search_path
SELECT concat(NULL, NULL) = '' AS builtin_unchanged;
SET search_path = "$user", public, oracle, pg_catalog;
SELECT concat('a', 'b') AS ab, concat(NULL, 'b') AS b, concat('a', NULL) AS a,
       concat(NULL, NULL) IS NULL AS both_null, concat('', '') = '' AS empty,
       concat(col_text, s) AS cols
FROM general_t ORDER BY x;
RESET search_path;

-- decode: NULL matches NULL only when the expression is NULL; the first match wins
SELECT decode(NULL, 1, 'one', NULL, 'null', 'other') AS null_expr,
       decode(2, 1, 'one', 2, 'two') AS second,
       decode(3, 1, 'one', 2, 'two') IS NULL AS no_default,
       decode(3, 1, 'one', 'other') AS default_,
       decode(1, 1, NULL, 1, 'x') IS NULL AS null_result_stops,
       decode(1, NULL, 'x', 1, 'one') AS null_search_skipped,
       decode(NULL, 1, 'one') IS NULL AS null_no_match,
       decode('a', 'A', 1, 'a', 2) AS case_sensitive;
-- the comparison uses the call's collation
SELECT decode('a' COLLATE "C", 'A', 'equal', 'differs') AS c_collation;
-- many pairs: the 49th pair and the default of a 100-argument call
SELECT decode(49, 1, 'r1', 2, 'r2', 3, 'r3', 4, 'r4', 5, 'r5', 6, 'r6', 7, 'r7', 8, 'r8', 9, 'r9', 10, 'r10',
              11, 'r11', 12, 'r12', 13, 'r13', 14, 'r14', 15, 'r15', 16, 'r16', 17, 'r17', 18, 'r18', 19, 'r19', 20, 'r20',
              21, 'r21', 22, 'r22', 23, 'r23', 24, 'r24', 25, 'r25', 26, 'r26', 27, 'r27', 28, 'r28', 29, 'r29', 30, 'r30',
              31, 'r31', 32, 'r32', 33, 'r33', 34, 'r34', 35, 'r35', 36, 'r36', 37, 'r37', 38, 'r38', 39, 'r39', 40, 'r40',
              41, 'r41', 42, 'r42', 43, 'r43', 44, 'r44', 45, 'r45', 46, 'r46', 47, 'r47', 48, 'r48', 49, 'r49', 'dflt') AS last_pair,
       decode(50, 1, 'r1', 2, 'r2', 3, 'r3', 4, 'r4', 5, 'r5', 6, 'r6', 7, 'r7', 8, 'r8', 9, 'r9', 10, 'r10',
              11, 'r11', 12, 'r12', 13, 'r13', 14, 'r14', 15, 'r15', 16, 'r16', 17, 'r17', 18, 'r18', 19, 'r19', 20, 'r20',
              21, 'r21', 22, 'r22', 23, 'r23', 24, 'r24', 25, 'r25', 26, 'r26', 27, 'r27', 28, 'r28', 29, 'r29', 30, 'r30',
              31, 'r31', 32, 'r32', 33, 'r33', 34, 'r34', 35, 'r35', 36, 'r36', 37, 'r37', 38, 'r38', 39, 'r39', 40, 'r40',
              41, 'r41', 42, 'r42', 43, 'r43', 44, 'r44', 45, 'r45', 46, 'r46', 47, 'r47', 48, 'r48', 49, 'r49', 'dflt') AS default_;
-- a type without equality fails in the operator look-up
SELECT decode(point(1, 1), point(1, 1), 1, 0);

-- greatest and least: NULL when any value is NULL; the built-in keywords skip NULLs
SELECT oracle.greatest(1, 3, NULL) IS NULL AS g_null, greatest(1, 3, NULL) AS builtin,
       oracle.greatest(1, 3, 2) AS g, oracle.least(5, 3, 4) AS l, oracle.least(NULL, 3) IS NULL AS l_null,
       oracle.greatest(7) AS one_arg, oracle.least('b', 'a', 'c') AS l_text,
       oracle.greatest(DATE '2024-01-01', '2023-12-31') AS g_date;
SELECT x, oracle.greatest(x, n, 2) AS g, oracle.least(x, n, 2) AS l FROM general_t ORDER BY x;
-- text comparisons follow the call's collation
SELECT oracle.greatest('apple', 'Banana' COLLATE "C") AS c_order,
       oracle.greatest('apple', 'Banana' COLLATE "en_US.utf8") AS en_order;
SELECT oracle.greatest(point(1, 1), point(2, 2));

DROP TABLE general_t;
