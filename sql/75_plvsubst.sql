-- plvsubst: template substitution with a per-session keyword.
CREATE SCHEMA plvsubst;
GRANT USAGE ON SCHEMA plvsubst TO PUBLIC;
COMMENT ON SCHEMA plvsubst IS 'Template substitution with a per-session keyword';

CREATE FUNCTION plvsubst.string(template_in pg_catalog.text, vals_in pg_catalog.anyarray, subst_in pg_catalog.text DEFAULT NULL)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'plvsubst_string_array'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvsubst.string(pg_catalog.text, pg_catalog.anyarray, pg_catalog.text) IS 'Fills the template''s keywords with the array''s values in order (NULL keyword: the session''s)';

CREATE FUNCTION plvsubst.string(template_in pg_catalog.text, vals_in pg_catalog.text, delim_in pg_catalog.text DEFAULT ',', subst_in pg_catalog.text DEFAULT NULL)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'plvsubst_string_string'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvsubst.string(pg_catalog.text, pg_catalog.text, pg_catalog.text, pg_catalog.text) IS 'Fills the template''s keywords with the delimited values in order (NULL keyword: the session''s)';

CREATE FUNCTION plvsubst.setsubst(str pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'plvsubst_setsubst'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvsubst.setsubst(pg_catalog.text) IS 'Sets the session''s substitution keyword';

CREATE FUNCTION plvsubst.setsubst()
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'plvsubst_setsubst_default'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvsubst.setsubst() IS 'Restores the default substitution keyword %s';

CREATE FUNCTION plvsubst.subst()
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'plvsubst_subst'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION plvsubst.subst() IS 'The session''s substitution keyword';
