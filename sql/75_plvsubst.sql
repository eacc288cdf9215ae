-- plvsubst: template substitution with a per-session keyword.
CREATE SCHEMA plvsubst;
GRANT USAGE ON SCHEMA plvsubst TO PUBLIC;
COMMENT ON SCHEMA plvsubst IS 'Template substitution with a per-session keyword';

CREATE FUNCTION plvsubst.string(template_in text, vals_in anyarray, subst_in text DEFAULT NULL)
RETURNS text AS 'MODULE_PATHNAME', 'plvsubst_string_array'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvsubst.string(text, anyarray, text) IS 'Fills the template''s keywords with the array''s values in order (NULL keyword: the session''s)';

CREATE FUNCTION plvsubst.string(template_in text, vals_in text, delim_in text DEFAULT ',', subst_in text DEFAULT NULL)
RETURNS text AS 'MODULE_PATHNAME', 'plvsubst_string_string'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvsubst.string(text, text, text, text) IS 'Fills the template''s keywords with the delimited values in order (NULL keyword: the session''s)';

CREATE FUNCTION plvsubst.setsubst(str text)
RETURNS void AS 'MODULE_PATHNAME', 'plvsubst_setsubst'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvsubst.setsubst(text) IS 'Sets the session''s substitution keyword';

CREATE FUNCTION plvsubst.setsubst()
RETURNS void AS 'MODULE_PATHNAME', 'plvsubst_setsubst_default'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvsubst.setsubst() IS 'Restores the default substitution keyword %s';

CREATE FUNCTION plvsubst.subst()
RETURNS text AS 'MODULE_PATHNAME', 'plvsubst_subst'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvsubst.subst() IS 'The session''s substitution keyword';
