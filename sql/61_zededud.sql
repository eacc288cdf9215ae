-- zededud: the session's business-day calendar. The calendar lives in the
-- session, so nothing that reads it runs in a parallel worker.
CREATE SCHEMA zededud;
GRANT USAGE ON SCHEMA zededud TO PUBLIC;
COMMENT ON SCHEMA zededud IS 'The session''s business-day calendar: holidays, weekends and business-day arithmetic';

CREATE FUNCTION zededud.add_bizdays(day pg_catalog.date, days integer)
RETURNS pg_catalog.date AS 'MODULE_PATHNAME', 'zededud_add_bizdays'
LANGUAGE C VOLATILE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION zededud.add_bizdays(pg_catalog.date, integer) IS 'Returns the date the given number of business days later (negative: earlier)';

CREATE FUNCTION zededud.nearest_bizday(day pg_catalog.date)
RETURNS pg_catalog.date AS 'MODULE_PATHNAME', 'zededud_nearest_bizday'
LANGUAGE C VOLATILE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION zededud.nearest_bizday(pg_catalog.date) IS 'Returns the nearer of the business days before and after the date (the earlier on a tie)';

CREATE FUNCTION zededud.next_bizday(day pg_catalog.date)
RETURNS pg_catalog.date AS 'MODULE_PATHNAME', 'zededud_next_bizday'
LANGUAGE C VOLATILE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION zededud.next_bizday(pg_catalog.date) IS 'Returns the first business day after the date';

CREATE FUNCTION zededud.prev_bizday(day pg_catalog.date)
RETURNS pg_catalog.date AS 'MODULE_PATHNAME', 'zededud_prev_bizday'
LANGUAGE C VOLATILE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION zededud.prev_bizday(pg_catalog.date) IS 'Returns the last business day before the date';

CREATE FUNCTION zededud.bizdays_between(day1 pg_catalog.date, day2 pg_catalog.date)
RETURNS integer AS 'MODULE_PATHNAME', 'zededud_bizdays_between'
LANGUAGE C VOLATILE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION zededud.bizdays_between(pg_catalog.date, pg_catalog.date) IS 'Counts the business days from the earlier to the later date, the start counted only with include_start on';

CREATE FUNCTION zededud.isbizday(day pg_catalog.date)
RETURNS boolean AS 'MODULE_PATHNAME', 'zededud_isbizday'
LANGUAGE C VOLATILE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION zededud.isbizday(pg_catalog.date) IS 'Tells whether the date is a business day';

CREATE FUNCTION zededud.set_nonbizday(dow pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'zededud_set_nonbizday_dow'
LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION zededud.set_nonbizday(pg_catalog.text) IS 'Marks a weekday (English name) as a non-business day';

CREATE FUNCTION zededud.unset_nonbizday(dow pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'zededud_unset_nonbizday_dow'
LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION zededud.unset_nonbizday(pg_catalog.text) IS 'Makes a weekday (English name) a business day again';

CREATE FUNCTION zededud.set_nonbizday(day pg_catalog.date, repeat boolean DEFAULT false)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'zededud_set_nonbizday_day'
LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION zededud.set_nonbizday(pg_catalog.date, boolean) IS 'Registers a holiday on the date, or on its day and month every year when repeat is true';

CREATE FUNCTION zededud.unset_nonbizday(day pg_catalog.date, repeat boolean DEFAULT false)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'zededud_unset_nonbizday_day'
LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION zededud.unset_nonbizday(pg_catalog.date, boolean) IS 'Removes a holiday registered on the date (repeat false) or its day and month (repeat true)';

CREATE FUNCTION zededud.use_easter(useit boolean DEFAULT true)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'zededud_use_easter'
LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION zededud.use_easter(boolean) IS 'Switches Easter Sunday and Easter Monday as non-business days on or off';

CREATE FUNCTION zededud.using_easter()
RETURNS boolean AS 'MODULE_PATHNAME', 'zededud_using_easter'
LANGUAGE C VOLATILE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION zededud.using_easter() IS 'Tells whether Easter Sunday and Monday are non-business days';

CREATE FUNCTION zededud.use_great_friday(useit boolean DEFAULT true)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'zededud_use_great_friday'
LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION zededud.use_great_friday(boolean) IS 'Switches Good Friday as a non-business day on or off';

CREATE FUNCTION zededud.using_great_friday()
RETURNS boolean AS 'MODULE_PATHNAME', 'zededud_using_great_friday'
LANGUAGE C VOLATILE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION zededud.using_great_friday() IS 'Tells whether Good Friday is a non-business day';

CREATE FUNCTION zededud.include_start(include boolean DEFAULT true)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'zededud_include_start'
LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION zededud.include_start(boolean) IS 'Sets whether bizdays_between counts its start day';

CREATE FUNCTION zededud.including_start()
RETURNS boolean AS 'MODULE_PATHNAME', 'zededud_including_start'
LANGUAGE C VOLATILE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION zededud.including_start() IS 'Tells whether bizdays_between counts its start day';

CREATE FUNCTION zededud.default_holidays(country pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'zededud_default_holidays'
LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION zededud.default_holidays(pg_catalog.text) IS 'Loads a country''s calendar: Czech, Germany, Poland, Austria, Slovakia, Russia, Gb or Usa';

CREATE FUNCTION zededud.version()
RETURNS pg_catalog.cstring AS 'MODULE_PATHNAME', 'zededud_version'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION zededud.version() IS 'Returns the version string of the business-day calendar';

CREATE FUNCTION zededud.days_inmonth(day pg_catalog.date)
RETURNS integer AS 'MODULE_PATHNAME', 'zededud_days_inmonth'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION zededud.days_inmonth(pg_catalog.date) IS 'Returns the number of days of the date''s month';

CREATE FUNCTION zededud.isleapyear(day pg_catalog.date)
RETURNS boolean AS 'MODULE_PATHNAME', 'zededud_isleapyear'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION zededud.isleapyear(pg_catalog.date) IS 'Tells whether the date''s year is a leap year';

-- The same routines on timestamp and timestamptz: tools/gen/61_zededud_overloads.pl.
