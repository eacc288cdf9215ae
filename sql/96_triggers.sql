-- Row triggers that treat '' and NULL alike in character columns.
CREATE FUNCTION velmic_replace_empty_strings()
RETURNS pg_catalog.trigger AS 'MODULE_PATHNAME', 'velmic_replace_empty_strings'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_replace_empty_strings() IS 'BEFORE ROW trigger: turns empty strings in character columns into NULL (argument: warning or error to report)';

CREATE FUNCTION velmic_replace_null_strings()
RETURNS pg_catalog.trigger AS 'MODULE_PATHNAME', 'velmic_replace_null_strings'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_replace_null_strings() IS 'BEFORE ROW trigger: turns NULLs in character columns into empty strings (argument: warning or error to report)';
