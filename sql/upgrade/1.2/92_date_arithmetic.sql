-- 92_date_arithmetic: what 1.2 adds.

-- Oracle's DATE - DATE: the days between two timestamps as a number
-- (fractions included), so that (d2 - d1) * 24 * 60 is minutes. date -
-- date is the built-in's integer of days already.
CREATE FUNCTION oracle.timestamp_mi_timestamp(timestamp, timestamp) RETURNS numeric
AS 'MODULE_PATHNAME', 'ora_timestamp_mi_timestamp' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.timestamp_mi_timestamp(timestamp, timestamp) IS 'The days between two timestamps as a number, fractions included';

CREATE FUNCTION oracle.timestamptz_mi_timestamptz(timestamp with time zone, timestamp with time zone) RETURNS numeric
AS 'MODULE_PATHNAME', 'ora_timestamptz_mi_timestamptz' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.timestamptz_mi_timestamptz(timestamp with time zone, timestamp with time zone) IS 'The days between two timestamps with time zone as a number, fractions included';

CREATE OPERATOR oracle.- (LEFTARG = timestamp, RIGHTARG = timestamp, FUNCTION = oracle.timestamp_mi_timestamp);
CREATE OPERATOR oracle.- (LEFTARG = timestamp with time zone, RIGHTARG = timestamp with time zone,
                          FUNCTION = oracle.timestamptz_mi_timestamptz);
COMMENT ON OPERATOR oracle.- (timestamp, timestamp) IS 'Oracle date arithmetic: the days between two dates as a number';
COMMENT ON OPERATOR oracle.- (timestamp with time zone, timestamp with time zone) IS 'Oracle date arithmetic: the days between two dates as a number';
