-- Oracle's time zone functions: systimestamp, from_tz, new_time, tz_offset,
-- sys_extract_utc and to_timestamp_tz.

CREATE FUNCTION systimestamp()
RETURNS pg_catalog.timestamptz AS 'MODULE_PATHNAME', 'velmic_systimestamp'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.systimestamp() IS 'The current date and time with time zone (the start of the statement)';

CREATE FUNCTION from_tz(timestamp_value pg_catalog.timestamp, time_zone_value pg_catalog.text)
RETURNS pg_catalog.timestamptz AS 'MODULE_PATHNAME', 'velmic_from_tz'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.from_tz(pg_catalog.timestamp, pg_catalog.text) IS 'The timestamp read in a time zone given as ''[+|-]hh:mi'' or a region name';

CREATE FUNCTION new_time(date pg_catalog.timestamp, zone1 pg_catalog.text, zone2 pg_catalog.text)
RETURNS pg_catalog.timestamp AS 'MODULE_PATHNAME', 'velmic_new_time'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.new_time(pg_catalog.timestamp, pg_catalog.text, pg_catalog.text) IS 'The date and time in zone1 seen in zone2, for Oracle''s zones AST..YDT and GMT (BST is Bering time)';

CREATE FUNCTION tz_offset(zone pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_tz_offset'
LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.tz_offset(pg_catalog.text) IS 'The offset ''+hh:mi'' from UTC a zone, SESSIONTIMEZONE or DBTIMEZONE has now';

CREATE FUNCTION sys_extract_utc(datetime_with_tz pg_catalog.timestamptz)
RETURNS pg_catalog.timestamp AS 'MODULE_PATHNAME', 'velmic_sys_extract_utc'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.sys_extract_utc(pg_catalog.timestamptz) IS 'The UTC date and time of a timestamp with time zone';

CREATE FUNCTION to_timestamp_tz(pg_catalog.text, pg_catalog.text, nlsparam pg_catalog.text DEFAULT NULL)
RETURNS pg_catalog.timestamptz AS 'MODULE_PATHNAME', 'velmic_fmt_to_timestamp_tz'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.to_timestamp_tz(pg_catalog.text, pg_catalog.text, pg_catalog.text) IS 'Timestamp with time zone read by an Oracle datetime format model (TZH, TZM, TZR, TZD)';
