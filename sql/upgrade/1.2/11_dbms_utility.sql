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

-- Oracle's call shapes: procedures that fill the caller's variables
-- (CALL dbms_utility.comma_to_table(list, n, tab)). Oracle's OUT arguments are INOUT, since a routine's
-- input types are its identity; CALL writes only into a variable of the
-- argument's own type, so the arguments are polymorphic (a varchar or
-- text line, an integer or numeric status); an array argument also has
-- a form for text[] and for each of the package's array types, which PL/pgSQL fills
-- when the call's other arguments have their exact types (a text list,
-- an integer count), as it then needs no coercion. The bodies are quoted
-- (a polymorphic SQL body cannot be atomic) and name everything with its
-- schema.
CREATE DOMAIN dbms_utility.uncl_array AS pg_catalog.text[];
COMMENT ON DOMAIN dbms_utility.uncl_array IS 'Array of names, as comma_to_table fills it and table_to_comma reads it';
CREATE DOMAIN dbms_utility.lname_array AS pg_catalog.text[];
COMMENT ON DOMAIN dbms_utility.lname_array IS 'Array of long names, as comma_to_table fills it and table_to_comma reads it';

CREATE PROCEDURE dbms_utility.comma_to_table(list pg_catalog.text, INOUT tablen pg_catalog.anycompatible, INOUT tab pg_catalog.anyarray)
LANGUAGE sql
AS 'SELECT r.tablen, r.tab FROM dbms_utility.comma_to_table($1) r';
COMMENT ON PROCEDURE dbms_utility.comma_to_table(pg_catalog.text, pg_catalog.anycompatible, pg_catalog.anyarray) IS 'Stores the names of a comma-separated list and their count in the variables';

CREATE PROCEDURE dbms_utility.comma_to_table(list pg_catalog.text, INOUT tablen integer, INOUT tab dbms_utility.uncl_array)
LANGUAGE sql
AS 'SELECT r.tablen, r.tab FROM dbms_utility.comma_to_table($1) r';
COMMENT ON PROCEDURE dbms_utility.comma_to_table(pg_catalog.text, integer, dbms_utility.uncl_array) IS 'Stores the names of a comma-separated list and their count in the variables';

CREATE PROCEDURE dbms_utility.comma_to_table(list pg_catalog.text, INOUT tablen integer, INOUT tab dbms_utility.lname_array)
LANGUAGE sql
AS 'SELECT r.tablen, r.tab FROM dbms_utility.comma_to_table($1) r';
COMMENT ON PROCEDURE dbms_utility.comma_to_table(pg_catalog.text, integer, dbms_utility.lname_array) IS 'Stores the names of a comma-separated list and their count in the variables';

CREATE PROCEDURE dbms_utility.comma_to_table(list pg_catalog.text, INOUT tablen integer, INOUT tab pg_catalog.text[])
LANGUAGE sql
AS 'SELECT r.tablen, r.tab FROM dbms_utility.comma_to_table($1) r';
COMMENT ON PROCEDURE dbms_utility.comma_to_table(pg_catalog.text, integer, pg_catalog.text[]) IS 'Stores the names of a comma-separated list and their count in the variables';

CREATE PROCEDURE dbms_utility.table_to_comma(tab pg_catalog.text[], INOUT tablen pg_catalog.anycompatible, INOUT list pg_catalog.anyelement)
LANGUAGE sql
AS 'SELECT r.tablen, r.list FROM dbms_utility.table_to_comma($1) r';
COMMENT ON PROCEDURE dbms_utility.table_to_comma(pg_catalog.text[], pg_catalog.anycompatible, pg_catalog.anyelement) IS 'Stores the names of an array joined with commas and their count in the variables';

CREATE PROCEDURE dbms_utility.db_version(INOUT version pg_catalog.anyelement, INOUT compatibility pg_catalog.anyelement)
LANGUAGE sql
AS 'SELECT r.version, r.compatibility FROM dbms_utility.db_version() r';
COMMENT ON PROCEDURE dbms_utility.db_version(pg_catalog.anyelement, pg_catalog.anyelement) IS 'Stores the server version and its major version in the variables';
