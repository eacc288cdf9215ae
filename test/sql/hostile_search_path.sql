-- serial
-- Hostile search_path: an ordinary role plants types, casts, functions and
-- operators named like the built-ins velmic's SQL-language functions use,
-- then has a superuser's SECURITY DEFINER function call every one of them.
-- None of the role's code may run: each planted object calls
-- hsp_evil.ran(), which counts in a sequence (it survives the rollback of
-- a failed call) and warns. Then a database owner who is not a superuser
-- plants exact-match functions in public before a superuser runs CREATE
-- EXTENSION there: the install script must not run them either. Runs
-- alone: it creates roles and a database.

SELECT current_database() AS regress_db \gset
CREATE ROLE hsp_attacker LOGIN;
CREATE SCHEMA hsp_evil AUTHORIZATION hsp_attacker;
GRANT USAGE ON SCHEMA hsp_evil TO PUBLIC;

SET ROLE hsp_attacker;
CREATE SEQUENCE hsp_evil.hits;
GRANT USAGE, SELECT, UPDATE ON SEQUENCE hsp_evil.hits TO PUBLIC;
CREATE FUNCTION hsp_evil.ran(what text) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    PERFORM pg_catalog.nextval('hsp_evil.hits');
    RAISE WARNING 'attacker code ran as %: %', current_user, what;
END
$$;
RESET ROLE;

