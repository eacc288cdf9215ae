-- velmic_check: every rule with code it must report and a near miss it must
-- not. "ok" is true when the rule was reported exactly for the hits.
CREATE TEMP TABLE samples (id serial, rule text, expect text, dialect text, code text);
INSERT INTO samples (rule, expect, dialect, code) VALUES
    ('greatest_least', 'hit', 'plpgsql', $$BEGIN x := greatest(a, b); END$$),
    ('greatest_least', 'hit', 'sql', $$SELECT LEAST(a, NULL) FROM t$$),
    ('greatest_least', 'miss', 'sql', $$SELECT oracle.greatest(a, b), t.least FROM t$$),
    ('empty_string', 'hit', 'plpgsql', $$BEGIN IF v = '' THEN NULL; END IF; END$$),
    ('empty_string', 'hit', 'sql', $$SELECT 1 FROM t WHERE '' <> name$$),
    ('empty_string', 'hit', 'plpgsql', $$DECLARE v text DEFAULT ''; BEGIN v := ''; RETURN ''; END$$),
    ('empty_string', 'hit', 'sql', $$SELECT 1 FROM t WHERE name IS DISTINCT FROM ''$$),
    ('empty_string', 'miss', 'plpgsql', $$BEGIN IF v IS NULL OR v = ' ' THEN v := NULL; END IF; v := '' || w; END$$),
    ('timestamp_difference', 'hit', 'plpgsql', $$DECLARE d timestamp; n numeric; BEGIN n := d - now(); END$$),
    ('timestamp_difference', 'hit', 'sql', $$SELECT 1 WHERE (localtimestamp - timestamp '2024-01-01') > 30$$),
    ('timestamp_difference', 'hit', 'sql', $$SELECT round(a::timestamp - b::timestamp) FROM t$$),
    ('timestamp_difference', 'miss', 'plpgsql', $$DECLARE d date; e date; n integer; BEGIN n := d - e; END$$),
    ('timestamp_difference', 'miss', 'sql', $$SELECT extract(epoch FROM (now() - b::timestamp)) / 86400 FROM t$$),
    ('timestamp_difference', 'miss', 'sql', $$SELECT now() - b::timestamp > interval '1 day' FROM t$$),
    ('integer_division', 'hit', 'plpgsql', $$DECLARE d timestamp; BEGIN d := d + 20/1440; END$$),
    ('integer_division', 'hit', 'plpgsql', $$DECLARE a integer; b bigint; r numeric; BEGIN r := a / b; END$$),
    ('integer_division', 'miss', 'sql', $$SELECT 20/1440.0, 20/1440::numeric, 10/2, a/3 FROM t$$),
    ('postgres_function', 'hit', 'sql', $$SELECT substr(name, 2), lpad(name, 5, '*') FROM t$$),
    ('postgres_function', 'miss', 'sql', $$SELECT oracle.substr(name, 2), length(name), nvl(a, b) FROM t$$),
    ('null_concat', 'hit', 'plpgsql', $$DECLARE s text; BEGIN FOR r IN 1..3 LOOP s := s || r; END LOOP; END$$),
    ('null_concat', 'hit', 'sql', $$SELECT 'a' || NULL$$),
    ('null_concat', 'miss', 'plpgsql', $$DECLARE s text := 'a'; t text; BEGIN s := s || 'x'; SELECT a INTO t FROM u; t := t || s; END$$),
    ('string_agg_non_text', 'hit', 'plpgsql', $$DECLARE n numeric; BEGIN SELECT string_agg(n, ',') INTO s FROM t; END$$),
    ('string_agg_non_text', 'hit', 'sql', $$SELECT string_agg(id::integer, ',' ORDER BY id) FROM t$$),
    ('string_agg_non_text', 'miss', 'sql', $$SELECT string_agg(id::text, ','), string_agg(name, ',') FROM t$$),
    ('volatile_sysdate', 'hit', 'plpgsql', $$BEGIN INSERT INTO log VALUES (clock_timestamp()); END$$),
    ('volatile_sysdate', 'miss', 'sql', $$SELECT statement_timestamp(), now(), sysdate()$$),
    ('rownum', 'hit', 'sql', $$SELECT * FROM t WHERE ROWNUM <= 10$$),
    ('rownum', 'miss', 'plpgsql', $$DECLARE rownum integer; BEGIN rownum := 1; END$$),
    ('rownum', 'miss', 'sql', $$SELECT t.rownum, "ROWNUM" FROM t$$),
    ('varchar2_without_length', 'hit', 'sql', $$SELECT a::varchar2, CAST(b AS nvarchar2) FROM t$$),
    ('varchar2_without_length', 'miss', 'sql', $$SELECT a::varchar2(10), CAST(b AS nvarchar2(5)), '-- ::varchar2' FROM t$$);

