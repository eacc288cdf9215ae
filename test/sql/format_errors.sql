-- Oracle's datetime format errors that depend on the values read, and the
-- width of the L element (SQL Language Reference, "Format Models";
-- Database Error Messages ORA-01831 to ORA-01840).

-- Fields beside a Julian day or seconds of the day are accepted when they
-- agree and refused when they do not
SELECT s, f, oracle.to_date(s, f) AS d
FROM (VALUES ('2451545 2000', 'J YYYY'), ('2451545 01-01-2000', 'J MM-DD-YYYY'), ('2024-07-04 3600 01', 'YYYY-MM-DD SSSSS HH24'),
             ('2024-07-04 54309 15:05:09', 'YYYY-MM-DD SSSSS HH24:MI:SS'),
             ('2024-07-04 54309 03 PM', 'YYYY-MM-DD SSSSS HH AM')) AS t(s, f);
SELECT oracle.to_date('2451545 2001', 'J YYYY');
SELECT oracle.to_date('2451545 02', 'J MM');
SELECT oracle.to_date('2451545 02', 'J DD');
SELECT oracle.to_date('3600 02', 'SSSSS HH24');
SELECT oracle.to_date('3600 5', 'SSSSS MI');
SELECT oracle.to_date('3600 5', 'SSSSS SS');

-- The text may end before time fields, not before a field of the date
SELECT oracle.to_date('2024-07-04', 'YYYY-MM-DD HH24:MI:SS') AS time_defaults;
SELECT oracle.to_date('2024-07', 'YYYY-MM-DD');
SELECT oracle.to_date('01-JAN', 'DD-MON-YYYY');

-- Messages name the element
SELECT oracle.to_date('01-01-2024', 'MM-MM-YYYY');
SELECT oracle.to_date('3', 'Q');

-- TO_CHAR (number): L takes a field of ten characters, whatever the symbol
SELECT f, nls, '[' || oracle.to_char(v, f, nls) || ']' AS r, length(oracle.to_char(v, f, nls)) AS len
FROM (VALUES (-10000::numeric, 'L99G999D99MI', NULL::text),
             (-10000, 'L99G999D99MI', 'NLS_NUMERIC_CHARACTERS = '',.'' NLS_CURRENCY = ''AusDollars'' '),
             (1, 'L9', NULL), (1, 'FML9', NULL), (1, '9L', NULL), (1, 'C9', NULL), (12345, 'L9', NULL)) AS t(v, f, nls);
