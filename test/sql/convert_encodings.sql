-- Conversions, limits and padding in databases of other encodings.
CREATE DATABASE convert_encodings_eucjp ENCODING 'EUC_JP' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0;
CREATE DATABASE convert_encodings_euccn ENCODING 'EUC_CN' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0;
CREATE DATABASE convert_encodings_latin1 ENCODING 'LATIN1' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0;

\c convert_encodings_eucjp
SET client_encoding = 'UTF8';
CREATE EXTENSION velmic;
SET search_path = "$user", public, oracle, pg_catalog;
-- The JIS table: every printable ASCII character, in order.
SELECT encode(convert_to(to_multi_byte(string_agg(chr(c), '' ORDER BY c)), 'EUC_JP'), 'hex') AS jis
FROM generate_series(32, 126) c;
SELECT count(DISTINCT to_multi_byte(chr(c))) AS distinct_wide,
       count(*) FILTER (WHERE to_single_byte(to_multi_byte(chr(c))) = chr(c)) AS round_trip
FROM generate_series(32, 126) c;
SELECT to_multi_byte('A1 z~') AS wide, to_single_byte('Ａ１　ｚ～日本') AS narrow,
       to_multi_byte(E'日本\t') = E'日本\t' AS unchanged;
-- Two bytes per kanji here: the byte limit of varchar2 sees 4 bytes.
SELECT octet_length('日本'), '日本'::varchar2(3) AS cut, '日本語'::nvarchar2(2) AS cut_chars;
CREATE TABLE convert_encodings_t (a varchar2(3), b nvarchar2(2));
INSERT INTO convert_encodings_t VALUES ('日', '日本');
INSERT INTO convert_encodings_t VALUES ('日本', 'x');
INSERT INTO convert_encodings_t VALUES ('x', '日本語');
SELECT length('日本'::char(3)) AS char3, lpad('x', 4, '日') AS l, rpad('ab日', 3, '*') AS r;
SELECT unistr('\65e5\672C') AS kanji, unistr('\00e9') AS e_acute;
SELECT unistr('\+01F600');
DROP TABLE convert_encodings_t;

\c convert_encodings_euccn
SET client_encoding = 'UTF8';
CREATE EXTENSION velmic;
SELECT encode(convert_to(to_multi_byte('A1 ~'), 'EUC_CN'), 'hex') AS gb,
       to_single_byte(to_multi_byte('A1 ~')) AS back,
       count(DISTINCT to_multi_byte(chr(c))) AS distinct_wide
FROM generate_series(32, 126) c;

\c convert_encodings_latin1
SET client_encoding = 'UTF8';
CREATE EXTENSION velmic;
-- No table for this encoding: both directions leave the text alone.
SELECT to_multi_byte('A1 é') AS multi, to_single_byte('A1 é') AS single,
       oracle.length('éa'::char(4)) AS char4, 'éèà'::varchar2(2) AS cut,
       oracle.lpad('é', 3, '*') AS l;

\c velmic_regress
DROP DATABASE convert_encodings_eucjp;
DROP DATABASE convert_encodings_euccn;
DROP DATABASE convert_encodings_latin1;
