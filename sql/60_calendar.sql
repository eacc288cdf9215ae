-- Date and time functions: month and weekday arithmetic, truncation and
-- rounding by format, to_date, sysdate and the time zones.

CREATE FUNCTION add_months(pg_catalog.date, integer)
RETURNS pg_catalog.date AS 'MODULE_PATHNAME', 'add_months'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.add_months(pg_catalog.date, integer) IS 'Adds months to a date; a month end stays a month end, a day past the target month''s end is clipped';

CREATE FUNCTION last_day(pg_catalog.date)
RETURNS pg_catalog.date AS 'MODULE_PATHNAME', 'last_day'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.last_day(pg_catalog.date) IS 'Returns the last day of the date''s month';

CREATE FUNCTION months_between(pg_catalog.date, pg_catalog.date)
RETURNS numeric AS 'MODULE_PATHNAME', 'months_between'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.months_between(pg_catalog.date, pg_catalog.date) IS 'Returns the months from the second date to the first, the fraction in 31-day months';

CREATE FUNCTION next_day(pg_catalog.date, pg_catalog.text)
RETURNS pg_catalog.date AS 'MODULE_PATHNAME', 'next_day'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.next_day(pg_catalog.date, pg_catalog.text) IS 'Returns the first later date on the named weekday';

CREATE FUNCTION next_day(pg_catalog.date, integer)
RETURNS pg_catalog.date AS 'MODULE_PATHNAME', 'next_day_by_index'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.next_day(pg_catalog.date, integer) IS 'Returns the first later date on weekday 1 (Sunday) to 7 (Saturday)';

CREATE FUNCTION trunc(pg_catalog.date, fmt pg_catalog.text DEFAULT 'DD')
RETURNS pg_catalog.date AS 'MODULE_PATHNAME', 'ora_date_trunc'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.trunc(pg_catalog.date, pg_catalog.text) IS 'Truncates a date to the start of the unit the format names (default DD)';

CREATE FUNCTION round(pg_catalog.date, fmt pg_catalog.text DEFAULT 'DD')
RETURNS pg_catalog.date AS 'MODULE_PATHNAME', 'ora_date_round'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.round(pg_catalog.date, pg_catalog.text) IS 'Rounds a date to the nearest start of the unit the format names (default DD)';

CREATE FUNCTION trunc(timestamp, fmt pg_catalog.text DEFAULT 'DD')
RETURNS timestamp AS 'MODULE_PATHNAME', 'ora_timestamp_trunc'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.trunc(timestamp, pg_catalog.text) IS 'Truncates a timestamp to the start of the unit the format names (default DD)';

CREATE FUNCTION round(timestamp, fmt pg_catalog.text DEFAULT 'DD')
RETURNS timestamp AS 'MODULE_PATHNAME', 'ora_timestamp_round'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.round(timestamp, pg_catalog.text) IS 'Rounds a timestamp to the nearest start of the unit the format names (default DD)';

CREATE FUNCTION trunc(pg_catalog.timestamptz, fmt pg_catalog.text DEFAULT 'DD')
RETURNS pg_catalog.timestamptz AS 'MODULE_PATHNAME', 'ora_timestamptz_trunc'
LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.trunc(pg_catalog.timestamptz, pg_catalog.text) IS 'Truncates a timestamptz in the session time zone to the start of the unit the format names (default DD)';

CREATE FUNCTION round(pg_catalog.timestamptz, fmt pg_catalog.text DEFAULT 'DD')
RETURNS pg_catalog.timestamptz AS 'MODULE_PATHNAME', 'ora_timestamptz_round'
LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.round(pg_catalog.timestamptz, pg_catalog.text) IS 'Rounds a timestamptz in the session time zone to the nearest start of the unit the format names (default DD)';

CREATE FUNCTION oracle.to_date(pg_catalog.text)
RETURNS timestamp AS 'MODULE_PATHNAME', 'ora_to_date'
LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_date(pg_catalog.text) IS 'Reads a timestamp under velmic.nls_date_format (or the server''s input rules when unset), by Oracle''s format rules under velmic.compatibility = oracle; the empty string gives NULL';

-- to_date(text, fmt) and the other format-model functions: 62_format_models.sql.

