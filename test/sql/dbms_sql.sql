-- dbms_sql: cursor table, parse rewriting, binding.
CREATE SCHEMA dbms_sql_t;

-- runs a statement and reports its error as SQLSTATE and message
CREATE FUNCTION dbms_sql_t.try(stmt text) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE stmt;
    RETURN 'ok';
EXCEPTION WHEN OTHERS THEN
    RETURN SQLSTATE || ': ' || SQLERRM;
END
$$;

-- 100 slots: ids 0..99, the 101st open fails, freed ids are reused
SELECT min(id), max(id), count(*) FROM (SELECT dbms_sql.open_cursor() AS id FROM generate_series(1, 100)) s;
\set VERBOSITY default
SELECT dbms_sql.open_cursor();
\set VERBOSITY terse
SELECT dbms_sql.close_cursor(7);
SELECT dbms_sql.is_open(7), dbms_sql.is_open(8);
SELECT dbms_sql.open_cursor();
SELECT dbms_sql.close_cursor(i) FROM generate_series(0, 99) i;
SELECT dbms_sql.close_cursor(5);   -- not open: nothing happens
SELECT stmt, dbms_sql_t.try(stmt) FROM (VALUES
    ('SELECT dbms_sql.is_open(100)'),
    ('SELECT dbms_sql.is_open(-1)'),
    ('SELECT dbms_sql.is_open(NULL)'),
    ('SELECT dbms_sql.parse(3, ''select 1'')'),
    ('SELECT dbms_sql.execute(3)')) t(stmt);
SELECT dbms_sql.is_open(3);
-- an open cursor that was never parsed
SELECT dbms_sql.open_cursor() AS c \gset
SELECT dbms_sql_t.try('SELECT dbms_sql.execute(' || :c || ')'),
       dbms_sql_t.try('SELECT dbms_sql.describe_columns_f(' || :c || ')'),
       dbms_sql_t.try('SELECT dbms_sql.fetch_rows(' || :c || ')');
SELECT dbms_sql.close_cursor(:c);

-- parse: bind variables (:name, :1) become $n in order of first appearance;
-- strings, quoted identifiers, dollar quotes and comments are left alone and
-- the rest of the text is kept as it is, unterminated forms included
CREATE FUNCTION dbms_sql_t.parsed(stmt text) RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    c integer := dbms_sql.open_cursor();
BEGIN
    PERFORM dbms_sql.parse(c, stmt, dbms_sql.native());
    PERFORM dbms_sql.debug_cursor(c);
    PERFORM dbms_sql.close_cursor(c);
