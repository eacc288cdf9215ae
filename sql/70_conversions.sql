-- Display-width padding, char length with trailing blanks, and conversions
-- between numbers, timestamps and text and between character forms.

CREATE FUNCTION oracle.lpad(str pg_catalog.text, len integer, pad pg_catalog.text) RETURNS pg_catalog.text
AS 'MODULE_PATHNAME', 'velmic_lpad' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.lpad(pg_catalog.text, integer, pg_catalog.text) IS 'Pads str on the left with pad to len display columns, or cuts it to that width';

CREATE FUNCTION oracle.lpad(str pg_catalog.text, len integer) RETURNS pg_catalog.text
AS $$ SELECT oracle.lpad($1, $2, ' ') $$ LANGUAGE sql STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.lpad(pg_catalog.text, integer) IS 'Pads str on the left with spaces to len display columns, or cuts it to that width';

CREATE FUNCTION oracle.rpad(str pg_catalog.text, len integer, pad pg_catalog.text) RETURNS pg_catalog.text
AS 'MODULE_PATHNAME', 'velmic_rpad' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.rpad(pg_catalog.text, integer, pg_catalog.text) IS 'Pads str on the right with pad to len display columns, or cuts it to that width';

CREATE FUNCTION oracle.rpad(str pg_catalog.text, len integer) RETURNS pg_catalog.text
AS $$ SELECT oracle.rpad($1, $2, ' ') $$ LANGUAGE sql STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.rpad(pg_catalog.text, integer) IS 'Pads str on the right with spaces to len display columns, or cuts it to that width';

CREATE FUNCTION oracle.length(str pg_catalog.bpchar) RETURNS integer
AS 'MODULE_PATHNAME', 'velmic_bpcharlen' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.length(pg_catalog.bpchar) IS 'Length of a char value in characters, trailing blanks included';

-- to_char(x) and to_number(str) without a format, in the extension's schema
-- and in oracle: tools/gen/70_conversions_overloads.pl.

CREATE FUNCTION to_multi_byte(str pg_catalog.text) RETURNS pg_catalog.text
AS 'MODULE_PATHNAME', 'velmic_to_multi_byte' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.to_multi_byte(pg_catalog.text) IS 'Replaces printable ASCII characters by their full-width forms (UTF8, EUC_JP, EUC_JIS_2004, EUC_CN)';

CREATE FUNCTION to_single_byte(str pg_catalog.text) RETURNS pg_catalog.text
AS 'MODULE_PATHNAME', 'velmic_to_single_byte' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.to_single_byte(pg_catalog.text) IS 'Replaces full-width forms by their ASCII characters (UTF8, EUC_JP, EUC_JIS_2004, EUC_CN)';

CREATE FUNCTION oracle.unistr(str pg_catalog.text) RETURNS pg_catalog.text
AS 'MODULE_PATHNAME', 'velmic_unistr' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.unistr(pg_catalog.text) IS 'Decodes \XXXX, \uXXXX, \+XXXXXX and \UXXXXXXXX escapes and \\ into characters';