CREATE FUNCTION sysdate()
RETURNS timestamp AS 'MODULE_PATHNAME', 'velmic_sysdate'
LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.sysdate() IS 'Returns the statement''s start time in velmic.timezone, to the second';

CREATE FUNCTION sessiontimezone()
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_sessiontimezone'
LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.sessiontimezone() IS 'Returns the session''s TimeZone setting';

CREATE FUNCTION dbtimezone()
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_dbtimezone'
LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.dbtimezone() IS 'Returns velmic.timezone, the time zone of sysdate';

-- Migrated code holds Oracle dates in timestamp columns: the same
-- functions on timestamp keep the time of day, and the timestamptz forms
-- work in the session's time zone (they also let bare literals resolve).

CREATE FUNCTION add_months(timestamp, integer)
RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN pg_catalog.isfinite($1)
            THEN @extschema@.add_months($1::pg_catalog.date, $2) OPERATOR(pg_catalog.+) $1::pg_catalog.time
            ELSE $1 END;
COMMENT ON FUNCTION @extschema@.add_months(timestamp, integer) IS 'Adds months to a timestamp, keeping the time of day';

CREATE FUNCTION add_months(pg_catalog.timestamptz, integer)
RETURNS pg_catalog.timestamptz LANGUAGE sql STABLE PARALLEL SAFE
RETURN @extschema@.add_months($1::pg_catalog.timestamp, $2)::pg_catalog.timestamptz;
COMMENT ON FUNCTION @extschema@.add_months(pg_catalog.timestamptz, integer) IS 'Adds months to a timestamptz in the session time zone, keeping the time of day';

-- Other numeric month counts (smallint, bigint, numeric, real) resolve to
-- these; a fraction is dropped, as Oracle does when it converts the count.
CREATE FUNCTION add_months(pg_catalog.date, double precision)
RETURNS pg_catalog.date LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN @extschema@.add_months($1, pg_catalog.trunc($2)::pg_catalog.int4);
COMMENT ON FUNCTION @extschema@.add_months(pg_catalog.date, double precision) IS 'Adds the whole part of a month count to a date';

CREATE FUNCTION add_months(timestamp, double precision)
RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN @extschema@.add_months($1, pg_catalog.trunc($2)::pg_catalog.int4);
COMMENT ON FUNCTION @extschema@.add_months(timestamp, double precision) IS 'Adds the whole part of a month count to a timestamp, keeping the time of day';

CREATE FUNCTION add_months(pg_catalog.timestamptz, double precision)
RETURNS pg_catalog.timestamptz LANGUAGE sql STABLE PARALLEL SAFE
RETURN @extschema@.add_months($1, pg_catalog.trunc($2)::pg_catalog.int4);
COMMENT ON FUNCTION @extschema@.add_months(pg_catalog.timestamptz, double precision) IS 'Adds the whole part of a month count to a timestamptz in the session time zone';

CREATE FUNCTION last_day(timestamp)
RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN pg_catalog.isfinite($1)
            THEN @extschema@.last_day($1::pg_catalog.date) OPERATOR(pg_catalog.+) $1::pg_catalog.time
            ELSE $1 END;
COMMENT ON FUNCTION @extschema@.last_day(timestamp) IS 'Returns the last day of the timestamp''s month at the same time of day';

CREATE FUNCTION last_day(pg_catalog.timestamptz)
RETURNS pg_catalog.timestamptz LANGUAGE sql STABLE PARALLEL SAFE
RETURN @extschema@.last_day($1::pg_catalog.timestamp)::pg_catalog.timestamptz;
COMMENT ON FUNCTION @extschema@.last_day(pg_catalog.timestamptz) IS 'Returns the last day of the month in the session time zone at the same time of day';

CREATE FUNCTION next_day(timestamp, pg_catalog.text)
RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN pg_catalog.isfinite($1)
            THEN @extschema@.next_day($1::pg_catalog.date, $2) OPERATOR(pg_catalog.+) $1::pg_catalog.time
            ELSE @extschema@.next_day($1::pg_catalog.date, $2)::pg_catalog.timestamp END;
COMMENT ON FUNCTION @extschema@.next_day(timestamp, pg_catalog.text) IS 'Returns the first later day on the named weekday at the same time of day';

