-- utl_raw (PL/SQL Packages and Types Reference, "UTL_RAW").
SELECT utl_raw.cast_to_raw('abc') AS to_raw, utl_raw.cast_to_varchar2('\x616263') AS to_text,
       utl_raw.cast_to_raw('') IS NULL AS empty, utl_raw.length('\x0102') AS len,
       utl_raw.reverse('\x010203') AS rev, utl_raw.copies('\xab', 3) AS copies,
       utl_raw.bit_complement('\x0f') AS compl;
SELECT utl_raw.cast_to_varchar2('\xff');

-- SUBSTR: negative positions count from the end; outside the value,
-- VALUE_ERROR
SELECT utl_raw.substr('\x0102030405', 2, 2) AS mid, utl_raw.substr('\x0102030405', -2) AS tail,
       utl_raw.substr('\x0102030405', 5, 1) AS last_byte, utl_raw.substr(NULL, 1) IS NULL AS null_in;
SELECT utl_raw.substr('\x0102', 0);
SELECT utl_raw.substr('\x0102', 3);
SELECT utl_raw.substr('\x0102', 1, 3);
SELECT utl_raw.substr('\x0102', 1, 0);

-- CONCAT: NULLs skipped, twelve arguments, the 32767-byte limit
SELECT utl_raw.concat('\x01', NULL, '\x0203') AS skip_null, utl_raw.concat() IS NULL AS none,
       utl_raw.concat('\x01', '\x02', '\x03', '\x04', '\x05', '\x06', '\x07', '\x08', '\x09', '\x0a', '\x0b', '\x0c') AS twelve;
SELECT utl_raw.concat(utl_raw.copies('\x00', 32767), '\x01');

-- COMPARE: the first differing position, the shorter padded
SELECT a, b, pad, utl_raw.compare(a, b, pad) AS pos
FROM (VALUES ('\x010203'::bytea, '\x010203'::bytea, NULL::bytea), ('\x010203', '\x0102', NULL),
             ('\x010200', '\x0102', NULL), ('\x0102ff', '\x0102', '\xff'), (NULL, NULL, NULL),
             ('\x01', NULL, NULL), ('\x02', '\x01', NULL)) AS t(a, b, pad);

-- BIT_AND, BIT_OR, BIT_XOR: the rest of the longer value kept
SELECT utl_raw.bit_and('\x0f0f', '\xff') AS band, utl_raw.bit_or('\x0f', '\xf0f0') AS bor,
       utl_raw.bit_xor('\xff00', '\x0ff0') AS bxor, utl_raw.bit_and(NULL, '\x01') IS NULL AS null_in;

-- CONVERT: Oracle's character set names, with or without language and
-- territory
SELECT utl_raw.convert(utl_raw.cast_to_raw('Ä'), 'AMERICAN_AMERICA.WE8ISO8859P1', 'AL32UTF8') AS to_latin1,
       utl_raw.convert('\xc4', 'al32utf8', 'WE8ISO8859P1') AS to_utf8,
       utl_raw.convert('\x80', 'AL32UTF8', 'WE8MSWIN1252') AS euro;
SELECT utl_raw.convert('\x41', 'XX', 'AL32UTF8');
SELECT utl_raw.convert('\xff', 'WE8ISO8859P1', 'AL32UTF8');
