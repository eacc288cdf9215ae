-- utl_file: server-side text files inside the directories listed in
-- utl_file.utl_file_dir.
CREATE SCHEMA utl_file;
GRANT USAGE ON SCHEMA utl_file TO PUBLIC;
COMMENT ON SCHEMA utl_file IS 'Server-side text files inside the directories listed in utl_file.utl_file_dir';

-- The directories the package may use, optionally under an alias that SQL
-- code names as the location. Every role may read the list; only the owner
-- (the superuser who installed the extension) may change it.
CREATE TABLE utl_file.utl_file_dir (dir pg_catalog.text, dirname pg_catalog.text);
REVOKE ALL ON utl_file.utl_file_dir FROM PUBLIC;
GRANT SELECT ON utl_file.utl_file_dir TO PUBLIC;
COMMENT ON TABLE utl_file.utl_file_dir IS 'Directories utl_file may use (dir), with an optional alias (dirname)';
-- The list is configuration: pg_dump keeps its rows.
SELECT pg_catalog.pg_extension_config_dump('utl_file.utl_file_dir', '');

-- An open file of the session.
CREATE DOMAIN utl_file.file_type AS integer;
COMMENT ON DOMAIN utl_file.file_type IS 'Handle of a file opened by utl_file.fopen';

CREATE FUNCTION utl_file.fopen(location pg_catalog.text, filename pg_catalog.text, open_mode pg_catalog.text,
                               max_linesize integer DEFAULT 1024, encoding pg_catalog.text DEFAULT NULL)
RETURNS utl_file.file_type AS 'MODULE_PATHNAME', 'utl_file_fopen'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.fopen(pg_catalog.text, pg_catalog.text, pg_catalog.text, integer, pg_catalog.text) IS 'Opens a file for reading (r), writing (w) or appending (a) and returns its handle';

CREATE FUNCTION utl_file.is_open(file utl_file.file_type)
RETURNS boolean AS 'MODULE_PATHNAME', 'utl_file_is_open'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.is_open(utl_file.file_type) IS 'Tells whether the handle names an open file';

CREATE FUNCTION utl_file.get_line(file utl_file.file_type, len integer DEFAULT NULL)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'utl_file_get_line'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.get_line(utl_file.file_type, integer) IS 'Reads the next line; raises no_data_found at the end of the file';

CREATE PROCEDURE utl_file.get_line(file utl_file.file_type, INOUT buffer pg_catalog.text, len integer DEFAULT NULL)
LANGUAGE sql
AS 'SELECT utl_file.get_line($1, $3)';
COMMENT ON PROCEDURE utl_file.get_line(utl_file.file_type, pg_catalog.text, integer) IS 'Reads the next line into buffer; raises no_data_found at the end of the file';

CREATE FUNCTION utl_file.get_nextline(file utl_file.file_type)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'utl_file_get_nextline'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.get_nextline(utl_file.file_type) IS 'Reads the next line; NULL at the end of the file';

CREATE FUNCTION utl_file.put(file utl_file.file_type, buffer pg_catalog.text)
RETURNS boolean AS 'MODULE_PATHNAME', 'utl_file_put'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.put(utl_file.file_type, pg_catalog.text) IS 'Writes text without a line end';

CREATE FUNCTION utl_file.put_line(file utl_file.file_type, buffer pg_catalog.text, autoflush boolean DEFAULT false)
RETURNS boolean AS 'MODULE_PATHNAME', 'utl_file_put_line'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.put_line(utl_file.file_type, pg_catalog.text, boolean) IS 'Writes text and a line end, flushing when autoflush is true';

-- The overloads for numbers and dates: tools/gen/50_utl_file_overloads.pl.

CREATE FUNCTION utl_file.new_line(file utl_file.file_type, lines integer DEFAULT 1)
RETURNS boolean AS 'MODULE_PATHNAME', 'utl_file_new_line'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.new_line(utl_file.file_type, integer) IS 'Writes line ends (one by default)';

CREATE FUNCTION utl_file.putf(file utl_file.file_type, format pg_catalog.text,
                              arg1 pg_catalog.text DEFAULT NULL, arg2 pg_catalog.text DEFAULT NULL, arg3 pg_catalog.text DEFAULT NULL,
                              arg4 pg_catalog.text DEFAULT NULL, arg5 pg_catalog.text DEFAULT NULL)
