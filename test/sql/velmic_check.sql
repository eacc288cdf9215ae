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
    ('empty_string', 'miss', 'sql', $$SELECT 1 FROM t WHERE coalesce(a::text, '') = '' OR '' <> nvl(b, '')$$),
    ('empty_string', 'miss', 'plpgsql', $$BEGIN IF new.note = '' THEN new.note := NULL; END IF; IF v = '' THEN v := NULL; END IF; END$$),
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
    ('varchar2_without_length', 'miss', 'sql', $$SELECT a::varchar2(10), CAST(b AS nvarchar2(5)), '-- ::varchar2' FROM t$$),
    ('call_without_parentheses', 'hit', 'plpgsql', $$BEGIN msg := dbms_utility.format_error_stack; c := dbms_sql.open_cursor; END$$),
    ('call_without_parentheses', 'hit', 'sql', $$SELECT sysdate, systimestamp FROM t$$),
    ('call_without_parentheses', 'miss', 'plpgsql', $$DECLARE sysdate date; BEGIN c := dbms_sql.open_cursor(); x := dbms_utility.foo; x := sysdate; END$$),
    ('call_without_parentheses', 'miss', 'sql', $$SELECT dbms_sql.open_cursor, sysdate() FROM pg_class dbms_sql$$),
    ('sqlerrm_outside_handler', 'hit', 'plpgsql', $$BEGIN BEGIN NULL; EXCEPTION WHEN others THEN NULL; END; msg := SQLERRM; END$$),
    ('sqlerrm_outside_handler', 'hit', 'plpgsql', $$BEGIN IF SQLSTATE <> '00000' THEN NULL; END IF; END$$),
    ('sqlerrm_outside_handler', 'miss', 'plpgsql', $$BEGIN NULL; EXCEPTION WHEN others THEN LOOP msg := SQLERRM || SQLSTATE; END LOOP; CASE WHEN true THEN x := sqlerrm; END CASE; END$$),
    ('sqlerrm_outside_handler', 'miss', 'plpgsql', $$DECLARE sqlerrm text; BEGIN sqlerrm := 'x'; RAISE NOTICE 'SQLERRM'; END$$),
    ('autonomous_transaction', 'hit', 'plpgsql', $$DECLARE -- PRAGMA  AUTONOMOUS_TRANSACTION;
    n integer; BEGIN INSERT INTO log VALUES (1); END$$),
    ('autonomous_transaction', 'hit', 'plpgsql', $$DECLARE PRAGMA AUTONOMOUS_TRANSACTION; BEGIN NULL; END$$),
    ('autonomous_transaction', 'miss', 'plpgsql', $$DECLARE autonomous_transaction boolean; BEGIN NULL; /* pragma */ END$$),
    ('slow_call_in_loop', 'hit', 'plpgsql', $$BEGIN WHILE dbms_sql.fetch_rows(c) > 0 LOOP CALL dbms_sql.column_value(c, 1, v); END LOOP; END$$),
    ('slow_call_in_loop', 'hit', 'plpgsql', $$BEGIN FOR r IN 1..10 LOOP IF r > 1 THEN PERFORM utl_file.put_line(f, 'x'); END IF; END LOOP; END$$),
    ('slow_call_in_loop', 'miss', 'plpgsql', $$BEGIN LOOP ok := utl_file.put_line(f, 'x'); PERFORM dbms_output.put_line('x'); EXIT; END LOOP; PERFORM utl_file.put_line(f, 'y'); END$$),
    ('chr_zero', 'hit', 'sql', $$SELECT 'a' || chr(0) || 'b', pg_catalog.chr(00)$$),
    ('chr_zero', 'miss', 'sql', $$SELECT chr(10), chr(0 + 1), chr(x)$$),
    ('current_date', 'hit', 'plpgsql', $$BEGIN d := current_date + 1/24; s := to_char(current_date, 'HH24:MI:SS'); d := current_date - 0.5; END$$),
    ('current_date', 'miss', 'plpgsql', $$BEGIN d := current_date + 1; s := to_char(current_date, 'YYYY-MM-DD'); e := current_date; END$$),
    ('dynamic_plsql_block', 'hit', 'plpgsql', $$BEGIN EXECUTE '  begin update t set a = 1; end;'; PERFORM dbms_sql.parse(c, 'DECLARE x int; BEGIN NULL; END;', 1); END$$),
    ('dynamic_plsql_block', 'miss', 'plpgsql', $$BEGIN EXECUTE 'UPDATE t SET a = 1'; EXECUTE 'BEGIN ' || s; PERFORM dbms_sql.parse(c, 'SELECT 1', 1); END$$),
    ('postgres_function', 'hit', 'plpgsql', $$BEGIN EXECUTE 'SELECT substr(a, 0, 2) FROM t' INTO x; END$$),
    ('rownum', 'hit', 'plpgsql', $$BEGIN PERFORM dbms_sql.parse(c, 'SELECT a FROM t WHERE rownum < 5', 1); END$$);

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
-- and only routines outside extensions; a BEGIN ATOMIC body is judged as
-- PostgreSQL resolved it when it was created, whatever its SET clause
CREATE SCHEMA migrated;
CREATE FUNCTION migrated.days_left(due timestamp) RETURNS numeric LANGUAGE plpgsql AS $$
BEGIN
    RETURN round(due - localtimestamp);
