-- Oracle's || in schema oracle, for sessions that put it before
-- pg_catalog: a NULL operand counts as the empty string, and a date or
-- timestamp operand is written by velmic.nls_date_format under
-- velmic.compatibility = oracle. With pg_catalog first (also when it is
-- not listed) the built-in operators of the same operand types win.

CREATE FUNCTION oracle.concat_text(pg_catalog.text, pg_catalog.text) RETURNS pg_catalog.text
AS 'MODULE_PATHNAME', 'ora_concat_text' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.concat_text(pg_catalog.text, pg_catalog.text) IS 'Oracle concatenation: NULL counts as the empty string';

-- Other operand types are cast to text as the built-in anytextcat and
-- textanycat cast them.
CREATE FUNCTION oracle.concat_text_any(pg_catalog.text, pg_catalog.anynonarray) RETURNS pg_catalog.text
LANGUAGE sql STABLE PARALLEL SAFE
AS 'SELECT oracle.concat_text($1, CAST($2 AS pg_catalog.text))';
COMMENT ON FUNCTION oracle.concat_text_any(pg_catalog.text, pg_catalog.anynonarray) IS 'Oracle concatenation of text and a value cast to text: NULL counts as the empty string';

CREATE FUNCTION oracle.concat_any_text(pg_catalog.anynonarray, pg_catalog.text) RETURNS pg_catalog.text
LANGUAGE sql STABLE PARALLEL SAFE
AS 'SELECT oracle.concat_text(CAST($1 AS pg_catalog.text), $2)';
COMMENT ON FUNCTION oracle.concat_any_text(pg_catalog.anynonarray, pg_catalog.text) IS 'Oracle concatenation of a value cast to text and text: NULL counts as the empty string';

CREATE FUNCTION oracle.concat_text_timestamp(pg_catalog.text, timestamp) RETURNS pg_catalog.text
AS 'MODULE_PATHNAME', 'ora_concat_text_timestamp' LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.concat_text_timestamp(pg_catalog.text, timestamp) IS 'Oracle concatenation: NULL counts as empty; under velmic.compatibility = oracle the timestamp in velmic.nls_date_format';

CREATE FUNCTION oracle.concat_timestamp_text(timestamp, pg_catalog.text) RETURNS pg_catalog.text
AS 'MODULE_PATHNAME', 'ora_concat_timestamp_text' LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.concat_timestamp_text(timestamp, pg_catalog.text) IS 'Oracle concatenation: NULL counts as empty; under velmic.compatibility = oracle the timestamp in velmic.nls_date_format';

CREATE FUNCTION oracle.concat_text_date(pg_catalog.text, pg_catalog.date) RETURNS pg_catalog.text
AS 'MODULE_PATHNAME', 'ora_concat_text_date' LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.concat_text_date(pg_catalog.text, pg_catalog.date) IS 'Oracle concatenation: NULL counts as empty; under velmic.compatibility = oracle the date in velmic.nls_date_format';

CREATE FUNCTION oracle.concat_date_text(pg_catalog.date, pg_catalog.text) RETURNS pg_catalog.text
AS 'MODULE_PATHNAME', 'ora_concat_date_text' LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.concat_date_text(pg_catalog.date, pg_catalog.text) IS 'Oracle concatenation: NULL counts as empty; under velmic.compatibility = oracle the date in velmic.nls_date_format';

CREATE OPERATOR oracle.|| (LEFTARG = pg_catalog.text, RIGHTARG = pg_catalog.text, FUNCTION = oracle.concat_text);
CREATE OPERATOR oracle.|| (LEFTARG = pg_catalog.text, RIGHTARG = pg_catalog.anynonarray, FUNCTION = oracle.concat_text_any);
CREATE OPERATOR oracle.|| (LEFTARG = pg_catalog.anynonarray, RIGHTARG = pg_catalog.text, FUNCTION = oracle.concat_any_text);
CREATE OPERATOR oracle.|| (LEFTARG = pg_catalog.text, RIGHTARG = timestamp, FUNCTION = oracle.concat_text_timestamp);
CREATE OPERATOR oracle.|| (LEFTARG = timestamp, RIGHTARG = pg_catalog.text, FUNCTION = oracle.concat_timestamp_text);
CREATE OPERATOR oracle.|| (LEFTARG = pg_catalog.text, RIGHTARG = pg_catalog.date, FUNCTION = oracle.concat_text_date);
CREATE OPERATOR oracle.|| (LEFTARG = pg_catalog.date, RIGHTARG = pg_catalog.text, FUNCTION = oracle.concat_date_text);
COMMENT ON OPERATOR oracle.|| (pg_catalog.text, pg_catalog.text) IS 'Oracle concatenation: NULL counts as the empty string';
COMMENT ON OPERATOR oracle.|| (pg_catalog.text, pg_catalog.anynonarray) IS 'Oracle concatenation: NULL counts as the empty string';
COMMENT ON OPERATOR oracle.|| (pg_catalog.anynonarray, pg_catalog.text) IS 'Oracle concatenation: NULL counts as the empty string';
COMMENT ON OPERATOR oracle.|| (pg_catalog.text, timestamp) IS 'Oracle concatenation: NULL counts as empty, the timestamp in velmic.nls_date_format under velmic.compatibility = oracle';
COMMENT ON OPERATOR oracle.|| (timestamp, pg_catalog.text) IS 'Oracle concatenation: NULL counts as empty, the timestamp in velmic.nls_date_format under velmic.compatibility = oracle';
COMMENT ON OPERATOR oracle.|| (pg_catalog.text, pg_catalog.date) IS 'Oracle concatenation: NULL counts as empty, the date in velmic.nls_date_format under velmic.compatibility = oracle';
COMMENT ON OPERATOR oracle.|| (pg_catalog.date, pg_catalog.text) IS 'Oracle concatenation: NULL counts as empty, the date in velmic.nls_date_format under velmic.compatibility = oracle';