RETURNS boolean AS 'MODULE_PATHNAME', 'utl_file_putf'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.putf(utl_file.file_type, pg_catalog.text, pg_catalog.text, pg_catalog.text, pg_catalog.text, pg_catalog.text, pg_catalog.text) IS 'Writes a format where %s takes the next argument, %% is a percent sign and \n a line feed';

CREATE FUNCTION utl_file.fflush(file utl_file.file_type)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'utl_file_fflush'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.fflush(utl_file.file_type) IS 'Writes buffered data to the file';

CREATE FUNCTION utl_file.fclose(file utl_file.file_type)
RETURNS utl_file.file_type AS 'MODULE_PATHNAME', 'utl_file_fclose'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.fclose(utl_file.file_type) IS 'Closes the file and returns NULL';

CREATE FUNCTION utl_file.fclose_all()
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'utl_file_fclose_all'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.fclose_all() IS 'Closes every file the session has open';

CREATE FUNCTION utl_file.fremove(location pg_catalog.text, filename pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'utl_file_fremove'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.fremove(pg_catalog.text, pg_catalog.text) IS 'Deletes a file';

CREATE FUNCTION utl_file.frename(src_location pg_catalog.text, src_filename pg_catalog.text, dest_location pg_catalog.text,
                                 dest_filename pg_catalog.text, overwrite boolean DEFAULT false)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'utl_file_frename'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.frename(pg_catalog.text, pg_catalog.text, pg_catalog.text, pg_catalog.text, boolean) IS 'Renames a file; an existing target is replaced only when overwrite is true';

CREATE FUNCTION utl_file.fcopy(src_location pg_catalog.text, src_filename pg_catalog.text, dest_location pg_catalog.text,
                               dest_filename pg_catalog.text, start_line integer DEFAULT 1, end_line integer DEFAULT NULL)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'utl_file_fcopy'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.fcopy(pg_catalog.text, pg_catalog.text, pg_catalog.text, pg_catalog.text, integer, integer) IS 'Copies lines start_line to end_line (default: all) of a file into a new file';

-- A named row type rather than OUT arguments: the procedure of the same
-- name takes those arguments as INOUT, and a CALL would find both.
CREATE TYPE utl_file.file_attributes AS (fexists boolean, file_length bigint, block_size integer);
COMMENT ON TYPE utl_file.file_attributes IS 'Result of utl_file.fgetattr';
CREATE FUNCTION utl_file.fgetattr(location pg_catalog.text, filename pg_catalog.text)
RETURNS utl_file.file_attributes AS 'MODULE_PATHNAME', 'utl_file_fgetattr'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.fgetattr(pg_catalog.text, pg_catalog.text) IS 'Returns whether the file exists, its length in bytes and the block size';


CREATE FUNCTION utl_file.tmpdir()
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'utl_file_tmpdir'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.tmpdir() IS 'Returns the system directory for temporary files';

-- National character set files (UTF-8 text) and their calls; a handle of
-- one kind used with the calls of the other raises UTL_FILE_CHARSETMISMATCH.
CREATE FUNCTION utl_file.fopen_nchar(location pg_catalog.text, filename pg_catalog.text, open_mode pg_catalog.text,
                                     max_linesize integer DEFAULT 1024)
RETURNS utl_file.file_type AS 'MODULE_PATHNAME', 'utl_file_fopen_nchar'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.fopen_nchar(pg_catalog.text, pg_catalog.text, pg_catalog.text, integer) IS 'Opens a UTF-8 file for reading (r), writing (w) or appending (a) through the _nchar calls and returns its handle';

CREATE FUNCTION utl_file.get_line_nchar(file utl_file.file_type, len integer DEFAULT NULL)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'utl_file_get_line_nchar'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.get_line_nchar(utl_file.file_type, integer) IS 'Reads the next line of a file opened by fopen_nchar; raises no_data_found at the end';

CREATE PROCEDURE utl_file.get_line_nchar(file utl_file.file_type, INOUT buffer pg_catalog.text, len integer DEFAULT NULL)
LANGUAGE sql
AS 'SELECT utl_file.get_line_nchar($1, $3)';
COMMENT ON PROCEDURE utl_file.get_line_nchar(utl_file.file_type, pg_catalog.text, integer) IS 'Reads the next line of a file opened by fopen_nchar into buffer; raises no_data_found at the end';

CREATE FUNCTION utl_file.put_nchar(file utl_file.file_type, buffer pg_catalog.text)
RETURNS boolean AS 'MODULE_PATHNAME', 'utl_file_put_nchar'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.put_nchar(utl_file.file_type, pg_catalog.text) IS 'Writes text without a line end to a file opened by fopen_nchar';

CREATE FUNCTION utl_file.put_line_nchar(file utl_file.file_type, buffer pg_catalog.text, autoflush boolean DEFAULT false)
RETURNS boolean AS 'MODULE_PATHNAME', 'utl_file_put_line_nchar'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.put_line_nchar(utl_file.file_type, pg_catalog.text, boolean) IS 'Writes text and a line end to a file opened by fopen_nchar, flushing when autoflush is true';

CREATE FUNCTION utl_file.putf_nchar(file utl_file.file_type, format pg_catalog.text,
                                    arg1 pg_catalog.text DEFAULT NULL, arg2 pg_catalog.text DEFAULT NULL, arg3 pg_catalog.text DEFAULT NULL,
                                    arg4 pg_catalog.text DEFAULT NULL, arg5 pg_catalog.text DEFAULT NULL)
RETURNS boolean AS 'MODULE_PATHNAME', 'utl_file_putf_nchar'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.putf_nchar(utl_file.file_type, pg_catalog.text, pg_catalog.text, pg_catalog.text, pg_catalog.text, pg_catalog.text, pg_catalog.text) IS 'putf to a file opened by fopen_nchar';

-- Bytes as they are, and the position in the file.
CREATE FUNCTION utl_file.get_raw(file utl_file.file_type, len integer DEFAULT NULL)
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'utl_file_get_raw'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.get_raw(utl_file.file_type, integer) IS 'Reads the next len bytes (at most 32767, the default), line ends included; raises no_data_found at the end';

CREATE PROCEDURE utl_file.get_raw(file utl_file.file_type, INOUT buffer pg_catalog.bytea, len integer DEFAULT NULL)
LANGUAGE sql
AS 'SELECT utl_file.get_raw($1, $3)';
COMMENT ON PROCEDURE utl_file.get_raw(utl_file.file_type, pg_catalog.bytea, integer) IS 'Reads the next len bytes into buffer; raises no_data_found at the end';

CREATE FUNCTION utl_file.put_raw(file utl_file.file_type, buffer pg_catalog.bytea, autoflush boolean DEFAULT false)
RETURNS boolean AS 'MODULE_PATHNAME', 'utl_file_put_raw'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.put_raw(utl_file.file_type, pg_catalog.bytea, boolean) IS 'Writes bytes as they are (at most max_linesize), flushing when autoflush is true';

CREATE FUNCTION utl_file.fgetpos(file utl_file.file_type)
RETURNS integer AS 'MODULE_PATHNAME', 'utl_file_fgetpos'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.fgetpos(utl_file.file_type) IS 'Returns the byte offset of the next read or write';

CREATE FUNCTION utl_file.fseek(file utl_file.file_type, absolute_offset integer DEFAULT NULL,
                               relative_offset integer DEFAULT NULL)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'utl_file_fseek'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION utl_file.fseek(utl_file.file_type, integer, integer) IS 'Moves to absolute_offset, or by relative_offset bytes (not before the start); past the end raises UTL_FILE_INVALID_OFFSET';

-- Oracle's call shape: CALL utl_file.fgetattr(location, filename, fexists,
-- file_length, block_size) fills the caller's variables (INOUT for
-- Oracle's OUT, polymorphic where PL/pgSQL needs the variable's own type,
-- as for dbms_output.get_line).
CREATE PROCEDURE utl_file.fgetattr(location pg_catalog.text, filename pg_catalog.text, INOUT fexists boolean,
                                   INOUT file_length pg_catalog.anycompatible, INOUT block_size pg_catalog.anyelement)
LANGUAGE sql
AS 'SELECT a.fexists, a.file_length, a.block_size FROM utl_file.fgetattr($1, $2) a';
COMMENT ON PROCEDURE utl_file.fgetattr(pg_catalog.text, pg_catalog.text, boolean, pg_catalog.anycompatible, pg_catalog.anyelement) IS 'Stores whether the file exists, its length in bytes and the block size in the variables';
