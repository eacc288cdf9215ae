-- Date and time functions: month and weekday arithmetic, truncation and
-- rounding by format, to_date, sysdate and the time zones.

CREATE FUNCTION add_months(date, integer)
RETURNS date AS 'MODULE_PATHNAME', 'add_months'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION add_months(date, integer) IS 'Adds months to a date; a month end stays a month end, a day past the target month''s end is clipped';

CREATE FUNCTION last_day(date)
RETURNS date AS 'MODULE_PATHNAME', 'last_day'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION last_day(date) IS 'Returns the last day of the date''s month';

CREATE FUNCTION months_between(date, date)
RETURNS numeric AS 'MODULE_PATHNAME', 'months_between'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION months_between(date, date) IS 'Returns the months from the second date to the first, the fraction in 31-day months';

CREATE FUNCTION next_day(date, text)
RETURNS date AS 'MODULE_PATHNAME', 'next_day'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION next_day(date, text) IS 'Returns the first later date on the named weekday';

CREATE FUNCTION next_day(date, integer)
RETURNS date AS 'MODULE_PATHNAME', 'next_day_by_index'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION next_day(date, integer) IS 'Returns the first later date on weekday 1 (Sunday) to 7 (Saturday)';

CREATE FUNCTION trunc(date, fmt text DEFAULT 'DD')
RETURNS date AS 'MODULE_PATHNAME', 'ora_date_trunc'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION trunc(date, text) IS 'Truncates a date to the start of the unit the format names (default DD)';

CREATE FUNCTION round(date, fmt text DEFAULT 'DD')
RETURNS date AS 'MODULE_PATHNAME', 'ora_date_round'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION round(date, text) IS 'Rounds a date to the nearest start of the unit the format names (default DD)';

CREATE FUNCTION trunc(timestamp, fmt text DEFAULT 'DD')
RETURNS timestamp AS 'MODULE_PATHNAME', 'ora_timestamp_trunc'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION trunc(timestamp, text) IS 'Truncates a timestamp to the start of the unit the format names (default DD)';

CREATE FUNCTION round(timestamp, fmt text DEFAULT 'DD')
RETURNS timestamp AS 'MODULE_PATHNAME', 'ora_timestamp_round'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION round(timestamp, text) IS 'Rounds a timestamp to the nearest start of the unit the format names (default DD)';

CREATE FUNCTION trunc(timestamptz, fmt text DEFAULT 'DD')
RETURNS timestamptz AS 'MODULE_PATHNAME', 'ora_timestamptz_trunc'
LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION trunc(timestamptz, text) IS 'Truncates a timestamptz in the session time zone to the start of the unit the format names (default DD)';

CREATE FUNCTION round(timestamptz, fmt text DEFAULT 'DD')
RETURNS timestamptz AS 'MODULE_PATHNAME', 'ora_timestamptz_round'
LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION round(timestamptz, text) IS 'Rounds a timestamptz in the session time zone to the nearest start of the unit the format names (default DD)';

CREATE FUNCTION oracle.to_date(text)
RETURNS timestamp AS 'MODULE_PATHNAME', 'ora_to_date'
LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_date(text) IS 'Reads a timestamp under velmic.nls_date_format (or the server''s input rules when unset); the empty string gives NULL';

-- to_date(text, fmt) and the other format-model functions: 62_format_models.sql.

CREATE FUNCTION sysdate()
RETURNS timestamp AS 'MODULE_PATHNAME', 'velmic_sysdate'
LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION sysdate() IS 'Returns the statement''s start time in velmic.timezone, to the second';

CREATE FUNCTION sessiontimezone()
RETURNS text AS 'MODULE_PATHNAME', 'velmic_sessiontimezone'
LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION sessiontimezone() IS 'Returns the session''s TimeZone setting';

CREATE FUNCTION dbtimezone()
RETURNS text AS 'MODULE_PATHNAME', 'velmic_dbtimezone'
LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION dbtimezone() IS 'Returns velmic.timezone, the time zone of sysdate';

-- Migrated code holds Oracle dates in timestamp columns: the same
-- functions on timestamp keep the time of day, and the timestamptz forms
-- work in the session's time zone (they also let bare literals resolve).

CREATE FUNCTION add_months(timestamp, integer)
RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN pg_catalog.isfinite($1) THEN add_months($1::date, $2) + $1::time ELSE $1 END;
COMMENT ON FUNCTION add_months(timestamp, integer) IS 'Adds months to a timestamp, keeping the time of day';

CREATE FUNCTION add_months(timestamptz, integer)
RETURNS timestamptz LANGUAGE sql STABLE PARALLEL SAFE
RETURN add_months($1::timestamp, $2)::timestamptz;
COMMENT ON FUNCTION add_months(timestamptz, integer) IS 'Adds months to a timestamptz in the session time zone, keeping the time of day';

