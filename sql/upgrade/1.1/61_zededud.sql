COMMENT ON SCHEMA zededud IS 'The session''s business-day calendar: holidays, weekends and business-day arithmetic';

CREATE OR REPLACE FUNCTION zededud.add_bizdays(day pg_catalog.timestamp, days integer) RETURNS pg_catalog.timestamp
LANGUAGE sql VOLATILE PARALLEL RESTRICTED
RETURN CASE WHEN pg_catalog.isfinite(day)
            THEN (zededud.add_bizdays(day::pg_catalog.date, days) OPERATOR(pg_catalog.+) day::pg_catalog.time)::pg_catalog.timestamp ELSE day END;

CREATE OR REPLACE FUNCTION zededud.nearest_bizday(day pg_catalog.timestamp) RETURNS pg_catalog.timestamp
LANGUAGE sql VOLATILE PARALLEL RESTRICTED
RETURN CASE WHEN pg_catalog.isfinite(day)
            THEN (zededud.nearest_bizday(day::pg_catalog.date) OPERATOR(pg_catalog.+) day::pg_catalog.time)::pg_catalog.timestamp ELSE day END;

CREATE OR REPLACE FUNCTION zededud.next_bizday(day pg_catalog.timestamp) RETURNS pg_catalog.timestamp
LANGUAGE sql VOLATILE PARALLEL RESTRICTED
RETURN CASE WHEN pg_catalog.isfinite(day)
            THEN (zededud.next_bizday(day::pg_catalog.date) OPERATOR(pg_catalog.+) day::pg_catalog.time)::pg_catalog.timestamp ELSE day END;

CREATE OR REPLACE FUNCTION zededud.prev_bizday(day pg_catalog.timestamp) RETURNS pg_catalog.timestamp
LANGUAGE sql VOLATILE PARALLEL RESTRICTED
RETURN CASE WHEN pg_catalog.isfinite(day)
            THEN (zededud.prev_bizday(day::pg_catalog.date) OPERATOR(pg_catalog.+) day::pg_catalog.time)::pg_catalog.timestamp ELSE day END;

CREATE OR REPLACE FUNCTION zededud.bizdays_between(day1 pg_catalog.timestamp, day2 pg_catalog.timestamp) RETURNS integer
LANGUAGE sql VOLATILE PARALLEL RESTRICTED
RETURN zededud.bizdays_between(day1::pg_catalog.date, day2::pg_catalog.date);

CREATE OR REPLACE FUNCTION zededud.isbizday(day pg_catalog.timestamp) RETURNS boolean
LANGUAGE sql VOLATILE PARALLEL RESTRICTED
RETURN zededud.isbizday(day::pg_catalog.date);

CREATE OR REPLACE FUNCTION zededud.set_nonbizday(day pg_catalog.timestamp, repeat boolean DEFAULT false) RETURNS pg_catalog.void
LANGUAGE sql VOLATILE PARALLEL UNSAFE
RETURN zededud.set_nonbizday(day::pg_catalog.date, repeat);

CREATE OR REPLACE FUNCTION zededud.unset_nonbizday(day pg_catalog.timestamp, repeat boolean DEFAULT false) RETURNS pg_catalog.void
LANGUAGE sql VOLATILE PARALLEL UNSAFE
RETURN zededud.unset_nonbizday(day::pg_catalog.date, repeat);

CREATE OR REPLACE FUNCTION zededud.days_inmonth(day pg_catalog.timestamp) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN zededud.days_inmonth(day::pg_catalog.date);

CREATE OR REPLACE FUNCTION zededud.isleapyear(day pg_catalog.timestamp) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN zededud.isleapyear(day::pg_catalog.date);

CREATE OR REPLACE FUNCTION zededud.add_bizdays(day pg_catalog.timestamptz, days integer) RETURNS pg_catalog.timestamptz
LANGUAGE sql VOLATILE PARALLEL RESTRICTED
RETURN CASE WHEN pg_catalog.isfinite(day)
            THEN (zededud.add_bizdays(day::pg_catalog.date, days) OPERATOR(pg_catalog.+) day::pg_catalog.time)::pg_catalog.timestamptz ELSE day END;

CREATE OR REPLACE FUNCTION zededud.nearest_bizday(day pg_catalog.timestamptz) RETURNS pg_catalog.timestamptz
LANGUAGE sql VOLATILE PARALLEL RESTRICTED
RETURN CASE WHEN pg_catalog.isfinite(day)
            THEN (zededud.nearest_bizday(day::pg_catalog.date) OPERATOR(pg_catalog.+) day::pg_catalog.time)::pg_catalog.timestamptz ELSE day END;

CREATE OR REPLACE FUNCTION zededud.next_bizday(day pg_catalog.timestamptz) RETURNS pg_catalog.timestamptz
LANGUAGE sql VOLATILE PARALLEL RESTRICTED
RETURN CASE WHEN pg_catalog.isfinite(day)
            THEN (zededud.next_bizday(day::pg_catalog.date) OPERATOR(pg_catalog.+) day::pg_catalog.time)::pg_catalog.timestamptz ELSE day END;

CREATE OR REPLACE FUNCTION zededud.prev_bizday(day pg_catalog.timestamptz) RETURNS pg_catalog.timestamptz
LANGUAGE sql VOLATILE PARALLEL RESTRICTED
RETURN CASE WHEN pg_catalog.isfinite(day)
            THEN (zededud.prev_bizday(day::pg_catalog.date) OPERATOR(pg_catalog.+) day::pg_catalog.time)::pg_catalog.timestamptz ELSE day END;

CREATE OR REPLACE FUNCTION zededud.bizdays_between(day1 pg_catalog.timestamptz, day2 pg_catalog.timestamptz) RETURNS integer
LANGUAGE sql VOLATILE PARALLEL RESTRICTED
RETURN zededud.bizdays_between(day1::pg_catalog.date, day2::pg_catalog.date);

CREATE OR REPLACE FUNCTION zededud.isbizday(day pg_catalog.timestamptz) RETURNS boolean
LANGUAGE sql VOLATILE PARALLEL RESTRICTED
RETURN zededud.isbizday(day::pg_catalog.date);

CREATE OR REPLACE FUNCTION zededud.set_nonbizday(day pg_catalog.timestamptz, repeat boolean DEFAULT false) RETURNS pg_catalog.void
LANGUAGE sql VOLATILE PARALLEL UNSAFE
RETURN zededud.set_nonbizday(day::pg_catalog.date, repeat);

CREATE OR REPLACE FUNCTION zededud.unset_nonbizday(day pg_catalog.timestamptz, repeat boolean DEFAULT false) RETURNS pg_catalog.void
LANGUAGE sql VOLATILE PARALLEL UNSAFE
RETURN zededud.unset_nonbizday(day::pg_catalog.date, repeat);

CREATE OR REPLACE FUNCTION zededud.days_inmonth(day pg_catalog.timestamptz) RETURNS integer
LANGUAGE sql STABLE PARALLEL SAFE
RETURN zededud.days_inmonth(day::pg_catalog.date);

CREATE OR REPLACE FUNCTION zededud.isleapyear(day pg_catalog.timestamptz) RETURNS boolean
LANGUAGE sql STABLE PARALLEL SAFE
RETURN zededud.isleapyear(day::pg_catalog.date);
