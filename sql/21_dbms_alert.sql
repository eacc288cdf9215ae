-- dbms_alert: named alerts signalled in a transaction and delivered at commit.
CREATE SCHEMA dbms_alert;
GRANT USAGE ON SCHEMA dbms_alert TO PUBLIC;
COMMENT ON SCHEMA dbms_alert IS 'Named alerts signalled in a transaction and delivered to registered sessions at commit';

CREATE FUNCTION dbms_alert.register(name pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_alert_register'
LANGUAGE C STRICT VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.register(pg_catalog.text) IS 'Registers the session for an alert';

CREATE FUNCTION dbms_alert.remove(name pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_alert_remove'
LANGUAGE C STRICT VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.remove(pg_catalog.text) IS 'Unregisters the session from an alert and drops its queued occurrences';

CREATE FUNCTION dbms_alert.removeall()
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_alert_removeall'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.removeall() IS 'Unregisters the session from every alert';

CREATE FUNCTION dbms_alert.signal(name pg_catalog.text, message pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_alert_signal'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.signal(pg_catalog.text, pg_catalog.text) IS 'Signals an alert, delivered when the transaction commits';

CREATE FUNCTION dbms_alert.waitany(timeout double precision, OUT name pg_catalog.text, OUT message pg_catalog.text, OUT status integer)
AS 'MODULE_PATHNAME', 'dbms_alert_waitany'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.waitany(double precision) IS 'Waits up to timeout seconds for any registered alert; status 0 received, 1 timed out';

CREATE FUNCTION dbms_alert.waitany(OUT name pg_catalog.text, OUT message pg_catalog.text, OUT status integer)
AS 'MODULE_PATHNAME', 'dbms_alert_waitany_maxwait'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.waitany() IS 'Waits up to 86400000 seconds for any registered alert';

CREATE FUNCTION dbms_alert.waitone(name pg_catalog.text, timeout double precision, OUT message pg_catalog.text, OUT status integer)
AS 'MODULE_PATHNAME', 'dbms_alert_waitone'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.waitone(pg_catalog.text, double precision) IS 'Waits up to timeout seconds for the named alert; status 0 received, 1 timed out';

CREATE FUNCTION dbms_alert.waitone(name pg_catalog.text, OUT message pg_catalog.text, OUT status integer)
AS 'MODULE_PATHNAME', 'dbms_alert_waitone_maxwait'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.waitone(pg_catalog.text) IS 'Waits up to 86400000 seconds for the named alert';

CREATE FUNCTION dbms_alert.set_defaults(sensitivity double precision)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_alert_set_defaults'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.set_defaults(double precision) IS 'Not supported: always raises feature not supported';

CREATE FUNCTION dbms_alert.defered_signal()
RETURNS pg_catalog.trigger AS 'MODULE_PATHNAME', 'dbms_alert_defered_signal'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.defered_signal() IS 'Trigger function kept for compatibility; does nothing';