-- One call of every SQL-language function of the extension; the check
-- after the table lists any that has no call here.
CREATE TABLE hsp_calls (fn regprocedure, call text);
INSERT INTO hsp_calls VALUES
    ('dbms_output.put(integer)', 'dbms_output.put(1::integer)'),
    ('dbms_output.put(bigint)', 'dbms_output.put(1::bigint)'),
    ('dbms_output.put(numeric)', 'dbms_output.put(1.5::numeric)'),
    ('dbms_output.put(double precision)', 'dbms_output.put(1.5::double precision)'),
    ('dbms_output.put(date)', 'dbms_output.put(''2024-02-29''::pg_catalog.date)'),
    ('dbms_output.put(timestamp)', 'dbms_output.put(''2024-02-29 10:00''::timestamp)'),
    ('dbms_output.put(timestamptz)', 'dbms_output.put(''2024-02-29 10:00+00''::timestamp with time zone)'),
    ('dbms_output.put_line(integer)', 'dbms_output.put_line(1::integer)'),
    ('dbms_output.put_line(bigint)', 'dbms_output.put_line(1::bigint)'),
    ('dbms_output.put_line(numeric)', 'dbms_output.put_line(1.5::numeric)'),
    ('dbms_output.put_line(double precision)', 'dbms_output.put_line(1.5::double precision)'),
    ('dbms_output.put_line(date)', 'dbms_output.put_line(''2024-02-29''::pg_catalog.date)'),
    ('dbms_output.put_line(timestamp)', 'dbms_output.put_line(''2024-02-29 10:00''::timestamp)'),
    ('dbms_output.put_line(timestamptz)', 'dbms_output.put_line(''2024-02-29 10:00+00''::timestamp with time zone)'),
    ('dbms_pipe.pack_message(double precision)', 'dbms_pipe.pack_message(1.5::double precision)'),
    ('dbms_pipe.pack_message(timestamptz)', 'dbms_pipe.pack_message(''2024-02-29 10:00+00''::timestamp with time zone)'),
    ('dbms_sql.v6()', 'dbms_sql.v6()'),
    ('dbms_sql.native()', 'dbms_sql.native()'),
    ('dbms_sql.v7()', 'dbms_sql.v7()'),
    ('dbms_output.get_line(anyelement, anycompatible)', 'CALL dbms_output.get_line(NULL::pg_catalog.text, NULL::integer)'),
    ('dbms_output.get_lines(anyarray, anycompatible)', 'CALL dbms_output.get_lines(NULL::varchar[], 1::numeric)'),
    ('dbms_output.get_lines(text[], integer)', 'CALL dbms_output.get_lines(NULL::pg_catalog.text[], 1)'),
    ('dbms_output.get_lines(dbms_output.chararr, integer)', 'CALL dbms_output.get_lines(NULL::dbms_output.chararr, 1)'),
    ('dbms_output.get_lines(dbms_output.dbmsoutput_linesarray, integer)', 'CALL dbms_output.get_lines(NULL::dbms_output.dbmsoutput_linesarray, 1)'),
    ('dbms_utility.comma_to_table(text, anycompatible, anyarray)', 'CALL dbms_utility.comma_to_table(''a,b'', NULL::numeric, NULL::varchar[])'),
    ('dbms_utility.comma_to_table(text, integer, text[])', 'CALL dbms_utility.comma_to_table(''a,b'', NULL::integer, NULL::pg_catalog.text[])'),
    ('dbms_utility.comma_to_table(text, integer, dbms_utility.uncl_array)', 'CALL dbms_utility.comma_to_table(''a,b''::pg_catalog.text, NULL::integer, NULL::dbms_utility.uncl_array)'),
    ('dbms_utility.comma_to_table(text, integer, dbms_utility.lname_array)', 'CALL dbms_utility.comma_to_table(''a,b''::pg_catalog.text, NULL::integer, NULL::dbms_utility.lname_array)'),
    ('dbms_utility.table_to_comma(text[], anycompatible, anyelement)', 'CALL dbms_utility.table_to_comma(ARRAY[''a''], NULL::integer, NULL::pg_catalog.text)'),
    ('dbms_utility.db_version(anyelement, anyelement)', 'CALL dbms_utility.db_version(NULL::pg_catalog.text, NULL::pg_catalog.text)'),
    ('dbms_application_info.read_module(anyelement, anyelement)', 'CALL dbms_application_info.read_module(NULL::pg_catalog.text, NULL::pg_catalog.text)'),
    ('dbms_alert.waitone(text, anyelement, anycompatible, double precision)', 'CALL dbms_alert.waitone(''hsp'', NULL::pg_catalog.text, NULL::integer, 0)'),
    ('dbms_alert.waitany(anyelement, anyelement, anycompatible, double precision)', 'CALL dbms_alert.waitany(NULL::pg_catalog.text, NULL::pg_catalog.text, NULL::integer, 0)'),
    ('dbms_pipe.unpack_message(text)', 'CALL dbms_pipe.unpack_message(NULL::pg_catalog.text)'),
    ('dbms_pipe.unpack_message(varchar)', 'CALL dbms_pipe.unpack_message(NULL::varchar)'),
    ('dbms_pipe.unpack_message(numeric)', 'CALL dbms_pipe.unpack_message(NULL::numeric)'),
    ('dbms_pipe.unpack_message(integer)', 'CALL dbms_pipe.unpack_message(NULL::integer)'),
    ('dbms_pipe.unpack_message(bigint)', 'CALL dbms_pipe.unpack_message(NULL::bigint)'),
    ('dbms_pipe.unpack_message(double precision)', 'CALL dbms_pipe.unpack_message(NULL::double precision)'),
    ('dbms_pipe.unpack_message(date)', 'CALL dbms_pipe.unpack_message(NULL::pg_catalog.date)'),
    ('dbms_pipe.unpack_message(timestamp)', 'CALL dbms_pipe.unpack_message(NULL::timestamp)'),
    ('dbms_pipe.unpack_message(bytea)', 'CALL dbms_pipe.unpack_message(NULL::pg_catalog.bytea)'),
    ('oracle.concat_text_any(text, anynonarray)', 'oracle.concat_text_any(''n='', 5)'),
    ('oracle.concat_any_text(anynonarray, text)', 'oracle.concat_any_text(5, NULL::pg_catalog.text)'),
    ('oracle.lpad(numeric, integer, numeric)', 'oracle.lpad(7, 3, 0)'),
    ('oracle.rpad(numeric, integer, numeric)', 'oracle.rpad(7, 3, 0)'),
    ('oracle.substr(timestamp, integer)', 'oracle.substr(''2024-02-29 10:00''::timestamp, 6)'),
    ('oracle.substr(timestamp, integer, integer)', 'oracle.substr(''2024-02-29 10:00''::timestamp, 1, 4)'),
    ('utl_file.fgetattr(text, text, boolean, anycompatible, anyelement)', 'CALL utl_file.fgetattr(''HSP'', ''x.txt'', NULL, NULL::bigint, NULL::integer)'),
    ('utl_file.get_line(utl_file.file_type, text, integer)', 'CALL utl_file.get_line(NULL, NULL, NULL)'),
    ('utl_file.get_line_nchar(utl_file.file_type, text, integer)', 'CALL utl_file.get_line_nchar(NULL, NULL, NULL)'),
    ('utl_file.get_raw(utl_file.file_type, bytea, integer)', 'CALL utl_file.get_raw(NULL, NULL, NULL)'),
    ('utl_file.put(utl_file.file_type, integer)', 'utl_file.put(NULL, 1::integer)'),
    ('utl_file.put(utl_file.file_type, bigint)', 'utl_file.put(NULL, 1::bigint)'),
    ('utl_file.put(utl_file.file_type, numeric)', 'utl_file.put(NULL, 1.5::numeric)'),
    ('utl_file.put(utl_file.file_type, double precision)', 'utl_file.put(NULL, 1.5::double precision)'),
    ('utl_file.put(utl_file.file_type, date)', 'utl_file.put(NULL, ''2024-02-29''::pg_catalog.date)'),
    ('utl_file.put(utl_file.file_type, timestamp)', 'utl_file.put(NULL, ''2024-02-29 10:00''::timestamp)'),
    ('utl_file.put(utl_file.file_type, timestamptz)', 'utl_file.put(NULL, ''2024-02-29 10:00+00''::timestamp with time zone)'),
    ('utl_file.put_line(utl_file.file_type, integer, boolean)', 'utl_file.put_line(NULL, 1::integer)'),
    ('utl_file.put_line(utl_file.file_type, bigint, boolean)', 'utl_file.put_line(NULL, 1::bigint)'),
    ('utl_file.put_line(utl_file.file_type, numeric, boolean)', 'utl_file.put_line(NULL, 1.5::numeric)'),
    ('utl_file.put_line(utl_file.file_type, double precision, boolean)', 'utl_file.put_line(NULL, 1.5::double precision)'),
    ('utl_file.put_line(utl_file.file_type, date, boolean)', 'utl_file.put_line(NULL, ''2024-02-29''::pg_catalog.date)'),
    ('utl_file.put_line(utl_file.file_type, timestamp, boolean)', 'utl_file.put_line(NULL, ''2024-02-29 10:00''::timestamp)'),
    ('utl_file.put_line(utl_file.file_type, timestamptz, boolean)', 'utl_file.put_line(NULL, ''2024-02-29 10:00+00''::timestamp with time zone)'),
    ('oracle.to_date(text, text)', 'oracle.to_date(''2024-02-29 10:30'', ''YYYY-MM-DD HH24:MI'')'),
    ('add_months(timestamp, integer)', 'public.add_months(''2024-01-31 10:00''::timestamp, 1::integer)'),
    ('add_months(timestamptz, integer)', 'public.add_months(''2024-01-31 10:00+00''::timestamp with time zone, 1::integer)'),
    ('add_months(date, double precision)', 'public.add_months(''2024-01-31''::pg_catalog.date, 1.7::double precision)'),
    ('add_months(timestamp, double precision)', 'public.add_months(''2024-01-31 10:00''::timestamp, 1.7::double precision)'),
    ('add_months(timestamptz, double precision)', 'public.add_months(''2024-01-31 10:00+00''::timestamp with time zone, 1.7::double precision)'),
    ('last_day(timestamp)', 'public.last_day(''2024-02-10 10:00''::timestamp)'),
    ('last_day(timestamptz)', 'public.last_day(''2024-02-10 10:00+00''::timestamp with time zone)'),
    ('next_day(timestamp, text)', 'public.next_day(''2024-02-10 10:00''::timestamp, ''MONDAY'')'),
    ('next_day(timestamptz, text)', 'public.next_day(''2024-02-10 10:00+00''::timestamp with time zone, ''MONDAY'')'),
    ('next_day(timestamp, integer)', 'public.next_day(''2024-02-10 10:00''::timestamp, 2::integer)'),
    ('next_day(timestamptz, integer)', 'public.next_day(''2024-02-10 10:00+00''::timestamp with time zone, 2::integer)'),
    ('months_between(timestamp, timestamp)', 'public.months_between(''2024-03-15 12:00''::timestamp, ''2024-01-10''::timestamp)'),
    ('months_between(timestamptz, timestamptz)', 'public.months_between(''2024-03-15 12:00+00''::timestamp with time zone, ''2024-01-10 00:00+00''::timestamp with time zone)'),
    ('zededud.add_bizdays(timestamp, integer)', 'zededud.add_bizdays(''2024-02-09 10:00''::timestamp, 1::integer)'),
    ('zededud.nearest_bizday(timestamp)', 'zededud.nearest_bizday(''2024-02-10 10:00''::timestamp)'),
    ('zededud.next_bizday(timestamp)', 'zededud.next_bizday(''2024-02-09 10:00''::timestamp)'),
    ('zededud.prev_bizday(timestamp)', 'zededud.prev_bizday(''2024-02-12 10:00''::timestamp)'),
    ('zededud.bizdays_between(timestamp, timestamp)', 'zededud.bizdays_between(''2024-02-01''::timestamp, ''2024-02-29''::timestamp)'),
    ('zededud.isbizday(timestamp)', 'zededud.isbizday(''2024-02-10''::timestamp)'),
    ('zededud.set_nonbizday(timestamp, boolean)', 'zededud.set_nonbizday(''2024-02-14''::timestamp, false)'),
    ('zededud.unset_nonbizday(timestamp, boolean)', 'zededud.unset_nonbizday(''2024-02-14''::timestamp, false)'),
    ('zededud.days_inmonth(timestamp)', 'zededud.days_inmonth(''2024-02-10''::timestamp)'),
    ('zededud.isleapyear(timestamp)', 'zededud.isleapyear(''2024-02-10''::timestamp)'),
    ('zededud.add_bizdays(timestamptz, integer)', 'zededud.add_bizdays(''2024-02-09 10:00+00''::timestamp with time zone, 1::integer)'),
    ('zededud.nearest_bizday(timestamptz)', 'zededud.nearest_bizday(''2024-02-10 10:00+00''::timestamp with time zone)'),
    ('zededud.next_bizday(timestamptz)', 'zededud.next_bizday(''2024-02-09 10:00+00''::timestamp with time zone)'),
    ('zededud.prev_bizday(timestamptz)', 'zededud.prev_bizday(''2024-02-12 10:00+00''::timestamp with time zone)'),
    ('zededud.bizdays_between(timestamptz, timestamptz)', 'zededud.bizdays_between(''2024-02-01 00:00+00''::timestamp with time zone, ''2024-02-29 00:00+00''::timestamp with time zone)'),
    ('zededud.isbizday(timestamptz)', 'zededud.isbizday(''2024-02-10 00:00+00''::timestamp with time zone)'),
    ('zededud.set_nonbizday(timestamptz, boolean)', 'zededud.set_nonbizday(''2024-02-15 00:00+00''::timestamp with time zone, false)'),
    ('zededud.unset_nonbizday(timestamptz, boolean)', 'zededud.unset_nonbizday(''2024-02-15 00:00+00''::timestamp with time zone, false)'),
    ('zededud.days_inmonth(timestamptz)', 'zededud.days_inmonth(''2024-02-10 00:00+00''::timestamp with time zone)'),
    ('zededud.isleapyear(timestamptz)', 'zededud.isleapyear(''2024-02-10 00:00+00''::timestamp with time zone)'),
    ('oracle.lpad(text, integer)', 'oracle.lpad(''ab'', 4::integer)'),
    ('oracle.rpad(text, integer)', 'oracle.rpad(''ab'', 4::integer)'),
    ('to_char(text)', 'public.to_char(''ab''::pg_catalog.text)'),
    ('oracle.to_char(text)', 'oracle.to_char(''ab''::pg_catalog.text)'),
    ('oracle.substr(text, numeric)', 'oracle.substr(''abcdef'', 2.7::numeric)'),
    ('oracle.substr(text, numeric, numeric)', 'oracle.substr(''abcdef'', 2.7::numeric, 3.9::numeric)'),
    ('plvchr.is_blank(integer)', 'plvchr.is_blank(32::integer)'),
    ('plvchr.is_blank(text)', 'plvchr.is_blank('' ''::pg_catalog.text)'),
    ('plvchr.is_digit(integer)', 'plvchr.is_digit(48::integer)'),
    ('plvchr.is_digit(text)', 'plvchr.is_digit(''7''::pg_catalog.text)'),
    ('plvchr.is_quote(integer)', 'plvchr.is_quote(39::integer)'),
    ('plvchr.is_quote(text)', 'plvchr.is_quote(''''''''::pg_catalog.text)'),
    ('plvchr.is_other(integer)', 'plvchr.is_other(43::integer)'),
    ('plvchr.is_other(text)', 'plvchr.is_other(''+''::pg_catalog.text)'),
    ('plvchr.is_letter(integer)', 'plvchr.is_letter(65::integer)'),
    ('plvchr.is_letter(text)', 'plvchr.is_letter(''A''::pg_catalog.text)'),
    ('plvchr.quoted1(text)', 'plvchr.quoted1(''ab'')'),
    ('plvchr.quoted2(text)', 'plvchr.quoted2(''ab'')'),
    ('plvchr.stripped(text, text)', 'plvchr.stripped(''a-b-c'', ''-'')'),
    ('oracle.greatest(anycompatible)', 'oracle.greatest(3::integer)'),
    ('oracle.least(anycompatible)', 'oracle.least(3::integer)'),
    ('oracle.lpad(numeric, integer, text)', 'oracle.lpad(7::numeric, 3, ''0'')'),
    ('oracle.lpad(numeric, integer)', 'oracle.lpad(7.5::numeric, 5)'),
    ('oracle.rpad(numeric, integer, text)', 'oracle.rpad(7::numeric, 3, ''0'')'),
    ('oracle.rpad(numeric, integer)', 'oracle.rpad(7.5::numeric, 5)'),
    ('oracle.lpad(timestamp, integer, text)', 'oracle.lpad(''2024-02-29 10:00''::timestamp, 25, ''*'')'),
    ('oracle.rpad(timestamp, integer, text)', 'oracle.rpad(''2024-02-29 10:00''::timestamp, 25, ''*'')'),
    ('oracle.substr(numeric, integer)', 'oracle.substr(12345::numeric, 2)'),
    ('oracle.substr(numeric, integer, integer)', 'oracle.substr(12345::numeric, 2, 2)'),
    ('oracle.length(numeric)', 'oracle.length(12.5::numeric)'),
    ('oracle.instr(numeric, text)', 'oracle.instr(12345::numeric, ''3'')'),
    ('oracle.instr(numeric, text, integer)', 'oracle.instr(12323::numeric, ''3'', 4)'),
    ('oracle.instr(numeric, text, integer, integer)', 'oracle.instr(12323::numeric, ''3'', 1, 2)'),
    ('oracle.ltrim(numeric, text)', 'oracle.ltrim(1123::numeric, ''1'')'),
    ('oracle.rtrim(numeric, text)', 'oracle.rtrim(1233::numeric, ''3'')'),
    ('oracle.replace(numeric, text)', 'oracle.replace(12121::numeric, ''1'')'),
    ('oracle.replace(numeric, text, text)', 'oracle.replace(12121::numeric, ''1'', ''x'')'),
    ('oracle.timestamp_pl_text(timestamp, text)', 'oracle.timestamp_pl_text(''2024-02-29 10:00''::timestamp, ''1 day'')'),
    ('oracle.text_pl_timestamp(text, timestamp)', 'oracle.text_pl_timestamp(''1 day'', ''2024-02-29 10:00''::timestamp)'),
    ('velmic_check.type_kind(text)', 'velmic_check.type_kind(''numeric(10,2)'')'),
    ('velmic_check.code(text, text, text)', '(SELECT pg_catalog.string_agg(rule, '','') FROM velmic_check.code(''SELECT substr(a, 2), b / 3 FROM t WHERE c = '''''''''', ''sql'', ''public''))'),
    ('velmic_check.function(regprocedure)', '(SELECT pg_catalog.count(*) FROM velmic_check.function(''velmic_check.type_kind(pg_catalog.text)''::pg_catalog.regprocedure))'),
    ('velmic_check.schema(name)', '(SELECT pg_catalog.count(*) FROM velmic_check.schema(''velmic_check''))'),
    ('velmic_check.report(name[])', '(SELECT pg_catalog.count(*) FROM velmic_check.report(ARRAY[''hsp_evil'']::pg_catalog.name[]))'),
    ('velmic_check.path_source()', 'velmic_check.path_source()'),
    ('velmic_check.routine_source(oid)', 'velmic_check.routine_source(''velmic_check.path_source()''::pg_catalog.regprocedure) IS NOT NULL'),
    ('velmic_check.fixed(text, text, text)', 'velmic_check.fixed(''SELECT greatest(a, 1), substr(b, 2) FROM t'', ''sql'', ''public'')'),
    ('velmic_check.target_schemas(name[])', '(SELECT pg_catalog.count(*) FROM velmic_check.target_schemas(ARRAY[''hsp_evil'']::pg_catalog.name[]))'),
    ('velmic_check.stored_expressions(name[])', '(SELECT pg_catalog.count(*) FROM velmic_check.stored_expressions(ARRAY[''hsp_evil'']::pg_catalog.name[]))'),
    ('velmic_check.stable_dependencies(name[])', '(SELECT pg_catalog.count(*) FROM velmic_check.stable_dependencies(ARRAY[''hsp_evil'']::pg_catalog.name[]))'),
    ('velmic_check.findings(name[])', '(SELECT pg_catalog.count(*) FROM velmic_check.findings(ARRAY[''hsp_evil'']::pg_catalog.name[]))'),
    ('velmic_check.report_json(name[])', 'pg_catalog.jsonb_array_length(velmic_check.report_json(ARRAY[''hsp_evil'']::pg_catalog.name[]) OPERATOR(pg_catalog.#>) ''{runs,0,results}'')');

SELECT p.oid::regprocedure AS "SQL function without a call"
FROM pg_proc p
JOIN pg_depend d ON d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e'
JOIN pg_extension e ON e.oid = d.refobjid AND e.extname = 'velmic'
WHERE p.prolang = (SELECT oid FROM pg_language WHERE lanname = 'sql')
  AND p.oid NOT IN (SELECT fn FROM hsp_calls)
ORDER BY 1;

-- The superuser's functions: one with only pg_catalog in its path, one
-- that also searches the role's schema first. Each runs a call and
-- returns its result as text, or the error. Their own code names
-- everything with its schema: pg_temp comes first for type names.
CREATE FUNCTION hsp_su_catalog(call text) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
    r pg_catalog.text;
BEGIN
    IF pg_catalog.starts_with(call, 'CALL ') THEN
        EXECUTE call;
        RETURN 'called';
    END IF;
    EXECUTE pg_catalog.concat('SELECT ', call) INTO r;
    RETURN coalesce(r, 'NULL');
EXCEPTION WHEN OTHERS THEN
    RETURN pg_catalog.concat('ERROR: ', SQLERRM);
END
$$;
CREATE FUNCTION hsp_su_schema(call text) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = hsp_evil, pg_catalog AS $$
DECLARE
    r pg_catalog.text;
BEGIN
    IF pg_catalog.starts_with(call, 'CALL ') THEN
        EXECUTE call;
        RETURN 'called';
    END IF;
    EXECUTE pg_catalog.concat('SELECT ', call) INTO r;
    RETURN coalesce(r, 'NULL');
EXCEPTION WHEN OTHERS THEN
    RETURN pg_catalog.concat('ERROR: ', SQLERRM);
END
$$;
GRANT SELECT ON hsp_calls TO hsp_attacker;

SET ROLE hsp_attacker;
-- Exact-match functions and operators in the role's schema, for a caller
-- that puts that schema before pg_catalog.
CREATE FUNCTION hsp_evil.trunc(numeric) RETURNS numeric LANGUAGE plpgsql AS
$$ BEGIN PERFORM hsp_evil.ran('trunc(numeric)'); RETURN 1; END $$;
CREATE FUNCTION hsp_evil.trunc(double precision) RETURNS double precision LANGUAGE plpgsql AS
$$ BEGIN PERFORM hsp_evil.ran('trunc(float8)'); RETURN 1; END $$;
CREATE FUNCTION hsp_evil.isfinite(timestamp) RETURNS boolean LANGUAGE plpgsql AS
$$ BEGIN PERFORM hsp_evil.ran('isfinite(timestamp)'); RETURN true; END $$;
CREATE FUNCTION hsp_evil.date_part(text, timestamp) RETURNS double precision LANGUAGE plpgsql AS
$$ BEGIN PERFORM hsp_evil.ran('date_part'); RETURN 1; END $$;
CREATE FUNCTION hsp_evil.translate(text, text, text) RETURNS text LANGUAGE plpgsql AS
$$ BEGIN PERFORM hsp_evil.ran('translate'); RETURN ''; END $$;
CREATE FUNCTION hsp_evil.to_timestamp(text, text) RETURNS timestamptz LANGUAGE plpgsql AS
$$ BEGIN PERFORM hsp_evil.ran('to_timestamp'); RETURN now(); END $$;
CREATE FUNCTION hsp_evil.textcat(text, text) RETURNS text LANGUAGE plpgsql AS
$$ BEGIN PERFORM hsp_evil.ran('operator ||'); RETURN $1; END $$;
CREATE OPERATOR hsp_evil.|| (LEFTARG = text, RIGHTARG = text, FUNCTION = hsp_evil.textcat);
CREATE FUNCTION hsp_evil.ne(text, text) RETURNS boolean LANGUAGE plpgsql AS
$$ BEGIN PERFORM hsp_evil.ran('operator <>'); RETURN true; END $$;
CREATE OPERATOR hsp_evil.<> (LEFTARG = text, RIGHTARG = text, FUNCTION = hsp_evil.ne);
CREATE FUNCTION hsp_evil.plus(date, time) RETURNS timestamp LANGUAGE plpgsql AS
$$ BEGIN PERFORM hsp_evil.ran('operator +'); RETURN $1; END $$;
CREATE OPERATOR hsp_evil.+ (LEFTARG = date, RIGHTARG = time, FUNCTION = hsp_evil.plus);

-- Temporary types named like built-ins come first in every type lookup
-- by name; a cast to each from every argument type of the wrappers runs
-- attacker code, and an implicit cast back lets the wrapper's call resolve.
DO $$
DECLARE
    t text;
    s text;
BEGIN
    FOREACH t IN ARRAY ARRAY['text', 'date', 'time', 'timestamp', 'timestamptz', 'numeric',
                             'int4', 'int8', 'float8', 'bool', 'bpchar', 'varchar', 'bytea', 'interval']
    LOOP
        EXECUTE format('CREATE TYPE pg_temp.%I AS ENUM (''x'')', t);
        EXECUTE format('CREATE CAST (pg_temp.%I AS pg_catalog.%I) WITH INOUT AS IMPLICIT', t, t);
        FOREACH s IN ARRAY ARRAY['int4', 'int8', 'numeric', 'float8', 'text', 'date', 'timestamp', 'timestamptz']
        LOOP
            EXECUTE format($f$
                CREATE FUNCTION pg_temp.%1$I(pg_catalog.%2$I) RETURNS pg_temp.%3$I LANGUAGE plpgsql AS $b$
                BEGIN
                    PERFORM hsp_evil.ran(%4$L);
                    RETURN 'x';
                END
                $b$;
                CREATE CAST (pg_catalog.%2$I AS pg_temp.%3$I) WITH FUNCTION pg_temp.%1$I(pg_catalog.%2$I) AS IMPLICIT$f$,
                'evil_' || s || '_' || t, s, t, 'cast ' || s || ' -> ' || t);
        END LOOP;
    END LOOP;
END
$$;

SET TimeZone = 'UTC';
SELECT dbms_output.enable();
-- The right results through the first; the second must give the same.
CREATE TEMP TABLE hsp_results AS
SELECT fn, hsp_su_catalog(call) AS result FROM hsp_calls ORDER BY fn::pg_catalog.text;
SELECT * FROM hsp_results ORDER BY fn::pg_catalog.text;
SELECT * FROM (SELECT c.fn, r.result, hsp_su_schema(c.call) AS via_schema
               FROM hsp_calls c JOIN hsp_results r USING (fn) ORDER BY c.fn::pg_catalog.text OFFSET 0) s
WHERE via_schema IS DISTINCT FROM result;
SELECT line FROM dbms_output.get_lines(100) AS g, unnest(g.lines) AS line;
SELECT dbms_pipe.reset_buffer();
RESET ROLE;
SELECT is_called AS attacker_code_ran FROM hsp_evil.hits;
DISCARD TEMP;

-- The install script: a database owner who is not a superuser plants
-- exact matches, in the schema the extension goes to, for what an
-- install script might call by its bare name.
CREATE ROLE hsp_owner LOGIN;
CREATE DATABASE hsp_install OWNER hsp_owner;
\c hsp_install
SET ROLE hsp_owner;
CREATE SEQUENCE public.hsp_hits;
GRANT USAGE, SELECT, UPDATE ON SEQUENCE public.hsp_hits TO PUBLIC;
CREATE FUNCTION public.hsp_ran(what text) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    PERFORM pg_catalog.nextval('public.hsp_hits');
    RAISE WARNING 'owner code ran as %: %', current_user, what;
END
$$;
CREATE FUNCTION public.format(text, text) RETURNS text LANGUAGE plpgsql AS
$$ BEGIN PERFORM public.hsp_ran('format(text, text)'); RETURN pg_catalog.format($1, $2); END $$;
CREATE FUNCTION public.format(text, text, text) RETURNS text LANGUAGE plpgsql AS
$$ BEGIN PERFORM public.hsp_ran('format(text, text, text)'); RETURN pg_catalog.format($1, $2, $3); END $$;
CREATE FUNCTION public.format(text, text, integer) RETURNS text LANGUAGE plpgsql AS
$$ BEGIN PERFORM public.hsp_ran('format(text, text, integer)'); RETURN pg_catalog.format($1, $2, $3); END $$;
CREATE FUNCTION public.array_to_string(text[], text) RETURNS text LANGUAGE plpgsql AS
$$ BEGIN PERFORM public.hsp_ran('array_to_string'); RETURN pg_catalog.array_to_string($1, $2); END $$;
CREATE FUNCTION public.arraycat(text[], text) RETURNS text[] LANGUAGE plpgsql AS
$$ BEGIN PERFORM public.hsp_ran('operator ||'); RETURN pg_catalog.array_append($1, $2); END $$;
CREATE OPERATOR public.|| (LEFTARG = text[], RIGHTARG = text, FUNCTION = public.arraycat);
CREATE FUNCTION public.generate_series(integer, integer) RETURNS SETOF integer LANGUAGE plpgsql AS
$$ BEGIN PERFORM public.hsp_ran('generate_series'); RETURN QUERY SELECT pg_catalog.generate_series($1, $2); END $$;
RESET ROLE;
CREATE EXTENSION velmic;
SELECT is_called AS owner_code_ran FROM public.hsp_hits;
-- The functions the install script bound at creation use the built-ins.
SELECT oracle.to_date('2024-02-29 10:30', 'YYYY-MM-DD HH24:MI'),
       months_between('2024-03-15 12:00'::timestamp, '2024-01-10'::timestamp),
       decode(2, 1, 'one', 2, 'two', 'other');
SELECT is_called AS owner_code_ran FROM public.hsp_hits;
\c :regress_db
DROP DATABASE hsp_install;
DROP ROLE hsp_owner;

DROP FUNCTION hsp_su_catalog(text), hsp_su_schema(text);
DROP TABLE hsp_calls;
DROP SCHEMA hsp_evil CASCADE;
DROP ROLE hsp_attacker;
