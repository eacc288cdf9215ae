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

CREATE FUNCTION dbms_application_info.read_module(OUT module_name pg_catalog.text, OUT action_name pg_catalog.text)
AS 'MODULE_PATHNAME', 'dbms_application_info_read_module'
LANGUAGE C VOLATILE PARALLEL RESTRICTED;
COMMENT ON FUNCTION dbms_application_info.read_module() IS 'The session''s module and action';

CREATE FUNCTION dbms_application_info.read_client_info(OUT client_info pg_catalog.text)
AS 'MODULE_PATHNAME', 'dbms_application_info_read_client_info'
LANGUAGE C VOLATILE PARALLEL RESTRICTED;
COMMENT ON FUNCTION dbms_application_info.read_client_info() IS 'The session''s client info';
