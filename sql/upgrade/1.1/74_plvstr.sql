-- Planner support of oracle.substr (see 74_plvstr.sql).

CREATE FUNCTION oracle.substr_support(internal)
RETURNS internal AS 'MODULE_PATHNAME', 'velmic_substr_support'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.substr_support(internal) IS 'Planner support of oracle.substr: rewrites calls with a constant start and length of at least 1 into pg_catalog.substr';

ALTER FUNCTION oracle.substr(text, integer) SUPPORT oracle.substr_support;
ALTER FUNCTION oracle.substr(text, integer, integer) SUPPORT oracle.substr_support;
