-- utl_raw: Oracle's RAW package over bytea.
CREATE SCHEMA utl_raw;
GRANT USAGE ON SCHEMA utl_raw TO PUBLIC;
COMMENT ON SCHEMA utl_raw IS 'Oracle''s operations on raw (bytea) values';

CREATE FUNCTION utl_raw.cast_to_raw(c pg_catalog.text)
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'utl_raw_cast_to_raw'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.cast_to_raw(pg_catalog.text) IS 'The bytes of a character value, unconverted';

CREATE FUNCTION utl_raw.cast_to_varchar2(r pg_catalog.bytea)
RETURNS @extschema@.varchar2 AS 'MODULE_PATHNAME', 'utl_raw_cast_to_varchar2'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.cast_to_varchar2(pg_catalog.bytea) IS 'The bytes read as text of the database encoding';

CREATE FUNCTION utl_raw.length(r pg_catalog.bytea)
RETURNS integer AS 'MODULE_PATHNAME', 'utl_raw_length'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.length(pg_catalog.bytea) IS 'Bytes of a raw value';

CREATE FUNCTION utl_raw.substr(r pg_catalog.bytea, pos integer, len integer DEFAULT NULL)
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'utl_raw_substr'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.substr(pg_catalog.bytea, integer, integer) IS 'len bytes from byte pos (from the end when negative); VALUE_ERROR outside the value';

CREATE FUNCTION utl_raw.concat(r1 pg_catalog.bytea DEFAULT NULL, r2 pg_catalog.bytea DEFAULT NULL,
    r3 pg_catalog.bytea DEFAULT NULL, r4 pg_catalog.bytea DEFAULT NULL, r5 pg_catalog.bytea DEFAULT NULL,
    r6 pg_catalog.bytea DEFAULT NULL, r7 pg_catalog.bytea DEFAULT NULL, r8 pg_catalog.bytea DEFAULT NULL,
    r9 pg_catalog.bytea DEFAULT NULL, r10 pg_catalog.bytea DEFAULT NULL, r11 pg_catalog.bytea DEFAULT NULL,
    r12 pg_catalog.bytea DEFAULT NULL)
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'utl_raw_concat'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.concat(pg_catalog.bytea, pg_catalog.bytea, pg_catalog.bytea, pg_catalog.bytea, pg_catalog.bytea, pg_catalog.bytea, pg_catalog.bytea, pg_catalog.bytea, pg_catalog.bytea, pg_catalog.bytea, pg_catalog.bytea, pg_catalog.bytea) IS 'Up to twelve raw values joined, NULLs skipped';

CREATE FUNCTION utl_raw.compare(r1 pg_catalog.bytea, r2 pg_catalog.bytea, pad pg_catalog.bytea DEFAULT NULL)
RETURNS integer AS 'MODULE_PATHNAME', 'utl_raw_compare'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.compare(pg_catalog.bytea, pg_catalog.bytea, pg_catalog.bytea) IS '0 when equal, else the position of the first differing byte, the shorter value padded with pad (0x00)';

CREATE FUNCTION utl_raw.bit_and(r1 pg_catalog.bytea, r2 pg_catalog.bytea)
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'utl_raw_bit_and'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.bit_and(pg_catalog.bytea, pg_catalog.bytea) IS 'Bytewise AND; the rest of the longer value kept';

CREATE FUNCTION utl_raw.bit_or(r1 pg_catalog.bytea, r2 pg_catalog.bytea)
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'utl_raw_bit_or'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.bit_or(pg_catalog.bytea, pg_catalog.bytea) IS 'Bytewise OR; the rest of the longer value kept';

CREATE FUNCTION utl_raw.bit_xor(r1 pg_catalog.bytea, r2 pg_catalog.bytea)
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'utl_raw_bit_xor'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.bit_xor(pg_catalog.bytea, pg_catalog.bytea) IS 'Bytewise exclusive OR; the rest of the longer value kept';

CREATE FUNCTION utl_raw.bit_complement(r pg_catalog.bytea)
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'utl_raw_bit_complement'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.bit_complement(pg_catalog.bytea) IS 'Every bit inverted';

CREATE FUNCTION utl_raw.reverse(r pg_catalog.bytea)
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'utl_raw_reverse'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.reverse(pg_catalog.bytea) IS 'The bytes in reverse order';

CREATE FUNCTION utl_raw.copies(r pg_catalog.bytea, n integer)
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'utl_raw_copies'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.copies(pg_catalog.bytea, integer) IS 'r repeated n times (at most 32767 bytes)';

CREATE FUNCTION utl_raw.convert(r pg_catalog.bytea, to_charset pg_catalog.text, from_charset pg_catalog.text)
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'utl_raw_convert'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION utl_raw.convert(pg_catalog.bytea, pg_catalog.text, pg_catalog.text) IS 'Text bytes converted between character sets named as in NLS_LANG (''AMERICAN_AMERICA.WE8ISO8859P1'' or ''WE8ISO8859P1'')';
