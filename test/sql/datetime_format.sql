-- trunc and round of date, timestamp and timestamptz by format name.
SET datestyle = 'ISO, YMD';
SET timezone = 'UTC';

CREATE TEMP TABLE datetime_format_names (n int, fmt text);
INSERT INTO datetime_format_names
SELECT row_number() OVER (), f
FROM unnest(ARRAY['Y', 'YY', 'YYY', 'YYYY', 'YEAR', 'SYYYY', 'SYEAR', 'I', 'IY', 'IYY', 'IYYY',
                  'Q', 'WW', 'IW', 'W', 'DAY', 'DY', 'D', 'MONTH', 'MON', 'MM', 'RM', 'CC', 'SCC',
                  'DDD', 'DD', 'J', 'HH', 'HH12', 'HH24', 'MI']) AS f;

-- every format on dates: a Wednesday in May, the Friday that ends 2021
-- (in ISO week 52) and a Sunday in the last year of a century
SELECT fmt,
       trunc(date '2024-05-15', fmt) AS t_may, round(date '2024-05-15', fmt) AS r_may,
       trunc(date '2021-12-31', fmt) AS t_dec, round(date '2021-12-31', fmt) AS r_dec,
       trunc(date '2000-07-16', fmt) AS t_2000, round(date '2000-07-16', fmt) AS r_2000
FROM datetime_format_names ORDER BY n;

-- chosen cases around the rounding boundaries
SELECT op, d, fmt, CASE op WHEN 'trunc' THEN trunc(d, fmt) ELSE round(d, fmt) END AS result
FROM (VALUES ('trunc', date '2021-01-01', 'IYYY'), ('trunc', '2024-05-15', 'W'),
             ('trunc', '2024-05-15', 'dd'),
             -- a century runs from year 01 to year 00
             ('trunc', '2000-05-05', 'CC'), ('trunc', '2001-01-01', 'CC'),
             ('trunc', '2099-12-31', 'CC'), ('trunc', '1900-12-31', 'CC'),
             ('trunc', '0001-06-01', 'CC'), ('trunc', '0001-06-01 BC', 'CC'),
             ('trunc', '0100-06-01 BC', 'CC'), ('trunc', '0101-01-01 BC', 'SCC'),
             ('round', '2024-05-15', 'Q'), ('round', '2024-05-16', 'Q'), ('round', '2024-11-16', 'Q'),
             ('round', '2024-06-30', 'YEAR'), ('round', '2024-07-01', 'YEAR'),
             ('round', '2024-05-15', 'MM'), ('round', '2024-05-16', 'MM'),
             ('round', '2024-05-15', 'DAY'), ('round', '2024-05-16', 'DAY'),
             ('round', '1949-12-31', 'CC'), ('round', '1950-01-01', 'CC'), ('round', '2050-01-01', 'CC'),
             ('round', '2024-06-30', 'IYYY'), ('round', '2024-07-01', 'IYYY'),
             ('round', '2018-12-29', 'IYYY'), ('round', '2018-12-30', 'IYYY'),
             ('round', '2018-12-31', 'IYYY'), ('round', '2020-12-31', 'IYYY'),
             ('round', '2021-01-01', 'IW'), ('round', '2021-12-31', 'IW'),
             ('round', '2022-12-31', 'IW'), ('round', '2024-12-29', 'IW'),
             ('round', '2024-01-04', 'WW'), ('round', '2024-01-05', 'WW'),
             ('round', '2024-05-04', 'W'), ('round', '2024-05-05', 'W')) AS t(op, d, fmt);

-- format names match ignoring case, and nothing else matches
SELECT trunc(date '2024-05-15', 'yyyy'), trunc(date '2024-05-15', 'Yyyy'), trunc(date '2024-05-15', 'year');
SELECT trunc(date '2024-05-15', 'YYYYY');
SELECT round(date '2024-05-15', '');
SELECT trunc(timestamp '2024-05-15 10:10', 'hh:mi');
SELECT round(timestamptz '2024-05-15 10:10+00', 'x');
-- infinite values come back unchanged; a date still needs a valid format
SELECT trunc(date 'infinity', 'MM'), round(date '-infinity', 'Q'),
       trunc(timestamp 'infinity', 'bad'), round(timestamptz '-infinity', 'bad');
SELECT trunc(date 'infinity', 'bad');
-- results outside the type's range are refused
SELECT trunc(date '4713-12-01 BC', 'CC');
SELECT round(date '5874897-07-01', 'YYYY');
SELECT round(date '5874897-12-31', 'IYYY');
SELECT trunc(timestamp '4713-12-01 10:00 BC', 'CC');
SELECT round(timestamp '294276-12-31 23:00', 'DD');

