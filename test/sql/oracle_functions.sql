-- dual, bitand, nanvl, lengthb, vsize, sys_context, userenv and the number
-- forms of the text functions, with the Oracle search_path.
SET search_path = "$user", public, oracle, pg_catalog;

-- dual: one row, also from dynamic SQL under this search_path
-- (SQL Language Reference, "Selecting from the DUAL Table")
SELECT * FROM dual;
DO $$
DECLARE n integer;
BEGIN
    EXECUTE 'SELECT count(*) FROM dual' INTO n;
    RAISE NOTICE 'dual rows: %', n;
END $$;

-- bitand (SQL Language Reference, "BITAND"): truncation toward zero,
-- two's complement, the 128-bit limits, NULLs
SELECT a, b, bitand(a, b) AS r
FROM (VALUES (6::numeric, 3::numeric), (-1, 5), (5.9, 3), (-5.9, 7), (12, 0),
             (170141183460469231731687303715884105727, -1),
             (-170141183460469231731687303715884105728, -1),
             (-170141183460469231731687303715884105728, 170141183460469231731687303715884105727),
             (NULL, 1)) AS t(a, b);
SELECT pg_typeof(bitand(6, 3)) AS int_int, pg_typeof(bitand(6::bigint, 3)) AS big_int,
       pg_typeof(bitand(6, 3.5)) AS int_num, bitand(-9223372036854775808, 9223372036854775807::bigint) AS big;
SELECT bitand(170141183460469231731687303715884105728, 1);
SELECT bitand('NaN'::numeric, 1);

-- nanvl (SQL Language Reference, "NANVL"): the alternative only for NaN
SELECT n2, n1, nanvl(n2, n1) AS r
FROM (VALUES ('NaN'::float8, 0::float8), (1.5, 0), ('Infinity', 0), (NULL, 1), ('NaN', NULL)) AS t(n2, n1);
SELECT nanvl('NaN'::numeric, 2) AS num, nanvl('NaN'::real, 1) AS real_, nanvl(1, 2.5) AS lit,
       pg_typeof(nanvl(1, 2)) AS t_int, pg_typeof(nanvl(1.5, 2)) AS t_num, pg_typeof(nanvl('NaN'::real, 1)) AS t_real;

-- lengthb and vsize (SQL Language Reference, "LENGTH", "VSIZE")
SELECT s, lengthb(s) AS lengthb, vsize(s) AS vsize
FROM (VALUES ('CANDIDE'::text), ('é'), ('日本'), (''), (NULL)) AS t(s);
SELECT lengthb('ab '::char(5)) AS char_blanks, vsize('abc') AS literal, vsize(123) AS int4,
       vsize(123::bigint) AS int8, vsize(now()::timestamp) AS ts, vsize(repeat('x', 100000)) AS long_text,
       vsize(NULL::int) AS null_;

-- sys_context (SQL Language Reference, "SYS_CONTEXT", table of USERENV
-- parameters): names in any case, each attribute against its source
SELECT sys_context('USERENV', 'SESSION_USER') = session_user AS session_user_,
       sys_context('userenv', 'current_user') = current_user AS current_user_,
       sys_context('USERENV', 'CURRENT_SCHEMA') = current_schema AS current_schema_,
       sys_context('USERENV', 'CURRENT_SCHEMAID')::oid = current_schema::regnamespace AS schemaid,
       sys_context('USERENV', 'DB_NAME') = current_database() AS db_name,
       sys_context('USERENV', 'SID')::int = pg_backend_pid() AS sid,
       sys_context('USERENV', 'SESSIONID')::bigint % 4194304 = pg_backend_pid() AS sessionid,
       sys_context('USERENV', 'SESSIONID') = userenv('SESSIONID') AS userenv_same,
       sys_context('USERENV', 'IP_ADDRESS') IS NOT DISTINCT FROM host(inet_client_addr()) AS ip,
       sys_context('USERENV', 'HOST') IS NOT NULL AS host,
       sys_context('USERENV', 'SERVER_HOST') IS NOT NULL AS server_host,
       sys_context('USERENV', 'LANG') AS lang,
       sys_context('USERENV', 'LANGUAGE') AS language,
       sys_context('USERENV', 'ISDBA') AS isdba,
       sys_context('USERENV', 'INSTANCE_NAME') IS NOT DISTINCT FROM nullif(current_setting('cluster_name'), '') AS instance_name;
SET velmic.nls_date_format = 'YYYY-MM-DD';
SELECT sys_context('USERENV', 'NLS_DATE_FORMAT') AS nls, sys_context(' USERENV ', 'MODULE') AS module_unset,
       sys_context('USERENV', 'CURRENT_SCHEMA', 3) AS cut, sys_context('USERENV', 'LANGUAGE', 0) AS bad_len_ignored,
       sys_context(NULL, 'LANG') AS null_ns, sys_context('USERENV', NULL) AS null_attr;
RESET velmic.nls_date_format;
SELECT sys_context('USERENV', 'NLS_DATE_FORMAT') AS nls_unset;
-- an ordinary role sees its own names (the current user follows SET
-- ROLE) and may read dual
CREATE ROLE oracle_functions_r;
SET ROLE oracle_functions_r;
SELECT sys_context('USERENV', 'CURRENT_USER') AS cur, sys_context('USERENV', 'SESSION_USER') = session_user AS sess,
       sys_context('USERENV', 'ISDBA') AS isdba, (SELECT dummy FROM dual) AS dual_;
RESET ROLE;
DROP ROLE oracle_functions_r;
-- errors: an unknown attribute (Oracle's ORA-02003) and an unknown namespace
SELECT sys_context('USERENV', 'NO_SUCH_ATTR');
SELECT sys_context('MY_CTX', 'X');
SELECT userenv('DB_NAME');

-- userenv (SQL Language Reference, "USERENV")
SELECT userenv('LANG') AS lang, userenv('language') AS language, userenv('INSTANCE') AS instance,
       userenv('ISDBA') AS isdba, userenv('SID')::int = pg_backend_pid() AS sid, userenv(NULL) AS null_;

-- numbers where Oracle's function takes text, and the text forms unchanged
SELECT lpad(7::numeric, 3, '0') AS num, lpad(7, 3, '0') AS int_lit, lpad('7', 3, '0') AS text_lit,
       lpad(12.50, 6) AS blanks, rpad(1.50, 5, '*') AS rpad_, rpad(-3, 4, '0') AS neg,
       substr(12345, 2, 2) AS substr3, substr(12345, -2) AS substr2, length(12345) AS length_,
       length(1.10) AS length_trim, length('abc') AS text_length,
       pg_typeof(lpad('x', 3)) AS t_text;
SELECT instr(12345, '3') AS instr2, instr(1212, '2', 1, 2) AS instr4, instr('abc', 'c') AS text_instr,
       ltrim(1100, '1') AS ltrim_, rtrim(1100, '0') AS rtrim_, ltrim('xxa', 'x') AS text_ltrim,
       replace(1.50, '.', ',') AS replace3, replace(10203, '0') AS replace2, replace(123, '2', NULL) AS replace_null;
SET velmic.nls_date_format = 'YYYY-MM-DD';
SELECT lpad('2024-05-17 10:00'::timestamp, 12, '>') AS ts_lpad, rpad('2024-05-17'::date, 12, '<') AS date_rpad;
RESET velmic.nls_date_format;
