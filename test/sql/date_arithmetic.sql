-- Oracle date arithmetic on timestamps: days and fractions of days, and
-- how the operators resolve next to the built-in ones.

-- Without oracle in search_path nothing changes: the numeric forms do
-- not exist and the built-ins answer as before.
SELECT timestamp '2024-01-31 10:00' + 1;
SELECT timestamp '2024-01-31 10:00' + interval '1 day' AS ts_interval, date '2024-01-31' + 1 AS date_int;

SET search_path = "$user", public, oracle, pg_catalog;

-- (SQL Language Reference, "Datetime/Interval Arithmetic": a number
-- added to a date is a number of days, fractions are parts of a day)
SELECT d, n, d + n AS plus, d - n AS minus, n + d AS commuted
FROM (VALUES (timestamp '2024-01-31 10:00', 1::numeric), ('2024-01-31 10:00', 0.5), ('2024-01-31 10:00', 1 / 24.0),
             ('2024-01-31 10:00', 20 / 1440.0), ('2024-01-31 10:00', -7), ('2024-01-31 10:00', 1 / 86400.0),
             ('2024-02-28 23:00', 1 / 3.0), ('2024-02-28 12:00', 365.25), ('infinity', 1), (NULL, 1),
             ('2024-01-01', NULL)) AS t(d, n);
-- integer division happens before the addition, as everywhere in
-- PostgreSQL: 20/1440 is 0, write 20/1440.0
SELECT timestamp '2024-01-31 10:00' + 20 / 1440 AS int_division, timestamp '2024-01-31 10:00' + 20 / 1440.0 AS numeric_division;

-- resolution with bare literals: the new operators take numbers; the
-- built-ins keep everything they had (interval, date + integer, literals
-- in quotes read as intervals; timestamp - timestamp is a number of
-- days, as in Oracle)
SELECT pg_typeof(timestamp '2024-01-31' + 1) AS ts_int, pg_typeof(1.5 + timestamp '2024-01-31') AS num_ts,
       pg_typeof(timestamp '2024-01-31' - 2::bigint) AS ts_bigint,
       pg_typeof(timestamp '2024-01-31' + interval '1 hour') AS ts_interval,
       date '2024-01-31' + 1 AS date_int, pg_typeof(date '2024-01-31' + 1) AS t_date_int,
       date '2024-01-31' - 1 AS date_minus, date '2024-01-31' + 0.5 AS date_fraction,
       timestamp '2024-01-31 10:00' + '1 day' AS ts_quoted, '2 hours' + timestamp '2024-01-31 10:00' AS quoted_ts,
       timestamp '2024-01-31' - timestamp '2024-01-30' AS ts_ts, timestamp '2024-01-31' - '2024-01-30' AS ts_quoted_ts,
       timestamp '2024-01-31' + NULL AS ts_null,
       1 + 1 AS int_int, 2 + '1' AS int_quoted, 1.5 + 1 AS num_int;
-- as without the operators: date + quoted literal is ambiguous, and
-- timestamptz has no numeric form
SELECT date '2024-01-31' + '1 day';
SELECT now() + 1;

-- errors: results beyond the timestamp range, infinite day counts
SELECT timestamp '294276-12-31' + 1;
SELECT timestamp '4714-11-25 BC' - 2;
SELECT timestamp '2024-01-01' + 1e10;
SELECT timestamp '2024-01-01' + 'NaN'::numeric;
SELECT timestamp '2024-01-01' + 'Infinity'::numeric;
RESET search_path;
