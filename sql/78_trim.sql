-- oracle.ltrim, oracle.rtrim, oracle.btrim: PostgreSQL's trims, NULL when
-- nothing is left under velmic.compatibility = oracle. (TRIM(... FROM ...)
-- is grammar and always PostgreSQL's btrim.)
CREATE FUNCTION oracle.ltrim(str pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'oracle_ltrim1'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.ltrim(pg_catalog.text) IS 'The string without leading spaces';

CREATE FUNCTION oracle.ltrim(str pg_catalog.text, set pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'oracle_ltrim'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.ltrim(pg_catalog.text, pg_catalog.text) IS 'The string without leading characters of set';

CREATE FUNCTION oracle.rtrim(str pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'oracle_rtrim1'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.rtrim(pg_catalog.text) IS 'The string without trailing spaces';

CREATE FUNCTION oracle.rtrim(str pg_catalog.text, set pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'oracle_rtrim'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.rtrim(pg_catalog.text, pg_catalog.text) IS 'The string without trailing characters of set';

CREATE FUNCTION oracle.btrim(str pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'oracle_btrim1'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.btrim(pg_catalog.text) IS 'The string without leading and trailing spaces';

CREATE FUNCTION oracle.btrim(str pg_catalog.text, set pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'oracle_btrim'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.btrim(pg_catalog.text, pg_catalog.text) IS 'The string without leading and trailing characters of set';
