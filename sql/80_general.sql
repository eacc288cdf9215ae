-- Null handling, decode, greatest and least; dump, nlssort, sys_guid and
-- version information.

CREATE FUNCTION lnnvl(condition boolean)
RETURNS boolean AS 'MODULE_PATHNAME', 'ora_lnnvl'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION lnnvl(boolean) IS 'True when the condition is false or unknown, false when it is true';

-- Planner support: calls whose result the built-in expression gives
-- identically become COALESCE or CASE.
CREATE FUNCTION nvl_support(internal)
RETURNS internal AS 'MODULE_PATHNAME', 'velmic_nvl_support'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION nvl_support(internal) IS 'Planner support of nvl: rewrites calls into COALESCE where that gives the same result';

CREATE FUNCTION nvl2_support(internal)
RETURNS internal AS 'MODULE_PATHNAME', 'velmic_nvl2_support'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION nvl2_support(internal) IS 'Planner support of nvl2: rewrites calls into CASE where that gives the same result';

CREATE FUNCTION decode_support(internal)
RETURNS internal AS 'MODULE_PATHNAME', 'velmic_decode_support'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION decode_support(internal) IS 'Planner support of decode: rewrites calls with constant searches into CASE where that gives the same result';

CREATE FUNCTION nvl(expr1 anycompatible, expr2 anycompatible)
RETURNS anycompatible AS 'MODULE_PATHNAME', 'ora_nvl'
LANGUAGE C IMMUTABLE PARALLEL SAFE SUPPORT nvl_support;
COMMENT ON FUNCTION nvl(anycompatible, anycompatible) IS 'Returns expr1 unless it is NULL, else expr2';

-- The tested value may be of any type; only whether it is NULL matters.
CREATE FUNCTION nvl2(expr1 "any", expr2 anycompatible, expr3 anycompatible)
RETURNS anycompatible AS 'MODULE_PATHNAME', 'ora_nvl2'
LANGUAGE C IMMUTABLE PARALLEL SAFE SUPPORT nvl2_support;
COMMENT ON FUNCTION nvl2("any", anycompatible, anycompatible) IS 'Returns expr2 when expr1 is not NULL, else expr3';

-- The built-in concat turns NULL into ''; Oracle's gives NULL for two NULLs.
CREATE FUNCTION oracle.concat(char1 text, char2 text)
RETURNS text AS 'MODULE_PATHNAME', 'ora_concat'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.concat(text, text) IS 'Concatenates two texts, ignoring a NULL side; NULL when both are NULL';

-- decode(expr, search, result [, search, result]... [, default]): the
-- expression and the searches form one anycompatible group, so mixed
-- numeric types and bare literals resolve; the results and the default
-- form a second group, declared once per common result type (bare
-- literals resolve to text) and once as anyelement for every other type.
DO $$
DECLARE
    rt text;
    n integer;
    i integer;
    args text[];
    sig text;
BEGIN
    FOREACH rt IN ARRAY ARRAY['text', 'integer', 'bigint', 'numeric', 'double precision',
                              'date', 'timestamp without time zone', 'timestamp with time zone',
                              'anyelement']
    LOOP
        FOR n IN 3..100 LOOP
            args := ARRAY['anycompatible'];
            FOR i IN 1..n - 1 LOOP
                IF i % 2 = 1 AND NOT (n % 2 = 0 AND i = n - 1) THEN
                    args := args || 'anycompatible'::text;
                ELSE
                    args := args || rt;
                END IF;
            END LOOP;
            sig := array_to_string(args, ', ');
            EXECUTE format($f$
                CREATE FUNCTION decode(%1$s) RETURNS %2$s
                AS 'MODULE_PATHNAME', 'ora_decode'
                LANGUAGE C IMMUTABLE PARALLEL SAFE SUPPORT decode_support;
                COMMENT ON FUNCTION decode(%1$s) IS 'Returns the result of the first search equal to expr (NULL matches NULL), else the default or NULL';
            $f$, sig, rt);
        END LOOP;
    END LOOP;
END
$$;

-- greatest and least are keywords: unqualified calls reach the built-in
-- expressions, which skip NULLs; these return NULL when any value is NULL.
CREATE FUNCTION oracle.greatest(anycompatible)
RETURNS anycompatible LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT $1';
COMMENT ON FUNCTION oracle.greatest(anycompatible) IS 'Returns its only argument';

CREATE FUNCTION oracle.greatest(anycompatible, VARIADIC anycompatiblearray)
RETURNS anycompatible AS 'MODULE_PATHNAME', 'ora_greatest'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.greatest(anycompatible, anycompatiblearray) IS 'Returns the greatest of the values, or NULL when any is NULL';

CREATE FUNCTION oracle.least(anycompatible)
RETURNS anycompatible LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT $1';
COMMENT ON FUNCTION oracle.least(anycompatible) IS 'Returns its only argument';

CREATE FUNCTION oracle.least(anycompatible, VARIADIC anycompatiblearray)
RETURNS anycompatible AS 'MODULE_PATHNAME', 'ora_least'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.least(anycompatible, anycompatiblearray) IS 'Returns the least of the values, or NULL when any is NULL';

CREATE FUNCTION dump(expr anyelement)
RETURNS text AS 'MODULE_PATHNAME', 'velmic_dump'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION dump(anyelement) IS 'Shows the type, stored size and bytes (decimal) of a value';

CREATE FUNCTION dump(expr anyelement, return_fmt integer)
RETURNS text AS 'MODULE_PATHNAME', 'velmic_dump'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION dump(anyelement, integer) IS 'Shows the type, stored size and bytes of a value in octal (8), decimal (10), hex (16) or characters (17)';

CREATE FUNCTION set_nls_sort(locale text)
RETURNS void AS 'MODULE_PATHNAME', 'ora_set_nls_sort'
LANGUAGE C STRICT VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION set_nls_sort(text) IS 'Sets the collation locale nlssort uses when it is given none';

CREATE FUNCTION nlssort(str text, locale text DEFAULT NULL)
RETURNS bytea AS 'MODULE_PATHNAME', 'ora_nlssort'
LANGUAGE C STABLE PARALLEL RESTRICTED;
COMMENT ON FUNCTION nlssort(text, text) IS 'Returns the binary sort key of str under a collation locale (default: set_nls_sort''s, else the database''s)';

CREATE FUNCTION sys_guid()
RETURNS bytea AS 'MODULE_PATHNAME', 'velmic_sys_guid'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION sys_guid() IS 'Returns a new 16-byte unique identifier from the generator velmic.sys_guid_source names';

CREATE FUNCTION get_major_version()
RETURNS text AS 'MODULE_PATHNAME', 'ora_get_major_version'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION get_major_version() IS 'Returns "PostgreSQL" and the server version velmic was built for';

CREATE FUNCTION get_major_version_num()
RETURNS text AS 'MODULE_PATHNAME', 'ora_get_major_version_num'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION get_major_version_num() IS 'Returns the major server version velmic was built for';

CREATE FUNCTION get_full_version_num()
RETURNS text AS 'MODULE_PATHNAME', 'ora_get_full_version_num'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION get_full_version_num() IS 'Returns the major and minor server version velmic was built for';

CREATE FUNCTION get_platform()
RETURNS text AS 'MODULE_PATHNAME', 'ora_get_platform'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION get_platform() IS 'Returns the pointer width of the build (64bit or 32bit)';

CREATE FUNCTION get_status()
RETURNS text AS 'MODULE_PATHNAME', 'ora_get_status'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION get_status() IS 'Returns the release status of the build';
