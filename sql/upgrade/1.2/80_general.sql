-- 80_general: what 1.2 adds.

CREATE FUNCTION dump(expr pg_catalog.anyelement, return_fmt integer, start_position integer)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_dump'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.dump(pg_catalog.anyelement, integer, integer) IS 'Shows the type, stored size and the bytes from start_position of a value';

CREATE FUNCTION dump(expr pg_catalog.anyelement, return_fmt integer, start_position integer, length integer)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_dump'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.dump(pg_catalog.anyelement, integer, integer, integer) IS 'Shows the type, stored size and length bytes from start_position of a value';
