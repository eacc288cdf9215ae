-- nlssort: sort keys under two locales; the process collation always comes back.
CREATE TABLE nlssort_t (s text);
INSERT INTO nlssort_t VALUES ('a'), ('B'), ('c'), ('D'), ('é'), ('');

SELECT string_agg(s, ' ' ORDER BY nlssort(s, 'C')) AS c_order,
       string_agg(s, ' ' ORDER BY nlssort(s, 'en_US.utf8')) AS en_order,
       string_agg(s, ' ' ORDER BY nlssort(s)) AS default_order
FROM nlssort_t;
SELECT nlssort('abc', 'C') AS c_key, nlssort('abc', 'en_US.utf8') <> nlssort('abc', 'C') AS keys_differ,
       nlssort('', 'en_US.utf8') AS empty, nlssort(NULL, 'C') IS NULL AS null_str;
-- a long text needs a key longer than the first estimate
SELECT length(nlssort(repeat('ab', 500), 'en_US.utf8')) > 1000 AS long_key,
       nlssort(repeat('ab', 500), 'en_US.utf8') = nlssort(repeat('ab', 500), 'en_US.utf8') AS stable;

-- failures, after which the default collation is in force again
SELECT nlssort('x', 'nlssort_no_such_locale');
SELECT nlssort('x', '/usr/lib/locale/C.utf8');
SELECT string_agg(s, ' ' ORDER BY nlssort(s)) AS default_again FROM nlssort_t;

-- Each locale is loaded once per session and kept among the last few used;
-- after more locales than are kept, the first ones give the same keys again.
CREATE TABLE nlssort_words (w text);
INSERT INTO nlssort_words VALUES ('ch'), ('h'), ('c'), ('i'), ('Z'), ('a');
CREATE TABLE nlssort_orders AS
SELECT r.round, l.name, string_agg(w, ' ' ORDER BY nlssort(w, l.name), w) AS ord
FROM generate_series(1, 2) r(round),
     unnest(ARRAY['C', 'POSIX', 'C.utf8', 'en_US.utf8', 'de_DE.utf8', 'cs_CZ.utf8', 'sv_SE.utf8',
                  'en_US', 'de_DE', 'cs_CZ']) l(name), nlssort_words
GROUP BY r.round, l.name;
SELECT name, ord FROM nlssort_orders WHERE round = 1 AND name IN ('C', 'en_US.utf8', 'cs_CZ.utf8') ORDER BY name;
SELECT count(*) AS locales, count(*) FILTER (WHERE a.ord = b.ord) AS same_again
FROM nlssort_orders a JOIN nlssort_orders b USING (name) WHERE a.round = 1 AND b.round = 2;
DROP TABLE nlssort_words, nlssort_orders;

-- set_nls_sort gives the locale used when none is passed
SELECT set_nls_sort('en_US.utf8');
SELECT string_agg(s, ' ' ORDER BY nlssort(s)) AS session_locale,
       string_agg(s, ' ' ORDER BY nlssort(s, 'C')) AS explicit_c
FROM nlssort_t;
SELECT set_nls_sort('C');
SELECT string_agg(s, ' ' ORDER BY nlssort(s)) AS back_to_c FROM nlssort_t;

DROP TABLE nlssort_t;
