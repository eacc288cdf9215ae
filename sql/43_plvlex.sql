-- plvlex: the token scanner for SQL text.
CREATE SCHEMA plvlex;
GRANT USAGE ON SCHEMA plvlex TO PUBLIC;
COMMENT ON SCHEMA plvlex IS 'Token scanner for SQL text';

CREATE FUNCTION plvlex.tokens(str pg_catalog.text, skip_spaces boolean, qualified_names boolean,
                              OUT start_pos integer, OUT token pg_catalog.text, OUT keycode integer,
                              OUT class pg_catalog.text, OUT separator pg_catalog.text, OUT mod pg_catalog.text)
RETURNS SETOF pg_catalog.record AS 'MODULE_PATHNAME', 'plvlex_tokens'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvlex.tokens(pg_catalog.text, boolean, boolean) IS 'Splits SQL text into tokens with their position, class, keyword code and modifier';
