-- Calendar functions: add_months, last_day, months_between, next_day,
-- to_date, sysdate and the time zones, with their timestamp forms.
SET datestyle = 'ISO, YMD';
SET timezone = 'UTC';
\pset null NULL

-- add_months: month ends map to month ends, longer days are clipped
SELECT d, n, add_months(d, n)
FROM (VALUES (date '2024-01-31', 1), ('2024-02-29', 12), ('2024-02-29', -1),
             ('2023-02-28', 1), ('2024-02-29', 1), ('2023-04-30', 1),
             ('2024-03-30', -1), ('2100-01-29', 1), ('2000-01-31', 1),
             ('2024-05-17', 0), ('2024-05-17', -1205), ('0001-01-15', -1),
             ('0001-01-15', -13), ('0002-03-31 BC', 11), ('4714-12-31 BC', -1)) AS t(d, n);
-- results outside the date range are refused, also where the month count
-- would overflow
SELECT add_months(date '2024-01-15', 72000000);
SELECT add_months(date '2024-01-15', -2147483648);
SELECT add_months(date '5874897-12-15', 1);
SELECT add_months(date '4714-12-15 BC', -1);
-- infinite dates stay what they are
SELECT add_months(date 'infinity', 1), add_months(date '-infinity', -1),
       add_months(timestamp 'infinity', 1), add_months(timestamptz '-infinity', 1);

-- last_day
SELECT d, last_day(d)
FROM (VALUES (date '2024-12-05'), ('2000-02-10'), ('1900-02-10'), ('2023-02-01'),
             ('2024-04-30'), ('5874897-12-01'), ('infinity')) AS t(d);

-- months_between: whole months between month ends, else 31-day months
SELECT d1, d2, months_between(d1, d2)
FROM (VALUES (date '2024-03-31', date '2024-02-29'), ('2024-03-30', '2024-02-29'),
             ('2024-01-02', '2024-01-01'), ('2024-02-29', '2024-01-31'),
             ('2024-02-28', '2024-01-31'), ('2023-01-01', '2024-01-01'),
             ('2024-01-31', '2024-04-30'), ('2024-07-15', '2024-07-15'),
             ('infinity', '2024-01-01'), ('2024-01-01', 'infinity'),
             ('-infinity', 'infinity'), ('infinity', 'infinity')) AS t(d1, d2);

-- next_day by name: three letters or more of an English name, any case
SELECT n, next_day(date '2024-05-15', n)
FROM (VALUES ('wed'), ('THURSDAY'), ('Monkey'), ('sun'), ('Sat')) AS t(n);
SELECT next_day(date '2024-05-15', 'Mo');
SELECT next_day(date '2024-05-15', '');
-- local weekday characters of the database encoding, tried first once used
SELECT next_day(date '2024-05-15', '月曜日'), next_day(date '2024-05-15', 'tue'),
       next_day(date '2024-05-15', '土'), next_day(date '2024-05-15', 'fri');
SELECT next_day(date '2024-05-15', '曜');
-- next_day by number, 1 = Sunday
SELECT n, next_day(date '2024-05-18', n) FROM generate_series(1, 7) AS n;
SELECT next_day(date '2024-05-18', 0);
SELECT next_day(date '2024-05-18', 8);
SELECT next_day(date '5874897-12-31', 'mon');
SELECT next_day(date 'infinity', 'mon'), next_day(date '-infinity', 3);
SELECT next_day(date 'infinity', 'xyz');

-- the timestamp forms keep the time of day
SELECT add_months(timestamp '2024-01-31 10:11:12.5', 1),
       last_day(timestamp '2024-02-10 23:59:59'),
       next_day(timestamp '2024-05-15 08:30', 'fri'),
       next_day(timestamp '2024-05-15 08:30', 1);
SET timezone = 'Europe/Prague';
SELECT add_months(timestamptz '2024-02-29 23:30+01', 1),
       last_day(timestamptz '2024-03-10 12:00+01'),
       next_day(timestamptz '2024-10-26 02:30+02', 'sun');
SET timezone = 'UTC';
-- between timestamps the time of day counts, except between equal days of
-- the month or two month ends
SELECT t1, t2, months_between(t1, t2)
FROM (VALUES (timestamp '2024-03-16 06:00', timestamp '2024-03-15 18:00'),
             ('2024-04-15 18:00', '2024-03-15 06:00'),
             ('2024-04-30 18:00', '2024-03-31 06:00'),
             ('2024-03-30 12:00', '2024-02-29 00:00')) AS t(t1, t2);

-- calls with bare literals and mixed types resolve
SELECT pg_typeof(add_months('2024-01-31', 1)), add_months('2024-01-31', 1);
SELECT add_months(date '2024-01-31', 1::smallint), add_months(date '2024-01-31', 2::bigint),
       add_months(date '2024-01-31', 1.9), add_months(date '2024-03-31', -1.9),
       add_months(timestamp '2024-01-31 10:00', 13::numeric);
SELECT months_between('2024-03-31', '2024-02-29'), months_between(timestamp '2024-03-31 12:00', date '2024-02-29'),
       last_day('2024-02-10'), next_day('2024-05-15', 'thu'), next_day('2024-05-15', 5);
SELECT trunc(1.5), trunc(2), round(1.25, 1), round(2.5::float8), trunc(7::smallint),
       pg_typeof(trunc(current_date)), pg_typeof(round(localtimestamp)), pg_typeof(trunc(now(), 'MM'));

-- to_date: the empty string is NULL; without a format the server reads it
SELECT oracle.to_date(''), oracle.to_date('2024-05-06 10:11:12'), oracle.to_date(NULL);
SET velmic.nls_date_format = '';
SELECT oracle.to_date('2024-05-06 10:11:12');
SET velmic.nls_date_format = 'DD.MM.YYYY HH24:MI';
SELECT oracle.to_date('06.05.2024 10:11');
SET velmic.nls_date_format = 'DD-TMMON-YYYY';
SELECT oracle.to_date('06-may-2024');
RESET velmic.nls_date_format;
-- the server's HINT names the setting "datestyle" up to 17, "DateStyle" from 18
\set VERBOSITY terse
SELECT oracle.to_date('2024-13-01');
\set VERBOSITY default
SELECT oracle.to_date('06.05.2024 10:11', 'DD.MM.YYYY HH24:MI'), oracle.to_date('', 'DD.MM.YYYY');
-- with oracle first in search_path, to_date keeps the time of day
SET search_path = "$user", public, oracle, pg_catalog;
SELECT to_date('06.05.2024 10:11', 'DD.MM.YYYY HH24:MI'), to_date('2024-05-06');
RESET search_path;

-- sysdate: the statement's start in velmic.timezone, to the second
SELECT sysdate() = date_trunc('second', (statement_timestamp() AT TIME ZONE 'GMT') + interval '0.5 second') AS gmt,
       extract(microseconds FROM sysdate())::integer % 1000000 AS fraction;
SET velmic.timezone = 'Asia/Tokyo';
SELECT sysdate() = date_trunc('second', (statement_timestamp() AT TIME ZONE 'Asia/Tokyo') + interval '0.5 second') AS tokyo,
       dbtimezone();
RESET velmic.timezone;
SET timezone = 'America/New_York';
SELECT dbtimezone(), sessiontimezone();
RESET timezone;