CREATE FUNCTION next_day(pg_catalog.timestamptz, pg_catalog.text)
RETURNS pg_catalog.timestamptz LANGUAGE sql STABLE PARALLEL SAFE
RETURN @extschema@.next_day($1::pg_catalog.timestamp, $2)::pg_catalog.timestamptz;
COMMENT ON FUNCTION @extschema@.next_day(pg_catalog.timestamptz, pg_catalog.text) IS 'Returns the first later day on the named weekday in the session time zone at the same time of day';

CREATE FUNCTION next_day(timestamp, integer)
RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN pg_catalog.isfinite($1)
            THEN @extschema@.next_day($1::pg_catalog.date, $2) OPERATOR(pg_catalog.+) $1::pg_catalog.time
            ELSE @extschema@.next_day($1::pg_catalog.date, $2)::pg_catalog.timestamp END;
COMMENT ON FUNCTION @extschema@.next_day(timestamp, integer) IS 'Returns the first later day on weekday 1 (Sunday) to 7 (Saturday) at the same time of day';

CREATE FUNCTION next_day(pg_catalog.timestamptz, integer)
RETURNS pg_catalog.timestamptz LANGUAGE sql STABLE PARALLEL SAFE
RETURN @extschema@.next_day($1::pg_catalog.timestamp, $2)::pg_catalog.timestamptz;
COMMENT ON FUNCTION @extschema@.next_day(pg_catalog.timestamptz, integer) IS 'Returns the first later day on weekday 1 (Sunday) to 7 (Saturday) in the session time zone';

-- Oracle counts the time of day in the fraction, except between equal days
-- of the month or two month ends, which are whole months apart.
CREATE FUNCTION months_between(timestamp, timestamp)
RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE
    WHEN NOT pg_catalog.isfinite($1) OR NOT pg_catalog.isfinite($2)
        THEN @extschema@.months_between($1::pg_catalog.date, $2::pg_catalog.date)
    WHEN pg_catalog.date_part('day', $1) OPERATOR(pg_catalog.=) pg_catalog.date_part('day', $2)
      OR ($1::pg_catalog.date OPERATOR(pg_catalog.=) @extschema@.last_day($1::pg_catalog.date)
          AND $2::pg_catalog.date OPERATOR(pg_catalog.=) @extschema@.last_day($2::pg_catalog.date))
        THEN @extschema@.months_between($1::pg_catalog.date, $2::pg_catalog.date)
    -- OPERATOR() forms all bind alike, so the arithmetic is fully parenthesized.
    ELSE (((((pg_catalog.date_part('year', $1) OPERATOR(pg_catalog.-) pg_catalog.date_part('year', $2))
              OPERATOR(pg_catalog.*) 12)
            OPERATOR(pg_catalog.+) pg_catalog.date_part('month', $1))
           OPERATOR(pg_catalog.-) pg_catalog.date_part('month', $2))
          OPERATOR(pg_catalog.+) (((pg_catalog.date_part('day', $1) OPERATOR(pg_catalog.-) pg_catalog.date_part('day', $2))
                                   OPERATOR(pg_catalog.+) ((pg_catalog.date_part('epoch', $1::pg_catalog.time)
                                                            OPERATOR(pg_catalog.-) pg_catalog.date_part('epoch', $2::pg_catalog.time))
                                                           OPERATOR(pg_catalog./) 86400))
                                  OPERATOR(pg_catalog./) 31)
         )::pg_catalog.numeric
END;
COMMENT ON FUNCTION @extschema@.months_between(timestamp, timestamp) IS 'Returns the months from the second timestamp to the first, the fraction (time of day included) in 31-day months';

CREATE FUNCTION months_between(pg_catalog.timestamptz, pg_catalog.timestamptz)
RETURNS numeric LANGUAGE sql STABLE PARALLEL SAFE
RETURN @extschema@.months_between($1::pg_catalog.timestamp, $2::pg_catalog.timestamp);
COMMENT ON FUNCTION @extschema@.months_between(pg_catalog.timestamptz, pg_catalog.timestamptz) IS 'Returns the months between two timestamptz values in the session time zone';
