-- NLS_DATE_LANGUAGE (and NLS_LANGUAGE) in the nlsparam argument of
-- to_char, to_nchar, to_date and to_timestamp (SQL Language Reference,
-- "TO_CHAR (datetime)": TO_CHAR(d, 'Day', 'NLS_DATE_LANGUAGE=FRENCH')).
SELECT '[' || oracle.to_char(date '2024-07-04', 'Day', 'NLS_DATE_LANGUAGE=FRENCH') || ']' AS doc;

-- Every language: names padded to that language's longest, the element's
-- case, abbreviations, DL
SELECT lang, '[' || oracle.to_char(date '2024-03-04', 'Month|MON|DAY|Dy', 'NLS_DATE_LANGUAGE=' || lang) || ']' AS names,
       oracle.to_char(date '2024-02-04', 'fmmonth day', 'nls_date_language = ' || lang) AS lower_fm,
       oracle.to_char(date '2024-12-25', 'DL', 'NLS_LANGUAGE=' || lang) AS dl
FROM (VALUES ('AMERICAN'), ('english'), ('GERMAN'), ('FRENCH'), ('SPANISH'), ('ITALIAN'), ('DUTCH'),
             ('PORTUGUESE')) AS t(lang);
SELECT to_nchar(date '2024-12-25', 'fmDay', 'NLS_DATE_LANGUAGE=ITALIAN') AS nchar_,
       oracle.to_char(timestamp '2024-08-01 10:00', 'fmMonth', 'NLS_DATE_LANGUAGE=PORTUGUESE') AS ts;

-- Reading names in any case, full or abbreviated, accented letters included
SELECT s, f, nls, oracle.to_date(s, f, nls) AS d
FROM (VALUES ('04-MÄRZ-2024', 'DD-MONTH-YYYY', 'NLS_DATE_LANGUAGE=GERMAN'),
             ('4 märz 2024', 'DD MONTH YYYY', 'NLS_DATE_LANGUAGE=GERMAN'),
             ('04-FÉVR.-2024', 'DD-MON-YYYY', 'NLS_DATE_LANGUAGE=FRENCH'),
             ('mercredi 3 juillet 2024', 'DAY DD MONTH YYYY', 'NLS_DATE_LANGUAGE=FRENCH'),
             ('04-OKT-2024', 'DD-MON-YYYY', 'NLS_LANGUAGE=DUTCH'),
             ('3 de septiembre de 2024', 'DD "de" MONTH "de" YYYY', 'NLS_DATE_LANGUAGE=SPANISH')) AS t(s, f, nls);
SELECT oracle.to_timestamp('04-MAG-2024 10:30', 'DD-MON-YYYY HH24:MI', 'NLS_DATE_LANGUAGE=ITALIAN') AS ts;

-- English names are not read under another language; unknown languages
SELECT oracle.to_date('04-MARCH-2024', 'DD-MONTH-YYYY', 'NLS_DATE_LANGUAGE=GERMAN');
SELECT oracle.to_char(date '2024-03-04', 'Month', 'NLS_DATE_LANGUAGE=KLINGON');

-- The session's date language: velmic.nls_date_language, set by
-- dbms_session.set_nls as ALTER SESSION SET NLS_DATE_LANGUAGE (or
-- NLS_LANGUAGE) would; the nlsparam argument still decides per call
SELECT dbms_session.set_nls('NLS_DATE_LANGUAGE', 'GERMAN');
SELECT sys_context('USERENV', 'NLS_DATE_LANGUAGE') AS ctx, oracle.to_char(date '2024-03-04', 'fmDay DD. Month YYYY') AS de,
       oracle.to_date('4 März 2024', 'DD MONTH YYYY') AS read_de,
       oracle.to_char(date '2024-03-04', 'fmMonth', 'NLS_DATE_LANGUAGE=AMERICAN') AS per_call;
SELECT dbms_session.set_nls('nls_language', '''FRENCH''');
SELECT current_setting('velmic.nls_date_language') AS setting, oracle.to_char(date '2024-03-04', 'fmDay') AS fr;
RESET velmic.nls_date_language;
SELECT sys_context('USERENV', 'NLS_DATE_LANGUAGE') AS ctx, oracle.to_char(date '2024-03-04', 'fmDay') AS en;
SET velmic.nls_date_language = 'klingon';
