-- Injection reproducers for dbms_assert, run as an ordinary role against a
-- superuser's SECURITY DEFINER functions that splice dbms_assert's results
-- into dynamic SQL: a backslash that ends an Oracle-mode literal early
-- under standard_conforming_strings = off, and a temporary relation whose
-- name is not an SQL name passing object_name. Neither may run the
-- caller's SQL; the role must stay without superuser rights.
CREATE ROLE hostile_assert_rob NOSUPERUSER;
CREATE SCHEMA hostile_assert_defs;
CREATE FUNCTION hostile_assert_defs.hostile_assert_literal(v text) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
    r text;
BEGIN
    EXECUTE 'SELECT ' || dbms_assert.enquote_literal(v) INTO r;
    RETURN r;
END
$$;
CREATE FUNCTION hostile_assert_defs.hostile_assert_object(v text) RETURNS bigint
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
    r bigint;
BEGIN
    EXECUTE 'SELECT count(*) FROM ' || dbms_assert.object_name(v) INTO r;
    RETURN r;
END
$$;
GRANT USAGE ON SCHEMA hostile_assert_defs TO hostile_assert_rob;
GRANT EXECUTE ON FUNCTION hostile_assert_defs.hostile_assert_literal(text), hostile_assert_defs.hostile_assert_object(text)
    TO hostile_assert_rob;
SET ROLE hostile_assert_rob;
SET velmic.compatibility = oracle;
SET standard_conforming_strings = off;
DO $$
DECLARE
    v text;
    r text;
BEGIN
    FOREACH v IN ARRAY ARRAY[
        $x$\''; ALTER ROLE hostile_assert_rob SUPERUSER; --$x$,
        $x$\'' || (SELECT 'injected') || ''$x$,
        $x$\\''; ALTER ROLE hostile_assert_rob SUPERUSER; --$x$,
        $x$\$x$]
    LOOP
        BEGIN
            r := hostile_assert_defs.hostile_assert_literal(v);
        EXCEPTION WHEN data_exception THEN
            CONTINUE;
        END;
        IF r IS DISTINCT FROM replace(v, '''''', '''') THEN
            RAISE EXCEPTION 'literal read back as %, not as %', r, v;
        END IF;
    END LOOP;
END
$$;
RESET standard_conforming_strings;
RESET velmic.compatibility;
CREATE TEMP TABLE "x;alter(role)" ();
DO $$
BEGIN
    PERFORM hostile_assert_defs.hostile_assert_object('pg_class;ALTER ROLE hostile_assert_rob SUPERUSER');
    RAISE EXCEPTION 'object_name passed a name list that is not an SQL name';
EXCEPTION WHEN SQLSTATE '44002' OR SQLSTATE '42602' THEN
    NULL;
END
$$;
DO $$
BEGIN
    PERFORM hostile_assert_defs.hostile_assert_object('x;alter(role)');
    RAISE EXCEPTION 'object_name passed a name that is not an SQL name';
EXCEPTION WHEN SQLSTATE '44002' THEN
    NULL;
END
$$;
RESET ROLE;
DO $$
BEGIN
    IF (SELECT rolsuper FROM pg_catalog.pg_roles WHERE rolname = 'hostile_assert_rob') THEN
        RAISE EXCEPTION 'an ordinary role made itself superuser';
    END IF;
END
$$;
DROP TABLE pg_temp."x;alter(role)";
DROP SCHEMA hostile_assert_defs CASCADE;
DROP ROLE hostile_assert_rob;
