-- varchar2 (limit in bytes) and nvarchar2 (limit in characters).
CREATE SCHEMA varchar2_t;
SET search_path = varchar2_t, public;

-- Byte versus character limits on assignment: '日' takes 3 bytes in UTF8.
CREATE TABLE varchar2_t.t (a varchar2(3), b nvarchar2(3));
INSERT INTO t VALUES ('ab', '日本語');
INSERT INTO t VALUES ('日本', 'x');
INSERT INTO t VALUES ('x', 'abcd');
INSERT INTO t VALUES ('abc', 'ab');
UPDATE t SET a = a || 'z' WHERE a = 'abc';
SELECT a, octet_length(a), b, length(b) FROM t ORDER BY a;

-- Text input with a declared length (COPY passes the column's typmod).
COPY t FROM stdin;
日本	x
\.
COPY t FROM stdin;
x	日本語日
\.
COPY t FROM stdin;
日	日本語
\.
SELECT a, b FROM t ORDER BY a;

-- Binary input, through a binary COPY of text values; the file goes to
-- the data directory.
CREATE FUNCTION varchar2_t.copy_binary(q text) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    f text := current_setting('data_directory') || '/varchar2_t.bin';
BEGIN
    EXECUTE format('COPY (%s) TO %L (FORMAT binary)', q, f);
    EXECUTE format('COPY varchar2_t.t FROM %L (FORMAT binary)', f);
END $$;
\set VERBOSITY terse
SELECT copy_binary($$SELECT '日本'::text, 'x'::text$$);
SELECT copy_binary($$SELECT 'x'::text, '日本語日'::text$$);
SELECT copy_binary($$SELECT 'ab'::text, '日本語'::text$$);
\set VERBOSITY default
-- and out again: varchar2 and nvarchar2 values sent in binary.
SELECT copy_binary($$SELECT a, b FROM varchar2_t.t WHERE a = 'ab' LIMIT 1$$);
SELECT a, b FROM t WHERE a = 'ab' ORDER BY b;

-- Explicit casts cut: varchar2 at the last whole character within the
-- byte limit (never half a character), nvarchar2 after n characters.
SELECT v, v::varchar2(4) AS b4, octet_length(v::varchar2(4)) AS b4_len,
       v::varchar2(2) AS b2, v::nvarchar2(2) AS c2, v::varchar2 AS unlimited
FROM (VALUES ('abcdef'), ('日本語'), ('a日本'), ('')) AS x(v);
SELECT CAST('日本語'::text AS varchar2(5)) IS NOT NULL AS valid,
       convert_to(CAST('日本語'::text AS varchar2(5)), 'UTF8');
SELECT 'abcd'::varchar(10)::nvarchar2(2), 'abc  '::char(5)::varchar2(3);

-- Implicit coercions refuse what does not fit.
CREATE FUNCTION varchar2_t.f(p varchar2) RETURNS varchar2(2) LANGUAGE plpgsql AS $$
DECLARE
    v varchar2(2);
BEGIN
    v := p;
    RETURN v;
END $$;
SELECT f('ab');
SELECT f('abc');
DO $$ DECLARE v nvarchar2(2); BEGIN v := '日本語'; END $$;
DO $$ DECLARE v nvarchar2(2); BEGIN v := '日本'; RAISE NOTICE '%', v; END $$;

-- Typmod display and catalog view of declared lengths.
SELECT format_type(atttypid, atttypmod) FROM pg_attribute
WHERE attrelid = 'varchar2_t.t'::regclass AND attnum > 0 ORDER BY attnum;

-- Comparisons with the server's character types resolve to one operator.
SELECT 'a'::varchar2 = 'a'::text AS v_text, 'a'::varchar2 = 'a'::varchar AS v_varchar,
       'a'::varchar2 = 'a  '::bpchar AS v_bpchar, 'a'::varchar2 = 'a'::nvarchar2 AS v_nv,
       'a'::nvarchar2 < 'b'::text AS nv_text, 'a'::varchar2 = 'a'::name AS v_name,
       'a'::varchar2 IN ('a', 'b') AS v_in;
SELECT pg_typeof(CASE WHEN true THEN 'a'::varchar2 ELSE 'b'::nvarchar2 END),
       pg_typeof(COALESCE('a'::varchar2, 'b')), pg_typeof(upper('a'::varchar2));

-- Indexes, sorting, grouping and joins.
CREATE TABLE varchar2_t.k (v varchar2(10), n nvarchar2(10));
INSERT INTO k SELECT 'k' || g, 'n' || (g % 10) FROM generate_series(1, 2000) g;
CREATE INDEX k_v ON k (v);
CREATE INDEX k_n ON k USING hash (n);
ANALYZE k;
EXPLAIN (COSTS OFF) SELECT * FROM k WHERE v = 'k42';
SELECT * FROM k WHERE v = 'k42';
-- Compared with text values the index serves as well.
EXPLAIN (COSTS OFF) SELECT * FROM k WHERE v = lower('K42');
EXPLAIN (COSTS OFF) SELECT * FROM k WHERE v LIKE 'k100%';
SELECT v FROM k WHERE v LIKE 'k100%' ORDER BY v;
-- A length coercion that cannot fail is dropped, so the index still serves.
EXPLAIN (COSTS OFF) SELECT * FROM k WHERE v::varchar2(20) = 'k42';
EXPLAIN (COSTS OFF) SELECT * FROM k WHERE v::varchar2(2) = 'k4';
EXPLAIN (COSTS OFF) SELECT * FROM k WHERE v BETWEEN 'k1000' AND 'k1002';
SELECT v FROM k WHERE v BETWEEN 'k1000' AND 'k1002' ORDER BY v DESC;
SET enable_seqscan = off;
EXPLAIN (COSTS OFF) SELECT count(*) FROM k WHERE n = 'n3';
SELECT count(*) FROM k WHERE n = 'n3';
RESET enable_seqscan;
SELECT n, count(*), min(v), max(v) FROM k GROUP BY n ORDER BY n LIMIT 3;
SELECT count(DISTINCT n) FROM k;
SET enable_hashjoin = off;
SET enable_nestloop = off;
EXPLAIN (COSTS OFF) SELECT count(*) FROM k a JOIN k b ON a.v = b.v;
SELECT count(*) FROM k a JOIN k b ON a.v = b.v;
RESET enable_mergejoin;
SET enable_mergejoin = off;
SET enable_hashjoin = on;
EXPLAIN (COSTS OFF) SELECT count(*) FROM k a JOIN k b ON a.n = b.n WHERE a.v = 'k1';
SELECT count(*) FROM k a JOIN k b ON a.n = b.n WHERE a.v = 'k1';
RESET enable_hashjoin;
RESET enable_nestloop;
RESET enable_mergejoin;
SELECT v FROM (VALUES ('b'::varchar2), ('a'), ('B'), (NULL)) x(v) ORDER BY v COLLATE "C" NULLS FIRST;
CREATE UNIQUE INDEX k_u ON k (v);
INSERT INTO k VALUES ('k7', 'x');

-- || follows velmic.varchar2_null_safe_concat.
SELECT pg_typeof('a'::varchar2 || 'b'), 'a'::varchar2 || 'b' || 'c';
SELECT x, y, x || y AS cat, (x || y) IS NULL AS is_null
FROM (VALUES ('a'::varchar2, NULL::varchar2), (NULL, 'b'), (NULL, NULL), ('', ''), ('', 'c'))
     AS v(x, y);
SET velmic.varchar2_null_safe_concat = on;
SELECT x, y, x || y AS cat, (x || y) IS NULL AS is_null
FROM (VALUES ('a'::varchar2, NULL::varchar2), (NULL, 'b'), (NULL, NULL), ('', ''), ('', 'c'))
     AS v(x, y);
RESET velmic.varchar2_null_safe_concat;

-- The types live in the extension's schema.
SELECT t.typname, n.nspname = e.extnamespace::regnamespace::text AS in_ext_schema
FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace, pg_extension e
WHERE e.extname = 'velmic' AND t.typname IN ('varchar2', 'nvarchar2') ORDER BY 1;

DROP SCHEMA varchar2_t CASCADE;
