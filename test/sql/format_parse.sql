-- to_date and to_timestamp reading text by Oracle datetime format models.
-- Cases follow Oracle Database SQL Language Reference, "Datetime Format
-- Models" ("String-to-Date Conversion Rules" and its table "Oracle Format
-- Matching", "The RR Datetime Format Element"), "Format Model Modifiers"
-- (FX, and the table "Matching Character Data and Format Models with the
-- FX Format Model Modifier"), "TO_DATE" and "TO_TIMESTAMP".
SET search_path = "$user", public, oracle, pg_catalog;
SET datestyle = 'ISO, YMD';
SET timezone = 'UTC';

-- One table of text and models with a full date.
SELECT s, model, to_date(s, model) AS result
FROM (VALUES
    ('20240704', 'YYYY-MM-DD'), ('2024-07-04', 'YYYY-MM-DD HH24:MI:SS'), ('2024/07.04', 'YYYY-MM-DD'),
    ('4-7-2024', 'DD-MM-YYYY'), ('04-jul-2024', 'DD-MON-YYYY'), (' 04 - JUL - 2024', 'DD-MON-YYYY'),
    ('04-JUL-2024', 'DD-MM-YYYY'), ('04-JULY-2024', 'DD-MON-YYYY'), ('04-JUL-2024', 'DD-MONTH-YYYY'),
    ('04-07-2024', 'DD-MM-YY'), ('04-07-1975', 'DD-MM-RR'), ('04-07-75', 'DD-MM-RR'), ('04-07-05', 'DD-MM-RR'),
    ('04-07-49', 'DD-MM-RR'), ('04-07-50', 'DD-MM-RR'), ('04-07-1875', 'DD-MM-RRRR'), ('04-07-75', 'DD-MM-RRRR'),
    ('240704', 'YYMMDD'), ('04/07/2024', 'FXDD/MM/YYYY'), ('4/7/2024', 'FXfmDD/MM/YYYY'),
    ('15 /01/1998', 'DD/MM/YYYY'), ('12/20/1994', 'FXMM/DD/YYYY'),
    ('January 15, 1989, 11:00 A.M.', 'Month dd, YYYY, HH:MI A.M.'),
    ('Thursday July 4th, 2024 3:05 p.m.', 'Day Month DDth, YYYY HH:MI A.M.'),
    ('2024-07-04 12:00 AM', 'YYYY-MM-DD HH:MI AM'), ('2024-07-04 12:00 PM', 'YYYY-MM-DD HH12:MI PM'),
    ('2024 186', 'YYYY DDD'), ('2024-07-04 54309', 'YYYY-MM-DD SSSSS'), ('2460496', 'J'), ('2024 VII 4', 'YYYY RM DD'),
    ('2024-07-04 AD', 'YYYY-MM-DD AD'), ('0044-03-15 BC', 'YYYY-MM-DD BC'), ('-0044-03-15', 'SYYYY-MM-DD'),
    ('2,024-07-04', 'Y,YYY-MM-DD'), ('2024T07', 'YYYY"T"MM'), ('the 4th of July, 2024', '"the" DDth "of" Month, YYYY'),
    ('Thursday, July 4, 2024', 'DL'), ('7/4/2024 3:05:09 PM', 'DS TS'), ('07/04/2024', 'FXDS'),
    ('Thu 2024-07-04', 'DY YYYY-MM-DD'), ('5 2024-07-04', 'D YYYY-MM-DD'), ('2024-02-29', 'YYYY-MM-DD')
) AS t(s, model);

-- Fields the text leaves out come from the current date: the year, the
-- month, and day 1 (TO_DATE: "the first day of the current month").
SELECT to_date('15-03', 'DD-MM') = make_timestamp(extract(year FROM sysdate())::int, 3, 15, 0, 0, 0) AS year_default,
       to_date('15', 'DD') = date_trunc('month', sysdate()) + interval '14 days' AS month_default,
       to_date('2020', 'YYYY') = make_timestamp(2020, extract(month FROM sysdate())::int, 1, 0, 0, 0) AS day_default,
       to_date('03', 'MM') = make_timestamp(extract(year FROM sysdate())::int, 3, 1, 0, 0, 0) AS day_one,
       to_date('10:30', 'HH24:MI') = date_trunc('month', sysdate()) + interval '10 hours 30 minutes' AS time_only,
       to_date('8', 'Y') = make_timestamp(extract(year FROM sysdate())::int / 10 * 10 + 8,
                                          extract(month FROM sysdate())::int, 1, 0, 0, 0) AS y_digit,
       to_date('998', 'YYY') = make_timestamp(extract(year FROM sysdate())::int / 1000 * 1000 + 998,
                                              extract(month FROM sysdate())::int, 1, 0, 0, 0) AS yyy_digits,
       extract(year FROM to_date('75', 'YY'))::int = extract(year FROM sysdate())::int / 100 * 100 + 75 AS yy_century;

-- to_timestamp keeps fractional seconds (FF1..FF9, beyond microseconds cut).
SELECT s, model, to_timestamp(s, model) AS result
FROM (VALUES
    ('10-Sep-02 14:10:10.123000', 'DD-Mon-RR HH24:MI:SS.FF'), ('2024-07-04 15:05:09.123456789', 'YYYY-MM-DD HH24:MI:SS.FF'),
    ('2024-07-04 15:05:09.5', 'YYYY-MM-DD HH24:MI:SS.FF3'), ('2024-07-04 15:05:09,25', 'YYYY-MM-DD HH24:MI:SSXFF'),
    ('2024-07-04 15:05:09', 'YYYY-MM-DD HH24:MI:SS.FF')
) AS t(s, model);

-- to_date of a number reads its digits.
SELECT to_date(2460496, 'J') AS julian, to_date(1234, 'J') AS small_julian, to_date(20240704, 'YYYYMMDD') AS digits,
       to_char(to_date('1234', 'J'), 'J') AS round_trip;

-- Each failure with Oracle's message.
CREATE FUNCTION pg_temp.refusal(s text, model text) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    RETURN 'accepted: ' || pg_catalog.quote_nullable(oracle.to_timestamp(s, model)::text);
EXCEPTION WHEN OTHERS THEN
    RETURN SQLSTATE || ' ' || SQLERRM;
END $$;
SELECT s, model, pg_temp.refusal(s, model) AS outcome
FROM (VALUES
    ('2024-01-01', 'FOO'), ('1', 'QQ'), ('2024-01-01', 'YYYY-MM-DD HH24:MI:SS.US'),
    ('3', 'Q'), ('2024 27', 'YYYY IW'), ('20', 'CC'), ('2024', 'YEAR'), ('07/04/2024 2024', 'DS YYYY'),
    ('04', 'DDSP'), ('07-07', 'MM-MM'), ('2024 24', 'YYYY RR'), ('10 10', 'HH HH24'),
    ('07 JUL', 'MM MON'), ('5 THU', 'D DY'), ('10 AM', 'HH24 AM'), ('-2024 AD', 'SYYYY AD'),
    ('2460496 186', 'J DDD'), ('2460496 2024', 'J YYYY'), ('186 07', 'DDD MM'), ('54309 10', 'SSSSS HH24'),
    ('2024-07-04', 'YYYY-MM-DD TZH'),
    ('2024-3-5', 'FXYYYY-MM-DD'), ('15/01/1998', 'FXDD-MM-YYYY'), ('15 /01/1998', 'FXDD/MM/YYYY'),
    ('5/01/1998', 'FXDD/MM/YYYY'), ('20', 'FXYYYY'), ('2024', 'FXYYYY-MM'), ('2024', 'FXYYYY"-"'), ('JANUARY', 'FXMON'), ('2024-07-04 10', 'YYYY-MM-DD'),
    ('2024x07', 'YYYY"-"MM'), ('31-04-2024', 'DD-MM-YYYY'), ('30-02-2024', 'DD-MM-YYYY'), ('32-01-2024', 'DD-MM-YYYY'),
    ('13', 'MM'), ('JUX', 'MON'), ('XYZ', 'DY'), ('8', 'D'), ('367', 'DDD'), ('2023 366', 'YYYY DDD'),
    ('13', 'HH'), ('0', 'HH12'), ('24', 'HH24'), ('60', 'MI'), ('60', 'SS'), ('86400', 'SSSSS'), ('0', 'J'),
    ('10 XX', 'HH AM'), ('2024 XX', 'YYYY AD'), ('AB', 'DD'), ('12', 'MON'), ('0', 'YYYY'), ('10000', 'YYYYY'),
    ('2024', 'YYYY "open')
) AS t(s, model);

-- NLS: English is built in; another language is refused, not ignored.
SELECT to_date('January 15, 1989, 11:00 A.M.', 'Month dd, YYYY, HH:MI A.M.', 'NLS_DATE_LANGUAGE = American') AS american,
       to_date('15-JAN-1989', 'DD-MON-YYYY', 'NLS_DATE_LANGUAGE = ENGLISH') AS english,
       to_timestamp('15-JAN-1989', 'DD-MON-YYYY', 'NLS_CALENDAR = GREGORIAN') AS gregorian;
SELECT to_date('15-JANV.-1989', 'DD-MON-YYYY', 'NLS_DATE_LANGUAGE = FRENCH');
SELECT to_timestamp('15-JAN-1989', 'DD-MON-YYYY', 'NLS_CALENDAR = ''Thai Buddha''');
SELECT to_date('15-JAN-1989', 'DD-MON-YYYY', 'NLS_NUMERIC_CHARACTERS = '',.''');

-- NULL, the empty string (NULL in Oracle) and a NULL model give NULL.
SELECT to_date(NULL, 'YYYY') IS NULL AS null_text, to_date('', 'YYYY') IS NULL AS empty_text,
       to_date('2024', NULL) IS NULL AS null_model, to_date('2024', '') IS NULL AS empty_model,
       to_timestamp('', 'YYYY') IS NULL AS empty_timestamp, to_date(NULL::numeric, 'J') IS NULL AS null_number,
       to_date('2024-07-04', 'YYYY-MM-DD', NULL) IS NULL AS null_nls;

-- to_date(text) under velmic.nls_date_format: the server reads the text,
-- but the setting must not hold an element Oracle does not know.
SET velmic.nls_date_format = 'FOO';
SELECT to_date('2024-01-01');
SET velmic.nls_date_format = 'YYYY-MM-DD HH24:MI:SS.US';
SELECT to_date('2024-01-01 10:00:00.5');
SET velmic.nls_date_format = 'DD-MON-YYYY HH24:MI';
SELECT to_date('04-JUL-2024 10:30');
RESET velmic.nls_date_format;
