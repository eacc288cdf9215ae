-- plvlex: the token scanner for SQL text.
CREATE SCHEMA plvlex;
GRANT USAGE ON SCHEMA plvlex TO PUBLIC;
COMMENT ON SCHEMA plvlex IS 'Token scanner for SQL text';

CREATE FUNCTION plvlex.tokens(str text, skip_spaces boolean, qualified_names boolean,
                              OUT start_pos integer, OUT token text, OUT keycode integer,
                              OUT class text, OUT separator text, OUT mod text)
RETURNS SETOF record AS 'MODULE_PATHNAME', 'plvlex_tokens'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvlex.tokens(text, boolean, boolean) IS 'Splits SQL text into tokens with their position, class, keyword code and modifier';
