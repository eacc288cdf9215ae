-- dbms_assert: quoting, name shapes, schema and object checks.
\set VERBOSITY default

-- quoting
SELECT dbms_assert.enquote_literal('it''s') AS q1, dbms_assert.enquote_literal('a\b') AS q2,
       dbms_assert.enquote_name('Foo') AS n1, dbms_assert.enquote_name('Foo', false) AS n2,
       dbms_assert.enquote_name('foo') AS n3, dbms_assert.enquote_name('select') AS n4,
       dbms_assert.enquote_name('a"b') AS n5, dbms_assert.noop('x y') AS noop,
       dbms_assert.enquote_literal(NULL) IS NULL AS null_literal;

-- shapes: each case either passes or gives the check's SQLSTATE
CREATE FUNCTION dbms_assert_try(f text, s text) RETURNS text
LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE format('SELECT dbms_assert.%I($1)', f) USING s;
    RETURN 'ok';
EXCEPTION WHEN OTHERS THEN
    RETURN SQLSTATE || ' ' || SQLERRM;
END
$$;
SELECT format('%L', s) AS name, dbms_assert_try('qualified_sql_name', s) AS result
FROM unnest(ARRAY['a', 'a.b.c', ' a . b ', '"x.y".z', '"a""b"', '_1', '1a', '   ', 'täble.col',
                  'a.', '.a', 'a..b', 'a b', 'a-b', '"a', '"a"b', 'a;drop', '', NULL]) AS s;
SELECT format('%L', s) AS name, dbms_assert_try('simple_sql_name', s) AS result
FROM unnest(ARRAY['abc', 'a_1', '1abc', '"a b"', '"a""b"', 'täble',
                  'a b', 'a.b', ' a', '""', '"a"b"', '"abc', 'a"', '"', 'a$', '', NULL]) AS s;

-- schema and object names, as an ordinary user without USAGE on one schema
CREATE ROLE dbms_assert_user;
CREATE SCHEMA dbms_assert_hidden;
CREATE SCHEMA dbms_assert_open;
GRANT USAGE ON SCHEMA dbms_assert_open TO dbms_assert_user;
CREATE TABLE dbms_assert_open.t (a int);
CREATE VIEW dbms_assert_open.v AS SELECT 1 AS a;
CREATE SEQUENCE dbms_assert_open.s;
CREATE TABLE dbms_assert_hidden.t (a int);
SET ROLE dbms_assert_user;
SELECT format('%L', s) AS name, dbms_assert_try('schema_name', s) AS result
FROM unnest(ARRAY['public', 'dbms_assert_open', 'DBMS_ASSERT_OPEN', '"DBMS_ASSERT_OPEN"',
                  'dbms_assert_hidden', 'no_such_schema', 'a.b', '', NULL]) AS s;
SET search_path = dbms_assert_open, public;
SELECT format('%L', s) AS name, dbms_assert_try('object_name', s) AS result
FROM unnest(ARRAY['t', 'v', 's', 'dbms_assert_open.v', 'pg_catalog.pg_class', 'pg_class',
                  'missing', 'dbms_assert_open.missing', 'no_schema.t', 'dbms_assert_hidden.t',
                  'dbms_assert_try', '', NULL]) AS s;
RESET search_path;
RESET ROLE;

-- errors of the server's name parsing pass through
SELECT dbms_assert.object_name('a.b.c.d');
SELECT dbms_assert.schema_name('"unterminated');
SELECT dbms_assert.sql_object_name('dbms_assert_open.t');

-- the failure reports themselves
SELECT dbms_assert.simple_sql_name('a b');
SELECT dbms_assert.qualified_sql_name(NULL);
SELECT dbms_assert.schema_name('dbms_assert_hidden_no');
SELECT dbms_assert.object_name('dbms_assert_no_such');

