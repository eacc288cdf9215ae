-- Oracle date arithmetic: timestamp + days, days + timestamp and
-- timestamp - days, fractions of days included. The operators are in
-- oracle, so only sessions with the Oracle search_path see them. Because a
-- quoted literal next to a timestamp (ts + '1 day') would otherwise match
-- both the built-in interval operator and the numeric one, text operands
-- get operators of their own that keep the built-in meaning (an interval).

CREATE FUNCTION oracle.timestamp_pl_days(timestamp, numeric) RETURNS timestamp
AS 'MODULE_PATHNAME', 'ora_timestamp_pl_days' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.timestamp_pl_days(timestamp, numeric) IS 'The timestamp a number of days (fractions included) later';

CREATE FUNCTION oracle.days_pl_timestamp(numeric, timestamp) RETURNS timestamp
AS 'MODULE_PATHNAME', 'ora_days_pl_timestamp' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.days_pl_timestamp(numeric, timestamp) IS 'The timestamp a number of days (fractions included) later';

CREATE FUNCTION oracle.timestamp_mi_days(timestamp, numeric) RETURNS timestamp
AS 'MODULE_PATHNAME', 'ora_timestamp_mi_days' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.timestamp_mi_days(timestamp, numeric) IS 'The timestamp a number of days (fractions included) earlier';

CREATE FUNCTION oracle.timestamp_pl_text(timestamp, pg_catalog.text) RETURNS timestamp
LANGUAGE sql STABLE STRICT PARALLEL SAFE
BEGIN ATOMIC SELECT $1 OPERATOR(pg_catalog.+) CAST($2 AS pg_catalog.interval); END;
COMMENT ON FUNCTION oracle.timestamp_pl_text(timestamp, pg_catalog.text) IS 'The timestamp plus a text read as an interval, as the built-in operator does';

CREATE FUNCTION oracle.text_pl_timestamp(pg_catalog.text, timestamp) RETURNS timestamp
LANGUAGE sql STABLE STRICT PARALLEL SAFE
BEGIN ATOMIC SELECT CAST($1 AS pg_catalog.interval) OPERATOR(pg_catalog.+) $2; END;
COMMENT ON FUNCTION oracle.text_pl_timestamp(pg_catalog.text, timestamp) IS 'The timestamp plus a text read as an interval, as the built-in operator does';

CREATE OPERATOR oracle.+ (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = oracle.timestamp_pl_days);
CREATE OPERATOR oracle.+ (LEFTARG = numeric, RIGHTARG = timestamp, FUNCTION = oracle.days_pl_timestamp,
                          COMMUTATOR = OPERATOR(oracle.+));
CREATE OPERATOR oracle.- (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = oracle.timestamp_mi_days);
CREATE OPERATOR oracle.+ (LEFTARG = timestamp, RIGHTARG = pg_catalog.text, FUNCTION = oracle.timestamp_pl_text);
CREATE OPERATOR oracle.+ (LEFTARG = pg_catalog.text, RIGHTARG = timestamp, FUNCTION = oracle.text_pl_timestamp,
                          COMMUTATOR = OPERATOR(oracle.+));
COMMENT ON OPERATOR oracle.+ (timestamp, numeric) IS 'Oracle date arithmetic: a number of days later';
COMMENT ON OPERATOR oracle.+ (numeric, timestamp) IS 'Oracle date arithmetic: a number of days later';
COMMENT ON OPERATOR oracle.- (timestamp, numeric) IS 'Oracle date arithmetic: a number of days earlier';
COMMENT ON OPERATOR oracle.+ (timestamp, pg_catalog.text) IS 'A text read as an interval, as the built-in timestamp + interval';
COMMENT ON OPERATOR oracle.+ (pg_catalog.text, timestamp) IS 'A text read as an interval, as the built-in interval + timestamp';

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
