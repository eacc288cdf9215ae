-- velmic.compatibility and to_date(text) under velmic.nls_date_format: by
-- default the server's to_timestamp reads the text (a model with an element
-- it would take for literal text is refused); under oracle the setting is
-- read as to_date(text, fmt) reads a model. Oracle's side follows the SQL
-- Language Reference: TO_DATE (without fmt, NLS_DATE_FORMAT, whose default
-- is DD-MON-RR) and "Datetime Format Models" ("The RR Datetime Format
-- Element": 00-49 in the current century while the current year ends in
-- 00-49, 50-99 in the previous one; four digits are taken as they are).
-- The RR cases below hold while the current year lies in 2000-2049.
\getenv abs_srcdir PG_ABS_SRCDIR
\i :abs_srcdir/sql/include/compat_table.psql

-- Oracle's default NLS_DATE_FORMAT: the server has no RR and would read it as
-- text (year 1 BC); Oracle's reading equals to_date(s, 'DD-MON-RR')
SET velmic.nls_date_format = 'DD-MON-RR';
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$oracle.to_date('04-JUL-24')$$,
    $$oracle.to_date('04-jul-75')$$,
    $$oracle.to_date('4-JUL-49')$$,
    $$oracle.to_date('04-JUL-50')$$,
    $$oracle.to_date('04-JUL-1875')$$,
    $$oracle.to_date('04-JUL-24') = oracle.to_date('04-JUL-24', 'DD-MON-RR')$$,
    $$oracle.to_date('31-FEB-24')$$,
    $$oracle.to_date('04-JUL-24 junk')$$,
    $$oracle.to_date('')$$]);

-- other elements the server would take for text; Oracle's reading of each
SET velmic.nls_date_format = 'DD.MM.RRRR';
SELECT * FROM pg_temp.compat_table(ARRAY[$$oracle.to_date('04.07.2024')$$, $$oracle.to_date('04.07.24')$$]);
SET velmic.nls_date_format = 'SYYYY-MM-DD';
SELECT * FROM pg_temp.compat_table(ARRAY[$$oracle.to_date('-0044-03-15')$$]);

-- a model both read: the same dates, the missing time of day is midnight
SET velmic.nls_date_format = 'YYYY-MM-DD HH24:MI:SS';
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$oracle.to_date('2024-07-04 10:11:12')$$,
    $$oracle.to_date('2024-07-04')$$,
    $$oracle.to_date('2024/07/04 10.11.12')$$]);
-- the server's TM prefix, which a setting written for to_char may hold
SET velmic.nls_date_format = 'DD TMMonth YYYY';
SELECT * FROM pg_temp.compat_table(ARRAY[$$oracle.to_date('04 July 2024')$$]);
-- an element Oracle does not know is refused by both
SET velmic.nls_date_format = 'YYYY-MM-DD US';
SELECT * FROM pg_temp.compat_table(ARRAY[$$oracle.to_date('2024-07-04 5')$$]);
-- unset: the timestamp input rules in both
RESET velmic.nls_date_format;
SELECT * FROM pg_temp.compat_table(ARRAY[$$oracle.to_date('2024-05-06 10:11:12')$$]);

-- Which models the default refuses: those with an element the server does
-- not read as Oracle does, wherever it stands; a quoted literal, FF1-FF6 and
-- a TH suffix are read by the server.
CREATE FUNCTION to_date_refused(model text) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('velmic.nls_date_format', model, true);
    PERFORM oracle.to_date('2024');
    RETURN 'read';
EXCEPTION WHEN feature_not_supported THEN
    RETURN SQLERRM;
WHEN OTHERS THEN
    RETURN 'read';
END $$;
SELECT m AS model, to_date_refused(m) AS velmic
FROM unnest(ARRAY['YYYY-MM-DD', 'DD-MON-RR', 'rr', 'fmDD/MM/RRRR', 'DD-MM-YYYY HH24:MI:SSXFF', 'HH24:MI:SS.FF7',
                  'HH24:MI:SS.FF3', 'DS', 'DL', 'TS', '"RR" YYYY', 'DDTH MM YYYY', 'DD MON SYYYY']) m;
RESET velmic.nls_date_format;

-- the setting's reading follows a SET in the middle of a session, on the
-- same call site
SET velmic.nls_date_format = 'DD-MON-RR';
PREPARE read_date(text) AS SELECT oracle.to_date($1) AS d;
SET velmic.compatibility = oracle;
EXECUTE read_date('04-JUL-24');
SET velmic.nls_date_format = 'RR/MM/DD';
EXECUTE read_date('24/07/04');
RESET velmic.compatibility;
EXECUTE read_date('24/07/04');
DEALLOCATE read_date;
RESET velmic.nls_date_format;

DROP FUNCTION to_date_refused(text);
