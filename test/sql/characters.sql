-- nchr, asciistr, soundex, to_nchar, to_clob, oracle.translate, hextoraw,
-- rawtohex, standard_hash, ora_hash, empty_clob and empty_blob.

-- SQL Language Reference, "NCHR", "ASCIISTR"; asciistr's output read back
-- by unistr
SELECT nchr(187) AS doc, nchr(65) AS a, pg_typeof(nchr(65)) AS t, asciistr('ABÄCDE') AS doc_ascii,
       asciistr('a\b') AS backslash, asciistr('𝄞') AS surrogates,
       oracle.unistr(asciistr('ABÄ𝄞\x')) = 'ABÄ𝄞\x' AS round_trip;
SELECT nchr(0);
SELECT nchr(55296);

-- "SOUNDEX"
SELECT s, soundex(s)
FROM (VALUES ('Smith'), ('Smythe'), ('Tymczak'), ('Pfister'), ('Ashcraft'), ('Lee'), ('robert'), ('Rupert'),
             ('O''Hara'), ('123'), ('')) AS t(s);

-- "TO_NCHAR", "TO_CLOB", "EMPTY_BLOB, EMPTY_CLOB"
SELECT to_nchar(date '2024-07-04', 'YYYY') AS doc, to_nchar(12.5) AS num, to_nchar(5) AS int,
       to_nchar(1234.5, '9G999D99') AS fmt, pg_typeof(to_nchar('x')) AS t, to_clob('a') AS clob,
       to_nclob('b') AS nclob, empty_clob() IS NULL AS clob_null, length(empty_clob()) AS clob_len,
       length(empty_blob()) AS blob_len;

-- "TRANSLATE": an empty argument is NULL in Oracle, and so is the result
SELECT oracle.translate('SQL*Plus User''s Guide', ' */''', '___') AS doc,
       oracle.translate('2229', '0123456789', '9876543210') AS digits,
       oracle.translate('abc', 'b', '') IS NULL AS empty_to,
       oracle.translate('a1b2', 'x0123456789', 'x') AS delete_idiom;
SELECT oracle.translate('b', 'ab', 'x') AS velmic_empty;
SET velmic.compatibility = oracle;
SELECT oracle.translate('b', 'ab', 'x') IS NULL AS oracle_empty;
RESET velmic.compatibility;

-- "HEXTORAW", "RAWTOHEX"
SELECT hextoraw('7D') AS doc, hextoraw('abc') AS odd, rawtohex(hextoraw('7d')) AS doc_back,
       rawtohex('7d') AS text_arg, rawtohex('\x00ff'::bytea) AS raw_arg, hextoraw('') IS NULL AS empty;
SELECT hextoraw('7G');

-- "STANDARD_HASH": every method, case-insensitive
SELECT m, rawtohex(standard_hash('abc', m)) AS h
FROM (VALUES ('MD5'), ('sha1'), ('SHA256'), ('SHA384'), ('SHA512')) AS t(m);
SELECT rawtohex(standard_hash('abc')) AS default_sha1, standard_hash('\x616263'::bytea, 'MD5') = standard_hash('abc', 'MD5') AS raw_same;
SELECT standard_hash('abc', 'SHA3');

-- "ORA_HASH": buckets 0..max_bucket spread over the whole range, the seed
-- changes results, equal values hash alike whatever their type
SELECT count(DISTINCT ora_hash(i, 9)) AS buckets, min(ora_hash(i, 9)) AS lo, max(ora_hash(i, 9)) AS hi,
       max(ora_hash(i)) > 2147483647 AS above_31_bits, max(ora_hash(i)) <= 4294967295 AS in_32_bits,
       count(*) FILTER (WHERE ora_hash(i, 99, 5) <> ora_hash(i, 99)) > 900 AS seeded
FROM generate_series(1, 1000) AS i;
SELECT ora_hash(1) = ora_hash(1.0) AS int_num, ora_hash(1.5::float8) = ora_hash(1.50) AS float_num,
       ora_hash('abc'::varchar2) = ora_hash('abc'::text) AS varchar2_text, ora_hash('abc', 0) AS one_bucket,
       ora_hash(NULL::text) IS NULL AS null_in;
SELECT ora_hash('x', -1);
SELECT ora_hash('x', 1, 4294967296);
