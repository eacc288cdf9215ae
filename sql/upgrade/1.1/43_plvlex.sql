COMMENT ON SCHEMA plvlex IS 'Token scanner for SQL text';
