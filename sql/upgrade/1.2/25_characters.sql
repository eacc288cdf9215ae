-- Oracle's character, raw and hash functions: nchr, asciistr, soundex,
-- to_nchar, to_clob, to_nclob, oracle.translate, hextoraw, rawtohex,
-- standard_hash, ora_hash, empty_clob and empty_blob.

CREATE FUNCTION nchr(n integer)
RETURNS @extschema@.nvarchar2 AS 'MODULE_PATHNAME', 'velmic_nchr'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.nchr(integer) IS 'The character whose Unicode code point is n';

CREATE FUNCTION asciistr(str pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_asciistr'
LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.asciistr(pg_catalog.text) IS 'str in ASCII: other characters and the backslash written \XXXX in UTF-16';

CREATE FUNCTION soundex(str pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_soundex'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.soundex(pg_catalog.text) IS 'The four-character American Soundex code of the letters of str';

CREATE FUNCTION to_nchar(str pg_catalog.text)
RETURNS @extschema@.nvarchar2 AS 'MODULE_PATHNAME', 'velmic_character_value'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.to_nchar(pg_catalog.text) IS 'A character value as nvarchar2';

CREATE FUNCTION to_nchar(num integer)
RETURNS @extschema@.nvarchar2 AS 'MODULE_PATHNAME', 'velmic_to_char_int4'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.to_nchar(integer) IS 'Decimal text of an integer, as to_char gives it';

CREATE FUNCTION to_nchar(num bigint)
RETURNS @extschema@.nvarchar2 AS 'MODULE_PATHNAME', 'velmic_to_char_int8'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.to_nchar(bigint) IS 'Decimal text of an integer, as to_char gives it';

CREATE FUNCTION to_nchar(num pg_catalog.numeric)
RETURNS @extschema@.nvarchar2 AS 'MODULE_PATHNAME', 'velmic_to_char_numeric'
LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.to_nchar(pg_catalog.numeric) IS 'Text of a number, as to_char gives it';

CREATE FUNCTION to_nchar(num double precision)
RETURNS @extschema@.nvarchar2 AS 'MODULE_PATHNAME', 'velmic_to_char_float8'
LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.to_nchar(double precision) IS 'Text of a number, as to_char gives it';

CREATE FUNCTION to_nchar(ts pg_catalog.timestamp)
RETURNS @extschema@.nvarchar2 AS 'MODULE_PATHNAME', 'velmic_to_char_timestamp'
LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.to_nchar(pg_catalog.timestamp) IS 'Text of a timestamp, as to_char gives it';

CREATE FUNCTION to_nchar(pg_catalog.timestamp, pg_catalog.text, nlsparam pg_catalog.text DEFAULT NULL)
RETURNS @extschema@.nvarchar2 AS 'MODULE_PATHNAME', 'velmic_fmt_char_timestamp'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.to_nchar(pg_catalog.timestamp, pg_catalog.text, pg_catalog.text) IS 'Text of a timestamp by an Oracle datetime format model, as nvarchar2';

CREATE FUNCTION to_nchar(pg_catalog.timestamptz, pg_catalog.text, nlsparam pg_catalog.text DEFAULT NULL)
RETURNS @extschema@.nvarchar2 AS 'MODULE_PATHNAME', 'velmic_fmt_char_timestamptz'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.to_nchar(pg_catalog.timestamptz, pg_catalog.text, pg_catalog.text) IS 'Text of a timestamptz by an Oracle datetime format model, as nvarchar2';

CREATE FUNCTION to_nchar(pg_catalog.date, pg_catalog.text, nlsparam pg_catalog.text DEFAULT NULL)
RETURNS @extschema@.nvarchar2 AS 'MODULE_PATHNAME', 'velmic_fmt_char_date'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.to_nchar(pg_catalog.date, pg_catalog.text, pg_catalog.text) IS 'Text of a date by an Oracle datetime format model, as nvarchar2';

CREATE FUNCTION to_nchar(pg_catalog.numeric, pg_catalog.text, nlsparam pg_catalog.text DEFAULT NULL)
RETURNS @extschema@.nvarchar2 AS 'MODULE_PATHNAME', 'velmic_fmt_char_numeric'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.to_nchar(pg_catalog.numeric, pg_catalog.text, pg_catalog.text) IS 'Text of a number by an Oracle number format model, as nvarchar2';

CREATE FUNCTION to_nchar(double precision, pg_catalog.text, nlsparam pg_catalog.text DEFAULT NULL)
RETURNS @extschema@.nvarchar2 AS 'MODULE_PATHNAME', 'velmic_fmt_char_float8'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.to_nchar(double precision, pg_catalog.text, pg_catalog.text) IS 'Text of a number by an Oracle number format model, as nvarchar2';

CREATE FUNCTION to_nchar(integer, pg_catalog.text, nlsparam pg_catalog.text DEFAULT NULL)
RETURNS @extschema@.nvarchar2 AS 'MODULE_PATHNAME', 'velmic_fmt_char_int4'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.to_nchar(integer, pg_catalog.text, pg_catalog.text) IS 'Text of an integer by an Oracle number format model, as nvarchar2';

CREATE FUNCTION to_nchar(bigint, pg_catalog.text, nlsparam pg_catalog.text DEFAULT NULL)
RETURNS @extschema@.nvarchar2 AS 'MODULE_PATHNAME', 'velmic_fmt_char_int8'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.to_nchar(bigint, pg_catalog.text, pg_catalog.text) IS 'Text of an integer by an Oracle number format model, as nvarchar2';

CREATE FUNCTION to_clob(str pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_character_value'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.to_clob(pg_catalog.text) IS 'A character value as a CLOB (text)';

CREATE FUNCTION to_nclob(str pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_character_value'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.to_nclob(pg_catalog.text) IS 'A character value as an NCLOB (text)';

CREATE FUNCTION oracle.translate(expr pg_catalog.text, from_string pg_catalog.text, to_string pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_translate'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.translate(pg_catalog.text, pg_catalog.text, pg_catalog.text) IS 'Replaces each character of from_string by the one at its position in to_string; NULL when an argument is NULL or empty';

CREATE FUNCTION hextoraw(str pg_catalog.text)
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'velmic_hextoraw'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.hextoraw(pg_catalog.text) IS 'The bytes written in hex by str; NULL for the empty string';

CREATE FUNCTION rawtohex(raw pg_catalog.bytea)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_rawtohex'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.rawtohex(pg_catalog.bytea) IS 'Upper-case hex of the bytes; NULL for no bytes';

CREATE FUNCTION rawtohex(str pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_rawtohex_text'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.rawtohex(pg_catalog.text) IS 'Upper-case hex of hex text read as raw, as Oracle''s SQL converts it';

CREATE FUNCTION standard_hash(expr pg_catalog.bytea, method pg_catalog.text DEFAULT 'SHA1')
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'velmic_standard_hash'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.standard_hash(pg_catalog.bytea, pg_catalog.text) IS 'SHA1, SHA256, SHA384, SHA512 or MD5 hash of the bytes';

CREATE FUNCTION standard_hash(expr pg_catalog.text, method pg_catalog.text DEFAULT 'SHA1')
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'velmic_standard_hash'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.standard_hash(pg_catalog.text, pg_catalog.text) IS 'SHA1, SHA256, SHA384, SHA512 or MD5 hash of the text''s bytes';

CREATE FUNCTION ora_hash(expr pg_catalog.anyelement, max_bucket bigint DEFAULT 4294967295, seed bigint DEFAULT 0)
RETURNS bigint AS 'MODULE_PATHNAME', 'velmic_ora_hash'
LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.ora_hash(pg_catalog.anyelement, bigint, bigint) IS 'A bucket 0..max_bucket of a 32-bit hash of the value, changed by seed';

CREATE FUNCTION ora_hash(expr pg_catalog.text, max_bucket bigint DEFAULT 4294967295, seed bigint DEFAULT 0)
RETURNS bigint AS 'MODULE_PATHNAME', 'velmic_ora_hash'
LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.ora_hash(pg_catalog.text, bigint, bigint) IS 'A bucket 0..max_bucket of a 32-bit hash of the text, changed by seed';

CREATE FUNCTION empty_clob()
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_empty_clob'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.empty_clob() IS 'An empty character value (not NULL)';

CREATE FUNCTION empty_blob()
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'velmic_empty_blob'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.empty_blob() IS 'An empty raw value (not NULL)';
