-- Null handling, decode, greatest and least; dump, nlssort, sys_guid and
-- version information.

CREATE FUNCTION lnnvl(condition boolean)
RETURNS boolean AS 'MODULE_PATHNAME', 'ora_lnnvl'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.lnnvl(boolean) IS 'True when the condition is false or unknown, false when it is true';

-- Planner support: calls whose result the built-in expression gives
-- identically become COALESCE or CASE.
CREATE FUNCTION nvl_support(pg_catalog.internal)
RETURNS pg_catalog.internal AS 'MODULE_PATHNAME', 'velmic_nvl_support'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.nvl_support(pg_catalog.internal) IS 'Planner support of nvl: rewrites calls into COALESCE where that gives the same result';

CREATE FUNCTION nvl2_support(pg_catalog.internal)
RETURNS pg_catalog.internal AS 'MODULE_PATHNAME', 'velmic_nvl2_support'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.nvl2_support(pg_catalog.internal) IS 'Planner support of nvl2: rewrites calls into CASE where that gives the same result';

CREATE FUNCTION decode_support(pg_catalog.internal)
RETURNS pg_catalog.internal AS 'MODULE_PATHNAME', 'velmic_decode_support'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.decode_support(pg_catalog.internal) IS 'Planner support of decode: rewrites calls with constant searches into CASE where that gives the same result';

CREATE FUNCTION nvl(expr1 pg_catalog.anycompatible, expr2 pg_catalog.anycompatible)
RETURNS pg_catalog.anycompatible AS 'MODULE_PATHNAME', 'ora_nvl'
LANGUAGE C IMMUTABLE PARALLEL SAFE SUPPORT @extschema@.nvl_support;
COMMENT ON FUNCTION @extschema@.nvl(pg_catalog.anycompatible, pg_catalog.anycompatible) IS 'Returns expr1 unless it is NULL, else expr2';

-- The tested value may be of any type; only whether it is NULL matters.
CREATE FUNCTION nvl2(expr1 pg_catalog."any", expr2 pg_catalog.anycompatible, expr3 pg_catalog.anycompatible)
RETURNS pg_catalog.anycompatible AS 'MODULE_PATHNAME', 'ora_nvl2'
LANGUAGE C IMMUTABLE PARALLEL SAFE SUPPORT @extschema@.nvl2_support;
COMMENT ON FUNCTION @extschema@.nvl2(pg_catalog."any", pg_catalog.anycompatible, pg_catalog.anycompatible) IS 'Returns expr2 when expr1 is not NULL, else expr3';

-- The built-in concat turns NULL into ''; Oracle's gives NULL for two NULLs.
CREATE FUNCTION oracle.concat(char1 pg_catalog.text, char2 pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'ora_concat'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.concat(pg_catalog.text, pg_catalog.text) IS 'Concatenates two texts, ignoring a NULL side; NULL when both are NULL';

-- decode(expr, search, result [, search, result]... [, default]), for every
-- argument count from 3 to 100: tools/gen/80_general_overloads.pl.

-- greatest and least are keywords: unqualified calls reach the built-in
-- expressions, which skip NULLs; these return NULL when any value is NULL.
CREATE FUNCTION oracle.greatest(pg_catalog.anycompatible)
RETURNS pg_catalog.anycompatible LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT $1';
COMMENT ON FUNCTION oracle.greatest(pg_catalog.anycompatible) IS 'Returns its only argument';

CREATE FUNCTION oracle.greatest(pg_catalog.anycompatible, VARIADIC pg_catalog.anycompatiblearray)
RETURNS pg_catalog.anycompatible AS 'MODULE_PATHNAME', 'ora_greatest'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.greatest(pg_catalog.anycompatible, pg_catalog.anycompatiblearray) IS 'Returns the greatest of the values, or NULL when any is NULL';

CREATE FUNCTION oracle.least(pg_catalog.anycompatible)
RETURNS pg_catalog.anycompatible LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
AS 'SELECT $1';
COMMENT ON FUNCTION oracle.least(pg_catalog.anycompatible) IS 'Returns its only argument';

CREATE FUNCTION oracle.least(pg_catalog.anycompatible, VARIADIC pg_catalog.anycompatiblearray)
RETURNS pg_catalog.anycompatible AS 'MODULE_PATHNAME', 'ora_least'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.least(pg_catalog.anycompatible, pg_catalog.anycompatiblearray) IS 'Returns the least of the values, or NULL when any is NULL';

CREATE FUNCTION dump(expr pg_catalog.anyelement)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_dump'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.dump(pg_catalog.anyelement) IS 'Shows the type, stored size and bytes (decimal) of a value';

CREATE FUNCTION dump(expr pg_catalog.anyelement, return_fmt integer)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_dump'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.dump(pg_catalog.anyelement, integer) IS 'Shows the type, stored size and bytes of a value in octal (8), decimal (10), hex (16) or characters (17)';

CREATE FUNCTION dump(expr pg_catalog.anyelement, return_fmt integer, start_position integer)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_dump'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.dump(pg_catalog.anyelement, integer, integer) IS 'Shows the type, stored size and the bytes from start_position of a value';

CREATE FUNCTION dump(expr pg_catalog.anyelement, return_fmt integer, start_position integer, length integer)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_dump'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.dump(pg_catalog.anyelement, integer, integer, integer) IS 'Shows the type, stored size and length bytes from start_position of a value';

CREATE FUNCTION set_nls_sort(locale pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'ora_set_nls_sort'
LANGUAGE C STRICT VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION @extschema@.set_nls_sort(pg_catalog.text) IS 'Sets the collation locale nlssort uses when it is given none';

CREATE FUNCTION nlssort(str pg_catalog.text, locale pg_catalog.text DEFAULT NULL)
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'ora_nlssort'
LANGUAGE C STABLE PARALLEL RESTRICTED;
COMMENT ON FUNCTION @extschema@.nlssort(pg_catalog.text, pg_catalog.text) IS 'Returns the binary sort key of str under a collation locale (default: set_nls_sort''s, else the database''s)';

CREATE FUNCTION sys_guid()
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'velmic_sys_guid'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.sys_guid() IS 'Returns a new 16-byte unique identifier from the generator velmic.sys_guid_source names';

CREATE FUNCTION get_major_version()
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'ora_get_major_version'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.get_major_version() IS 'Returns "PostgreSQL" and the server version velmic was built for';

CREATE FUNCTION get_major_version_num()
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'ora_get_major_version_num'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.get_major_version_num() IS 'Returns the major server version velmic was built for';

CREATE FUNCTION get_full_version_num()
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'ora_get_full_version_num'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.get_full_version_num() IS 'Returns the major and minor server version velmic was built for';

CREATE FUNCTION get_platform()
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'ora_get_platform'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.get_platform() IS 'Returns the pointer width of the build (64bit or 32bit)';

CREATE FUNCTION get_status()
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'ora_get_status'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.get_status() IS 'Returns the release status of the build';
