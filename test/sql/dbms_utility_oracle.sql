-- dbms_utility: the handled error and its backtrace inside PL/pgSQL
-- exception handlers, CPU time, name lists, version and hashing.

-- The first call of the session is made inside a handler, before any
-- other PL/pgSQL function has run with velmic loaded.
-- (PL/SQL Packages and Types Reference, "DBMS_UTILITY",
-- FORMAT_ERROR_BACKTRACE example: P0 raises, P1 calls it, P2 handles.)
CREATE FUNCTION oes_p0() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    PERFORM 1 / 0;
END $$;
CREATE FUNCTION oes_p1() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    PERFORM oes_p0();
END $$;
CREATE FUNCTION oes_p2() RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    PERFORM oes_p1();
    RETURN 'not reached';
EXCEPTION WHEN OTHERS THEN
    RETURN dbms_utility.format_error_stack() || dbms_utility.format_error_backtrace();
END $$;
SELECT oes_p2();

-- a handler deeper in the stack: frames outside the handling function are
-- left out; a logging routine called from the handler sees the same error;
-- a user error keeps its SQLSTATE and detail
CREATE FUNCTION oes_log() RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    RETURN dbms_utility.format_error_stack() || dbms_utility.format_error_backtrace();
END $$;
CREATE FUNCTION oes_raise(x integer) RETURNS integer LANGUAGE plpgsql AS $$
BEGIN
    IF x = 0 THEN
        RAISE EXCEPTION 'bad value %', x USING ERRCODE = '22023', DETAIL = 'x was zero';
    END IF;
    RETURN x;
END $$;
CREATE FUNCTION oes_handler(x integer) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    here text;
BEGIN
    BEGIN
        PERFORM oes_raise(x);
    EXCEPTION WHEN OTHERS THEN
        here := dbms_utility.format_error_backtrace();
        RETURN here || '(logged)' || E'\n' || oes_log();
    END;
    RETURN 'no error: ' || coalesce(dbms_utility.format_error_stack(), 'NULL')
        || ' ' || coalesce(dbms_utility.format_error_backtrace(), 'NULL');
END $$;
CREATE FUNCTION oes_top() RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    RETURN oes_handler(0);
END $$;
SELECT oes_top();
SELECT oes_handler(1);

-- nested handlers: the innermost error being handled; after the inner
-- block the outer error again; anonymous blocks show only the line
DO $$
BEGIN
    PERFORM oes_raise(0);
EXCEPTION WHEN OTHERS THEN
    BEGIN
        PERFORM 1 / 0;
    EXCEPTION WHEN division_by_zero THEN
        RAISE NOTICE 'inner: %', dbms_utility.format_error_stack() || dbms_utility.format_error_backtrace();
    END;
    RAISE NOTICE 'outer: %', dbms_utility.format_error_stack() || dbms_utility.format_error_backtrace();
END $$;

-- the backtrace reads the context lines in the language of lc_messages
-- (where this machine has German or French, the lines must not change)
CREATE FUNCTION oes_trace() RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    PERFORM oes_p1();
    RETURN NULL;
EXCEPTION WHEN OTHERS THEN
    RETURN dbms_utility.format_error_backtrace();
END $$;
DO $$
DECLARE
    english text := oes_trace();
    original text := current_setting('lc_messages');
    lang text;
    same boolean := true;
BEGIN
    FOREACH lang IN ARRAY ARRAY['de_DE.utf8', 'fr_FR.utf8'] LOOP
        BEGIN
            PERFORM set_config('lc_messages', lang, true);
        EXCEPTION WHEN OTHERS THEN
            CONTINUE;
        END;
        same := same AND oes_trace() = english;
    END LOOP;
    PERFORM set_config('lc_messages', original, true);
    RAISE NOTICE 'same in every language: %, lines: %', same, array_length(string_to_array(rtrim(english, E'\n'), E'\n'), 1);
END $$;
DROP FUNCTION oes_trace();

-- outside a handler: NULL, also from plain SQL
SELECT dbms_utility.format_error_stack() IS NULL AS stack_null,
       dbms_utility.format_error_backtrace() IS NULL AS backtrace_null;
DROP FUNCTION oes_p2(), oes_p1(), oes_p0(), oes_top(), oes_handler(integer), oes_raise(integer), oes_log();

-- get_cpu_time grows with work done (PL/SQL Packages and Types Reference,
-- "GET_CPU_TIME Function")
DO $$
DECLARE
    t0 integer := dbms_utility.get_cpu_time();
    s numeric := 0;
BEGIN
    FOR i IN 1 .. 1000000 LOOP
        s := s + i;
    END LOOP;
    RAISE NOTICE 'cpu time advanced: %', dbms_utility.get_cpu_time() - t0 > 0;
END $$;