-- the default format is DD
SELECT trunc(date '2024-05-17'), round(date '2024-05-17'),
       trunc(timestamp '2024-05-17 13:14:15'), round(timestamp '2024-05-17 12:00'),
       round(timestamp '2024-05-17 11:59:59.999');

-- every format on a timestamp after noon; seconds and fractions always go
SELECT fmt, trunc(timestamp '2024-05-15 13:45:40.5', fmt) AS t_trunc,
       round(timestamp '2024-05-15 13:45:40.5', fmt) AS t_round
FROM datetime_format_names ORDER BY n;

-- rounding a timestamp: the noon bump, except right before a boundary
SELECT ts, fmt, round(ts, fmt), trunc(ts, fmt)
FROM (VALUES (timestamp '2024-06-30 13:00', 'YEAR'), ('2024-07-01 12:00', 'YYYY'),
             ('2024-05-15 23:00', 'MM'), ('2024-05-14 12:00', 'MM'),
             ('2024-05-15 12:00', 'Q'), ('2024-05-14 12:00', 'Q'),
             ('2024-05-10 12:00', 'DD'), ('2024-05-10 11:59:59', 'DD'), ('2024-01-31 12:00', 'DD'),
             ('2024-05-10 10:30:00', 'HH'), ('2024-05-10 10:29:59', 'HH'), ('2024-05-10 23:45', 'HH24'),
             ('2024-12-31 23:45', 'HH24'),
             ('2024-05-10 10:10:30', 'MI'), ('2024-05-10 10:10:29.9', 'MI'), ('2024-05-10 10:10:10.5', 'MI'),
             ('2024-05-10 23:59:30', 'MI'),
             ('2024-05-31 12:00', 'W'), ('2024-05-30 12:00', 'W'),
             ('2024-12-31 12:00', 'WW'), ('2024-12-30 12:00', 'IW'),
             ('2024-05-15 12:00', 'DAY'), ('1950-12-31 12:00', 'CC'),
             ('2021-01-03 12:00', 'IYYY'), ('2021-06-30 12:00', 'IYYY'),
             ('2020-12-28 12:00', 'IYYY'), ('2021-12-28 12:00', 'IYYY')) AS t(ts, fmt);

-- timestamptz works in the session's zone: a new midnight takes the offset
-- in force then, a value that only loses minutes keeps its instant's offset
SET timezone = 'Europe/Prague';
SELECT fmt, trunc(timestamptz '2024-03-31 13:45:40.5+02', fmt) AS t_trunc,
       round(timestamptz '2024-03-31 13:45:40.5+02', fmt) AS t_round
FROM datetime_format_names ORDER BY n;
SELECT ts, fmt, trunc(ts, fmt), round(ts, fmt)
FROM (VALUES (timestamptz '2024-03-31 15:00+02', 'DD'), ('2024-03-31 03:30+02', 'HH'),
             ('2024-03-31 01:45+01', 'HH'), ('2024-03-31 01:59:45+01', 'MI'),
             ('2024-10-27 02:30+02', 'HH'), ('2024-10-27 02:30+01', 'HH'),
             ('2024-10-27 02:40+01', 'MI'), ('2024-10-27 12:30+01', 'DD'),
             ('2024-10-27 12:30+01', 'MM'), ('2024-10-15 12:00+02', 'MM'),
             ('2024-03-16 12:00+01', 'MONTH'), ('2024-10-30 12:00+01', 'IW')) AS t(ts, fmt);
-- a zone with a half-hour offset
SET timezone = 'Asia/Kolkata';
SELECT trunc(timestamptz '2024-05-15 10:50+05:30', 'HH'), round(timestamptz '2024-05-15 10:20+05:30', 'DD'),
       round(timestamptz '2024-05-15 12:20+05:30', 'DD');
RESET timezone;

-- days, hours and minutes before 2000 and before the common era, at the
-- edges of rounding, and a format that changes from row to row
SELECT ts, fmt, round(ts, fmt), trunc(ts, fmt)
FROM (VALUES (timestamp '1999-12-31 23:30', 'HH'), ('1999-12-31 23:29:59.999999', 'HH'),
             ('1969-07-20 20:17:30', 'MI'), ('1969-07-20 20:17:29.5', 'MI'),
             ('1969-07-20 12:00', 'DD'), ('1969-07-20 11:59:59.999999', 'J'),
             ('0044-03-15 12:30 BC', 'HH'), ('0044-03-15 12:29 BC', 'MI'), ('0044-03-15 12:00 BC', 'DDD'),
             ('4714-11-24 00:10 BC', 'HH')) AS t(ts, fmt);
SELECT round(timestamp '294276-12-31 23:40', 'HH');
