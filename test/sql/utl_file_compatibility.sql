-- serial
-- velmic.compatibility and utl_file: the same calls under both values. Oracle's
-- side follows the PL/SQL Packages and Types Reference, "UTL_FILE": PUT_LINE
-- and NEW_LINE write the platform's line terminator (LF on Unix), PUTF's \n
-- is a line terminator, and GET_LINE reads a line without its terminator
-- into a buffer that an empty line leaves NULL (PL/SQL has no empty string).
-- Runs alone: it adds a row to the directory list that another file counts.
SELECT current_setting('data_directory') || '/utl_file_cf' AS dir \gset
SELECT format('mkdir -p %L', :'dir') AS mk \gset
COPY (SELECT 1) TO PROGRAM :'mk';
INSERT INTO utl_file.utl_file_dir VALUES (:'dir', 'UTL_CF');

\getenv abs_srcdir PG_ABS_SRCDIR
\i :abs_srcdir/sql/include/compat_table.psql

-- Runs calls (an expression list over the handle $1) on a new file, opened
-- by fopen_nchar when is_nchar, and returns its size and its bytes with CR and
-- LF shown as \r and \n.
CREATE FUNCTION cf_written(calls text, is_nchar boolean DEFAULT false) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    f utl_file.file_type;
    n bigint;
BEGIN
    f := CASE WHEN is_nchar THEN utl_file.fopen_nchar('UTL_CF', 'w.txt', 'w') ELSE utl_file.fopen('UTL_CF', 'w.txt', 'w') END;
    EXECUTE 'SELECT ' || calls USING f;
    f := utl_file.fclose(f);
    SELECT file_length INTO n FROM utl_file.fgetattr('UTL_CF', 'w.txt');
    RETURN n || ' bytes: ' || replace(replace(convert_from(pg_read_binary_file(
        (SELECT dir FROM utl_file.utl_file_dir WHERE dirname = 'UTL_CF') || '/w.txt'), 'UTF8'), E'\r', '\r'), E'\n', '\n');
END $$;

-- Writes content as it is, then reads every line back by one reader: the
-- get_line function, the get_line procedure, get_line with a length, the
-- _nchar forms, or get_nextline.
CREATE FUNCTION cf_lines(content text, reader text DEFAULT 'get_line') RETURNS text[] LANGUAGE plpgsql AS $$
DECLARE
    is_nchar boolean := reader LIKE '%nchar%';
    f utl_file.file_type;
    l text;
    r text[] := '{}';
BEGIN
    f := utl_file.fopen('UTL_CF', 'r.txt', 'w');
    PERFORM utl_file.put(f, content);
    f := utl_file.fclose(f);
    f := CASE WHEN is_nchar THEN utl_file.fopen_nchar('UTL_CF', 'r.txt', 'r') ELSE utl_file.fopen('UTL_CF', 'r.txt', 'r') END;
    BEGIN
        LOOP
            CASE reader
            WHEN 'get_line' THEN l := utl_file.get_line(f);
            WHEN 'get_line(f, 2)' THEN l := utl_file.get_line(f, 2);
            WHEN 'CALL get_line' THEN CALL utl_file.get_line(f, l);
            WHEN 'get_line_nchar' THEN l := utl_file.get_line_nchar(f);
            WHEN 'CALL get_line_nchar' THEN CALL utl_file.get_line_nchar(f, l);
            WHEN 'get_nextline' THEN
                l := utl_file.get_nextline(f);
                EXIT WHEN l IS NULL;
            END CASE;
            r := r || l;
        END LOOP;
    EXCEPTION WHEN no_data_found THEN
        NULL;
    END;
    f := utl_file.fclose(f);
    RETURN r;
END $$;

-- Line ends written: CR LF by default, LF under oracle; put writes none and
-- putf's \n is LF under both. Oracle's file of four 17-byte lines has 72
-- bytes.
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$cf_written($c$utl_file.put_line($1, 'abcdefghijklmnopq'), utl_file.put_line($1, 'abcdefghijklmnopq'),
                    utl_file.put_line($1, 'abcdefghijklmnopq'), utl_file.put_line($1, 'abcdefghijklmnopq', true)$c$)$$,
    $$cf_written($c$utl_file.put($1, 'a'), utl_file.put_line($1, ''), utl_file.new_line($1), utl_file.new_line($1, 2),
                    utl_file.new_line($1, 0), utl_file.put($1, 'b')$c$)$$,
    $$cf_written($c$utl_file.putf($1, '%s\n%s\n', 'a', 'b'), utl_file.put_line($1, 42), utl_file.put_line($1, date '2024-07-04')$c$)$$,
    $$cf_written($c$utl_file.put_nchar($1, 'ž'), utl_file.put_line_nchar($1, 'ů'), utl_file.new_line($1),
                    utl_file.putf_nchar($1, '%s\n', 'é')$c$, true)$$]);

