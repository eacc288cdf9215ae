COMMENT ON SCHEMA utl_file IS 'Server-side text files inside the directories listed in utl_file.utl_file_dir';

-- utl_file 1.1: national character set files, raw bytes and positions.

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
