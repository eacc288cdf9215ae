-- dbms_session: the session's unique name and its NLS parameters.

CREATE FUNCTION dbms_session.unique_session_id()
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'dbms_session_unique_session_id'
LANGUAGE C STABLE PARALLEL RESTRICTED;
COMMENT ON FUNCTION dbms_session.unique_session_id() IS 'A name of the session (hex digits) that no other session connected at the same time has';

CREATE FUNCTION dbms_session.set_nls(param pg_catalog.text, value pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_session_set_nls'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_session.set_nls(pg_catalog.text, pg_catalog.text) IS 'ALTER SESSION SET param = value for NLS_DATE_FORMAT (velmic.nls_date_format); the value is quoted as in that statement';