-- Other numeric month counts (smallint, bigint, numeric, real) resolve to
-- these; a fraction is dropped, as Oracle does when it converts the count.
CREATE FUNCTION add_months(date, double precision)
RETURNS date LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN add_months($1, pg_catalog.trunc($2)::integer);
COMMENT ON FUNCTION add_months(date, double precision) IS 'Adds the whole part of a month count to a date';

CREATE FUNCTION add_months(timestamp, double precision)
RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN add_months($1, pg_catalog.trunc($2)::integer);
COMMENT ON FUNCTION add_months(timestamp, double precision) IS 'Adds the whole part of a month count to a timestamp, keeping the time of day';

CREATE FUNCTION add_months(timestamptz, double precision)
RETURNS timestamptz LANGUAGE sql STABLE PARALLEL SAFE
RETURN add_months($1, pg_catalog.trunc($2)::integer);
COMMENT ON FUNCTION add_months(timestamptz, double precision) IS 'Adds the whole part of a month count to a timestamptz in the session time zone';

CREATE FUNCTION last_day(timestamp)
RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN pg_catalog.isfinite($1) THEN last_day($1::date) + $1::time ELSE $1 END;
COMMENT ON FUNCTION last_day(timestamp) IS 'Returns the last day of the timestamp''s month at the same time of day';

CREATE FUNCTION last_day(timestamptz)
RETURNS timestamptz LANGUAGE sql STABLE PARALLEL SAFE
RETURN last_day($1::timestamp)::timestamptz;
COMMENT ON FUNCTION last_day(timestamptz) IS 'Returns the last day of the month in the session time zone at the same time of day';

CREATE FUNCTION next_day(timestamp, text)
RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN pg_catalog.isfinite($1) THEN next_day($1::date, $2) + $1::time
            ELSE next_day($1::date, $2)::timestamp END;
COMMENT ON FUNCTION next_day(timestamp, text) IS 'Returns the first later day on the named weekday at the same time of day';

CREATE FUNCTION next_day(timestamptz, text)
RETURNS timestamptz LANGUAGE sql STABLE PARALLEL SAFE
RETURN next_day($1::timestamp, $2)::timestamptz;
COMMENT ON FUNCTION next_day(timestamptz, text) IS 'Returns the first later day on the named weekday in the session time zone at the same time of day';

CREATE FUNCTION next_day(timestamp, integer)
RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN pg_catalog.isfinite($1) THEN next_day($1::date, $2) + $1::time
            ELSE next_day($1::date, $2)::timestamp END;
COMMENT ON FUNCTION next_day(timestamp, integer) IS 'Returns the first later day on weekday 1 (Sunday) to 7 (Saturday) at the same time of day';

CREATE FUNCTION next_day(timestamptz, integer)
RETURNS timestamptz LANGUAGE sql STABLE PARALLEL SAFE
RETURN next_day($1::timestamp, $2)::timestamptz;
COMMENT ON FUNCTION next_day(timestamptz, integer) IS 'Returns the first later day on weekday 1 (Sunday) to 7 (Saturday) in the session time zone';

-- Oracle counts the time of day in the fraction, except between equal days
-- of the month or two month ends, which are whole months apart.
CREATE FUNCTION months_between(timestamp, timestamp)
RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE
    WHEN NOT pg_catalog.isfinite($1) OR NOT pg_catalog.isfinite($2)
        THEN months_between($1::date, $2::date)
    WHEN pg_catalog.date_part('day', $1) = pg_catalog.date_part('day', $2)
      OR ($1::date = last_day($1::date) AND $2::date = last_day($2::date))
        THEN months_between($1::date, $2::date)
    ELSE ((pg_catalog.date_part('year', $1) - pg_catalog.date_part('year', $2)) * 12
          + pg_catalog.date_part('month', $1) - pg_catalog.date_part('month', $2)
          + (pg_catalog.date_part('day', $1) - pg_catalog.date_part('day', $2)
             + (pg_catalog.date_part('epoch', $1::time) - pg_catalog.date_part('epoch', $2::time)) / 86400) / 31
         )::numeric
END;
COMMENT ON FUNCTION months_between(timestamp, timestamp) IS 'Returns the months from the second timestamp to the first, the fraction (time of day included) in 31-day months';

CREATE FUNCTION months_between(timestamptz, timestamptz)
RETURNS numeric LANGUAGE sql STABLE PARALLEL SAFE
RETURN months_between($1::timestamp, $2::timestamp);
COMMENT ON FUNCTION months_between(timestamptz, timestamptz) IS 'Returns the months between two timestamptz values in the session time zone';
