-- dbms_lock.sleep, and dbms_session: sleep and the client identifier.
CREATE SCHEMA dbms_lock;
COMMENT ON SCHEMA dbms_lock IS 'Cancellable sleeping';
GRANT USAGE ON SCHEMA dbms_lock TO PUBLIC;
CREATE SCHEMA dbms_session;
COMMENT ON SCHEMA dbms_session IS 'The session''s client identifier and cancellable sleeping';
GRANT USAGE ON SCHEMA dbms_session TO PUBLIC;

CREATE FUNCTION dbms_lock.sleep(seconds numeric)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'velmic_sleep'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_lock.sleep(numeric) IS 'Suspends the session for a number of seconds (hundredths count); cancellable';

CREATE FUNCTION dbms_session.sleep(seconds numeric)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'velmic_sleep'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_session.sleep(numeric) IS 'Suspends the session for a number of seconds (hundredths count); cancellable';

CREATE FUNCTION dbms_session.set_identifier(client_id pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_session_set_identifier'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_session.set_identifier(pg_catalog.text) IS 'Sets the session''s client identifier (64 bytes), read by sys_context(''USERENV'', ''CLIENT_IDENTIFIER'')';

CREATE FUNCTION dbms_session.clear_identifier()
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_session_clear_identifier'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_session.clear_identifier() IS 'Clears the session''s client identifier';
