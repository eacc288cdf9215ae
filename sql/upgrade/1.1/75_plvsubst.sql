COMMENT ON SCHEMA plvsubst IS 'Template substitution with a per-session keyword';