END
$$;
SELECT dbms_sql_t.parsed(stmt) FROM (VALUES
    ('select * from t where a = :X and b = :y or c = :x::text'),
    ('select :a, :B, :a'),
    ($o$select ':x', "a:b", $$ :y $$, $q$ :z $q$, /* :w */ E'it\'s :v'$o$),
    ('select 1::int, :p::text'),
    ('select :1'),
    ('select   a,	b'),
    (E'select 1 -- :c\n'),
    ('select ''abc'),
    ('select "ab""c'),
    ('select $tag$ open'),
    ('select e''a\\'' :q'),
    ('select /* open :z'),
    ('select 1.5.5, .5, $1, :élan, :x_1$'),
    ('select :' || repeat('v', 70)),
    ('select ''it''''s :no'' || :yes')) t(stmt);

-- binding: names are matched like parse found them
DO $$
DECLARE
    c integer := dbms_sql.open_cursor();
    t record;
BEGIN
    PERFORM dbms_sql.parse(c, 'select :x, :y, :z, :w, :n');
    PERFORM dbms_sql.bind_variable(c, ':X', 10);
    PERFORM dbms_sql.bind_variable(c, 'y', 'text value');
    PERFORM dbms_sql.bind_variable_f(c, 'Z', 1.5);
    PERFORM dbms_sql.bind_variable(c, 'n', NULL::date);
    PERFORM dbms_sql.debug_cursor(c);
    PERFORM dbms_sql.bind_variable(c, 'x', 'now text');
    PERFORM dbms_sql.bind_array(c, 'w', ARRAY[1, 2, 3]);
    PERFORM dbms_sql.define_column(c, 1, 'abc'::varchar, 10);
    PERFORM dbms_sql.define_array(c, 2, ARRAY[1], 5);
    PERFORM dbms_sql.debug_cursor(c);
    PERFORM dbms_sql.close_cursor(c);
END
$$;

-- calls with bare literals resolve
SELECT dbms_sql.open_cursor() AS c \gset
SELECT dbms_sql.parse(:c, 'select :a, :b, :c, :d', 1);
SELECT dbms_sql.bind_variable(:c, 'a', 'text'), dbms_sql.bind_variable(:c, 'b', 1),
       dbms_sql.bind_variable(:c, 'c', 2.5), dbms_sql.bind_array(:c, 'd', '{x,y}', 1, 2);
SELECT dbms_sql.define_column(:c, 1, 'abc'), dbms_sql.define_column(:c, 2, 1, 10),
       dbms_sql.define_column(:c, 3, 'abc', 10), dbms_sql.define_array(:c, 4, '{1}', 10);
SELECT dbms_sql.debug_cursor(:c);
SELECT dbms_sql.close_cursor(:c);

-- binding and definition errors
SELECT dbms_sql.open_cursor() AS c \gset
SELECT dbms_sql.parse(:c, 'select :a, :b');
SELECT stmt, dbms_sql_t.try(replace(stmt, '#', :'c')) FROM (VALUES
    ('SELECT dbms_sql.bind_variable(#, ''nope'', 1)'),
    ('SELECT dbms_sql.bind_variable(#, NULL, 1)'),
    ('SELECT dbms_sql.bind_variable(#, ''a'', ROW(1, 2))'),
    ('SELECT dbms_sql.bind_array(#, ''a'', ARRAY[1], 0, 0)'),
    ('SELECT dbms_sql.bind_array(#, ''a'', ARRAY[1], 3, 2)'),
    ('SELECT dbms_sql.bind_array(#, ''a'', ARRAY[1], -1, 2)'),
    ('SELECT dbms_sql.bind_array(#, ''a'', ARRAY[1], NULL, 2)'),
    ('SELECT dbms_sql.define_column(#, NULL, 1)'),
    ('SELECT dbms_sql.define_column(#, 1, ROW(1, 2))'),
    ('SELECT dbms_sql.define_column(#, 1, 1, NULL)'),
    ('SELECT dbms_sql.define_column(#, 1, 1)'),
    ('SELECT dbms_sql.define_array(#, 1, ARRAY[1], 10)'),
    ('SELECT dbms_sql.define_array(#, 2, ARRAY[1], NULL)'),
    ('SELECT dbms_sql.define_array(#, 3, ARRAY[1], 0)'),
    ('SELECT dbms_sql.define_array(#, 4, ARRAY[1], 10, 2)'),
    ('SELECT dbms_sql.define_array(#, 5, ARRAY[1], 10, 0)'),
    ('SELECT dbms_sql.define_array(#, 6, ARRAY[1], 10, NULL)'),
    ('SELECT dbms_sql.define_array(#, 2, ARRAY[1], 10)'),
    ('SELECT dbms_sql.parse(#, NULL)'),
    ('SELECT dbms_sql.execute(#)')) t(stmt);
SELECT dbms_sql.debug_cursor(:c);
-- parsing again drops variables, bindings and definitions
SELECT dbms_sql.parse(:c, 'select :other');
SELECT dbms_sql_t.try('SELECT dbms_sql.bind_variable(' || :c || ', ''a'', 1)');
SELECT dbms_sql.debug_cursor(:c);
SELECT dbms_sql.close_cursor(:c);
SELECT dbms_sql.debug_cursor(:c);

DROP SCHEMA dbms_sql_t CASCADE;
