-- to_char of dates and timestamps by Oracle datetime format models.
-- Cases follow Oracle Database SQL Language Reference, "Format Models" >
-- "Datetime Format Models" (tables "Datetime Format Elements" and
-- "Datetime Format Element Suffixes"), "Format Model Modifiers" and
-- "TO_CHAR (datetime)".
SET search_path = "$user", public, oracle, pg_catalog;
SET datestyle = 'ISO, YMD';
SET timezone = 'UTC';

-- One table of models on a Thursday afternoon, 2024-07-04 15:05:09.123456.
SELECT model, to_char(timestamp '2024-07-04 15:05:09.123456', model) AS result
FROM (VALUES
    ('DD/MM/YYYY'), ('"Q"Q'), ('AD BC A.D. b.c.'), ('AM PM a.m. P.M.'), ('CC SCC'),
    ('D DD DDD'), ('DAY|Day|day|DY|Dy|dy'), ('HH HH12 HH24 MI SS SSSSS'),
    ('IW IYYY IYY IY I'), ('J'), ('MM MON Mon mon'), ('MONTH|Month|month'), ('RM rm'),
    ('RR RRRR YYYY YYY YY Y Y,YYY SYYYY'), ('W WW Q'), ('YEAR Year year SYEAR'),
    ('FF FF1 FF3 FF6 FF9 SSXFF3'), ('DL'), ('DS'), ('TS'), ('HH:MI:SS "o''clock" PM'),
    -- suffixes: TH after the case of the suffix, spelled words after the element's
    ('DDTH DDth Ddth'), ('DDSP DdSP ddsp'), ('DDSPTH Ddspth DDTHSP'), ('fmDDth fmDdSpTh'),
    ('MMSP HH24SPTH YYYYSP'), ('DDDTH Jth'),
    -- FM toggles fill mode for the rest of the model
    ('fmDay, Month DD, YYYY'), ('fmDD-fmMM'), ('fmMonth fmDD'), ('fmDDD fmRM|'), ('FMHH:MI:SS')
) AS t(model);

-- The examples of the Reference, on their own dates.
SELECT to_char(date '2025-05-12', 'fmDay, Month DD, YYYY') AS fm_names,
       to_char(date '2025-05-01', 'fmDD/MM/YYYY') AS fm_numbers,
       to_char(to_date('1234', 'J'), 'JSP') AS julian_spelled,
       to_char(date '2008-04-03', 'fmDDTH') || ' of ' || to_char(date '2008-04-03', 'fmMonth') || ', '
           || to_char(date '2008-04-03', 'YYYY') AS ides,
       to_char(date '2008-04-03', 'DDTH') AS padded_th;

-- Ordinals and spelled numbers at their irregular words.
SELECT d, to_char(date '2024-01-01' + d - 1, 'fmDDth') AS th, to_char(date '2024-01-01' + d - 1, 'ddspth') AS spth
FROM unnest(ARRAY[1, 2, 3, 4, 11, 12, 13, 20, 21, 22, 23, 30, 31]) AS d;

-- Years: BC, small years, spelled years, century boundaries, ISO years.
SELECT d, to_char(d, 'SYYYY YYYY BC SCC CC Y,YYY') AS signed, to_char(d, 'fmSYYYY fmYYYY') AS filled,
       to_char(d, 'Year') AS spelled, to_char(d, 'IYYY-IW') AS iso
FROM (VALUES (date '2024-07-04'), (date '2000-06-15'), (date '2001-01-01'), (date '1900-03-01'),
             (date '1905-03-01'), (date '2005-03-01'), (date '0999-12-31'), (date '0044-03-15 BC'),
             (date '2021-01-01'), (date '2024-12-30')) AS t(d);

-- The three datetime types: time zone elements only with a zone; FF not on a date.
SELECT to_char(timestamptz '2024-07-04 15:05:09+00', 'YYYY-MM-DD HH24:MI TZH:TZM TZR') AS utc;
SET timezone = 'America/New_York';
SELECT to_char(timestamptz '2024-07-04 15:05:09+00', 'HH24:MI TZH:TZM TZD TZR') AS summer,
       to_char(timestamptz '2024-01-04 15:05:09+00', 'HH24:MI TZH:TZM TZD') AS winter,
       to_char(date '2024-07-04', 'YYYY-MM-DD HH24:MI:SS') AS date_value;
SET timezone = 'Asia/Kolkata';
SELECT to_char(timestamptz '2024-07-04 15:05:09+00', 'TZH:TZM') AS half_hour;
SET timezone = 'UTC';
SELECT to_char(timestamp '2024-07-04', 'TZH');
SELECT to_char(date '2024-07-04', 'FF3');

-- Elements the engine does not know are refused, never printed as text.
SELECT to_char(timestamp '2024-07-04', 'YYYY-MM-DD HH24:MI:SS.US');
SELECT to_char(timestamp '2024-07-04', 'FOO');
SELECT to_char(timestamp '2024-07-04', 'YYYY9');
SELECT to_char(timestamp '2024-07-04', 'YYYY "open');
SELECT to_char(timestamp '2024-07-04', 'E');

-- NLS: English is built in; another language is refused, not ignored.
SELECT to_char(date '2024-07-04', 'Day Month', 'NLS_DATE_LANGUAGE = AMERICAN') AS american,
       to_char(date '2024-07-04', 'Dy Mon', 'nls_date_language=English') AS english,
       to_char(date '2024-07-04', 'Dy', 'NLS_DATE_LANGUAGE = ''ENGLISH''') AS quoted;
SELECT to_char(date '2024-07-04', 'Day', 'NLS_DATE_LANGUAGE = FRENCH');
SELECT to_char(date '2024-07-04', 'Day', 'NLS_CURRENCY = ''EUR''');
SELECT to_char(date '2024-07-04', 'Day', 'NLS_DATE_LANGUAGE');

-- NULLs, the empty model (NULL in Oracle) and infinite values give NULL.
SELECT to_char(NULL::timestamp, 'YYYY') IS NULL AS null_value,
       to_char(timestamp '2024-07-04', NULL) IS NULL AS null_model,
       to_char(timestamp '2024-07-04', '') IS NULL AS empty_model,
       to_char(timestamp '2024-07-04', 'YYYY', NULL) AS null_nls,
       to_char(timestamp 'infinity', 'YYYY') IS NULL AS infinite,
       to_char(date '-infinity', 'YYYY') IS NULL AS infinite_date;

-- One function per argument type, and a call site that changes its model
-- between rows gets each row's model.
SELECT p.oid::regprocedure FROM pg_proc p
WHERE p.proname = 'to_char' AND p.pronamespace = 'oracle'::regnamespace AND p.pronargs > 1
ORDER BY 1::text;
SELECT m, to_char(timestamp '2024-07-04 15:05', m) FROM unnest(ARRAY['YYYY', 'HH24:MI', 'YYYY', 'Month']) AS m;
