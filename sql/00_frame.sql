-- velmic install script, assembled from the pieces in sql/ by the build.
\echo Use "CREATE EXTENSION velmic" to load this file. \quit

-- Functions whose Oracle meaning differs from a built-in of the same name
-- live here; put it before pg_catalog in search_path for Oracle semantics.
CREATE SCHEMA oracle;
GRANT USAGE ON SCHEMA oracle TO PUBLIC;
COMMENT ON SCHEMA oracle IS 'Oracle-semantics variants of functions that PostgreSQL also defines';
