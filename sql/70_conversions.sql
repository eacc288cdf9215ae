-- Display-width padding, char length with trailing blanks, and conversions
-- between numbers, timestamps and text and between character forms.

CREATE FUNCTION oracle.lpad(str text, len integer, pad text) RETURNS text
AS 'MODULE_PATHNAME', 'velmic_lpad' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.lpad(text, integer, text) IS 'Pads str on the left with pad to len display columns, or cuts it to that width';

CREATE FUNCTION oracle.lpad(str text, len integer) RETURNS text
AS $$ SELECT oracle.lpad($1, $2, ' ') $$ LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.lpad(text, integer) IS 'Pads str on the left with spaces to len display columns, or cuts it to that width';

CREATE FUNCTION oracle.rpad(str text, len integer, pad text) RETURNS text
AS 'MODULE_PATHNAME', 'velmic_rpad' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.rpad(text, integer, text) IS 'Pads str on the right with pad to len display columns, or cuts it to that width';

CREATE FUNCTION oracle.rpad(str text, len integer) RETURNS text
AS $$ SELECT oracle.rpad($1, $2, ' ') $$ LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.rpad(text, integer) IS 'Pads str on the right with spaces to len display columns, or cuts it to that width';

CREATE FUNCTION oracle.length(str bpchar) RETURNS integer
AS 'MODULE_PATHNAME', 'velmic_bpcharlen' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.length(bpchar) IS 'Length of a char value in characters, trailing blanks included';

-- to_char(x) and to_number(str) without a format: no built-in has these
-- shapes, so they are in the extension's schema and work right after
-- CREATE EXTENSION; the same functions are in oracle as well, where the
-- functions named like built-ins are looked for. A text overload lets an
-- untyped literal resolve; smallint has its own so that it is not printed
-- as a float.
DO $$
DECLARE
    s text;
BEGIN
    FOREACH s IN ARRAY ARRAY[$s$@extschema@$s$, 'oracle']
    LOOP
        EXECUTE format($f$
            CREATE FUNCTION %1$s.to_char(num integer) RETURNS text
            AS 'MODULE_PATHNAME', 'velmic_to_char_int4' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
            COMMENT ON FUNCTION %1$s.to_char(integer) IS 'Decimal text of an integer';

            CREATE FUNCTION %1$s.to_char(num smallint) RETURNS text
            AS 'MODULE_PATHNAME', 'velmic_to_char_int4' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
            COMMENT ON FUNCTION %1$s.to_char(smallint) IS 'Decimal text of an integer';

            CREATE FUNCTION %1$s.to_char(num bigint) RETURNS text
            AS 'MODULE_PATHNAME', 'velmic_to_char_int8' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
            COMMENT ON FUNCTION %1$s.to_char(bigint) IS 'Decimal text of an integer';

            CREATE FUNCTION %1$s.to_char(num real) RETURNS text
            AS 'MODULE_PATHNAME', 'velmic_to_char_float4' LANGUAGE C STABLE STRICT PARALLEL SAFE;
            COMMENT ON FUNCTION %1$s.to_char(real) IS 'Text of a number with the decimal point of lc_numeric';

            CREATE FUNCTION %1$s.to_char(num double precision) RETURNS text
            AS 'MODULE_PATHNAME', 'velmic_to_char_float8' LANGUAGE C STABLE STRICT PARALLEL SAFE;
            COMMENT ON FUNCTION %1$s.to_char(double precision) IS 'Text of a number with the decimal point of lc_numeric';

            CREATE FUNCTION %1$s.to_char(num numeric) RETURNS text
            AS 'MODULE_PATHNAME', 'velmic_to_char_numeric' LANGUAGE C STABLE STRICT PARALLEL SAFE;
            COMMENT ON FUNCTION %1$s.to_char(numeric) IS 'Text of a number without trailing fractional zeros, with the decimal point of lc_numeric';

            CREATE FUNCTION %1$s.to_char(ts timestamp) RETURNS text
            AS 'MODULE_PATHNAME', 'velmic_to_char_timestamp' LANGUAGE C STABLE STRICT PARALLEL SAFE;
            COMMENT ON FUNCTION %1$s.to_char(timestamp) IS 'Text of a timestamp in velmic.nls_date_format, or in the standard output form when that is unset';

            CREATE FUNCTION %1$s.to_char(str text) RETURNS text
            AS 'SELECT $1' LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;
            COMMENT ON FUNCTION %1$s.to_char(text) IS 'Returns a character value unchanged';

            CREATE FUNCTION %1$s.to_number(str text) RETURNS numeric
            AS 'MODULE_PATHNAME', 'velmic_to_number' LANGUAGE C STABLE STRICT PARALLEL SAFE;
            COMMENT ON FUNCTION %1$s.to_number(text) IS 'Number read from text with the decimal point and thousands separator of lc_numeric; NULL for the empty string';
        $f$, s);
    END LOOP;
END
$$;

CREATE FUNCTION to_multi_byte(str text) RETURNS text
AS 'MODULE_PATHNAME', 'velmic_to_multi_byte' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION to_multi_byte(text) IS 'Replaces printable ASCII characters by their full-width forms (UTF8, EUC_JP, EUC_JIS_2004, EUC_CN)';

CREATE FUNCTION to_single_byte(str text) RETURNS text
AS 'MODULE_PATHNAME', 'velmic_to_single_byte' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION to_single_byte(text) IS 'Replaces full-width forms by their ASCII characters (UTF8, EUC_JP, EUC_JIS_2004, EUC_CN)';

CREATE FUNCTION oracle.unistr(str text) RETURNS text
AS 'MODULE_PATHNAME', 'velmic_unistr' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.unistr(text) IS 'Decodes \XXXX, \uXXXX, \+XXXXXX and \UXXXXXXXX escapes and \\ into characters';
