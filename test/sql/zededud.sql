-- zededud: the session's business-day calendar.
SET datestyle = 'ISO, YMD';
SET timezone = 'UTC';
\pset null NULL

-- a new session: weekends off, Easter Monday and Good Friday off
SELECT zededud.using_easter(), zededud.using_great_friday(), zededud.including_start(), zededud.version();
SELECT d, to_char(d, 'Dy') AS dow, zededud.isbizday(d)
FROM (VALUES (date '2024-05-18'), ('2024-05-19'), ('2024-05-20'),
             ('2025-04-18'), ('2025-04-20'), ('2025-04-21'), ('2025-04-22')) AS t(d);

-- moving by business days in weeks without holidays
SELECT op, d, CASE op WHEN 'next' THEN zededud.next_bizday(d)
                      WHEN 'prev' THEN zededud.prev_bizday(d)
                      WHEN 'nearest' THEN zededud.nearest_bizday(d) END AS result
FROM (VALUES ('next', date '2024-05-17'), ('next', '2024-05-18'), ('prev', '2024-05-20'),
             ('prev', '2024-05-19'), ('nearest', '2024-05-15'), ('nearest', '2024-05-18'),
             ('nearest', '2024-05-19')) AS t(op, d);
SELECT d, n, zededud.add_bizdays(d, n)
FROM (VALUES (date '2024-05-20', 0), ('2024-05-18', 0), ('2024-05-20', -5), ('2024-05-17', 1),
             ('2024-05-15', 10), ('2025-04-17', 1), ('2025-04-22', -1)) AS t(d, n);

-- bizdays_between counts both ends, in either order
SELECT zededud.bizdays_between(date '2024-05-13', date '2024-05-17') AS mon_fri,
       zededud.bizdays_between(date '2024-05-17', date '2024-05-13') AS fri_mon,
       zededud.bizdays_between(date '2024-05-18', date '2024-05-20') AS sat_mon,
       zededud.bizdays_between(date '2024-05-13', date '2024-05-13') AS same_day;
SELECT zededud.include_start(false);
SELECT zededud.bizdays_between(date '2024-05-13', date '2024-05-17') AS mon_fri,
       zededud.bizdays_between(date '2024-05-18', date '2024-05-20') AS sat_mon,
       zededud.bizdays_between(date '2024-05-13', date '2024-05-13') AS same_day,
       zededud.including_start();
SELECT zededud.include_start();

-- Easter is known only for 1900-2099, and needed only in March and April
SELECT zededud.isbizday(date '2100-05-04');
SELECT zededud.isbizday(date '2100-04-06');
SELECT zededud.use_easter(false), zededud.use_great_friday(false);
SELECT zededud.isbizday(date '2100-04-06'), zededud.isbizday(date '2025-04-21'), zededud.isbizday(date '2025-04-18');
SELECT zededud.use_easter(), zededud.use_great_friday(true);
SELECT zededud.isbizday(date '2025-04-21'), zededud.isbizday(date '2025-04-18');

-- presets, by name in any case
SELECT zededud.default_holidays('CZECH');
SELECT d, zededud.isbizday(d)
FROM (VALUES (date '2024-12-24'), ('2024-12-27'), ('2024-03-29'), ('2015-04-03'), ('2024-04-01'),
             ('2024-07-05'), ('2024-11-18')) AS t(d);
SELECT zededud.add_bizdays(date '2024-12-23', 2), zededud.bizdays_between(date '2024-12-20', date '2025-01-03');
SELECT zededud.default_holidays('germany');
SELECT zededud.isbizday(date '2015-04-03') AS good_friday_2015, zededud.isbizday(date '2024-10-03') AS unity_day;
SELECT zededud.default_holidays('Poland');
SELECT zededud.using_easter(), zededud.using_great_friday(),
       zededud.isbizday(date '2024-03-29') AS good_friday, zededud.isbizday(date '2024-04-01') AS easter_monday,
       zededud.isbizday(date '2024-05-03') AS constitution_day;
