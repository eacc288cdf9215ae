COMMENT ON SCHEMA dbms_pipe IS 'Typed messages between sessions through named pipes shared by the whole server';

CREATE OR REPLACE FUNCTION dbms_pipe.pack_message(item double precision)
RETURNS pg_catalog.void LANGUAGE sql VOLATILE PARALLEL UNSAFE
AS 'SELECT dbms_pipe.pack_message($1::pg_catalog.numeric)';

CREATE OR REPLACE FUNCTION dbms_pipe.pack_message(item timestamp with time zone)
RETURNS pg_catalog.void LANGUAGE sql VOLATILE PARALLEL UNSAFE
AS 'SELECT dbms_pipe.pack_message($1::pg_catalog.timestamp)';
