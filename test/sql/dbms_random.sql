-- dbms_random: seeded sequences repeat; ranges and character sets hold.
CREATE TEMP TABLE dbms_random_draws (run integer, i integer, v double precision);

SELECT dbms_random.seed(7);
INSERT INTO dbms_random_draws SELECT 1, i, dbms_random.value() FROM generate_series(1, 3) i;
SELECT dbms_random.seed(7);
INSERT INTO dbms_random_draws SELECT 2, i, dbms_random.value() FROM generate_series(1, 3) i;
SELECT dbms_random.initialize(7);
INSERT INTO dbms_random_draws SELECT 3, i, dbms_random.value() FROM generate_series(1, 3) i;
SELECT dbms_random.seed('abc');
INSERT INTO dbms_random_draws SELECT 4, i, dbms_random.value() FROM generate_series(1, 3) i;
SELECT dbms_random.seed('abc');
INSERT INTO dbms_random_draws SELECT 5, i, dbms_random.value() FROM generate_series(1, 3) i;
SELECT dbms_random.seed('abd');
INSERT INTO dbms_random_draws SELECT 6, i, dbms_random.value() FROM generate_series(1, 3) i;
-- a NUMBER seed (PL/SQL Packages and Types Reference, DBMS_RANDOM.SEED:
-- val BINARY_INTEGER, so a number is rounded to an integer)
SELECT dbms_random.seed(6.5::numeric);
INSERT INTO dbms_random_draws SELECT 7, i, dbms_random.value() FROM generate_series(1, 3) i;
SELECT dbms_random.seed(7::bigint);
INSERT INTO dbms_random_draws SELECT 8, i, dbms_random.value() FROM generate_series(1, 3) i;
SELECT run, count(DISTINCT v) AS distinct_values,
       array_agg(v ORDER BY i) = (SELECT array_agg(v ORDER BY i) FROM dbms_random_draws WHERE run = 1) AS same_as_seed_7,
       array_agg(v ORDER BY i) = (SELECT array_agg(v ORDER BY i) FROM dbms_random_draws WHERE run = 4) AS same_as_abc
FROM dbms_random_draws GROUP BY run ORDER BY run;
SELECT dbms_random.seed(1e10);

-- ranges over many draws
SELECT dbms_random.seed(42);
SELECT min(v) >= 0 AS v_min, max(v) < 1 AS v_max,
       bool_and(r % 2 = 0) AS r_even, min(r) >= -32766 AND max(r) <= 32768 AS r_range,
       min(w) >= 2 AND max(w) < 5 AS w_range
FROM (SELECT dbms_random.value() v, dbms_random.random() r, dbms_random.value(2, 5) w
      FROM generate_series(1, 5000)) s;
SELECT abs(avg(z)) < 0.05 AS mean_near_0, abs(stddev(z) - 1) < 0.05 AS sd_near_1,
       max(abs(z)) < 4.1 AS bounded
FROM (SELECT dbms_random.normal() z FROM generate_series(1, 20000)) s;
SELECT dbms_random.value(5, 1) IS NULL AS low_above_high, dbms_random.value(1, 1) AS equal_bounds,
       dbms_random.value(NULL, 1) IS NULL AS null_bound;

-- character sets of string
SELECT opt, length(s) AS len, s ~ pattern AS in_set
FROM (SELECT opt, pattern, dbms_random.string(opt, 200) s
      FROM (VALUES ('a', '^[a-zA-Z]+$'), ('A', '^[a-zA-Z]+$'), ('l', '^[a-z]+$'), ('L', '^[a-z]+$'),
                   ('u', '^[A-Z]+$'), ('U', '^[A-Z]+$'), ('x', '^[0-9A-Z]+$'), ('X', '^[0-9A-Z]+$'),
                   ('p', '^[ -~]+$'), ('P', '^[ -~]+$'), ('z', '^[A-Z]+$')) v(opt, pattern)) t
ORDER BY opt COLLATE "C";
SELECT count(DISTINCT c) > 20 AS varied_x, bool_or(c ~ '[0-9]') AS has_digits
FROM regexp_split_to_table(dbms_random.string('x', 500), '') c;
SELECT dbms_random.string('a', 0) = '' AS zero, dbms_random.string('a', -3) = '' AS negative;
SELECT dbms_random.string('ab', 3);
SELECT dbms_random.string('', 3);
SELECT dbms_random.string('a', NULL);
SELECT dbms_random.string(NULL, 3);
-- a length no text can hold fails at once instead of drawing for a minute
SELECT dbms_random.string('x', 2147483647);
SELECT dbms_random.terminate();
