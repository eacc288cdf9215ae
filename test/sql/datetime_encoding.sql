-- next_day reads local weekday characters only in databases whose encoding
-- has them; the client sends them in UTF8 and the server converts.
CREATE DATABASE datetime_encoding_eucjp ENCODING 'EUC_JP' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0;
CREATE DATABASE datetime_encoding_ascii ENCODING 'SQL_ASCII' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0;

\c datetime_encoding_eucjp
SET client_encoding = 'UTF8';
CREATE EXTENSION velmic;
SELECT next_day(date '2024-05-15', '月曜日'), next_day(date '2024-05-15', '土'),
       next_day(date '2024-05-15', 'thu'), next_day(date '2024-05-15', '日');

\c datetime_encoding_ascii
CREATE EXTENSION velmic;
SELECT next_day(date '2024-05-15', 'thu');
SELECT next_day(date '2024-05-15', '月曜日');

\c velmic_regress
DROP DATABASE datetime_encoding_eucjp;
DROP DATABASE datetime_encoding_ascii;
