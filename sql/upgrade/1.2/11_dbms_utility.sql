-- 11_dbms_utility: what 1.2 adds.

DROP FUNCTION dbms_utility.comma_to_table(pg_catalog.text);
-- A named row type rather than OUT arguments: the procedure of the same
-- name takes those arguments as INOUT, and a CALL would find both.
CREATE TYPE dbms_utility.names_table AS (tablen integer, tab pg_catalog.text[]);
COMMENT ON TYPE dbms_utility.names_table IS 'Result of dbms_utility.comma_to_table';
CREATE FUNCTION dbms_utility.comma_to_table(list pg_catalog.text)
RETURNS dbms_utility.names_table AS 'MODULE_PATHNAME', 'dbms_utility_comma_to_table'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_utility.comma_to_table(pg_catalog.text) IS 'Splits a comma-separated list of names into an array and its count';

DROP FUNCTION dbms_utility.table_to_comma(pg_catalog.text[]);
-- A named row type rather than OUT arguments: the procedure of the same
-- name takes those arguments as INOUT, and a CALL would find both.
CREATE TYPE dbms_utility.names_list AS (tablen integer, list pg_catalog.text);
COMMENT ON TYPE dbms_utility.names_list IS 'Result of dbms_utility.table_to_comma';
CREATE FUNCTION dbms_utility.table_to_comma(tab pg_catalog.text[])
RETURNS dbms_utility.names_list AS 'MODULE_PATHNAME', 'dbms_utility_table_to_comma'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_utility.table_to_comma(pg_catalog.text[]) IS 'Joins the names of an array up to the first NULL with commas, and counts them';

DROP FUNCTION dbms_utility.db_version();
-- A named row type rather than OUT arguments: the procedure of the same
-- name takes those arguments as INOUT, and a CALL would find both.
CREATE TYPE dbms_utility.version_info AS (version pg_catalog.text, compatibility pg_catalog.text);
COMMENT ON TYPE dbms_utility.version_info IS 'Result of dbms_utility.db_version';
CREATE FUNCTION dbms_utility.db_version()
RETURNS dbms_utility.version_info AS 'MODULE_PATHNAME', 'dbms_utility_db_version'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_utility.db_version() IS 'The server version and its major version';