SELECT zededud.default_holidays('usa');
SELECT zededud.using_easter(), zededud.isbizday(date '2024-07-04'), zededud.isbizday(date '2024-04-01');
-- years beyond Easter's range work while Easter is off
SELECT zededud.isbizday(date '2150-04-06');
SELECT c, zededud.default_holidays(c), zededud.bizdays_between(date '2024-01-01', date '2024-12-31') AS days_2024
FROM unnest(ARRAY['Czech', 'Germany', 'Poland', 'Austria', 'Slovakia', 'Russia', 'Gb', 'Usa']) AS c;
-- an unknown country is refused and leaves the calendar as it was
SELECT zededud.set_nonbizday(date '2024-06-03');
SELECT zededud.default_holidays('Atlantis');
SELECT zededud.default_holidays('');
SELECT zededud.isbizday(date '2024-06-03') AS one_off_kept, zededud.isbizday(date '2024-12-25') AS preset_kept;
-- loading a preset drops the one-off holidays
SELECT zededud.default_holidays('Usa');
SELECT zededud.isbizday(date '2024-06-03');

-- weekdays: one must stay a business day
SELECT zededud.default_holidays('gb');
SELECT zededud.set_nonbizday('monday'), zededud.set_nonbizday('TUESDAY'),
       zededud.set_nonbizday('Wednesday'), zededud.set_nonbizday('thursday');
SELECT zededud.set_nonbizday('Friday');
SELECT zededud.next_bizday(date '2024-05-13'), zededud.bizdays_between(date '2024-05-13', date '2024-05-26');
SELECT zededud.unset_nonbizday('Saturday'), zededud.set_nonbizday('friday');
SELECT zededud.next_bizday(date '2024-05-13');
SELECT zededud.set_nonbizday('Fri');
SELECT zededud.unset_nonbizday('');
SELECT zededud.default_holidays('gb');

-- one-off and repeated holidays: duplicates, removal, limits
SELECT zededud.set_nonbizday(date '2024-05-15');
SELECT zededud.set_nonbizday(date '2024-05-15');
SELECT zededud.set_nonbizday(date '2024-05-16', true);
SELECT zededud.set_nonbizday(date '2030-05-16', true);
SELECT zededud.isbizday(date '2024-05-15'), zededud.isbizday(date '2025-05-15'),
       zededud.isbizday(date '2024-05-16'), zededud.isbizday(date '2031-05-16');
SELECT zededud.unset_nonbizday(date '2024-05-15'), zededud.unset_nonbizday(date '2099-05-16', true);
SELECT zededud.isbizday(date '2024-05-15'), zededud.isbizday(date '2024-05-16');
SELECT zededud.unset_nonbizday(date '2024-05-15');
SELECT zededud.unset_nonbizday(date '2024-05-16', true);
SELECT zededud.unset_nonbizday(date '2024-01-01');
SELECT zededud.set_nonbizday(date 'infinity');
SELECT zededud.set_nonbizday(date 'infinity', true);
-- Gb holds 7 repeated holidays: 23 more fit, the 31st does not
SELECT count(zededud.set_nonbizday(date '2023-02-01' + i, true)) FROM generate_series(0, 22) AS i;
SELECT zededud.set_nonbizday(date '2023-03-01', true);
SELECT zededud.isbizday(date '2024-02-23'), zededud.isbizday(date '2024-02-26');
SELECT count(zededud.set_nonbizday(date '2023-06-01' + i)) FROM generate_series(0, 49) AS i;
SELECT zededud.set_nonbizday(date '2023-09-01');
SELECT zededud.isbizday(date '2023-07-20'), zededud.isbizday(date '2023-07-21');
-- the calendar is not transactional: a rollback keeps a change
BEGIN;
SELECT zededud.default_holidays('czech');
ROLLBACK;
SELECT zededud.isbizday(date '2024-12-24') AS czech_christmas_eve, zededud.isbizday(date '2023-07-20') AS one_off_dropped;

