-- velmic.compatibility: every point it changes, the same inputs under both
-- values. Oracle's side follows the SQL Language Reference ("Nulls",
-- SUBSTR, LPAD, LTRIM, RTRIM, MOD, REMAINDER, TO_CHAR (number)) and the PL/SQL
-- Packages and Types Reference (DBMS_ASSERT.ENQUOTE_LITERAL, DBMS_RANDOM).
\getenv abs_srcdir PG_ABS_SRCDIR
\i :abs_srcdir/sql/include/compat_table.psql

-- empty strings are NULL in results
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$oracle.substr('abc', 4)$$,
    $$oracle.substr('abc', -5, 2)$$,
    $$oracle.substr('abc', 2, 0)$$,
    $$oracle.substr('abc', 2, 1)$$,
    $$oracle.substr('abc', 1.9)$$,
    $$substrb('abc', 4)$$,
    $$plvstr.rvrs('')$$,
    $$plvstr.left('abc', 0)$$,
    $$plvstr.right('abc', 2)$$,
    $$plvstr.lpart('abc', 'a')$$,
    $$plvchr.nth('abc', 9)$$,
    $$oracle.ltrim('   ')$$,
    $$oracle.ltrim('xxx', 'x')$$,
    $$oracle.rtrim('  a  ')$$,
    $$oracle.btrim('xax', 'x')$$,
    $$oracle.lpad('abc', 0)$$,
    $$oracle.rpad('abc', -1, 'x')$$,
    $$oracle.lpad('abc', 2)$$,
    $$'a'::varchar2 || NULL::varchar2$$,
    $$NULL::varchar2 || NULL::varchar2$$]);

SHOW velmic.compatibility;
SET velmic.compatibility = 'sybase';

-- numbers
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$to_char(0.5)$$, $$to_char(-0.25::numeric)$$, $$to_char(0.5::float8)$$, $$to_char(10.5)$$,
    $$remainder(5, 2)$$, $$remainder(11, 4)$$, $$remainder(10, 4)$$, $$remainder(14, 4)$$,
    $$remainder(-5, 2)$$, $$remainder(2.5, 1)$$, $$remainder(10::bigint, 4)$$,
    $$oracle.mod(11, 0)$$, $$oracle.mod(11, 4)$$, $$oracle.mod(-11, 4)$$, $$oracle.mod(11, -4)$$,
    $$oracle.mod(5.5, 0)$$, $$oracle.mod(7::bigint, 0)$$]);

-- dbms_random.random spans -2^31..2^31-1 under oracle
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$(SELECT max(abs(dbms_random.random()::bigint)) > 32768 FROM generate_series(1, 200))$$,
    $$(SELECT bool_and(dbms_random.random() % 2 = 0) FROM generate_series(1, 200))$$]);

-- dbms_assert.enquote_literal: Oracle's documented idiom doubles the quotes first
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$dbms_assert.enquote_literal('abc')$$,
    $$dbms_assert.enquote_literal(replace('O''Hara', '''', ''''''))$$,
    $$dbms_assert.enquote_literal('O''Hara')$$,
    $$dbms_assert.enquote_literal('''abc''')$$,
    $$dbms_assert.enquote_literal('a\b')$$,
    $$dbms_assert.enquote_literal('')$$]);

-- the specific settings take their Oracle values under oracle unless set
-- explicitly, and go back with RESET
SET velmic.compatibility = oracle;
SELECT oracle.substr('abc', 2, 0) IS NULL AS null_no_warning, 'a'::varchar2 || NULL::varchar2 AS concat;
SET velmic.varchar2_null_safe_concat = off;
SET velmic.using_substring_zero_width_in_substr = warning_velmic;
SELECT oracle.substr('abc', 2, 0) AS explicit_zero_width, 'a'::varchar2 || NULL::varchar2 AS explicit_concat;
RESET velmic.varchar2_null_safe_concat;
RESET velmic.using_substring_zero_width_in_substr;
SELECT oracle.substr('abc', 2, 0) IS NULL AS null_no_warning, 'a'::varchar2 || NULL::varchar2 AS concat;
BEGIN;
SET LOCAL velmic.varchar2_null_safe_concat = off;
SELECT 'a'::varchar2 || NULL::varchar2 AS local_off;
ROLLBACK;
SELECT 'a'::varchar2 || NULL::varchar2 AS back_to_oracle;
RESET velmic.compatibility;

-- a SET is seen by the next call, also of a prepared statement
PREPARE tail(text) AS SELECT oracle.substr($1, 4) IS NULL AS is_null;
EXECUTE tail('abc');
SET velmic.compatibility = oracle;
EXECUTE tail('abc');
RESET velmic.compatibility;
EXECUTE tail('abc');
DEALLOCATE tail;
-- also where the planner put pg_catalog.substr in place of a call, in a
-- generic plan and in PL/pgSQL's cached plans
SET plan_cache_mode = force_generic_plan;
PREPARE piece(text) AS SELECT oracle.substr($1, 5, 2) IS NULL AS is_null;
CREATE FUNCTION compat_piece(s text) RETURNS boolean LANGUAGE plpgsql AS $$
BEGIN
    RETURN oracle.substr(s, 5, 2) IS NULL;
END $$;
SELECT compat_piece('abc') FROM generate_series(1, 6);
EXECUTE piece('abc');
SET velmic.compatibility = oracle;
EXECUTE piece('abc');
SELECT compat_piece('abc');
RESET velmic.compatibility;
EXECUTE piece('abc');
SELECT compat_piece('abc');
-- plans rewritten again since the last change are dropped by the next
SET velmic.compatibility = oracle;
EXECUTE piece('abc');
SELECT compat_piece('abc');
RESET velmic.compatibility;
DEALLOCATE piece;
DROP FUNCTION compat_piece(text);
RESET plan_cache_mode;

-- a DBA sets it for a role
\set admin :USER
CREATE ROLE compat_app LOGIN;
ALTER ROLE compat_app SET velmic.compatibility = 'oracle';
\c - compat_app
SELECT oracle.substr('abc', 4) IS NULL AS oracle_for_role, current_setting('velmic.compatibility');
\c - :admin
DROP ROLE compat_app;
