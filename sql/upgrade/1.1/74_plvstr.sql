COMMENT ON SCHEMA plvstr IS 'Positional string utilities';
COMMENT ON SCHEMA plvchr IS 'Character utilities: kinds, names and quoting';

CREATE OR REPLACE FUNCTION oracle.substr(pg_catalog.text, numeric)
RETURNS pg_catalog.text LANGUAGE sql STRICT STABLE PARALLEL SAFE
AS $$ SELECT oracle.substr($1, pg_catalog.trunc($2)::pg_catalog.int4) $$;

CREATE OR REPLACE FUNCTION oracle.substr(pg_catalog.text, numeric, numeric)
RETURNS pg_catalog.text LANGUAGE sql STRICT STABLE PARALLEL SAFE
AS $$ SELECT oracle.substr($1, pg_catalog.trunc($2)::pg_catalog.int4, pg_catalog.trunc($3)::pg_catalog.int4) $$;

CREATE OR REPLACE FUNCTION plvchr.quoted1(string_in pg_catalog.text)
RETURNS pg_catalog.text LANGUAGE sql STRICT IMMUTABLE PARALLEL SAFE
AS $$ SELECT '''' OPERATOR(pg_catalog.||) $1 OPERATOR(pg_catalog.||) '''' $$;

CREATE OR REPLACE FUNCTION plvchr.quoted2(string_in pg_catalog.text)
RETURNS pg_catalog.text LANGUAGE sql STRICT IMMUTABLE PARALLEL SAFE
AS $$ SELECT '"' OPERATOR(pg_catalog.||) $1 OPERATOR(pg_catalog.||) '"' $$;

-- Text results that follow velmic.compatibility (empty is NULL under oracle).
ALTER FUNCTION oracle.substr(pg_catalog.text, pg_catalog.int4) STABLE;
ALTER FUNCTION oracle.substr(pg_catalog.text, pg_catalog.numeric) STABLE;
ALTER FUNCTION @extschema@.substrb(pg_catalog.text, pg_catalog.int4) STABLE;
ALTER FUNCTION @extschema@.substrb(pg_catalog.text, pg_catalog.int4, pg_catalog.int4) STABLE;
ALTER FUNCTION plvstr.normalize(pg_catalog.text) STABLE;
ALTER FUNCTION plvstr.substr(pg_catalog.text, pg_catalog.int4) STABLE;
ALTER FUNCTION plvstr.lpart(pg_catalog.text, pg_catalog.text, pg_catalog.int4, pg_catalog.int4, pg_catalog.bool) STABLE;
ALTER FUNCTION plvstr.rpart(pg_catalog.text, pg_catalog.text, pg_catalog.int4, pg_catalog.int4, pg_catalog.bool) STABLE;
ALTER FUNCTION plvstr.lstrip(pg_catalog.text, pg_catalog.text, pg_catalog.int4) STABLE;
ALTER FUNCTION plvstr.rstrip(pg_catalog.text, pg_catalog.text, pg_catalog.int4) STABLE;
ALTER FUNCTION plvstr.rvrs(pg_catalog.text, pg_catalog.int4, pg_catalog.int4) STABLE;
ALTER FUNCTION plvstr.left(pg_catalog.text, pg_catalog.int4) STABLE;
ALTER FUNCTION plvstr.right(pg_catalog.text, pg_catalog.int4) STABLE;
ALTER FUNCTION plvstr.swap(pg_catalog.text, pg_catalog.text, pg_catalog.int4, pg_catalog.int4) STABLE;
ALTER FUNCTION plvstr.betwn(pg_catalog.text, pg_catalog.int4, pg_catalog.int4, pg_catalog.bool) STABLE;
ALTER FUNCTION plvstr.betwn(pg_catalog.text, pg_catalog.text, pg_catalog.text, pg_catalog.int4, pg_catalog.int4, pg_catalog.bool, pg_catalog.bool) STABLE;
ALTER FUNCTION plvchr.nth(pg_catalog.text, pg_catalog.int4) STABLE;
ALTER FUNCTION plvchr.first(pg_catalog.text) STABLE;
ALTER FUNCTION plvchr.last(pg_catalog.text) STABLE;

-- Planner support of oracle.substr (see 74_plvstr.sql).
CREATE FUNCTION oracle.substr_support(pg_catalog.internal)
RETURNS pg_catalog.internal AS 'MODULE_PATHNAME', 'velmic_substr_support'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.substr_support(pg_catalog.internal) IS 'Planner support of oracle.substr: rewrites calls with a constant start and length of at least 1 into pg_catalog.substr';

ALTER FUNCTION oracle.substr(pg_catalog.text, integer) SUPPORT oracle.substr_support;
ALTER FUNCTION oracle.substr(pg_catalog.text, integer, integer) SUPPORT oracle.substr_support;
