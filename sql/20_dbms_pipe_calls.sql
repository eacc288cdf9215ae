-- Oracle's call shape: dbms_pipe.unpack_message(item) fills the caller's
-- variable with the next item, the overload chosen by the variable's type
-- (CALL writes only into a variable of the argument's own type, so each
-- type migrated code declares has its form).

CREATE PROCEDURE dbms_pipe.unpack_message(INOUT item pg_catalog.text)
LANGUAGE sql
BEGIN ATOMIC SELECT CAST(dbms_pipe.unpack_message_text() AS pg_catalog.text); END;
COMMENT ON PROCEDURE dbms_pipe.unpack_message(pg_catalog.text) IS 'Stores the next item of the received message, which must be text, in the variable';

CREATE PROCEDURE dbms_pipe.unpack_message(INOUT item varchar)
LANGUAGE sql
BEGIN ATOMIC SELECT CAST(dbms_pipe.unpack_message_text() AS varchar); END;
COMMENT ON PROCEDURE dbms_pipe.unpack_message(varchar) IS 'Stores the next item of the received message, which must be text, in the variable';

CREATE PROCEDURE dbms_pipe.unpack_message(INOUT item numeric)
LANGUAGE sql
BEGIN ATOMIC SELECT CAST(dbms_pipe.unpack_message_number() AS numeric); END;
COMMENT ON PROCEDURE dbms_pipe.unpack_message(numeric) IS 'Stores the next item of the received message, which must be a number, in the variable';

CREATE PROCEDURE dbms_pipe.unpack_message(INOUT item integer)
LANGUAGE sql
BEGIN ATOMIC SELECT CAST(dbms_pipe.unpack_message_number() AS integer); END;
COMMENT ON PROCEDURE dbms_pipe.unpack_message(integer) IS 'Stores the next item of the received message, which must be a number, in the variable';

CREATE PROCEDURE dbms_pipe.unpack_message(INOUT item bigint)
LANGUAGE sql
BEGIN ATOMIC SELECT CAST(dbms_pipe.unpack_message_number() AS bigint); END;
COMMENT ON PROCEDURE dbms_pipe.unpack_message(bigint) IS 'Stores the next item of the received message, which must be a number, in the variable';

CREATE PROCEDURE dbms_pipe.unpack_message(INOUT item double precision)
LANGUAGE sql
BEGIN ATOMIC SELECT CAST(dbms_pipe.unpack_message_number() AS double precision); END;
COMMENT ON PROCEDURE dbms_pipe.unpack_message(double precision) IS 'Stores the next item of the received message, which must be a number, in the variable';

CREATE PROCEDURE dbms_pipe.unpack_message(INOUT item pg_catalog.date)
LANGUAGE sql
BEGIN ATOMIC SELECT CAST(dbms_pipe.unpack_message_date() AS pg_catalog.date); END;
COMMENT ON PROCEDURE dbms_pipe.unpack_message(pg_catalog.date) IS 'Stores the next item of the received message, which must be a date or a timestamp, in the variable';

CREATE PROCEDURE dbms_pipe.unpack_message(INOUT item timestamp)
LANGUAGE sql
BEGIN ATOMIC SELECT CAST(dbms_pipe.unpack_message_timestamp() AS timestamp); END;
COMMENT ON PROCEDURE dbms_pipe.unpack_message(timestamp) IS 'Stores the next item of the received message, which must be a timestamp or a date, in the variable';

CREATE PROCEDURE dbms_pipe.unpack_message(INOUT item pg_catalog.bytea)
LANGUAGE sql
BEGIN ATOMIC SELECT CAST(dbms_pipe.unpack_message_bytea() AS pg_catalog.bytea); END;
COMMENT ON PROCEDURE dbms_pipe.unpack_message(pg_catalog.bytea) IS 'Stores the next item of the received message, which must be bytea, in the variable';
