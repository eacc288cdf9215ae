-- The planner rewrites nvl, nvl2, decode and oracle.substr into the
-- server's own expressions only where the result cannot differ: every
-- argument the built-in may leave unevaluated can neither fail nor have an
-- effect, the types and type modifiers match, and no setting applies.

CREATE TYPE simplify_pair AS (a integer, b integer);
CREATE TABLE simplify_t (x integer, y integer, z integer, s text, v varchar(5), w varchar(5), r simplify_pair);
INSERT INTO simplify_t VALUES
    (1, 10, 0, 'abcdef', 'vv', 'ww', ROW(NULL, NULL)),
    (NULL, 20, 1, NULL, NULL, 'xx', NULL),
    (2, NULL, 0, 'ž日本語', 'v2', NULL, ROW(1, 2));

-- The Output line of a query's plan: shows what the calls became.
CREATE FUNCTION pg_temp.plan_of(e text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    l text;
BEGIN
    FOR l IN EXECUTE 'EXPLAIN (VERBOSE, COSTS OFF) SELECT ' || e || ' FROM simplify_t' LOOP
        IF l ~ '^\s*Output:' THEN
            RETURN regexp_replace(l, '^\s*Output: ', '');
        END IF;
    END LOOP;
    RETURN NULL;
END
$$;

SELECT e AS call, pg_temp.plan_of(e) AS planned FROM (VALUES
    -- rewritten
    ('nvl(x, 0)'),
    ('nvl(x, y)'),
    ('nvl(s, ''-'')'),
    ('nvl2(x, ''y'', ''n'')'),
    ('nvl2(r, y, z)'),
    ('decode(x, 1, ''one'', 2, ''two'', ''other'')'),
    ('decode(x, 1, y, z)'),
    ('decode(s, ''abcdef'', 1)'),
    ('oracle.substr(s, 2, 3)'),
    ('oracle.substr(s, 2)'),
    ('oracle.substr(s, 2.9, 3.9)'),
    -- kept: an argument that may fail or must be evaluated anyway
    ('nvl(x, 1 / z)'),
    ('nvl2(x, 1 / z, 0)'),
    ('decode(x, 1, 1 / z, 0)'),
    ('decode(x, 1, 0, 1 / z)'),
    -- kept: a search that is not a constant or is NULL
    ('decode(x, y, 1, 0)'),
    ('decode(x, NULL, 1, 0)'),
    -- kept: the built-in would report a type modifier
    ('nvl(v, w)'),
    -- Oracle's start and length rules, and the zero-length setting: the
    -- function of fixed meaning of the mode in force
    ('oracle.substr(s, 0, 3)'),
    ('oracle.substr(s, -2, 3)'),
    ('oracle.substr(s, 2, 0)'),
    ('oracle.substr(s, 2, -1)'),
    ('oracle.substr(s, x, 3)'),
    ('oracle.substr(s, 0)')
) v(e);

-- The rewritten calls give the functions' answers: nvl2 tests the value,
-- so a row of NULL fields counts as present; decode's missing default is
-- NULL; substr counts characters.
SELECT x, nvl(x, 0) AS nvl, nvl(x, y) AS nvl_col, nvl2(x, 'y', 'n') AS nvl2, nvl2(r, 'row', 'none') AS nvl2_row,
       decode(x, 1, 'one', 2, 'two', 'other') AS dec, decode(s, 'abcdef', 1) AS dec_nodefault,
       oracle.substr(s, 2, 3) AS sub3, oracle.substr(s, 2) AS sub2, oracle.substr(s, 2.9, 3.9) AS subn
FROM simplify_t ORDER BY x;

-- The kept calls still behave as the functions do: every argument is
-- evaluated, NULL matches NULL, and a zero length follows the setting.
SELECT nvl(x, 1 / z) FROM simplify_t WHERE x = 1;
SELECT x, decode(x, NULL, 'null', 'other') AS dec_null FROM simplify_t ORDER BY x;
SET velmic.using_substring_zero_width_in_substr = oracle;
SELECT oracle.substr(s, 2, 0) IS NULL AS zero_is_null FROM simplify_t WHERE x = 1;
SET velmic.using_substring_zero_width_in_substr = velmic;
SELECT oracle.substr(s, 2, 0) = '' AS zero_is_empty FROM simplify_t WHERE x = 1;
RESET velmic.using_substring_zero_width_in_substr;

-- A table made from a rewritten call has the columns the function gives.
CREATE TABLE simplify_ctas AS SELECT nvl(v, w) AS vw, nvl(x, 0) AS x0, decode(x, 1, v, w) AS dv FROM simplify_t;
SELECT attname, format_type(atttypid, atttypmod) FROM pg_attribute
WHERE attrelid = 'simplify_ctas'::regclass AND attnum > 0 ORDER BY attnum;

DROP TABLE simplify_ctas, simplify_t;
DROP TYPE simplify_pair;