-- calendar helpers
SELECT d, zededud.days_inmonth(d), zededud.isleapyear(d)
FROM (VALUES (date '2024-02-10'), ('2100-02-10'), ('2000-06-01'), ('1900-06-01'),
             ('2023-12-31'), ('2024-04-15')) AS t(d);

-- infinite dates: days come back unchanged, questions have no answer
SELECT zededud.add_bizdays(date 'infinity', 3), zededud.next_bizday(date '-infinity'),
       zededud.prev_bizday(date 'infinity'), zededud.nearest_bizday(date 'infinity'),
       zededud.isbizday(date 'infinity'), zededud.bizdays_between(date '2024-01-01', date 'infinity'),
       zededud.days_inmonth(date 'infinity'), zededud.isleapyear(date '-infinity');
-- results beyond the date range are refused
SELECT zededud.use_easter(false), zededud.use_great_friday(false);
SELECT zededud.add_bizdays(date '5874897-12-30', 5);
SELECT zededud.add_bizdays(date '2024-01-01', 2147483647);
SELECT zededud.add_bizdays(date '2024-01-01', -2147483648);

-- timestamp and timestamptz forms keep the time of day; bare literals resolve
SELECT zededud.default_holidays('czech');
SELECT zededud.add_bizdays(timestamp '2024-12-23 10:30', 2), zededud.next_bizday(timestamp '2024-05-17 08:00'),
       zededud.prev_bizday(timestamp '2024-05-20 08:00'), zededud.nearest_bizday(timestamp '2024-05-18 23:00'),
       zededud.isbizday(timestamp '2024-12-24 12:00'),
       zededud.bizdays_between(timestamp '2024-05-13 23:00', timestamp '2024-05-17 01:00'),
       zededud.days_inmonth(timestamp '2024-02-01 00:00'), zededud.isleapyear(timestamp '2023-01-01 10:00');
SET timezone = 'Europe/Prague';
SELECT zededud.add_bizdays(timestamptz '2024-03-29 23:30+01', 1), zededud.isbizday(timestamptz '2024-12-23 23:30+00');
SET timezone = 'UTC';
SELECT zededud.isbizday('2024-12-24'), zededud.add_bizdays('2024-12-23', 2), zededud.bizdays_between('2024-05-13', '2024-05-17');
SELECT zededud.set_nonbizday(timestamp '2024-06-04 10:00'), zededud.isbizday(date '2024-06-04'),
       zededud.unset_nonbizday(timestamp '2024-06-04 18:00'), zededud.isbizday(date '2024-06-04');

-- whole years without Easter rules or one-off holidays are counted at once;
-- the counts agree with a day-by-day count, one-off holidays included
SELECT zededud.default_holidays('usa');
SELECT zededud.set_nonbizday(date '2031-03-17', false);
SELECT zededud.set_nonbizday(date '1999-07-07', false);
SELECT zededud.bizdays_between(date '1995-02-03', date '2040-11-15') =
       (SELECT count(*) FROM generate_series(date '1995-02-03', date '2040-11-15', interval '1 day') g
        WHERE zededud.isbizday(g::date)) AS between_agrees;
SELECT zededud.add_bizdays(date '1995-12-31', 9000) =
       (SELECT g::date FROM generate_series(date '1996-01-01', date '2050-01-01', interval '1 day') g
        WHERE zededud.isbizday(g::date) ORDER BY g OFFSET 8999 LIMIT 1) AS forward_agrees;
SELECT zededud.add_bizdays(date '2040-01-01', -9000) =
       (SELECT g::date FROM generate_series(date '1990-01-01', date '2039-12-31', interval '1 day') g
        WHERE zededud.isbizday(g::date) ORDER BY g DESC OFFSET 8999 LIMIT 1) AS backward_agrees;
-- the whole date range answers at once instead of walking two billion days
SELECT zededud.bizdays_between(date '0001-01-01', date '5874897-12-31');
SELECT zededud.add_bizdays(date '0001-01-01', 1000000000);
SELECT zededud.unset_nonbizday(date '2031-03-17');
SELECT zededud.unset_nonbizday(date '1999-07-07');
