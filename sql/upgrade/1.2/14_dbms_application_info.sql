-- 14_dbms_application_info: what 1.2 adds.

DROP FUNCTION dbms_application_info.read_module();
-- A named row type rather than OUT arguments: the procedure of the same
-- name takes those arguments as INOUT, and a CALL would find both.
CREATE TYPE dbms_application_info.module_action AS (module_name pg_catalog.text, action_name pg_catalog.text);
COMMENT ON TYPE dbms_application_info.module_action IS 'Result of dbms_application_info.read_module';
CREATE FUNCTION dbms_application_info.read_module()
RETURNS dbms_application_info.module_action AS 'MODULE_PATHNAME', 'dbms_application_info_read_module'
LANGUAGE C VOLATILE PARALLEL RESTRICTED;
COMMENT ON FUNCTION dbms_application_info.read_module() IS 'The session''s module and action';

-- Oracle's call shapes: procedures that fill the caller's variables
-- (CALL dbms_application_info.read_module(m, a)). Oracle's OUT arguments are INOUT, since a routine's
-- input types are its identity; CALL writes only into a variable of the
-- argument's own type, so the arguments are polymorphic (a varchar or
-- text line, an integer or numeric status); an array argument also has
-- a form for each of the package's array types, which PL/pgSQL fills
-- when the call's other arguments have their exact types (a text list,
-- an integer count), as it then needs no coercion. The bodies are quoted
-- (a polymorphic SQL body cannot be atomic) and name everything with its
-- schema.
CREATE PROCEDURE dbms_application_info.read_module(INOUT module_name pg_catalog.anyelement, INOUT action_name pg_catalog.anyelement)
LANGUAGE sql
AS 'SELECT r.module_name, r.action_name FROM dbms_application_info.read_module() r';
COMMENT ON PROCEDURE dbms_application_info.read_module(pg_catalog.anyelement, pg_catalog.anyelement) IS 'Stores the session''s module and action in the variables';
