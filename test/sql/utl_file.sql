-- utl_file: directory checks, handles, reading and writing, file operations.
-- Scratch directories live under the server's data directory; no path is
-- printed, so the output does not depend on where that is.

SELECT current_setting('data_directory') AS base \gset
SELECT :'base' || '/utl_file_t' AS dir, :'base' || '/utl_file_s' AS sdir,
       :'base' || '/utl_file_tside' AS side, :'base' || '/utl_file_secret' AS secret \gset
SELECT format('mkdir -p %L %L %L %L', :'dir', :'dir' || '/sub', :'sdir', :'side') ||
       format(' %L', :'secret') AS mk \gset
COPY (SELECT 1) TO PROGRAM :'mk';

INSERT INTO utl_file.utl_file_dir VALUES (:'dir', 'UTL_T'), (:'sdir' || '/', 'UTL_S');

-- Opens a file for writing and reports 'ok' or the error.
CREATE FUNCTION utl_file_try(loc text, name text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    f utl_file.file_type;
BEGIN
    f := utl_file.fopen(loc, name, 'w');
    f := utl_file.fclose(f);
    RETURN 'ok';
EXCEPTION WHEN OTHERS THEN
    RETURN SQLSTATE || ' ' || SQLERRM;
END
$$;

-- Reads a whole file with get_nextline.
CREATE FUNCTION utl_file_read_all(loc text, name text, linesize integer DEFAULT 1024,
                                  enc text DEFAULT NULL) RETURNS text[] LANGUAGE plpgsql AS $$
DECLARE
    f utl_file.file_type := utl_file.fopen(loc, name, 'r', linesize, enc);
    l text;
    r text[] := '{}';
BEGIN
    LOOP
        l := utl_file.get_nextline(f);
        EXIT WHEN l IS NULL;
        r := r || l;
    END LOOP;
    f := utl_file.fclose(f);
    RETURN r;
END
$$;

-- Writes text as it is (no line end added) to a new file.
CREATE FUNCTION utl_file_write(loc text, name text, content text, enc text DEFAULT NULL)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    f utl_file.file_type := utl_file.fopen(loc, name, 'w', 32767, enc);
BEGIN
    PERFORM utl_file.put(f, content);
    f := utl_file.fclose(f);
END
$$;

-- The bytes of a file in a scratch directory.
CREATE FUNCTION utl_file_bytes(path text) RETURNS bytea LANGUAGE sql
AS 'SELECT pg_read_binary_file(path)';

-- Path rules: every case either opens a file inside a listed directory or
-- is refused.
SELECT label, utl_file_try(loc, name) AS result
FROM (VALUES
    ('directory',                 :'dir',                               'a.txt'),
    ('directory with slash',      :'dir' || '/',                        'a.txt'),
    ('repeated separators',       :'dir' || '//sub/',                   '/c.txt'),
    ('alias',                     'UTL_T',                              'b.txt'),
    ('alias, subdirectory',       'UTL_T',                              'sub/../sub/d.txt'),
    ('dir listed with slash',     :'sdir',                              'a.txt'),
    ('its alias',                 'UTL_S',                              'b.txt'),
    ('alias in other case',       'utl_t',                              'a.txt'),
    ('listed name as prefix',     :'side',                              'a.txt'),
    ('.. in location',            :'dir' || '/../utl_file_secret',      'a.txt'),
    ('.. in middle of location',  :'dir' || '/sub/../../utl_file_secret', 'a.txt'),
    ('.. in file name',           :'dir',                               '../utl_file_secret/a.txt'),
    ('alias and ../x',            'UTL_T',                              '../x'),
    ('alias and ..',              'UTL_T',                              '..'),
    ('the directory itself',      :'dir',                               '.'),
    ('slash-listed dir itself',   :'base',                              'utl_file_s'),
    ('relative location',         'utl_file_t',                         'a.txt'),
    ('empty location',            '',                                   'a.txt'),
    ('empty file name',           'UTL_T',                              '')
) AS t(label, loc, name);

-- the refusal in full
SELECT utl_file.fopen(:'dir' || '/../utl_file_secret', 'a.txt', 'w');
-- nothing was created outside the listed directories
SELECT (SELECT count(*) FROM pg_ls_dir(:'side')) AS in_side,
       (SELECT count(*) FROM pg_ls_dir(:'secret')) AS in_secret,
       (SELECT count(*) FROM pg_ls_dir(:'base') f WHERE f LIKE '%.txt') AS in_base;
SELECT pg_ls_dir(:'dir') AS in_dir ORDER BY 1;
SELECT pg_ls_dir(:'dir' || '/sub') AS in_sub ORDER BY 1;

-- Functions and operators a user puts ahead of pg_catalog do not change the
-- check: this substring would make every path match.
CREATE SCHEMA utl_file_evil;
CREATE FUNCTION utl_file_evil.substring(text, integer, integer) RETURNS text LANGUAGE sql
AS $$ SELECT d.dir || '/' FROM utl_file.utl_file_dir d WHERE d.dirname = 'UTL_T' $$;
CREATE FUNCTION utl_file_evil.yes(text, text) RETURNS boolean LANGUAGE sql AS 'SELECT true';
CREATE OPERATOR utl_file_evil.= (LEFTARG = text, RIGHTARG = text, FUNCTION = utl_file_evil.yes);
CREATE FUNCTION utl_file_evil.length(text) RETURNS integer LANGUAGE sql AS 'SELECT 0';
SET search_path = utl_file_evil, pg_catalog, public;
-- the check written without qualification would let the path pass
SELECT count(*) AS unqualified_matches FROM utl_file.utl_file_dir
WHERE CASE WHEN substring(dir from '.$') = '/' THEN  substring(:'secret' || '/evil.txt', 1, length(dir)) = dir
      ELSE  substring(:'secret' || '/evil.txt', 1, length(dir) + 1) = dir || '/' END;
SELECT utl_file_try(:'secret', 'evil.txt') AS evil_secret;
SELECT utl_file_try('NO_SUCH_ALIAS', 'evil.txt') AS evil_alias;
RESET search_path;
SELECT pg_ls_dir(:'secret') AS in_secret;
DROP SCHEMA utl_file_evil CASCADE;

-- Only the table's owner changes the list; every role reads it and may use
-- the listed directories.
CREATE ROLE utl_file_user;
SET ROLE utl_file_user;
INSERT INTO utl_file.utl_file_dir VALUES (:'secret', 'MINE');
UPDATE utl_file.utl_file_dir SET dir = '/';
DELETE FROM utl_file.utl_file_dir;
SELECT count(*) AS visible FROM utl_file.utl_file_dir;
SELECT utl_file_try('UTL_T', 'user.txt') AS user_in_listed, utl_file_try(:'secret', 'user.txt') AS user_outside;
RESET ROLE;
DROP ROLE utl_file_user;

-- Write three lines, read them back until no data found.
DO $$
DECLARE
    f utl_file.file_type;
    l text;
BEGIN
    f := utl_file.fopen('UTL_T', 'a.txt', 'w');
    PERFORM utl_file.put_line(f, 'one');
    PERFORM utl_file.put_line(f, 'two');
    PERFORM utl_file.put_line(f, 'three');
    f := utl_file.fclose(f);
    f := utl_file.fopen('UTL_T', 'a.txt', 'r');
    BEGIN
        LOOP
            l := utl_file.get_line(f);
            RAISE NOTICE 'read: %', l;
        END LOOP;
    EXCEPTION WHEN no_data_found THEN
        RAISE NOTICE 'end: %', SQLERRM;
    END;
    f := utl_file.fclose(f);
END
$$;
SELECT utl_file_bytes(:'dir' || '/a.txt');

-- the procedure form fills a variable
DO $$
DECLARE
    f utl_file.file_type := utl_file.fopen('UTL_T', 'a.txt', 'r');
    buf text;
BEGIN
    CALL utl_file.get_line(f, buf);
    RAISE NOTICE 'first: %', buf;
    CALL utl_file.get_line(f, buf, 2);
    RAISE NOTICE 'two bytes: %', buf;
    PERFORM utl_file.fclose(f);
END
$$;

-- Line ends: LF, CR LF and CR read alike; a last line without an end
-- still counts; an empty line is an empty text.
SELECT label, utl_file_write('UTL_T', 'le.txt', content), utl_file_read_all('UTL_T', 'le.txt')
FROM (VALUES ('LF', E'ab\n\nc'), ('CR LF', E'ab\r\n\r\nc'), ('CR', E'ab\r\rc'),
             ('final LF', E'ab\n\nc\n'), ('mixed', E'a\r\nb\rc\nd'), ('empty', ''),
             ('one line end', E'\r\n')) AS t(label, content);

-- Line size splits long lines; a line of exactly that size has no empty
-- line after it.
SELECT utl_file_write('UTL_T', 'long.txt', E'abcdef\nxy\nabc\r\n\nabcd');
SELECT utl_file_read_all('UTL_T', 'long.txt', 3);
SELECT utl_file_read_all('UTL_T', 'long.txt', 1);
DO $$
DECLARE
    f utl_file.file_type := utl_file.fopen('UTL_T', 'long.txt', 'r', 4);
BEGIN
    RAISE NOTICE '%, %, %', utl_file.get_line(f, 2), utl_file.get_line(f, 10), utl_file.get_line(f);
    PERFORM utl_file.get_line(f, 0);
END
$$;

-- put, put_line and new_line write CR LF; values longer than the line size
-- are refused; other types are written as text.
DO $$
DECLARE
    f utl_file.file_type := utl_file.fopen('UTL_T', 'w.txt', 'w', 5);
BEGIN
    PERFORM utl_file.put(f, 'ab');
    PERFORM utl_file.put(f, 'cde');
    PERFORM utl_file.new_line(f);
    PERFORM utl_file.new_line(f, 0);
    PERFORM utl_file.new_line(f, -3);
    PERFORM utl_file.new_line(f, NULL);
    PERFORM utl_file.put_line(f, 12345);
    PERFORM utl_file.put_line(f, 1.5, true);
    PERFORM utl_file.put(f, 42::bigint);
    PERFORM utl_file.new_line(f, 2);
    PERFORM utl_file.put_line(f, 'abcde');
    BEGIN
        PERFORM utl_file.put(f, 'abcdef');
    EXCEPTION WHEN OTHERS THEN
        RAISE NOTICE '% %: %', SQLSTATE, SQLERRM, 'abcdef';
    END;
    PERFORM utl_file.fclose(f);
END
$$;
SELECT utl_file_bytes(:'dir' || '/w.txt');
SELECT utl_file.put_line(utl_file.fopen('UTL_T', 'w.txt', 'a'), date '2024-02-29') AS appended;
SELECT utl_file.fclose_all();
SELECT utl_file_read_all('UTL_T', 'w.txt');

-- a huge new_line count answers cancellation instead of writing gigabytes
SET statement_timeout = '100ms';
SELECT utl_file.new_line(utl_file.fopen('UTL_T', 'nl.txt', 'w'), 2147483647);
RESET statement_timeout;
SELECT utl_file.fclose_all();
SELECT (pg_stat_file(:'dir' || '/nl.txt')).size < 2147483647 AS stopped_early;
SELECT utl_file.fremove('UTL_T', 'nl.txt');

-- putf: %s takes the next value, %% is a percent, \n is a lone LF, other
-- directives and a sixth %s write nothing, a final % or \ is literal.
DO $$
DECLARE
    f utl_file.file_type := utl_file.fopen('UTL_T', 'p.txt', 'w');
BEGIN
    PERFORM utl_file.putf(f, 'a\nb%%c%d%s', 'x');
    PERFORM utl_file.putf(f, '|%s%s%s%s%s%s|', '1', '2', '3', '4', '5');
    PERFORM utl_file.putf(f, '[%s][%s]', NULL, 'y');
    PERFORM utl_file.putf(f, '%');
    PERFORM utl_file.putf(f, '\');
    PERFORM utl_file.putf(f, '\t');
    PERFORM utl_file.fclose(f);
END
$$;
SELECT utl_file_bytes(:'dir' || '/p.txt');
-- the whole call counts against the line size, across \n
DO $$
DECLARE
    f utl_file.file_type := utl_file.fopen('UTL_T', 'p.txt', 'w', 5);
BEGIN
    PERFORM utl_file.putf(f, '%s\n%s', 'ab', 'cd');
    BEGIN
        PERFORM utl_file.putf(f, '[%s]', 'abcd');
    EXCEPTION WHEN OTHERS THEN
        RAISE NOTICE '%: %', SQLERRM, 'putf [abcd]';
    END;
    BEGIN
        PERFORM utl_file.putf(f, '%s', 'abcdef');
    EXCEPTION WHEN OTHERS THEN
        RAISE NOTICE '%: %', SQLERRM, 'putf abcdef';
    END;
    PERFORM utl_file.fclose(f);
END
$$;
SELECT utl_file_bytes(:'dir' || '/p.txt');

-- A LATIN1 file in a UTF8 database.
SELECT utl_file_write('UTL_T', 'l1.txt', E'caf\u00e9\n\u00e0', 'LATIN1');
SELECT utl_file_bytes(:'dir' || '/l1.txt');
SELECT utl_file_read_all('UTL_T', 'l1.txt', 1024, 'LATIN1');
SELECT utl_file_read_all('UTL_T', 'l1.txt', 1024, 'latin1');
SELECT utl_file_read_all('UTL_T', 'l1.txt');
SELECT utl_file_write('UTL_T', 'l1.txt', E'\u20ac', 'LATIN1');
SELECT utl_file.fopen('UTL_T', 'l1.txt', 'r', 10, 'NO_SUCH_ENCODING');
SELECT utl_file.fclose_all();

-- Open modes, line sizes and NULL arguments.
SELECT label, utl_file.fclose(utl_file.fopen('UTL_T', 'a.txt', m, n)) IS NULL AS opened
FROM (VALUES ('r', 'r', 10), ('R', 'R', 10), ('W', 'W', 1), ('a', 'a', 32767), ('A', 'A', 1)) t(label, m, n);
SELECT utl_file.fopen('UTL_T', 'a.txt', 'rw');
SELECT utl_file.fopen('UTL_T', 'a.txt', 'x');
SELECT utl_file.fopen('UTL_T', 'a.txt', '');
SELECT utl_file.fopen('UTL_T', 'a.txt', 'r', 0);
SELECT utl_file.fopen('UTL_T', 'a.txt', 'r', 32768);
SELECT utl_file.fopen('UTL_T', 'missing.txt', 'r');
SELECT utl_file.fopen('UTL_T', 'sub', 'w');
-- a directory the server may enter and write but not list is usable
SELECT format('mkdir -p %1$L && chmod 300 %1$L', :'dir' || '/wx') AS mkwx \gset
COPY (SELECT 1) TO PROGRAM :'mkwx';
SELECT utl_file_try('UTL_T', 'wx/a.txt') AS unlistable_dir;
SELECT utl_file.fremove('UTL_T', 'wx/a.txt');
SELECT format('chmod 700 %L', :'dir' || '/wx') AS chwx \gset
COPY (SELECT 1) TO PROGRAM :'chwx';
SELECT utl_file.fopen(NULL, 'a.txt', 'r');
SELECT utl_file.fopen('UTL_T', 'a.txt', 'r', NULL);
SELECT utl_file.put_line(NULL, 'x');
SELECT utl_file.get_line(12345);
SELECT utl_file.fflush(0);
SELECT utl_file.fclose(NULL);
SELECT utl_file.fclose(12345);

-- Reading a file open for writing and writing one open for reading.
SELECT utl_file.fopen('UTL_T', 'a.txt', 'a') AS w, utl_file.fopen('UTL_T', 'a.txt', 'r') AS r \gset
SELECT utl_file.get_line(:w);
SELECT utl_file.get_nextline(:w);
SELECT utl_file.put_line(:r, 'x');
SELECT utl_file.putf(:r, 'x');
SELECT utl_file.put_line(:w, NULL);
SELECT utl_file.putf(:w, NULL);
SELECT utl_file.fclose_all();

-- Handles in a fresh session: 1, 2, then 3 after closing 1; never reused.
\c -
SELECT utl_file.fopen('UTL_T', 'a.txt', 'r') AS h1 \gset
SELECT utl_file.fopen('UTL_T', 'a.txt', 'r') AS h2;
SELECT utl_file.fclose(:h1);
SELECT utl_file.fopen('UTL_T', 'a.txt', 'r') AS h3;
SELECT utl_file.is_open(NULL) AS is_null, utl_file.is_open(0) AS zero, utl_file.is_open(1) AS closed,
       utl_file.is_open(2) AS open;
-- open files outlive a rolled-back transaction
BEGIN;
SELECT utl_file.fopen('UTL_T', 'a.txt', 'r') AS h4;
ROLLBACK;
SELECT utl_file.is_open(4);
-- 50 files at once; the 51st is refused and leaves its file untouched
SELECT utl_file_write('UTL_T', 'keep.txt', 'precious');
SELECT count(utl_file.fopen('UTL_T', 'a.txt', 'r')) FROM generate_series(1, 47);
SELECT utl_file.fopen('UTL_T', 'keep.txt', 'w');
SELECT utl_file.fclose(0);
SELECT utl_file_bytes(:'dir' || '/keep.txt');
SELECT utl_file.fclose(50);
SELECT utl_file.fopen('UTL_T', 'a.txt', 'r') AS next_handle;
SELECT utl_file.fclose_all();
SELECT utl_file.fclose(0) IS NULL AS closed_nothing;
SELECT utl_file.is_open(52);

-- fcopy copies a range of lines, including the line end as it is.
SELECT utl_file_write('UTL_T', 'five.txt', E'1\n2\r\n3\n4\n5');
SELECT label, utl_file.fcopy('UTL_T', 'five.txt', 'UTL_T', 'copy.txt', s, e),
       utl_file_bytes(:'dir' || '/copy.txt')
FROM (VALUES ('all', NULL, NULL), ('2 to 3', 2, 3), ('from 4', 4, NULL), ('to 1', NULL, 1),
             ('beyond end', 4, 100), ('past end', 9, 10), ('end before start', 3, 2)) t(label, s, e);
SELECT utl_file.fcopy('UTL_T', 'five.txt', 'UTL_S', 'copy.txt');
SELECT utl_file_read_all('UTL_S', 'copy.txt');
SELECT utl_file.fcopy('UTL_T', 'five.txt', 'UTL_T', 'copy.txt', 0);
SELECT utl_file.fcopy('UTL_T', 'five.txt', 'UTL_T', 'copy.txt', 1, -1);
SELECT utl_file.fcopy('UTL_T', 'missing.txt', 'UTL_T', 'copy.txt');
SELECT utl_file.fcopy('UTL_T', 'five.txt', :'secret', 'copy.txt');
-- Lines longer than a read chunk, and bytes no text can hold, are copied
-- as they are: line 2 starts 200000 bytes in and holds a NUL byte.
SELECT format('printf %%200000s\\n "" | tr " " a > %L && printf "x\\000y\\nz" >> %L',
              :'dir' || '/long.txt', :'dir' || '/long.txt') AS mklong \gset
COPY (SELECT 1) TO PROGRAM :'mklong';
SELECT label, utl_file.fcopy('UTL_T', 'long.txt', 'UTL_T', 'copy.txt', s, e),
       length(utl_file_bytes(:'dir' || '/copy.txt')) AS bytes,
       substr(utl_file_bytes(:'dir' || '/copy.txt'), 1, 4) AS head
FROM (VALUES ('line 1', 1, 1), ('line 2', 2, 2), ('2 to end', 2, NULL), ('all', NULL, NULL)) t(label, s, e);
-- a copy onto itself is refused and keeps the file
SELECT utl_file.fcopy('UTL_T', 'five.txt', :'dir' || '/sub/..', 'five.txt', 2);
SELECT utl_file_bytes(:'dir' || '/five.txt');

-- Devices are no files: every open of one is refused before it is read,
-- written or truncated, also in a listed directory.
INSERT INTO utl_file.utl_file_dir VALUES ('/dev', 'UTL_DEV');
SELECT utl_file.fcopy('UTL_T', 'five.txt', 'UTL_DEV', 'full');
SELECT utl_file.fcopy('UTL_DEV', 'zero', 'UTL_T', 'copy.txt');
SELECT utl_file.fopen('UTL_DEV', 'full', 'w');
SELECT utl_file.fopen('UTL_DEV', 'null', 'a');
SELECT utl_file.fopen('UTL_DEV', 'zero', 'r');
DELETE FROM utl_file.utl_file_dir WHERE dirname = 'UTL_DEV';

-- frename: an existing target is replaced only with overwrite.
SELECT utl_file_write('UTL_T', 'r1.txt', 'first'), utl_file_write('UTL_T', 'r2.txt', 'second');
SELECT utl_file.frename('UTL_T', 'r1.txt', 'UTL_T', 'r2.txt');
SELECT utl_file.frename('UTL_T', 'r1.txt', 'UTL_T', 'r2.txt', false);
SELECT utl_file_read_all('UTL_T', 'r2.txt');
SELECT utl_file.frename('UTL_T', 'r1.txt', 'UTL_T', 'r2.txt', true);
SELECT utl_file_read_all('UTL_T', 'r2.txt');
SELECT utl_file.frename('UTL_T', 'r2.txt', 'UTL_S', 'r3.txt');
SELECT utl_file_read_all('UTL_S', 'r3.txt');
SELECT utl_file.frename('UTL_T', 'r1.txt', 'UTL_T', 'r4.txt');
SELECT utl_file.frename('UTL_S', 'r3.txt', :'secret', 'r3.txt');
SELECT utl_file.frename('UTL_S', 'r3.txt', 'UTL_T', NULL);

-- fgetattr
SELECT * FROM utl_file.fgetattr('UTL_T', 'five.txt');
SELECT * FROM utl_file.fgetattr('UTL_T', 'missing.txt');
SELECT * FROM utl_file.fgetattr(:'secret', 'a.txt');
DO $$
DECLARE
    ex boolean;
    len bigint;
    bs integer;
BEGIN
    SELECT * INTO ex, len, bs FROM utl_file.fgetattr('UTL_S', 'r3.txt');
    RAISE NOTICE '% % %', ex, len, bs;
END
$$;
-- as Oracle calls it (PL/SQL Packages and Types Reference, UTL_FILE,
-- FGETATTR: fexists, file_length and block_size are OUT arguments), with
-- the types migrated code declares them with
DO $$
DECLARE
    ex boolean;
    len numeric;
    bs integer;
    len8 bigint;
BEGIN
    CALL utl_file.fgetattr('UTL_S', 'r3.txt', ex, len, bs);
    RAISE NOTICE 'CALL: % % %', ex, len, bs > 0;
    CALL utl_file.fgetattr('UTL_S', 'missing.txt', ex, len8, bs);
    RAISE NOTICE 'CALL of a missing file: % % %', ex, len8, bs;
END
$$;

-- fremove
SELECT utl_file.fremove('UTL_S', 'r3.txt');
SELECT (utl_file.fgetattr('UTL_S', 'r3.txt')).fexists;
SELECT utl_file.fremove('UTL_S', 'r3.txt');
SELECT utl_file.fremove(:'secret', 'a.txt');
SELECT utl_file.fremove('UTL_T', NULL);

-- tmpdir: an absolute path without a trailing separator
SELECT utl_file.tmpdir() ~ '^/' AND utl_file.tmpdir() !~ '/$' AS tmpdir_ok;

-- Labels: nothing here is parallel safe or strict.
SELECT p.proname, p.prokind, p.provolatile, p.proparallel, p.proisstrict
FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
WHERE n.nspname = 'utl_file' AND (p.proparallel = 's' OR p.proisstrict OR p.provolatile <> 'v');
SELECT has_table_privilege('public', 'utl_file.utl_file_dir', 'SELECT') AS public_select,
       has_table_privilege('public', 'utl_file.utl_file_dir', 'INSERT') AS public_insert;

DELETE FROM utl_file.utl_file_dir WHERE dirname IN ('UTL_T', 'UTL_S');
DROP FUNCTION utl_file_try, utl_file_read_all, utl_file_write, utl_file_bytes;