-- comma_to_table and table_to_comma ("COMMA_TO_TABLE Procedures",
-- "TABLE_TO_COMMA Procedures"): entries cut as written, quoted commas,
-- dotted names and database links; the element after the last is NULL
SELECT list, tablen, tab, tab[tablen + 1] IS NULL AS after_last
FROM (VALUES ('scott.emp,scott.dept'), (' a , "My,Tab" ,x.y.z'), ('tab@link.world'), ('"Q"'), ('_x$#1'))
     AS l(list), dbms_utility.comma_to_table(l.list);
SELECT * FROM dbms_utility.comma_to_table('a,,b');
SELECT * FROM dbms_utility.comma_to_table('a,1b');
SELECT * FROM dbms_utility.comma_to_table('a.b.c.d');
SELECT * FROM dbms_utility.comma_to_table('"abc');
SELECT * FROM dbms_utility.comma_to_table('a b');
SELECT * FROM dbms_utility.comma_to_table('a,');
SELECT * FROM dbms_utility.comma_to_table('');
SELECT * FROM dbms_utility.comma_to_table(NULL);
SELECT t.tab, r.tablen, r.list
FROM (VALUES (ARRAY['a', 'b', 'c']), (ARRAY['a', NULL, 'c']), ('{}'::text[]), (NULL::text[]),
             ('[0:1]={x,y}'::text[])) AS t(tab),
     dbms_utility.table_to_comma(t.tab) r;
SELECT r.list = 'scott.emp, "My,Tab" ' AS round_trip
FROM dbms_utility.comma_to_table('scott.emp, "My,Tab" ') c, dbms_utility.table_to_comma(c.tab) r;

-- db_version: the running server
SELECT version = split_part(current_setting('server_version'), ' ', 1) AS version,
       compatibility = split_part(current_setting('server_version'), '.', 1) AS compatibility
FROM dbms_utility.db_version();

-- get_hash_value ("GET_HASH_VALUE Function"): base + hash mod size,
-- stable for a name, within the range for every size
SELECT dbms_utility.get_hash_value('hello', 1000, 1024) = dbms_utility.get_hash_value('hello', 1000, 1024) AS stable,
       dbms_utility.get_hash_value('hello', 0, 1) AS size_one,
       dbms_utility.get_hash_value('x', -5, 1) AS negative_base,
       bool_and(h BETWEEN 100 AND 109) AS in_range, count(DISTINCT h) > 5 AS spread
FROM (SELECT dbms_utility.get_hash_value('name' || i, 100, 10) AS h FROM generate_series(1, 200) i) s;
SELECT dbms_utility.get_hash_value('x', 1, 0);
SELECT dbms_utility.get_hash_value('x', 2147483647, 1000);
SELECT dbms_utility.get_hash_value(NULL, 1, 10) IS NULL AS null_name;

-- Under velmic.compatibility = oracle ("FORMAT_CALL_STACK Function",
-- "FORMAT_ERROR_STACK Function", "COMMA_TO_TABLE Procedures"): the call
-- stack has Oracle's header and frames (handle, line, procedure or
-- function and its name, anonymous block), newest first, each line
-- ended; both stacks are cut to 2000 bytes; a name list refuses reserved
-- words and multi-byte characters in unquoted names.
SET velmic.compatibility = oracle;
CREATE FUNCTION ocs_f() RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    RETURN dbms_utility.format_call_stack();
END $$;
CREATE PROCEDURE ocs_p(INOUT r text) LANGUAGE plpgsql AS $$
BEGIN
    r := ocs_f();
END $$;
DO $$
DECLARE
    r text;
BEGIN
    CALL ocs_p(r);
    RAISE NOTICE '%', regexp_replace(r, '^0x[0-9a-f]+', '0xH', 'gn');
END $$;
CREATE FUNCTION "ocs_(deep)"(n integer) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    IF n = 0 THEN
        RETURN dbms_utility.format_call_stack();
    END IF;
    RETURN "ocs_(deep)"(n - 1);
END $$;
SELECT octet_length("ocs_(deep)"(60)) AS cut_to, right("ocs_(deep)"(60), 1) = E'\n' AS ends_a_line;
CREATE FUNCTION ocs_error() RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    RAISE EXCEPTION '%', repeat('é', 1500);
EXCEPTION WHEN OTHERS THEN
    RETURN dbms_utility.format_error_stack();
END $$;
SELECT octet_length(ocs_error()) AS cut_to, ocs_error() LIKE 'P0001: éé%' AS starts;
SELECT * FROM dbms_utility.comma_to_table('a, "select", x.select, b');
SELECT * FROM dbms_utility.comma_to_table('a,select');
SELECT * FROM dbms_utility.comma_to_table('a, Täble');
RESET velmic.compatibility;
SELECT tablen FROM dbms_utility.comma_to_table('a,select,Täble');
SELECT octet_length(ocs_error()) AS not_cut;
DROP FUNCTION ocs_f(), "ocs_(deep)"(integer), ocs_error();
DROP PROCEDURE ocs_p(text);
