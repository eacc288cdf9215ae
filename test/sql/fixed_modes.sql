-- Functions of fixed meaning: name_velmic and name_oracle give what name
-- gives under velmic.compatibility = velmic and = oracle, are immutable so
-- that indexes and generated columns can store them, and the planner turns
-- calls of name into the twin of the mode in force.
SET client_min_messages = error;

-- Every twin is immutable and has a setting-dependent function of the same
-- name, arguments and result; every such C function is rewritten.
SELECT t.oid::regprocedure AS twin, b.oid::regprocedure AS base, b.provolatile, b.prosupport
FROM pg_proc t
LEFT JOIN pg_proc b ON b.pronamespace = t.pronamespace
    AND b.proname = regexp_replace(t.proname, '_(velmic|oracle)$', '')
    AND b.proargtypes = t.proargtypes AND b.prorettype = t.prorettype
WHERE t.prosrc IN ('velmic_fixed_velmic', 'velmic_fixed_oracle')
  AND (t.provolatile <> 'i' OR b.oid IS NULL OR b.provolatile = 'i'
       OR (b.prolang = (SELECT oid FROM pg_language WHERE lanname = 'c') AND b.prosupport = 0));
SELECT count(*) AS twins FROM pg_proc WHERE prosrc IN ('velmic_fixed_velmic', 'velmic_fixed_oracle');

-- Each twin against its function under its mode, the function called with
-- velmic.using_substring_zero_width_in_substr set to the value the mode
-- implies: a set specific setting keeps the planner from rewriting the call.
CREATE FUNCTION fixed_vs_base(base text, twin_args text) RETURNS TABLE (mode text, same boolean, result text)
LANGUAGE plpgsql AS $$
DECLARE
    m text;
    b text;
    t text;
    name text := split_part(base, '(', 1);
BEGIN
    FOREACH m IN ARRAY ARRAY['velmic', 'oracle'] LOOP
        PERFORM set_config('velmic.compatibility', m, true);
        PERFORM set_config('velmic.using_substring_zero_width_in_substr',
                           CASE m WHEN 'velmic' THEN 'warning_oracle' ELSE 'oracle' END, true);
        BEGIN
            EXECUTE 'SELECT coalesce(quote_literal((' || base || ')::text), ''NULL'')' INTO b;
        EXCEPTION WHEN OTHERS THEN
            b := 'ERROR: ' || SQLERRM;
        END;
        PERFORM set_config('velmic.compatibility', CASE m WHEN 'velmic' THEN 'oracle' ELSE 'velmic' END, true);
        BEGIN
            EXECUTE 'SELECT coalesce(quote_literal((' || name || '_' || m || '(' || twin_args || '))::text), ''NULL'')' INTO t;
        EXCEPTION WHEN OTHERS THEN
            t := 'ERROR: ' || SQLERRM;
        END;
        mode := m;
        same := b = t;
        result := t;
        RETURN NEXT;
    END LOOP;
