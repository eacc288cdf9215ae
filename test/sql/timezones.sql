-- systimestamp, from_tz, new_time, tz_offset, sys_extract_utc and
-- to_timestamp_tz (SQL Language Reference entries of the same names).
SET TimeZone = 'UTC';

SELECT systimestamp() = statement_timestamp() AS systimestamp_now,
       from_tz(timestamp '2000-03-28 08:00:00', '3:00') AS doc_offset,
       from_tz(timestamp '2000-07-01 08:00:00', 'US/Pacific') AS summer,
       from_tz(timestamp '2000-01-01 08:00:00', 'US/Pacific') AS winter,
       from_tz(timestamp '2000-01-01 08:00:00', '-05:30') AS negative;
SELECT from_tz(timestamp '2000-03-28 08:00:00', 'Nowhere/Land');

-- NEW_TIME: Oracle's own zone list, BST being Bering time; any letter case
SELECT new_time(oracle.to_date('11-10-09 01:23:45', 'MM-DD-YY HH24:MI:SS'), 'AST', 'PST') AS doc,
       new_time(timestamp '2024-01-01 12:00', 'gmt', 'BST') AS bering,
       new_time(timestamp '2024-01-01 12:00', 'NST', 'GMT') AS newfoundland,
       new_time(date '2024-01-01', 'EST', 'EDT') AS from_date;
SELECT new_time(timestamp '2024-01-01', 'CET', 'GMT');

-- TZ_OFFSET: regions with daylight saving time, offsets, the two keywords
SELECT tz_offset('US/Eastern') IN ('-04:00', '-05:00') AS eastern, tz_offset('Asia/Kolkata') AS kolkata,
       tz_offset('+05:30') AS plus, tz_offset('-8') AS minus, tz_offset('SESSIONTIMEZONE') AS session_kw,
       tz_offset(sessiontimezone()) AS session_fn, tz_offset('dbtimezone') AS db;
SET TimeZone = 'Europe/Berlin';
SELECT tz_offset('SESSIONTIMEZONE') IN ('+01:00', '+02:00') AS berlin;
SET TimeZone = 'UTC';
SELECT tz_offset('Mars/Base');

SELECT sys_extract_utc(timestamptz '2000-03-28 11:30:00.00 -08:00') AS doc,
       sys_extract_utc(timestamp '2000-03-28 11:30:00') AS session_zone;

-- TO_TIMESTAMP_TZ: TZH:TZM, TZR (DST from the date), TZD beside TZR, the
-- session zone when none is given
SELECT to_timestamp_tz('1999-12-01 11:00:00 -8:00', 'YYYY-MM-DD HH:MI:SS TZH:TZM') AS doc,
       to_timestamp_tz('1999-12-01 11:00:00 US/Pacific', 'YYYY-MM-DD HH:MI:SS TZR') AS tzr_winter,
       to_timestamp_tz('1999-06-01 11:00:00 US/Pacific PDT', 'YYYY-MM-DD HH:MI:SS TZR TZD') AS tzr_summer,
       to_timestamp_tz('1999-06-01 11:00 +05:30', 'YYYY-MM-DD HH24:MI TZR') AS tzr_offset,
       to_timestamp_tz('1999-06-01 11:00', 'YYYY-MM-DD HH24:MI') AS no_zone;
SELECT to_timestamp_tz('1999-12-01 11:00:00 Mars/Base', 'YYYY-MM-DD HH:MI:SS TZR');
SELECT to_timestamp_tz('1999-12-01 11:00:00 -16:00', 'YYYY-MM-DD HH:MI:SS TZH:TZM');
SELECT to_timestamp_tz('1999-12-01 11:00:00 -8:60', 'YYYY-MM-DD HH:MI:SS TZH:TZM');
-- to_timestamp and to_date still refuse the zone elements
SELECT oracle.to_timestamp('1999-12-01 11:00 -8:00', 'YYYY-MM-DD HH:MI TZH:TZM');
