-- Oracle's call shapes: routines with OUT and IN OUT arguments called as
-- procedures, filling PL/pgSQL variables of the types migrated code
-- declares (VARCHAR2 as varchar or text, INTEGER or NUMBER), beside the
-- function forms. PL/SQL Packages and Types Reference: DBMS_OUTPUT
-- (GET_LINE, GET_LINES, CHARARR), DBMS_UTILITY (COMMA_TO_TABLE,
-- TABLE_TO_COMMA, DB_VERSION, UNCL_ARRAY, LNAME_ARRAY), DBMS_ALERT (WAITONE,
-- WAITANY), DBMS_APPLICATION_INFO (READ_MODULE), DBMS_PIPE (UNPACK_MESSAGE).

-- DBMS_OUTPUT: the documented read loop, with each variable type
SELECT dbms_output.enable();
SELECT dbms_output.put_line('line ' || i) FROM generate_series(1, 5) i;
DO $$
DECLARE
    l varchar(255);
    s integer;
    t text;
    n numeric;
    a dbms_output.chararr;
    b dbms_output.dbmsoutput_linesarray;
    c varchar[];
    k integer := 2;
    kn numeric := 1;
BEGIN
    CALL dbms_output.get_line(l, s);
    RAISE NOTICE 'get_line varchar/integer: % %', l, s;
    CALL dbms_output.get_line(t, n);
    RAISE NOTICE 'get_line text/numeric: % %', t, n;
    CALL dbms_output.get_lines(a, k);
    RAISE NOTICE 'get_lines chararr: % %', a, k;
    k := 1;
    CALL dbms_output.get_lines(b, k);
    RAISE NOTICE 'get_lines linesarray: % %', b, k;
    CALL dbms_output.get_lines(c, kn);
    RAISE NOTICE 'get_lines varchar[]/numeric: % %', c, kn;
    k := 10;
    CALL dbms_output.get_lines(a, k);
    RAISE NOTICE 'get_lines when none is left: % %', a, k;
    CALL dbms_output.get_line(l, s);
    RAISE NOTICE 'get_line when none is left: % %', l, s;
END $$;
-- the function forms still resolve as before
SELECT dbms_output.put_line('x');
SELECT * FROM dbms_output.get_line();
SELECT * FROM dbms_output.get_lines(5);
SELECT dbms_output.get_lines(5) IS NOT NULL AS in_select_list;

-- DBMS_UTILITY: COMMA_TO_TABLE into each table type, TABLE_TO_COMMA back
DO $$
DECLARE
    u dbms_utility.uncl_array;
    ln dbms_utility.lname_array;
    v varchar[];
    n integer;
    nn numeric;
    list text := 'a, "B c",d';
    l varchar(4000);
    ver varchar;
    compat varchar;
BEGIN
    CALL dbms_utility.comma_to_table(list, n, u);
    RAISE NOTICE 'uncl_array: % %', n, u;
    list := 'x.y,z';
    CALL dbms_utility.comma_to_table(list, n, ln);
    RAISE NOTICE 'lname_array: % %', n, ln;
    CALL dbms_utility.comma_to_table('p,q', nn, v);
    RAISE NOTICE 'varchar[]/numeric: % %', nn, v;
    CALL dbms_utility.table_to_comma(u, n, l);
    RAISE NOTICE 'table_to_comma: % %', n, l;
    CALL dbms_utility.db_version(ver, compat);
    RAISE NOTICE 'db_version: %', ver = (SELECT version FROM dbms_utility.db_version());
END $$;
-- an invalid list raises as the function does
DO $$
DECLARE u text[]; n integer;
BEGIN CALL dbms_utility.comma_to_table('a,,b', n, u); END $$;
SELECT * FROM dbms_utility.comma_to_table('a,b');
SELECT * FROM dbms_utility.table_to_comma(ARRAY['a', 'b']);

-- DBMS_APPLICATION_INFO.READ_MODULE
SELECT dbms_application_info.set_module('payroll', 'monthly run');
DO $$
DECLARE m varchar(48); a varchar(32);
BEGIN
    CALL dbms_application_info.read_module(m, a);
    RAISE NOTICE 'read_module: % / %', m, a;
END $$;
SELECT * FROM dbms_application_info.read_module();

-- DBMS_ALERT.WAITONE and WAITANY: a signal committed before the wait, then
-- a time-out of 0
SELECT dbms_alert.register('call_shapes');
SELECT dbms_alert.signal('call_shapes', 'ready');
DO $$
DECLARE msg varchar(1800); st integer; nm varchar(30); stn numeric;
BEGIN
    CALL dbms_alert.waitone('call_shapes', msg, st, 0);
    RAISE NOTICE 'waitone: % %', msg, st;
    CALL dbms_alert.waitany(nm, msg, stn, 0);
    RAISE NOTICE 'waitany after it was taken: % % %', nm, msg, stn;
END $$;
SELECT dbms_alert.signal('call_shapes', 'again');
DO $$
DECLARE nm text; msg text; st integer;
BEGIN
    CALL dbms_alert.waitany(nm, msg, st, 0);
    RAISE NOTICE 'waitany: % % %', nm, msg, st;
END $$;
SELECT * FROM dbms_alert.waitone('call_shapes', 0);
SELECT dbms_alert.removeall();

-- DBMS_PIPE.UNPACK_MESSAGE: the overload follows the variable's type; an
-- item of another type raises and stays for the right call
SELECT dbms_pipe.pack_message('text item'), dbms_pipe.pack_message(42.5),
       dbms_pipe.pack_message(7), dbms_pipe.pack_message('2024-02-29 10:30'::timestamp),
       dbms_pipe.pack_message('\x0102'::bytea);
SELECT dbms_pipe.send_message('call_shapes'), dbms_pipe.receive_message('call_shapes');
DO $$
DECLARE v varchar(100); n numeric; i integer; d timestamp; r bytea;
BEGIN
    CALL dbms_pipe.unpack_message(v);
    CALL dbms_pipe.unpack_message(n);
    BEGIN
        CALL dbms_pipe.unpack_message(d);
    EXCEPTION WHEN OTHERS THEN
        RAISE NOTICE 'timestamp for a number item: %', SQLERRM;
    END;
    CALL dbms_pipe.unpack_message(i);
    CALL dbms_pipe.unpack_message(d);
    CALL dbms_pipe.unpack_message(r);
    RAISE NOTICE 'unpacked: % % % % %', v, n, i, d, r;
END $$;
-- a literal list into a text[] variable
DO $$
DECLARE t text[]; n integer;
BEGIN
    CALL dbms_utility.comma_to_table('k,l', n, t);
    RAISE NOTICE 'text[]: % %', n, t;
END $$;
