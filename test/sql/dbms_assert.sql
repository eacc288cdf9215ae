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

DROP SCHEMA dbms_assert_hidden, dbms_assert_open CASCADE;
DROP FUNCTION dbms_assert_try(text, text);
DROP ROLE dbms_assert_user;
