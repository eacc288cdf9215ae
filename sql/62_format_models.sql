-- Oracle format models: to_char of dates, timestamps and numbers, and
-- to_date, to_timestamp and to_number reading text, by a model and an
-- optional NLS parameter string. One C engine parses every model.

CREATE OR REPLACE FUNCTION oracle.to_date(pg_catalog.text, pg_catalog.text)
RETURNS pg_catalog.timestamp AS 'MODULE_PATHNAME', 'velmic_fmt_to_date'
LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_date(pg_catalog.text, pg_catalog.text) IS 'Reads a date, time of day included, by an Oracle datetime format model; the empty string gives NULL';

CREATE FUNCTION oracle.to_date(pg_catalog.text, pg_catalog.text, nlsparam pg_catalog.text)
RETURNS pg_catalog.timestamp AS 'MODULE_PATHNAME', 'velmic_fmt_to_date'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_date(pg_catalog.text, pg_catalog.text, pg_catalog.text) IS 'Reads a date by an Oracle datetime format model under an NLS parameter string (NLS_DATE_LANGUAGE)';

CREATE FUNCTION oracle.to_date(pg_catalog.numeric, pg_catalog.text, nlsparam pg_catalog.text DEFAULT NULL)
RETURNS pg_catalog.timestamp AS 'MODULE_PATHNAME', 'velmic_fmt_to_date_numeric'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_date(pg_catalog.numeric, pg_catalog.text, pg_catalog.text) IS 'Reads the digits of a number as a date by an Oracle datetime format model (to_date(2460000, ''J''))';

CREATE FUNCTION oracle.to_timestamp(pg_catalog.text, pg_catalog.text, nlsparam pg_catalog.text DEFAULT NULL)
RETURNS pg_catalog.timestamp AS 'MODULE_PATHNAME', 'velmic_fmt_to_timestamp'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_timestamp(pg_catalog.text, pg_catalog.text, pg_catalog.text) IS 'Reads a timestamp with fractional seconds by an Oracle datetime format model; the empty string gives NULL';

CREATE FUNCTION oracle.to_char(pg_catalog.timestamp, pg_catalog.text, nlsparam pg_catalog.text DEFAULT NULL)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_fmt_char_timestamp'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(pg_catalog.timestamp, pg_catalog.text, pg_catalog.text) IS 'Text of a timestamp by an Oracle datetime format model';

CREATE FUNCTION oracle.to_char(pg_catalog.timestamptz, pg_catalog.text, nlsparam pg_catalog.text DEFAULT NULL)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_fmt_char_timestamptz'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(pg_catalog.timestamptz, pg_catalog.text, pg_catalog.text) IS 'Text of a timestamptz in the session time zone by an Oracle datetime format model';

CREATE FUNCTION oracle.to_char(pg_catalog.date, pg_catalog.text, nlsparam pg_catalog.text DEFAULT NULL)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_fmt_char_date'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(pg_catalog.date, pg_catalog.text, pg_catalog.text) IS 'Text of a date by an Oracle datetime format model';

CREATE FUNCTION oracle.to_char(pg_catalog.numeric, pg_catalog.text, nlsparam pg_catalog.text DEFAULT NULL)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_fmt_char_numeric'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(pg_catalog.numeric, pg_catalog.text, pg_catalog.text) IS 'Text of a number by an Oracle number format model';

CREATE FUNCTION oracle.to_char(pg_catalog.float8, pg_catalog.text, nlsparam pg_catalog.text DEFAULT NULL)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_fmt_char_float8'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(pg_catalog.float8, pg_catalog.text, pg_catalog.text) IS 'Text of a number by an Oracle number format model';

CREATE FUNCTION oracle.to_char(pg_catalog.float4, pg_catalog.text, nlsparam pg_catalog.text DEFAULT NULL)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_fmt_char_float4'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(pg_catalog.float4, pg_catalog.text, pg_catalog.text) IS 'Text of a number by an Oracle number format model';

CREATE FUNCTION oracle.to_char(pg_catalog.int4, pg_catalog.text, nlsparam pg_catalog.text DEFAULT NULL)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_fmt_char_int4'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(pg_catalog.int4, pg_catalog.text, pg_catalog.text) IS 'Text of an integer by an Oracle number format model';

CREATE FUNCTION oracle.to_char(pg_catalog.int8, pg_catalog.text, nlsparam pg_catalog.text DEFAULT NULL)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_fmt_char_int8'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(pg_catalog.int8, pg_catalog.text, pg_catalog.text) IS 'Text of an integer by an Oracle number format model';

CREATE FUNCTION oracle.to_number(pg_catalog.text, pg_catalog.text, nlsparam pg_catalog.text DEFAULT NULL)
RETURNS pg_catalog.numeric AS 'MODULE_PATHNAME', 'velmic_fmt_to_number'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_number(pg_catalog.text, pg_catalog.text, pg_catalog.text) IS 'Number read from text by an Oracle number format model; the empty string gives NULL';