END $$;
CREATE FUNCTION migrated.code_of(s text) RETURNS text LANGUAGE sql
SET search_path = "$user", public, oracle, pg_catalog
AS $$ SELECT substr(s, 1, 3) $$;
CREATE FUNCTION migrated.code_of_caller(s text) RETURNS text LANGUAGE sql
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
CREATE FUNCTION migrated.atomic_codes(s text) RETURNS text LANGUAGE sql
SET search_path = oracle, pg_catalog
BEGIN ATOMIC SELECT substr(s, 3, 1); END;
SELECT * FROM velmic_check.function('migrated.days_left(timestamp)');
SELECT routine, line, "column", rule, search_path, path_source FROM velmic_check.schema('migrated');
SELECT count(*) AS velmic_own FROM velmic_check.schema('dbms_output');
SELECT * FROM velmic_check.report(ARRAY['migrated']::name[]);

-- routines without their own setting are judged under the caller's path,
-- and the report says which path it used
SET search_path = "$user", public, oracle, pg_catalog;
SELECT routine, rule, search_path, path_source FROM velmic_check.schema('migrated') WHERE routine::text LIKE '%code_of%';
RESET search_path;
SELECT routine, rule, search_path, path_source FROM velmic_check.schema('migrated') WHERE routine::text LIKE '%code_of%';
SET search_path = "$user", public, oracle, pg_catalog;
SELECT count(*) AS findings FROM velmic_check.code('SELECT substr(a, 2) FROM t', 'sql');
RESET search_path;