END $$;
SELECT c.base, f.mode, f.same, f.result
FROM (VALUES
    ('oracle.substr(''abc'', 2, 0)', '''abc'', 2, 0'),
    ('oracle.substr(''abc'', 4)', '''abc'', 4'),
    ('oracle.substr(''abc'', 2.9, 1.5)', '''abc'', 2.9, 1.5'),
    ('oracle.lpad(''ab'', 0, ''x'')', '''ab'', 0, ''x'''),
    ('oracle.rpad(''ab'', 4)', '''ab'', 4'),
    ('substrb(''abc'', 5)', '''abc'', 5'),
    ('plvstr.left('''', 1)', ''''', 1'),
    ('oracle.regexp_replace(''aAa'', ''a'', '''', 1, 0, ''c'')', '''aAa'', ''a'', '''', 1, 0, ''c'''),
    ('oracle.regexp_instr(''xAx'', ''a'', 1, 1, 0, ''i'')', '''xAx'', ''a'', 1, 1, 0, ''i'''),
    ('oracle.btrim(''  '')', '''  '''),
    ('oracle.replace(''ab'', ''ab'')', '''ab'', ''ab'''),
    ('remainder(5::numeric, 2::numeric)', '5::numeric, 2::numeric'),
    ('remainder(5, 2)', '5, 2'),
    ('oracle.mod(7, 0)', '7, 0'),
    ('dbms_assert.enquote_literal(''it''''s'')', '''it''''s''')
) AS c(base, twin_args), fixed_vs_base(c.base, c.twin_args) AS f
ORDER BY c.base, f.mode;

-- The planner rewrites under the mode in force; not when a specific
-- setting is set, nor for an SQL-language function, which is inlined.
CREATE TABLE fixed_t (name text);
INSERT INTO fixed_t VALUES ('Ada'), ('Grace'), ('');
EXPLAIN (VERBOSE, COSTS OFF) SELECT oracle.substr(name, 0, 2), oracle.lpad(name, 5), remainder(7, 2) FROM fixed_t;
SET velmic.compatibility = oracle;
EXPLAIN (VERBOSE, COSTS OFF) SELECT oracle.substr(name, 1, 2), oracle.regexp_replace(name, 'a', 'b') FROM fixed_t;
SET velmic.using_substring_zero_width_in_substr = oracle;
EXPLAIN (VERBOSE, COSTS OFF) SELECT oracle.substr(name, 1, 2) FROM fixed_t;
RESET velmic.using_substring_zero_width_in_substr;

-- Indexes and generated columns take the twins, never the functions that
-- follow the setting, under either value.
CREATE INDEX ON fixed_t (oracle.substr(name, 1, 2));
RESET velmic.compatibility;
CREATE INDEX ON fixed_t (oracle.substr(name, 1, 2));
ALTER TABLE fixed_t ADD COLUMN padded text GENERATED ALWAYS AS (oracle.rpad(name, 4, '.')) STORED;
CREATE INDEX fixed_t_head ON fixed_t (oracle.substr_oracle(name, 1, 2));
ALTER TABLE fixed_t ADD COLUMN padded text GENERATED ALWAYS AS (oracle.rpad_oracle(name, 4, '.')) STORED;
SET enable_seqscan = off;
EXPLAIN (COSTS OFF) SELECT name FROM fixed_t WHERE oracle.substr_oracle(name, 1, 2) = 'Gr';
RESET enable_seqscan;
SELECT name, padded, padded IS NULL AS padded_null FROM fixed_t ORDER BY name;

-- A twin that fails leaves the session's settings as they were.
SET velmic.compatibility = oracle;
SELECT substrb_velmic('abc', 1, -1);
SHOW velmic.compatibility;
SET velmic.using_substring_zero_width_in_substr = oracle;
SELECT oracle.substr('abc', 4, 1) IS NULL AS oracle_still;
RESET velmic.using_substring_zero_width_in_substr;
RESET velmic.compatibility;

-- The rewrite is made on the analysed statement already, so that a planner
-- that looks first (Citus's) sees immutable calls; what is stored to run
-- later keeps the setting-dependent call and follows the mode in force when
-- it runs: a view, a materialized view's query, a function body. Cached
-- plans (PREPARE, PL/pgSQL) are analysed again after a change of mode. Each
-- row shows, for the empty name and 'Ada', whether substr(name, 1, 2) and
-- substr(name, 4) are NULL (Oracle's NULL for an empty result).
CREATE VIEW fixed_v AS SELECT name, oracle.substr(name, 1, 2) AS head, oracle.substr(name, 4) AS tail FROM fixed_t;
CREATE MATERIALIZED VIEW fixed_mv AS SELECT name, oracle.substr(name, 1, 2) AS head, oracle.substr(name, 4) AS tail FROM fixed_t;
CREATE FUNCTION fixed_atomic(s text) RETURNS text LANGUAGE sql
BEGIN ATOMIC SELECT oracle.substr(s, 4); END;
CREATE FUNCTION fixed_nulls(head text, tail text) RETURNS text LANGUAGE sql IMMUTABLE
RETURN (head IS NULL)::text || '/' || (tail IS NULL)::text;
CREATE FUNCTION fixed_plpgsql() RETURNS text LANGUAGE plpgsql AS $$
DECLARE r text;
BEGIN
    SELECT string_agg(fixed_nulls(oracle.substr(name, 1, 2), oracle.substr(name, 4)), ',' ORDER BY name)
    INTO r FROM fixed_t WHERE name IN ('', 'Ada');
    RETURN r;
END $$;
PREPARE fixed_p AS SELECT string_agg(fixed_nulls(oracle.substr(name, 1, 2), oracle.substr(name, 4)), ',' ORDER BY name)
FROM fixed_t WHERE name IN ('', 'Ada');
CREATE FUNCTION fixed_runs() RETURNS TABLE (mode text, how text, result text) LANGUAGE plpgsql AS $$
DECLARE
    agg constant text := $q$string_agg(fixed_nulls(head, tail), ',' ORDER BY name)$q$;
    picked constant text := $q$ WHERE name IN ('', 'Ada')$q$;
BEGIN
    mode := current_setting('velmic.compatibility');
    REFRESH MATERIALIZED VIEW fixed_mv;
    FOR how, result IN EXECUTE
        'SELECT ''query'', string_agg(fixed_nulls(oracle.substr(name, 1, 2), oracle.substr(name, 4)), '','' ORDER BY name) FROM fixed_t' || picked
        || ' UNION ALL SELECT ''view'', ' || agg || ' FROM fixed_v' || picked
        || ' UNION ALL SELECT ''refreshed matview'', ' || agg || ' FROM fixed_mv' || picked
        || ' UNION ALL SELECT ''create table as'', ' || agg || ' FROM fixed_ctas' || picked
        || ' UNION ALL SELECT ''atomic body'', fixed_nulls(fixed_atomic(''''), fixed_atomic(''Ada''))'
    LOOP
        RETURN NEXT;
    END LOOP;
    how := 'plpgsql';
    result := fixed_plpgsql();
    RETURN NEXT;
    how := 'prepared';
    EXECUTE 'EXECUTE fixed_p' INTO result;
    RETURN NEXT;
    how := 'cursor';
    EXECUTE 'FETCH fixed_c' INTO result;
    RETURN NEXT;
END $$;
BEGIN;
DECLARE fixed_c CURSOR FOR SELECT string_agg(fixed_nulls(oracle.substr(name, 1, 2), oracle.substr(name, 4)), ',' ORDER BY name)
FROM fixed_t WHERE name IN ('', 'Ada');
CREATE TEMP TABLE fixed_ctas AS SELECT name, oracle.substr(name, 1, 2) AS head, oracle.substr(name, 4) AS tail FROM fixed_t;
SELECT * FROM fixed_runs();
ROLLBACK;
SET velmic.compatibility = oracle;
BEGIN;
DECLARE fixed_c CURSOR FOR SELECT string_agg(fixed_nulls(oracle.substr(name, 1, 2), oracle.substr(name, 4)), ',' ORDER BY name)
FROM fixed_t WHERE name IN ('', 'Ada');
CREATE TEMP TABLE fixed_ctas AS SELECT name, oracle.substr(name, 1, 2) AS head, oracle.substr(name, 4) AS tail FROM fixed_t;
SELECT * FROM fixed_runs();
ROLLBACK;
-- ... and the stored definitions name the setting-dependent function.
SELECT d ~ 'oracle\.substr\(' AS names_base, d ~ '_(velmic|oracle)\(' AS names_twin
FROM (VALUES (pg_get_viewdef('fixed_v'::regclass)), (pg_get_viewdef('fixed_mv'::regclass)),
             (pg_get_functiondef('fixed_atomic'::regproc))) AS v(d);
-- Defaults and named arguments are filled in before the call becomes the
-- twin, which may name its arguments otherwise.
SELECT plvstr.rvrs(name), plvstr.rvrs(end_in => 2, string_in => name), plvstr.substr(start_in => 2, string_in => name)
FROM fixed_t ORDER BY name;
-- A view's expanded query is rewritten when it is planned.
EXPLAIN (VERBOSE, COSTS OFF) SELECT tail FROM fixed_v;
RESET velmic.compatibility;
DEALLOCATE fixed_p;
DROP FUNCTION fixed_runs(), fixed_plpgsql(), fixed_atomic(text), fixed_nulls(text, text);
DROP MATERIALIZED VIEW fixed_mv;
DROP VIEW fixed_v;

DROP TABLE fixed_t;
DROP FUNCTION fixed_vs_base(text, text);

-- A cached plan that holds a rewritten call is not run once the specific
-- setting it ignored is set.
PREPARE zero_width AS SELECT oracle.substr('abc', 2, 0) IS NULL AS is_null;
EXECUTE zero_width;
SET velmic.using_substring_zero_width_in_substr = velmic;
EXECUTE zero_width;
RESET velmic.using_substring_zero_width_in_substr;
EXECUTE zero_width;
DEALLOCATE zero_width;
