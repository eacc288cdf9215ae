-- 21_dbms_alert: what 1.2 adds.

DROP FUNCTION dbms_alert.waitany();
-- A named row type rather than OUT arguments: the procedure of the same
-- name takes those arguments as INOUT, and a CALL would find both.
CREATE TYPE dbms_alert.name_message_status AS (name pg_catalog.text, message pg_catalog.text, status integer);
COMMENT ON TYPE dbms_alert.name_message_status IS 'Result of dbms_alert.waitany';
CREATE FUNCTION dbms_alert.waitany()
RETURNS dbms_alert.name_message_status AS 'MODULE_PATHNAME', 'dbms_alert_waitany_maxwait'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.waitany() IS 'Waits up to 86400000 seconds for any registered alert';

DROP FUNCTION dbms_alert.waitone(pg_catalog.text);
-- A named row type rather than OUT arguments: the procedure of the same
-- name takes those arguments as INOUT, and a CALL would find both.
CREATE TYPE dbms_alert.message_status AS (message pg_catalog.text, status integer);
COMMENT ON TYPE dbms_alert.message_status IS 'Result of dbms_alert.waitone';
CREATE FUNCTION dbms_alert.waitone(name pg_catalog.text)
RETURNS dbms_alert.message_status AS 'MODULE_PATHNAME', 'dbms_alert_waitone_maxwait'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_alert.waitone(pg_catalog.text) IS 'Waits up to 86400000 seconds for the named alert';

-- Oracle's call shapes: procedures that fill the caller's variables
-- (CALL dbms_alert.waitone(name, msg, status, timeout)). Oracle's OUT arguments are INOUT, since a routine's
-- input types are its identity; CALL writes only into a variable of the
-- argument's own type, so the arguments are polymorphic (a varchar or
-- text line, an integer or numeric status); an array argument also has
-- a form for each of the package's array types, which PL/pgSQL fills
-- when the call's other arguments have their exact types (a text list,
-- an integer count), as it then needs no coercion. The bodies are quoted
-- (a polymorphic SQL body cannot be atomic) and name everything with its
-- schema.
-- The time-out defaults to Oracle's MAXWAIT.
CREATE PROCEDURE dbms_alert.waitone(name pg_catalog.text, INOUT message pg_catalog.anyelement, INOUT status pg_catalog.anycompatible,
                                    timeout double precision DEFAULT 86400000)
LANGUAGE sql
AS 'SELECT w.message, w.status FROM dbms_alert.waitone($1, $4) w';
COMMENT ON PROCEDURE dbms_alert.waitone(pg_catalog.text, pg_catalog.anyelement, pg_catalog.anycompatible, double precision) IS 'Waits up to timeout seconds for the named alert and stores its message and status (0 received, 1 timed out) in the variables';

CREATE PROCEDURE dbms_alert.waitany(INOUT name pg_catalog.anyelement, INOUT message pg_catalog.anyelement, INOUT status pg_catalog.anycompatible,
                                    timeout double precision DEFAULT 86400000)
LANGUAGE sql
AS 'SELECT w.name, w.message, w.status FROM dbms_alert.waitany($4) w';
COMMENT ON PROCEDURE dbms_alert.waitany(pg_catalog.anyelement, pg_catalog.anyelement, pg_catalog.anycompatible, double precision) IS 'Waits up to timeout seconds for any registered alert and stores its name, message and status in the variables';
