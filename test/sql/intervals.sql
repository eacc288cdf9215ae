-- numtodsinterval, numtoyminterval, to_dsinterval, to_yminterval and
-- to_char(interval).

-- SQL Language Reference, "NUMTODSINTERVAL" and "NUMTOYMINTERVAL": units in
-- any case with blanks, fractions, negatives, both argument types
SELECT n, u, to_char(numtodsinterval(n, u)) AS ds
FROM (VALUES (100::numeric, 'MINUTE'), (1.5, ' day '), (-36, 'hour'), (0.0000015, 'Second'),
             (999999999, 'DAY')) AS t(n, u);
SELECT to_char(numtodsinterval(1.5::float8, 'DAY')) AS float_day,
       to_char(numtoyminterval(18, 'MONTH')) AS m18, to_char(numtoyminterval(1.5, 'year')) AS y15,
       to_char(numtoyminterval(-2.5, 'MONTH')) AS neg_half,
       date '2024-01-31' + numtoyminterval(1, 'MONTH') AS plus_month;
SELECT numtodsinterval(1, 'WEEK');
SELECT numtoyminterval(1, 'DAY');
SELECT numtodsinterval(1000000000, 'DAY');
SELECT numtodsinterval('NaN'::numeric, 'DAY');

-- SQL Language Reference, "TO_DSINTERVAL": the SQL form and the ISO form
SELECT s, to_char(to_dsinterval(s)) AS ds
FROM (VALUES ('100 00:00:00'), ('  -1   2:03:04.5 '), ('+0 23:59:59.999999999'), ('P100DT05H'),
             ('-PT1.25S'), ('P2D'), ('pt90m')) AS t(s);
SELECT timestamp '2009-01-01 00:00:00' + to_dsinterval('P100DT05H') AS doc_example,
       to_dsinterval('') IS NULL AS empty_is_null;
SELECT to_dsinterval('1 24:00:00');
SELECT to_dsinterval('1 00:60:00');
SELECT to_dsinterval('1 00:00:60');
SELECT to_dsinterval('10:00:00');
SELECT to_dsinterval('P1D T1H');
SELECT to_dsinterval('PT');
SELECT to_dsinterval('PT1H2D');
SELECT to_dsinterval('P1Y');
SELECT to_dsinterval('1000000000 00:00:00');

-- SQL Language Reference, "TO_YMINTERVAL"
SELECT s, to_char(to_yminterval(s)) AS ym
FROM (VALUES ('01-02'), ('-5-11'), ('P1Y2M'), ('P14M'), ('-P1Y2M3DT4H5M6S')) AS t(s);
SELECT date '2024-01-31' + to_yminterval('01-02') AS doc_example;
SELECT to_yminterval('1-12');
SELECT to_yminterval('1');

-- SQL Language Reference, "TO_CHAR (datetime)": a literal shows the
-- two-digit leading field and its declared fractional precision, a
-- function result nine digits and six
SELECT to_char(interval '123-2' year to month) AS ym3, to_char(interval '5-2' year to month) AS ym,
       to_char(interval '2 3:04:05' day to second(0)) AS ds0, to_char(interval '2 3:04:05.5' day to second) AS ds,
       to_char(to_dsinterval('100 5:00:00')) AS fn, to_char(interval '-1 day') AS neg,
       to_char(interval '1 day -2 hours') AS mixed_signs, to_char(interval '1 mon 2 days') AS no_oracle_form;