-- column types from the catalog: names, aliases, joins and INSERT targets,
-- a variable hiding a column, a relation found through the search_path
CREATE TABLE migrated.orders (id integer, qty integer, ship_date timestamp, order_date timestamp, note text);
CREATE TABLE public.lines (id integer, qty numeric);
SELECT c.label, array_agg(r.rule ORDER BY r.line, r."column") FILTER (WHERE r.rule IS NOT NULL) AS rules
FROM (VALUES
    ('agg over integer column', 'SELECT string_agg(id, '','') FROM migrated.orders'),
    ('agg with ORDER BY, alias', 'SELECT string_agg(o.id, '','' ORDER BY o.ship_date) FROM migrated.orders o'),
    ('agg over text column', 'SELECT string_agg(note, '','' ORDER BY id) FROM migrated.orders'),
    ('timestamp columns', 'SELECT 1 FROM migrated.orders WHERE ship_date - order_date > 2'),
    ('joined, qualified', 'SELECT round(o.ship_date - o.order_date) FROM migrated.orders o JOIN lines l ON l.id = o.id'),
    ('integer columns', 'SELECT qty / 3, o.qty / 3 FROM migrated.orders AS o'),
    ('numeric column', 'SELECT qty / 3 FROM lines'),
    ('same name, two kinds', 'SELECT qty / 3 FROM migrated.orders, lines'),
    ('text column compared', 'UPDATE migrated.orders SET qty = 0 WHERE note = ''''')) c(label, code)
LEFT JOIN LATERAL velmic_check.code(c.code, 'sql', 'public') r ON true
GROUP BY c.label ORDER BY c.label;
SELECT rule FROM velmic_check.code($$DECLARE qty numeric; BEGIN SELECT qty / 3 INTO x FROM migrated.orders; END$$, 'plpgsql', 'public');

-- views, defaults, CHECKs, trigger functions (NEW and OLD typed by the
-- table) and literal dynamic SQL
CREATE VIEW migrated.v_orders AS SELECT id, substr(note, 1, 2) AS s, GREATEST(qty, 1) AS g FROM migrated.orders;
CREATE TABLE migrated.codes (c text DEFAULT substr('abc', 1, 2) CHECK (c <> ''), d varchar(5) DEFAULT '', e text DEFAULT 'x');
CREATE FUNCTION migrated.run_block() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE 'BEGIN log_it(''x''); END;';
    EXECUTE 'SELECT substr(note, 1, 2) FROM migrated.orders';
END $$;
CREATE FUNCTION migrated.orders_check() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF new.ship_date - new.order_date > 30 OR new.qty / 4 > old.qty THEN
        RAISE EXCEPTION 'late';
    END IF;
    new.ship_date := new.ship_date + 1/24;
    RETURN new;
END $$;
CREATE TRIGGER orders_check BEFORE UPDATE ON migrated.orders FOR EACH ROW EXECUTE FUNCTION migrated.orders_check();
SELECT object_type, object, line, "column", rule, severity, fix FROM velmic_check.findings(ARRAY['migrated']::name[])
WHERE object_type <> 'function' OR object LIKE '%run_block%' OR object LIKE '%orders_check%';

-- stored expressions over velmic functions that are not IMMUTABLE: an
-- index and a generated column made while the function was IMMUTABLE (as
-- at 1.0), a CHECK, a DEFAULT and a view
BEGIN;
ALTER FUNCTION oracle.substr(text, integer, integer) IMMUTABLE;
CREATE INDEX orders_code ON migrated.orders (oracle.substr(note, 1, 4));
ALTER TABLE migrated.orders ADD code text GENERATED ALWAYS AS (oracle.substr(note, 1, 2)) STORED;
ALTER FUNCTION oracle.substr(text, integer, integer) STABLE;
ALTER TABLE migrated.orders ADD CHECK (oracle.substr(note, 1, 1) <> 'x'),
    ADD tag text DEFAULT oracle.substr('abc', 2, 1);
CREATE VIEW migrated.v_codes AS SELECT oracle.substr(note, 2, 3) FROM migrated.orders;
CREATE INDEX orders_plain ON migrated.orders (upper(note));
SELECT object_type, object, severity, message FROM velmic_check.findings(ARRAY['migrated']::name[])
WHERE rule = 'stable_in_stored_expression';
ROLLBACK;

-- the report for people and for tools
SELECT * FROM velmic_check.report(ARRAY['migrated']::name[]);
SELECT r ->> 'ruleId' AS rule, r ->> 'level' AS level, r #>> '{locations,0,logicalLocations,0,fullyQualifiedName}' AS object,
       r #>> '{locations,0,physicalLocation,region,startLine}' AS line, r #>> '{properties,fix}' AS fix
FROM jsonb_array_elements(velmic_check.report_json(ARRAY['migrated']::name[]) #> '{runs,0,results}') r
ORDER BY 3, 4, 1;
SELECT velmic_check.report_json(ARRAY['no_such_schema']::name[]) #> '{runs,0,results}' AS none,
       jsonb_array_length(velmic_check.report_json(ARRAY['no_such_schema']::name[]) #> '{runs,0,tool,driver,rules}')
       = (SELECT count(*) FROM velmic_check.rules) AS all_rules;
DROP SCHEMA migrated CASCADE;
DROP TABLE public.lines;

-- fixes: code as conversion leaves it, fixed, compiled and run; each
-- result is Oracle's documented one (Oracle Database SQL Language Reference:
-- GREATEST "returns null if any expr is null"; SUBSTR "if position is 0, it
-- is treated as 1"; Nulls: "a character value with a length of zero" is
-- null; Datetime/Interval Arithmetic: a number added to a date is days, so
-- 30/1440 is 30 minutes; PL/SQL Packages and Types Reference,
-- DBMS_UTILITY.FORMAT_ERROR_STACK in a handler gives the error message).
-- 'compared' stays as written: Oracle's comparison with '' is never true,
-- and no rewrite of it gives that result.
CREATE TEMP TABLE converted (name text, source text);
INSERT INTO converted VALUES
    ('greatest', $$BEGIN RETURN greatest(1, NULL, 3)::text; END$$),
    ('substr', $$BEGIN RETURN substr('ABCDEFG', 0, 3); END$$),
    ('empty', $$DECLARE v text; BEGIN v := ''; IF v IS NULL THEN RETURN 'null'; END IF; RETURN 'not null'; END$$),
    ('compared', $$DECLARE v text := 'x'; BEGIN IF v <> '' THEN RETURN 'differs'; END IF; RETURN 'never true'; END$$),
    ('minutes', $$DECLARE d timestamp := timestamp '2024-01-01 10:00:00'; BEGIN d := d + 30/1440; RETURN d::text; END$$),
    ('error_stack', $$BEGIN PERFORM 1 / 0; RETURN 'none'; EXCEPTION WHEN division_by_zero THEN RETURN strpos(dbms_utility.format_error_stack, 'division by zero') > 0; END$$),
    ('untouched', $$BEGIN RETURN length('' || 'ab'); END$$);
SET search_path = public, pg_catalog, oracle;
SELECT c.name, f.fixed <> c.source AS changed, f.fixed FROM converted c,
       LATERAL (SELECT velmic_check.fixed(c.source, 'plpgsql') AS fixed) f ORDER BY c.name;
DO $$
DECLARE
    c record;
    got text;
BEGIN
    FOR c IN SELECT name, velmic_check.fixed(source) AS body FROM converted ORDER BY name LOOP
        EXECUTE pg_catalog.format('CREATE FUNCTION pg_temp.f_%s() RETURNS text LANGUAGE plpgsql AS %L', c.name, c.body);
        EXECUTE pg_catalog.format('SELECT pg_temp.f_%s()', c.name) INTO got;
        RAISE NOTICE '%: %', c.name, COALESCE(got, 'NULL');
    END LOOP;
END $$;
-- nothing in the database changed: the findings on the stored source stay
SELECT count(*) > 0 AS still_reported FROM converted c, velmic_check.code(c.source) r WHERE r.fix IS NOT NULL;
RESET search_path;
