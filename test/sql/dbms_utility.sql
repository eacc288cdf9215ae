-- dbms_utility: call stacks in the three layouts, option checks, the timer.

-- called from SQL there are no frames
SELECT dbms_utility.format_call_stack();
SELECT dbms_utility.format_call_stack('s') = '' AS empty;
SELECT dbms_utility.format_call_stack('p') = '' AS empty;

-- nested PL/pgSQL functions; the identifiers are replaced by their names
CREATE FUNCTION dbms_utility_inner(n integer, layout text) RETURNS text
LANGUAGE plpgsql AS $$
BEGIN
    RETURN
        dbms_utility.format_call_stack(layout);
END
$$;
CREATE FUNCTION dbms_utility_outer(layout text) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    r text;
BEGIN
    r := dbms_utility_inner(1, layout);
    RETURN r;
END
$$;
CREATE FUNCTION dbms_utility_names(stack text) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    f text;
    id integer;
BEGIN
    FOREACH f IN ARRAY ARRAY['inner', 'outer'] LOOP
        id := CASE f WHEN 'inner' THEN 'dbms_utility_inner(integer,text)'::regprocedure::oid::int
                     ELSE 'dbms_utility_outer(text)'::regprocedure::oid::int END;
        stack := replace(stack, lpad(to_hex(id), 8), '<' || f || '>');
        stack := replace(stack, lpad(id::text, 8), '<' || f || '>');
        stack := replace(stack, id || ',', '<' || f || '>,');
    END LOOP;
    RETURN stack;
END
$$;
SELECT dbms_utility_names(dbms_utility_outer('o'));
SELECT dbms_utility_names(dbms_utility_outer('p'));
SELECT dbms_utility_names(dbms_utility_outer('s'));

-- a query inside a function adds its own frame without a function
CREATE FUNCTION dbms_utility_query() RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    r text;
BEGIN
    SELECT dbms_utility.format_call_stack('s') INTO r FROM (VALUES (1)) v;
    RETURN r;
END
$$;
SELECT regexp_replace(dbms_utility_query(), '^[1-9][0-9]*,', '<query>,', 'gn');

-- an anonymous block shows handle 0 and its own line number
DO $$
BEGIN
    RAISE NOTICE '%',
        dbms_utility.format_call_stack('p');
    RAISE NOTICE '%', dbms_utility.format_call_stack('s');
    RAISE NOTICE '%', dbms_utility.format_call_stack();
END
$$;

-- a quoted function name keeps its case and has no handle
CREATE FUNCTION "Dbms_Utility_Quoted"() RETURNS text
LANGUAGE plpgsql AS $$
BEGIN
    RETURN dbms_utility.format_call_stack('s');
END
$$;
SELECT "Dbms_Utility_Quoted"();

-- options
SELECT dbms_utility.format_call_stack('O');
SELECT dbms_utility.format_call_stack('x');
SELECT dbms_utility.format_call_stack('op');
SELECT dbms_utility.format_call_stack('');
SELECT dbms_utility.format_call_stack(NULL) IS NULL AS is_null;

-- get_time counts hundredths of a second
DO $$
DECLARE
    t0 integer := dbms_utility.get_time();
    d integer;
BEGIN
    PERFORM pg_sleep(0.3);
    d := dbms_utility.get_time() - t0;
    RAISE NOTICE 'elapsed in range: %', d BETWEEN 25 AND 300;
END
$$;

DROP FUNCTION dbms_utility_outer(text), dbms_utility_inner(integer, text),
    dbms_utility_names(text), dbms_utility_query(), "Dbms_Utility_Quoted"();

-- every frame is printed whatever its name holds: parentheses, quotes and
-- blanks in function names (a name that starts quoted shows as its first
-- quoted part)
CREATE SCHEMA dbms_utility_s;
CREATE FUNCTION dbms_utility_s."g)("() RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    RETURN dbms_utility.format_call_stack('s');
END $$;
CREATE FUNCTION "a "" b(x"(i integer) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    RETURN dbms_utility_s."g)("();
END $$;
SELECT regexp_replace("a "" b(x"(1), '^\d+,', 'N,', 'gn');
DROP FUNCTION "a "" b(x"(integer);
DROP SCHEMA dbms_utility_s CASCADE;
