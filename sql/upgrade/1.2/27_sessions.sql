-- dbms_session: the session's unique name and its NLS parameters;
-- dbms_application_info: the session's long operations.

CREATE FUNCTION dbms_session.unique_session_id()
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'dbms_session_unique_session_id'
LANGUAGE C STABLE PARALLEL RESTRICTED;
COMMENT ON FUNCTION dbms_session.unique_session_id() IS 'A name of the session (hex digits) that no other session connected at the same time has';

CREATE FUNCTION dbms_session.set_nls(param pg_catalog.text, value pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_session_set_nls'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_session.set_nls(pg_catalog.text, pg_catalog.text) IS 'ALTER SESSION SET param = value for NLS_DATE_FORMAT (velmic.nls_date_format); the value is quoted as in that statement';

-- dbms_application_info.set_session_longops and the view
-- v$session_longops of the rows it sets.
CREATE FUNCTION dbms_application_info.set_session_longops_nohint()
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_application_info_set_session_longops_nohint'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_application_info.set_session_longops_nohint() IS 'The rindex (-1) with which set_session_longops starts a new row';

CREATE PROCEDURE dbms_application_info.set_session_longops(INOUT rindex integer, INOUT slno integer,
    op_name pg_catalog.text DEFAULT NULL, target integer DEFAULT 0, context integer DEFAULT 0,
    sofar pg_catalog.numeric DEFAULT 0, totalwork pg_catalog.numeric DEFAULT 0,
    target_desc pg_catalog.text DEFAULT 'unknown target', units pg_catalog.text DEFAULT NULL)
AS 'MODULE_PATHNAME', 'dbms_application_info_set_session_longops' LANGUAGE C;
COMMENT ON PROCEDURE dbms_application_info.set_session_longops(integer, integer, pg_catalog.text, integer, integer, pg_catalog.numeric, pg_catalog.numeric, pg_catalog.text, pg_catalog.text) IS 'Starts (rindex -1) or updates a row of v$session_longops for a long-running task of the session';

CREATE FUNCTION dbms_application_info.session_longops(OUT sid integer, OUT serial integer, OUT opname pg_catalog.text,
    OUT target integer, OUT target_desc pg_catalog.text, OUT sofar double precision, OUT totalwork double precision,
    OUT units pg_catalog.text, OUT start_time pg_catalog.timestamptz, OUT last_update_time pg_catalog.timestamptz,
    OUT context integer, OUT userid pg_catalog.oid)
RETURNS SETOF pg_catalog.record AS 'MODULE_PATHNAME', 'dbms_application_info_session_longops'
LANGUAGE C VOLATILE PARALLEL RESTRICTED;
COMMENT ON FUNCTION dbms_application_info.session_longops() IS 'The rows set by set_session_longops in live sessions of roles the caller has the privileges of';

CREATE VIEW "v$session_longops" AS
SELECT l.sid, l.serial, l.opname, l.target, l.target_desc, l.sofar, l.totalwork, l.units, l.start_time,
       l.last_update_time, l.last_update_time AS "timestamp",
       CASE WHEN l.sofar OPERATOR(pg_catalog.>) 0 AND l.totalwork OPERATOR(pg_catalog.>=) l.sofar
            THEN pg_catalog.round(((pg_catalog.date_part('epoch', l.last_update_time OPERATOR(pg_catalog.-) l.start_time)
                 OPERATOR(pg_catalog.*) (l.totalwork OPERATOR(pg_catalog.-) l.sofar) OPERATOR(pg_catalog./) l.sofar))::pg_catalog.numeric)
       END AS time_remaining,
       pg_catalog.round((pg_catalog.date_part('epoch', l.last_update_time OPERATOR(pg_catalog.-) l.start_time))::pg_catalog.numeric) AS elapsed_seconds,
       l.context,
       pg_catalog.concat(l.opname, ': ', l.target_desc, ': ', l.sofar, ' out of ', l.totalwork, (' ' OPERATOR(pg_catalog.||) l.units), ' done') AS message,
       pg_catalog.pg_get_userbyid(l.userid) AS username
FROM dbms_application_info.session_longops() AS l;
COMMENT ON VIEW "v$session_longops" IS 'Progress of long-running tasks that sessions report with dbms_application_info.set_session_longops';
GRANT SELECT ON "v$session_longops" TO PUBLIC;
