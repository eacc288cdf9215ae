-- Oracle's interval functions: numtodsinterval, numtoyminterval,
-- to_dsinterval, to_yminterval and to_char(interval) without a format.

CREATE FUNCTION numtodsinterval(n pg_catalog.numeric, interval_unit pg_catalog.text)
RETURNS pg_catalog.interval AS 'MODULE_PATHNAME', 'velmic_numtodsinterval'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.numtodsinterval(pg_catalog.numeric, pg_catalog.text) IS 'n days, hours, minutes or seconds as an interval of days and time';

CREATE FUNCTION numtodsinterval(n double precision, interval_unit pg_catalog.text)
RETURNS pg_catalog.interval AS 'MODULE_PATHNAME', 'velmic_numtodsinterval_float8'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.numtodsinterval(double precision, pg_catalog.text) IS 'n days, hours, minutes or seconds as an interval of days and time';

CREATE FUNCTION numtoyminterval(n pg_catalog.numeric, interval_unit pg_catalog.text)
RETURNS pg_catalog.interval AS 'MODULE_PATHNAME', 'velmic_numtoyminterval'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.numtoyminterval(pg_catalog.numeric, pg_catalog.text) IS 'n years or months as an interval of months, rounded to a whole month';

CREATE FUNCTION numtoyminterval(n double precision, interval_unit pg_catalog.text)
RETURNS pg_catalog.interval AS 'MODULE_PATHNAME', 'velmic_numtoyminterval_float8'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.numtoyminterval(double precision, pg_catalog.text) IS 'n years or months as an interval of months, rounded to a whole month';

CREATE FUNCTION to_dsinterval(str pg_catalog.text)
RETURNS pg_catalog.interval AS 'MODULE_PATHNAME', 'velmic_to_dsinterval'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.to_dsinterval(pg_catalog.text) IS 'Interval of days and time read from ''[+|-]days hh:mi:ss[.f]'' or an ISO 8601 duration such as ''P100DT05H''';

CREATE FUNCTION to_yminterval(str pg_catalog.text)
RETURNS pg_catalog.interval AS 'MODULE_PATHNAME', 'velmic_to_yminterval'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.to_yminterval(pg_catalog.text) IS 'Interval of months read from ''[+|-]years-months'' or an ISO 8601 duration such as ''P1Y2M''';

CREATE FUNCTION to_char(pg_catalog.interval)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_to_char_interval'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.to_char(pg_catalog.interval) IS 'Oracle''s text of an interval: ''+YY-MM'' or ''+DD HH:MI:SS.FFFFFF''';
