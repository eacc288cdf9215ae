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
