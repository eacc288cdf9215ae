-- dbms_application_info: module, action and client info of the session.
CREATE SCHEMA dbms_application_info;
COMMENT ON SCHEMA dbms_application_info IS 'The module, action and client information a session shows in pg_stat_activity';
GRANT USAGE ON SCHEMA dbms_application_info TO PUBLIC;

CREATE FUNCTION dbms_application_info.set_module(module_name pg_catalog.text, action_name pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_application_info_set_module'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_application_info.set_module(pg_catalog.text, pg_catalog.text) IS 'Sets the session''s module (48 bytes) and action (32 bytes), shown in pg_stat_activity';

CREATE FUNCTION dbms_application_info.set_action(action_name pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_application_info_set_action'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_application_info.set_action(pg_catalog.text) IS 'Sets the session''s action (32 bytes); NULL clears it';

CREATE FUNCTION dbms_application_info.set_client_info(client_info pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_application_info_set_client_info'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_application_info.set_client_info(pg_catalog.text) IS 'Sets the session''s client info (64 bytes); NULL clears it';

-- A named row type rather than OUT arguments: the procedure of the same
-- name takes those arguments as INOUT, and a CALL would find both.
CREATE TYPE dbms_application_info.module_action AS (module_name pg_catalog.text, action_name pg_catalog.text);
COMMENT ON TYPE dbms_application_info.module_action IS 'Result of dbms_application_info.read_module';
CREATE FUNCTION dbms_application_info.read_module()
RETURNS dbms_application_info.module_action AS 'MODULE_PATHNAME', 'dbms_application_info_read_module'
LANGUAGE C VOLATILE PARALLEL RESTRICTED;
COMMENT ON FUNCTION dbms_application_info.read_module() IS 'The session''s module and action';

CREATE FUNCTION dbms_application_info.read_client_info(OUT client_info pg_catalog.text)
AS 'MODULE_PATHNAME', 'dbms_application_info_read_client_info'
LANGUAGE C VOLATILE PARALLEL RESTRICTED;
COMMENT ON FUNCTION dbms_application_info.read_client_info() IS 'The session''s client info';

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