-- Reading: LF, CR LF and CR end a line under both; an empty line is '' by
-- default and NULL under oracle, for every get_line form. get_nextline
-- keeps '', since its NULL means the end of the file.
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$cf_lines(E'a\n\nb\r\n\r\nc\r\rd')$$,
    $$cf_lines(E'\n\n')$$,
    $$cf_lines(E'a\n\nb\r\n\r\nc\r\rd', 'CALL get_line')$$,
    $$cf_lines(E'abc\n\nd', 'get_line(f, 2)')$$,
    $$cf_lines(E'ž\n\r\nů', 'get_line_nchar')$$,
    $$cf_lines(E'ž\n\r\nů', 'CALL get_line_nchar')$$,
    $$cf_lines(E'a\n\nb', 'get_nextline')$$,
    $$cf_lines('')$$]);

-- The loader that skips a line when GET_LINE leaves the buffer NULL, as
-- migrated code does: rows loaded from a file with blank lines.
CREATE TABLE cf_loaded (line text);
CREATE FUNCTION cf_load(content text) RETURNS bigint LANGUAGE plpgsql AS $$
DECLARE
    l text;
BEGIN
    DELETE FROM cf_loaded;
    FOREACH l IN ARRAY cf_lines(content) LOOP
        IF l IS NOT NULL THEN
            INSERT INTO cf_loaded VALUES (l);
        END IF;
    END LOOP;
    RETURN (SELECT count(*) FROM cf_loaded);
END $$;
SELECT * FROM pg_temp.compat_table(ARRAY[$$cf_load(E'10,a\n\n20,b\n\n')$$]);

-- A SET takes effect at the next call on an open file.
SELECT utl_file.fopen('UTL_CF', 'm.txt', 'w') AS mw \gset
SELECT utl_file.put_line(:mw, 'a');
SET velmic.compatibility = oracle;
SELECT utl_file.put_line(:mw, 'b');
RESET velmic.compatibility;
SELECT utl_file.put_line(:mw, 'c'), utl_file.fclose(:mw);
SELECT pg_read_binary_file(:'dir' || '/m.txt') AS switched;

-- Byte modes (PL/SQL Packages and Types Reference, UTL_FILE, FOPEN:
-- open_mode 'rb', 'wb', 'ab' for byte mode) and FRENAME onto an
-- existing file without overwrite (RENAME_FAILED under oracle).
CREATE FUNCTION cf_bytes() RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    f utl_file.file_type;
    b bytea;
BEGIN
    f := utl_file.fopen('UTL_CF', 'b.bin', 'wb');
    PERFORM utl_file.put_raw(f, '\x0001ff'::bytea);
    PERFORM utl_file.fclose(f);
    f := utl_file.fopen('UTL_CF', 'b.bin', 'AB');
    PERFORM utl_file.put_raw(f, '\x02'::bytea);
    PERFORM utl_file.fclose(f);
    f := utl_file.fopen('UTL_CF', 'b.bin', 'rb');
    b := utl_file.get_raw(f, 10);
    PERFORM utl_file.fclose(f);
    RETURN b::text;
END $$;
CREATE FUNCTION cf_rename_onto() RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    f utl_file.file_type;
BEGIN
    f := utl_file.fopen('UTL_CF', 'x.txt', 'w');
    PERFORM utl_file.fclose(f);
    f := utl_file.fopen('UTL_CF', 'y.txt', 'w');
    PERFORM utl_file.fclose(f);
    PERFORM utl_file.frename('UTL_CF', 'x.txt', 'UTL_CF', 'y.txt');
    RETURN 'renamed';
EXCEPTION WHEN OTHERS THEN
    RETURN SQLERRM || ' (' || SQLSTATE || ')';
END $$;
SELECT * FROM pg_temp.compat_table(ARRAY[$$cf_bytes()$$, $$cf_rename_onto()$$]);
SELECT utl_file.fopen('UTL_CF', 'b.bin', 'rw');
DROP FUNCTION cf_bytes(), cf_rename_onto();

DROP FUNCTION cf_load(text);
DROP TABLE cf_loaded;
DROP FUNCTION cf_lines(text, text);
DROP FUNCTION cf_written(text, boolean);
DELETE FROM utl_file.utl_file_dir WHERE dirname = 'UTL_CF';
SELECT format('rm -rf %L', :'dir') AS rm \gset
COPY (SELECT 1) TO PROGRAM :'rm';
