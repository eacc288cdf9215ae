-- serial
-- utl_file: national character set files, raw bytes, fgetpos and fseek.
-- Rules from PL/SQL Packages and Types Reference, "UTL_FILE": FOPEN_NCHAR,
-- GET_LINE_NCHAR, PUT_NCHAR, PUT_LINE_NCHAR, PUTF_NCHAR, GET_RAW, PUT_RAW,
-- FGETPOS, FSEEK and the CHARSETMISMATCH and INVALID_OFFSET exceptions.
-- Runs alone: it adds a row to the directory list that another file counts.
SELECT current_setting('data_directory') || '/utl_file_nr' AS dir \gset
SELECT format('mkdir -p %L', :'dir') AS mk \gset
COPY (SELECT 1) TO PROGRAM :'mk';
INSERT INTO utl_file.utl_file_dir VALUES (:'dir', 'UTL_NR');

-- Runs a statement and reports its result or its error.
CREATE FUNCTION utl_file_nr_try(sql text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    r text;
BEGIN
    EXECUTE sql INTO r;
    RETURN coalesce(r, 'ok');
EXCEPTION WHEN OTHERS THEN
    RETURN SQLSTATE || ' ' || SQLERRM;
END
$$;

-- An nchar file is UTF-8 text written and read through the _nchar calls.
SELECT utl_file.fopen_nchar('UTL_NR', 'n.txt', 'w') AS nw \gset
SELECT utl_file.put_nchar(:nw, 'Příliš '), utl_file.put_line_nchar(:nw, 'žluťoučký'),
       utl_file.putf_nchar(:nw, '%s kůň\n[%s]', '日本', NULL), utl_file.put_line_nchar(:nw, '', true);
SELECT utl_file.fclose(:nw);
SELECT pg_read_binary_file(:'dir' || '/n.txt') = convert_to(E'Příliš žluťoučký\r\n日本 kůň\n[]\r\n', 'UTF8')
       AS utf8_bytes;
SELECT utl_file.fopen_nchar('UTL_NR', 'n.txt', 'r', 32767) AS nr \gset
SELECT utl_file.get_line_nchar(:nr) AS line1, utl_file.get_line_nchar(:nr, 3) AS line2_head;
CALL utl_file.get_line_nchar(:nr, NULL);

-- A handle takes only the text calls of the kind it was opened for; new_line,
-- fflush, raw bytes and positions take both.
SELECT utl_file.fopen('UTL_NR', 'n.txt', 'r') AS pr \gset
SELECT utl_file.fopen_nchar('UTL_NR', 'w.txt', 'w') AS nw \gset
SELECT utl_file.fopen('UTL_NR', 'p.txt', 'w') AS pw \gset
SELECT call, utl_file_nr_try(call) AS result FROM (VALUES
    (format('SELECT utl_file.get_line_nchar(%s)', :pr)),
    (format('SELECT utl_file.put_nchar(%s, %L)', :pw, 'x')),
    (format('SELECT utl_file.put_line_nchar(%s, %L)', :pw, 'x')),
    (format('SELECT utl_file.putf_nchar(%s, %L)', :pw, 'x')),
    (format('SELECT utl_file.get_line(%s)', :nr)),
    (format('SELECT utl_file.get_nextline(%s)', :nr)),
    (format('SELECT utl_file.put(%s, %L)', :nw, 'x')),
    (format('SELECT utl_file.put_line(%s, %L)', :nw, 'x')),
    (format('SELECT utl_file.put(%s, 42)', :nw)),
    (format('SELECT utl_file.putf(%s, %L)', :nw, 'x')),
    (format('SELECT utl_file.new_line(%s)', :nw)),
    (format('SELECT utl_file.fflush(%s)', :nw)),
    (format('SELECT utl_file.fgetpos(%s)', :nw)),
    (format('SELECT utl_file.get_raw(%s, 4)', :nr)),
    ('SELECT utl_file.get_raw(NULL)'),
    ('SELECT utl_file.put_raw(0, ''\x00'')'),
    ('SELECT utl_file.fgetpos(NULL)'),
    ('SELECT utl_file.fseek(0, 1)'),
    ('SELECT utl_file.get_line_nchar(0)')
) t(call);
SELECT utl_file.fclose_all();

-- Raw bytes go through unchanged, line ends and NUL included.
SELECT utl_file.fopen('UTL_NR', 'raw.bin', 'w', 4) AS rw \gset
SELECT utl_file.put_raw(:rw, '\x00ff0d0a'), utl_file.put_raw(:rw, '\x41', true);
SELECT utl_file_nr_try(format('SELECT utl_file.put_raw(%s, %L)', :rw, '\x0102030405')) AS longer_than_linesize;
SELECT utl_file.put_raw(:rw, NULL);
SELECT utl_file.fclose(:rw);
SELECT pg_read_binary_file(:'dir' || '/raw.bin') AS raw_file;
SELECT utl_file.fopen('UTL_NR', 'raw.bin', 'r') AS rr \gset
SELECT utl_file.get_raw(:rr, 3) AS first3, utl_file.get_raw(:rr) AS rest;
SELECT utl_file.get_raw(:rr);
SELECT utl_file.fseek(:rr, 1);
CALL utl_file.get_raw(:rr, NULL, 2);
SELECT n, utl_file_nr_try(format('SELECT utl_file.get_raw(%s, %s)', :rr, n)) AS result
FROM unnest(ARRAY[0, -1, 32768]) n;
SELECT utl_file.fclose(:rr);

-- fgetpos counts bytes from the start; fseek moves to an absolute offset,
-- which wins over a relative one, or by a relative one, stopping at the
-- start; past the end of the file raises INVALID_OFFSET.
SELECT utl_file.fopen('UTL_NR', 's.txt', 'w') AS sw \gset
SELECT utl_file.put(:sw, E'abcdef\nghi'), utl_file.fclose(:sw);
SELECT utl_file.fopen('UTL_NR', 's.txt', 'r') AS sr \gset
SELECT utl_file.fgetpos(:sr) AS at_start, utl_file.get_line(:sr) AS line, utl_file.fgetpos(:sr) AS after_line;
SELECT step, utl_file_nr_try(format('SELECT utl_file.fseek(%s, %s, %s)', :sr, a, r)) AS fseek,
       utl_file.fgetpos(:sr) AS pos,
       utl_file_nr_try(format('SELECT utl_file.get_raw(%s, 1)', :sr)) AS next_byte
FROM (VALUES (1, '2', 'NULL'), (2, 'NULL', '1'), (3, 'NULL', '-2'), (4, 'NULL', '-100'),
             (5, '5', '-3'), (6, 'NULL', 'NULL'), (7, '10', 'NULL'), (8, '11', 'NULL'),
             (9, '-1', 'NULL'), (10, '0', 'NULL'), (11, 'NULL', '10'), (12, 'NULL', '11'))
     t(step, a, r) ORDER BY step;
SELECT utl_file.fclose(:sr);
-- appending starts at the end
SELECT utl_file.fopen('UTL_NR', 's.txt', 'a') AS sa \gset
SELECT utl_file.fgetpos(:sa) AS append_at, utl_file.put(:sa, 'j'), utl_file.fgetpos(:sa) AS after_put,
       utl_file.fclose(:sa);
-- a write at a position overwrites there
SELECT utl_file.fopen('UTL_NR', 'o.txt', 'w') AS ow \gset
SELECT utl_file.put(:ow, 'hello'), utl_file.fseek(:ow, 1), utl_file.put(:ow, 'E'), utl_file.fgetpos(:ow),
       utl_file.fclose(:ow);
SELECT convert_from(pg_read_binary_file(:'dir' || '/o.txt'), 'UTF8') AS overwritten;

DELETE FROM utl_file.utl_file_dir WHERE dirname = 'UTL_NR';
DROP FUNCTION utl_file_nr_try;
SELECT format('rm -rf %L', :'dir') AS rm \gset
COPY (SELECT 1) TO PROGRAM :'rm';