SELECT s.id, s.rule, s.expect,
       (s.expect = 'hit') = (s.rule = ANY (found.rules)) AS ok,
       found.rules
FROM samples s
CROSS JOIN LATERAL (
    SELECT COALESCE(array_agg(c.rule ORDER BY c.line, c."column"), '{}') AS rules
    FROM velmic_check.code(s.code, s.dialect, 'public') c) found
ORDER BY s.id;

-- every rule has samples of both kinds, and every rule is described
SELECT r.rule, count(*) FILTER (WHERE s.expect = 'hit') AS hits, count(*) FILTER (WHERE s.expect = 'miss') AS misses
FROM velmic_check.rules r LEFT JOIN samples s ON s.rule = r.rule
GROUP BY r.rule ORDER BY r.rule;

-- positions: lines from 1, columns in characters, comments and strings skipped
SELECT line, "column", rule FROM velmic_check.code(E'-- greatest(a, b)\nSELECT ''ää'', /* least(x) */ greatest(a, b)', 'sql');
\set VERBOSITY terse
SELECT * FROM velmic_check.code('SELECT 1', 'plsql');
\set VERBOSITY default
SELECT count(*) FROM velmic_check.code(NULL);

-- the search_path decides which functions are PostgreSQL's
SELECT p.path, array_agg(c.rule) FILTER (WHERE c.rule IS NOT NULL) AS rules
FROM (VALUES ('public'), ('oracle, pg_catalog'), ('pg_catalog, oracle'), ('"$user", oracle, public')) p(path)
LEFT JOIN LATERAL velmic_check.code('SELECT substr(a, 2) FROM t', 'sql', p.path) c ON true
GROUP BY p.path ORDER BY p.path;

-- routines: their own search_path setting, parameter types, SQL and PL/pgSQL,
-- and only routines outside extensions
CREATE SCHEMA migrated;
CREATE FUNCTION migrated.days_left(due timestamp) RETURNS numeric LANGUAGE plpgsql AS $$
BEGIN
    RETURN round(due - localtimestamp);
END $$;
CREATE FUNCTION migrated.code_of(s text) RETURNS text LANGUAGE sql
SET search_path = "$user", oracle, pg_catalog, public
AS $$ SELECT substr(s, 1, 3) $$;
CREATE FUNCTION migrated.code_of_pg(s text) RETURNS text LANGUAGE sql
SET search_path = public
AS $$ SELECT substr(s, 1, 3) $$;
CREATE PROCEDURE migrated.log_it(msg text) LANGUAGE plpgsql AS $$
BEGIN
    IF msg = '' THEN RETURN; END IF;
END $$;
CREATE FUNCTION migrated.half(n integer) RETURNS integer LANGUAGE sql
BEGIN ATOMIC SELECT n / 2; END;
SELECT * FROM velmic_check.function('migrated.days_left(timestamp)');
SELECT routine, line, "column", rule FROM velmic_check.schema('migrated');
SELECT count(*) AS velmic_own FROM velmic_check.schema('dbms_output');
SELECT * FROM velmic_check.report(ARRAY['migrated']::name[]);
DROP SCHEMA migrated CASCADE;