-- Under both settings and both values of standard_conforming_strings, the
-- text enquote_literal and enquote_name return reads back, spliced into
-- dynamic SQL, as their input (under oracle as Oracle reads it: quotes
-- already doubled, names upper-cased), or the call is refused. Inputs are
-- hostile: a backslash before the closing quote, E'' forms, control bytes,
-- multibyte text, quotes of both kinds.
CREATE TABLE dbms_assert_hostile (n int, v text);
INSERT INTO dbms_assert_hostile VALUES
    (1, $$\'' OR true --$$), (2, $$\$$), (3, $$a\\b\$$), (4, $$E'\x41'$$), (5, $$''\''$$),
    (6, $$it''s$$), (7, 'c' || chr(9) || chr(1) || chr(27) || chr(127) || 'x'), (8, 'ñ€😀\'),
    (9, $$'\''$$), (10, $$'abc'$$), (11, $$\$$ || chr(10) || $$''$$), (12, $$x" FROM pg_authid --$$),
    (13, $$"a""b"$$), (14, 'Foo'), (15, $$a\"b$$), (16, $$U&"\0041"$$);
CREATE FUNCTION dbms_assert_round_trip(v text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    oracle boolean := current_setting('velmic.compatibility') = 'oracle';
    lit text;
    name text;
    back text;
    want text;
    result text;
BEGIN
    BEGIN
        lit := dbms_assert.enquote_literal(v);
        want := v;
        IF oracle THEN
            IF v ~ '^''.*''$' AND length(v) >= 2 THEN
                want := substr(v, 2, length(v) - 2);
            END IF;
            want := replace(want, '''''', '''');
        END IF;
        EXECUTE 'SELECT ' || lit INTO back;
        result := CASE WHEN back IS NOT DISTINCT FROM want THEN 'ok' ELSE 'MISMATCH ' || lit END;
    EXCEPTION WHEN OTHERS THEN
        result := CASE WHEN lit IS NULL THEN 'refused' ELSE 'BROKEN ' || lit END;
    END;
    BEGIN
        name := dbms_assert.enquote_name(v);
        want := CASE WHEN NOT oracle THEN lower(v)
                     WHEN v ~ '^".*"$' AND length(v) >= 2 THEN replace(substr(v, 2, length(v) - 2), '""', '"')
                     ELSE upper(v) END;
        EXECUTE 'SELECT x.' || name || ' FROM (SELECT 1 AS ' || quote_ident(want) || ') AS x' INTO back;
        RETURN result || ', ' || CASE WHEN back = '1' THEN 'ok' ELSE 'MISMATCH ' || name END;
    EXCEPTION WHEN OTHERS THEN
        RETURN result || ', ' || CASE WHEN name IS NULL THEN 'refused' ELSE 'BROKEN ' || name END;
    END;
END
$$;
CREATE FUNCTION dbms_assert_round_trips()
RETURNS TABLE (n int, velmic_scs_on text, velmic_scs_off text, oracle_scs_on text, oracle_scs_off text)
LANGUAGE plpgsql AS $$
DECLARE
    r record;
    got text[];
    m text;
    scs text;
BEGIN
    FOR r IN SELECT * FROM dbms_assert_hostile ORDER BY 1 LOOP
        got := '{}';
        FOREACH m IN ARRAY ARRAY['velmic', 'oracle'] LOOP
            FOREACH scs IN ARRAY ARRAY['on', 'off'] LOOP
                PERFORM set_config('velmic.compatibility', m, true);
                PERFORM set_config('standard_conforming_strings', scs, true);
                got := got || dbms_assert_round_trip(r.v);
            END LOOP;
        END LOOP;
        PERFORM set_config('velmic.compatibility', 'velmic', true);
        PERFORM set_config('standard_conforming_strings', 'on', true);
        n := r.n;
        velmic_scs_on := got[1];
        velmic_scs_off := got[2];
        oracle_scs_on := got[3];
        oracle_scs_off := got[4];
        RETURN NEXT;
    END LOOP;
END
$$;
SELECT * FROM dbms_assert_round_trips();
DROP FUNCTION dbms_assert_round_trips();
DROP FUNCTION dbms_assert_round_trip(text);
DROP TABLE dbms_assert_hostile;

-- Oracle's rules under velmic.compatibility = oracle (PL/SQL Packages and
-- Types Reference, "DBMS_ASSERT": ENQUOTE_LITERAL, ENQUOTE_NAME,
-- SIMPLE_SQL_NAME, QUALIFIED_SQL_NAME). # is refused in unquoted names:
-- the server reads it as an operator.
SET velmic.compatibility = oracle;
SELECT dbms_assert.enquote_literal('abc') AS l1, dbms_assert.enquote_literal('''abc''') AS l2,
       dbms_assert.enquote_literal('it''''s') AS l3, dbms_assert.enquote_literal('a\b') AS l4,
       dbms_assert.enquote_name('emp') AS n1, dbms_assert.enquote_name('emp', false) AS n2,
       dbms_assert.enquote_name('"emp"') AS n3, dbms_assert.enquote_name('a b') AS n4;
SELECT dbms_assert.enquote_literal('it''s');
SELECT dbms_assert.enquote_name('a"b');
SELECT format('%L', s) AS name, dbms_assert_try('simple_sql_name', s) AS result
FROM unnest(ARRAY['emp$1', '  emp  ', E'\temp\n', '"1 x"', '"a""b"', 'täble',
                  '1emp', 'e-mp', 'a.b', 'emp#', '_a', '""', '"a"b"', '', NULL]) AS s;
SELECT format('%L', s) AS name, dbms_assert_try('qualified_sql_name', s) AS result
FROM unnest(ARRAY['scott.emp', 'a.b.c', ' a . "B c" ', 'scott.emp@mylink', 'emp@link.domain@conn',
                  'scott..emp', 'emp@', '@link', '1emp', 'a@b@c@d', 'a@b@c.d', 'a#b', 'a;b', '']) AS s;
RESET velmic.compatibility;

-- The checks that return their input for SQL refuse a relation or schema
-- whose name is not an SQL name, though it exists: the server's splitting
-- of name lists would have taken it whole.
CREATE TEMP TABLE "t;select(1)" ();
CREATE SCHEMA "s;select(1)";
SELECT format('%L', s) AS name, dbms_assert_try('object_name', s) AS result
FROM unnest(ARRAY['t;select(1)', '"t;select(1)"', 'pg_temp."t;select(1)"']) AS s;
SELECT format('%L', s) AS name, dbms_assert_try('schema_name', s) AS result
FROM unnest(ARRAY['s;select(1)', '"s;select(1)"']) AS s;
DROP SCHEMA "s;select(1)";
DROP TABLE "t;select(1)";

DROP SCHEMA dbms_assert_hidden, dbms_assert_open CASCADE;
DROP FUNCTION dbms_assert_try(text, text);
DROP ROLE dbms_assert_user;
