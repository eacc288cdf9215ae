-- Which velmic this database runs: its SQL objects' version, the loaded
-- library's, and the servers involved.
CREATE FUNCTION velmic_version(OUT extension pg_catalog.text, OUT library pg_catalog.text,
    OUT built_for pg_catalog.text, OUT server pg_catalog.text, OUT status pg_catalog.text)
RETURNS record AS 'MODULE_PATHNAME', 'velmic_version'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_version() IS 'Returns the installed extension version, the library version, the server the library was built for, the running server, and whether extension and library match';
