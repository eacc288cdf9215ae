-- 50_utl_file: what 1.2 adds.

DROP FUNCTION utl_file.fgetattr(pg_catalog.text, pg_catalog.text);
-- A named row type rather than OUT arguments: the procedure of the same
-- name takes those arguments as INOUT, and a CALL would find both.
CREATE TYPE utl_file.file_attributes AS (fexists boolean, file_length bigint, block_size integer);
COMMENT ON TYPE utl_file.file_attributes IS 'Result of utl_file.fgetattr';
CREATE FUNCTION utl_file.fgetattr(location pg_catalog.text, filename pg_catalog.text)
RETURNS utl_file.file_attributes AS 'MODULE_PATHNAME', 'utl_file_fgetattr'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.fgetattr(pg_catalog.text, pg_catalog.text) IS 'Returns whether the file exists, its length in bytes and the block size';

-- Oracle's call shape: CALL utl_file.fgetattr(location, filename, fexists,
-- file_length, block_size) fills the caller's variables (INOUT for
-- Oracle's OUT, polymorphic where PL/pgSQL needs the variable's own type,
-- as for dbms_output.get_line).
CREATE PROCEDURE utl_file.fgetattr(location pg_catalog.text, filename pg_catalog.text, INOUT fexists boolean,
                                   INOUT file_length pg_catalog.anycompatible, INOUT block_size pg_catalog.anyelement)
LANGUAGE sql
AS 'SELECT a.fexists, a.file_length, a.block_size FROM utl_file.fgetattr($1, $2) a';
COMMENT ON PROCEDURE utl_file.fgetattr(pg_catalog.text, pg_catalog.text, boolean, pg_catalog.anycompatible, pg_catalog.anyelement) IS 'Stores whether the file exists, its length in bytes and the block size in the variables';
