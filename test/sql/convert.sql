-- to_char, to_number, to_multi_byte, to_single_byte and unistr in UTF8.
-- Right after CREATE EXTENSION, and with oracle first in search_path.
SELECT to_char(123.45) AS num, to_number('12.5') AS tonum, unistr('\00e9') AS uni,
       oracle.to_char(7) AS qualified;
SET search_path = "$user", public, oracle, pg_catalog;

-- to_char with one argument, for every numeric type and for literals.
SELECT to_char(123.45) AS num, to_number('12.5') AS tonum, unistr('\00e9') AS uni;
SELECT to_char(12.500) AS a, to_char(12.000) AS b, to_char(100) AS c, to_char(0.000) AS d,
       to_char(-0.50) AS e, to_char(1000.0001) AS f, to_char('NaN'::numeric) AS g,
       to_char(1e20::numeric) AS h;
SELECT to_char(42::smallint) AS int2, to_char(-2147483648) AS int4,
       to_char((-9223372036854775808)::bigint) AS int8, to_char(1.5::real) AS float4,
       to_char(1.5::float8) AS float8, to_char(1e100::float8) AS float8_big,
       to_char('-Infinity'::float8) AS float8_inf, to_char('abc') AS str,
       to_char(NULL) IS NULL AS null_in;
SELECT pg_typeof(to_char(1)), to_char(1, '999') AS builtin_with_format;

-- to_char of a timestamp follows velmic.nls_date_format.
SELECT to_char('2024-02-29 13:14:15.5'::timestamp) AS unset,
       to_char(date '2024-02-29') AS from_date;
SET velmic.nls_date_format = 'YYYY-MM-DD';
SELECT to_char('2024-02-29 13:14:15'::timestamp);
SET velmic.nls_date_format = 'DD TMMonth YYYY HH24:MI';
SELECT to_char('2024-02-29 13:14:15'::timestamp);
SET velmic.nls_date_format = '';
SELECT to_char('2024-02-29 13:14:15'::timestamp);
RESET velmic.nls_date_format;

-- to_number: the empty string is NULL; the server's numeric input decides
-- the rest.
SELECT to_number('') IS NULL AS empty, to_number(' -1.5e3 ') AS spaced,
       to_number('0.000') AS zeros;
SELECT to_number('1,5');
SELECT to_number('12a');

-- Decimal point and thousands separator of lc_numeric.
SET lc_numeric = 'de_DE.UTF-8';
SELECT to_char(12.5) AS num, to_char(12.0) AS whole, to_char(1.5::float8) AS float8,
       to_char(2.25::real) AS float4, to_char(7) AS int, to_number('1,5') AS tonum;
SELECT to_number('1.000,5');
-- U+066B and U+066C: separators of more than one byte are used whole.
SET lc_numeric = 'ps_AF.UTF-8';
SELECT to_char(12.5) AS num, to_char(12.50) = E'12\u066B5' AS whole_point,
       to_char(1.5::float8) AS float8, to_char(10.0) AS whole,
       to_number(E'12\u066B5') AS tonum, to_number(to_char(-3.25)) AS round_trip;
SELECT to_number(E'1\u066C000');
RESET lc_numeric;

-- Full-width forms: space and the quotes have their own counterparts.
SELECT to_multi_byte('A1 z~') AS wide, to_single_byte(to_multi_byte('A1 z~')) AS back;
SELECT count(*) AS printable,
       count(DISTINCT to_multi_byte(chr(c))) AS distinct_wide,
       count(*) FILTER (WHERE to_single_byte(to_multi_byte(chr(c))) = chr(c)) AS round_trip
FROM generate_series(32, 126) c;
SELECT to_multi_byte(E'"\'`') AS quotes,
       to_single_byte(E'\uFF02\uFF07\uFF40\u201D\u2019\u2018\u3000') AS from_wide;
-- Control and non-ASCII characters pass unchanged both ways.
SELECT to_multi_byte(E'\t\n日é') = E'\t\n日é' AS multi_unchanged,
       to_single_byte(E'\t日é\uFF21') = E'\t日éA' AS single_unchanged,
       to_multi_byte('') = '' AS empty;

-- unistr escapes.
SELECT s, unistr(s) AS r, encode(convert_to(unistr(s), 'UTF8'), 'hex') AS bytes
FROM (VALUES ('A\0041\\'), ('\D83D\DE00'), ('\+01F600'), ('\U0001F600'), ('\u00e9t\00C9'),
             ('plain'), ('')) AS c(s);
SELECT unistr(NULL) IS NULL AS null_in;
SELECT unistr('\D83D');
SELECT unistr('\DE00');
SELECT unistr('\D83Dx');
SELECT unistr('\D83D\0041');
SELECT unistr('\D83D\\');
SELECT unistr('\0000');
SELECT unistr('\+110000');
SELECT unistr('\12');
SELECT unistr('abc\');
SELECT unistr('\u12G4');
