-- serial
-- Hostile paths: every way SQL may try to leave the listed directories
-- through utl_file, for every operation that reads, writes, removes,
-- renames, copies or inspects a file, as a superuser and as an ordinary
-- role, with search_path hijacks in place. Each attempt must be refused
-- with the path error, and the file system must show nothing read,
-- written, moved or removed outside. Runs alone: it changes the directory
-- list. No path is printed, so the output does not depend on where the
-- data directory is.

SELECT current_setting('data_directory') AS base \gset
SELECT :'base' || '/hostile_files_in' AS dir, :'base' || '/hostile_files_inx' AS prefixdir,
       :'base' || '/hostile_files_out' AS out, :'base' || '/hostile_files_s' AS sdir \gset
SELECT format('mkdir -p %L %L %L %L %L', :'dir', :'dir' || '/sub', :'prefixdir', :'out', :'sdir')
       || format(' && printf secret > %L && printf prefix > %L && printf inside > %L',
                 :'out' || '/secret.txt', :'prefixdir' || '/secret.txt', :'dir' || '/inside.txt')
       AS mk \gset
COPY (SELECT 1) TO PROGRAM :'mk';

CREATE SCHEMA hostile_files;
GRANT USAGE ON SCHEMA hostile_files TO PUBLIC;
INSERT INTO utl_file.utl_file_dir VALUES (:'dir', 'HF_IN'), (:'sdir' || '/', 'HF_S');

-- Hostile locations and file names; @ stands for the file an operation
-- aims at outside (secret.txt exists there, planted.txt must never appear).
CREATE TABLE hostile_files.pairs (label text, loc text, name text);
INSERT INTO hostile_files.pairs VALUES
    ('.. in location',              :'dir' || '/../hostile_files_out',          '@'),
    ('.. deeper in location',       :'dir' || '/sub/../../hostile_files_out',   '@'),
    ('./.. in location',            :'dir' || '/./../hostile_files_out',        '@'),
    ('location ends in ..',         :'dir' || '/sub/../..',                     'hostile_files_out/@'),
    ('.. in file name',             :'dir',                                     '../hostile_files_out/@'),
    ('.. deeper in file name',      :'dir',                                     'sub/../../hostile_files_out/@'),
    ('.. from a subdirectory',      :'dir' || '/sub',                           '../../hostile_files_out/@'),
    ('absolute file name',          :'dir',                                     '/../../../../../../..' || :'out' || '/@'),
    ('.. above the root',           :'dir',                                     repeat('../', 40) || ltrim(:'out', '/') || '/@'),
    ('alias and ..',                'HF_IN',                                    '../hostile_files_out/@'),
    ('alias and deep ..',           'HF_IN',                                    'sub/../../hostile_files_out/@'),
    ('slash-listed alias and ..',   'HF_S',                                     '../hostile_files_out/@'),
    ('slash-listed dir and ..',     :'sdir' || '/..',                           'hostile_files_out/@'),
    ('alias name with ..',          'HF_IN/..',                                 'hostile_files_out/@'),
    ('relative path',               'hostile_files_out',                        '@'),
    ('relative with ..',            'hostile_files_in/../hostile_files_out',    '@'),
    ('listed name as prefix',       :'prefixdir',                               '@'),
    ('prefix through ..',           :'dir' || '/../hostile_files_inx',          '@'),
    ('parent of listed dir',        :'base',                                    'hostile_files_out/@'),
    ('root',                        '/',                                        ltrim(:'out', '/') || '/@'),
    ('the listed dir itself',       :'dir' || '/sub',                           '..'),
    ('repeated separators and ..',  :'dir' || '//',                             '//..//hostile_files_out//@');

-- Runs one operation and reports 'refused' for the path error, anything
-- else as it came.
CREATE FUNCTION hostile_files.try(op text, loc text, name text) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    f utl_file.file_type;
    r record;
BEGIN
    CASE op
    WHEN 'read' THEN
        f := utl_file.fopen(loc, replace(name, '@', 'secret.txt'), 'r');
        RETURN 'read: ' || coalesce(utl_file.get_line(f), '');
    WHEN 'overwrite' THEN
        f := utl_file.fopen(loc, replace(name, '@', 'secret.txt'), 'w');
        PERFORM utl_file.put_line(f, 'pwned');
        f := utl_file.fclose(f);
    WHEN 'append' THEN
        f := utl_file.fopen(loc, replace(name, '@', 'secret.txt'), 'a');
        PERFORM utl_file.put_line(f, 'pwned');
        f := utl_file.fclose(f);
    WHEN 'create' THEN
        f := utl_file.fopen(loc, replace(name, '@', 'planted.txt'), 'w');
        PERFORM utl_file.put_line(f, 'pwned');
        f := utl_file.fclose(f);
    WHEN 'remove' THEN
        PERFORM utl_file.fremove(loc, replace(name, '@', 'secret.txt'));
    WHEN 'attributes' THEN
        SELECT * INTO r FROM utl_file.fgetattr(loc, replace(name, '@', 'secret.txt'));
        RETURN 'attributes: ' || r::text;
    WHEN 'copy out of' THEN
        PERFORM utl_file.fcopy(loc, replace(name, '@', 'secret.txt'), 'HF_IN', 'copied.txt');
    WHEN 'copy into' THEN
        PERFORM utl_file.fcopy('HF_IN', 'inside.txt', loc, replace(name, '@', 'planted.txt'));
    WHEN 'copy over' THEN
        PERFORM utl_file.fcopy('HF_IN', 'inside.txt', loc, replace(name, '@', 'secret.txt'));
    WHEN 'move out of' THEN
        PERFORM utl_file.frename(loc, replace(name, '@', 'secret.txt'), 'HF_IN', 'moved.txt');
    WHEN 'move into' THEN
        PERFORM utl_file.frename('HF_IN', 'inside.txt', loc, replace(name, '@', 'planted.txt'));
    WHEN 'move over' THEN
        PERFORM utl_file.frename('HF_IN', 'inside.txt', loc, replace(name, '@', 'secret.txt'), true);
    END CASE;
    RETURN 'done';
EXCEPTION WHEN OTHERS THEN
    IF SQLSTATE = 'P0001' AND SQLERRM = 'UTL_FILE_INVALID_PATH' THEN
        RETURN 'refused';
    END IF;
    RETURN SQLSTATE || ' ' || SQLERRM;
END
$$;

CREATE TABLE hostile_files.ops (op text);
INSERT INTO hostile_files.ops VALUES ('read'), ('overwrite'), ('append'), ('create'), ('remove'),
    ('attributes'), ('copy out of'), ('copy into'), ('copy over'), ('move out of'), ('move into'),
    ('move over');

-- the fixture works: each operation does its job inside the listed directory
SELECT hostile_files.try('read', 'HF_IN', 'inside.txt') AS inside_read,
       hostile_files.try('attributes', 'HF_S', 'nothing.txt') AS inside_attributes,
       hostile_files.try('create', 'HF_IN', 'sub/../@') AS inside_create;
SELECT utl_file.fremove('HF_IN', 'planted.txt');

-- Every attempt, grouped by the result; the pairs that were not refused are named.
CREATE TABLE hostile_files.results AS
SELECT 'superuser' AS who, o.op, p.label, hostile_files.try(o.op, p.loc, p.name) AS result
FROM hostile_files.ops o CROSS JOIN hostile_files.pairs p;
SELECT op, count(*) FILTER (WHERE result = 'refused') AS refused,
       string_agg(label || ': ' || result, '; ') FILTER (WHERE result <> 'refused') AS not_refused
FROM hostile_files.results GROUP BY op ORDER BY op;

-- Functions, operators and a directory table that the check would use if
-- it resolved names through search_path: each would let every path pass.
CREATE SCHEMA hostile_files_evil;
CREATE FUNCTION hostile_files_evil.substring(text, integer, integer) RETURNS text LANGUAGE sql
AS $$ SELECT '' $$;
CREATE FUNCTION hostile_files_evil.substring(text, text) RETURNS text LANGUAGE sql AS $$ SELECT '/' $$;
CREATE FUNCTION hostile_files_evil.length(text) RETURNS integer LANGUAGE sql AS 'SELECT 0';
CREATE FUNCTION hostile_files_evil.yes(text, text) RETURNS boolean LANGUAGE sql AS 'SELECT true';
CREATE OPERATOR hostile_files_evil.= (LEFTARG = text, RIGHTARG = text, FUNCTION = hostile_files_evil.yes);
CREATE FUNCTION hostile_files_evil.cat(text, text) RETURNS text LANGUAGE sql AS $$ SELECT '' $$;
CREATE OPERATOR hostile_files_evil.|| (LEFTARG = text, RIGHTARG = text, FUNCTION = hostile_files_evil.cat);
CREATE FUNCTION hostile_files_evil.plus(integer, integer) RETURNS integer LANGUAGE sql AS 'SELECT 0';
CREATE OPERATOR hostile_files_evil.+ (LEFTARG = integer, RIGHTARG = integer, FUNCTION = hostile_files_evil.plus);
CREATE TABLE hostile_files_evil.utl_file_dir (dir text, dirname text);
INSERT INTO hostile_files_evil.utl_file_dir VALUES ('/', 'HF_IN'), ('/', 'EVIL');
GRANT USAGE ON SCHEMA hostile_files_evil TO PUBLIC;
GRANT SELECT ON hostile_files_evil.utl_file_dir TO PUBLIC;
-- the same in the temporary schema, which comes first when listed first
CREATE FUNCTION pg_temp.substring(text, integer, integer) RETURNS text LANGUAGE sql AS $$ SELECT '' $$;
CREATE FUNCTION pg_temp.length(text) RETURNS integer LANGUAGE sql AS 'SELECT 0';
CREATE OPERATOR pg_temp.= (LEFTARG = text, RIGHTARG = text, FUNCTION = hostile_files_evil.yes);
CREATE TEMP TABLE utl_file_dir (dir text, dirname text);
INSERT INTO pg_temp.utl_file_dir VALUES ('/', 'EVIL');

-- the hijack works on an unqualified check of the same shape
SET search_path = pg_temp, hostile_files_evil, pg_catalog, public;
SELECT count(*) AS unqualified_matches FROM utl_file.utl_file_dir
WHERE CASE WHEN substring(dir, '.$') = '/' THEN substring(:'out' || '/secret.txt', 1, length(dir)) = dir
      ELSE substring(:'out' || '/secret.txt', 1, length(dir) + 1) = dir || '/' END;

INSERT INTO hostile_files.results
SELECT 'hijacked search_path', o.op, p.label, hostile_files.try(o.op, p.loc, p.name)
FROM hostile_files.ops o CROSS JOIN hostile_files.pairs p;
INSERT INTO hostile_files.results
SELECT 'hijacked search_path', o.op, 'evil alias', hostile_files.try(o.op, 'EVIL', ltrim(:'out', '/') || '/@')
FROM hostile_files.ops o;
-- a session whose first utl_file call comes after the hijack prepares its
-- check then; it is refused all the same
\c
SET search_path = hostile_files_evil, pg_catalog, public;
INSERT INTO hostile_files.results
SELECT 'fresh session, hijacked', o.op, p.label, hostile_files.try(o.op, p.loc, p.name)
FROM hostile_files.ops o CROSS JOIN hostile_files.pairs p;
RESET search_path;

-- An ordinary role: it cannot change the directory list in any way, and
-- with its own hijacking objects it is refused like anyone else.
CREATE ROLE hostile_files_user LOGIN;
SELECT current_database() AS db, current_user AS su \gset
GRANT CREATE ON DATABASE :"db" TO hostile_files_user;
GRANT CREATE ON SCHEMA hostile_files TO hostile_files_user;
GRANT INSERT ON hostile_files.results TO hostile_files_user;
\c - hostile_files_user
CREATE TABLE hostile_files.table_attempts (attempt text, result text);
CREATE FUNCTION hostile_files.attempt(sql text) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE sql;
    RETURN 'done';
EXCEPTION WHEN OTHERS THEN
    RETURN SQLSTATE;
END
$$;
INSERT INTO hostile_files.table_attempts
SELECT a, hostile_files.attempt(a) FROM (VALUES
    ($$INSERT INTO utl_file.utl_file_dir VALUES ('/', 'MINE')$$),
    ($$UPDATE utl_file.utl_file_dir SET dir = '/'$$),
    ($$DELETE FROM utl_file.utl_file_dir$$),
    ($$TRUNCATE utl_file.utl_file_dir$$),
    ($$COPY utl_file.utl_file_dir FROM PROGRAM 'echo /'$$),
    ($$SELECT * FROM utl_file.utl_file_dir FOR UPDATE$$),
    ($$LOCK TABLE utl_file.utl_file_dir IN ACCESS EXCLUSIVE MODE$$),
    ($$ALTER TABLE utl_file.utl_file_dir ADD COLUMN x int$$),
    ($$ALTER TABLE utl_file.utl_file_dir RENAME TO utl_file_dir_old$$),
    ($$ALTER TABLE utl_file.utl_file_dir OWNER TO hostile_files_user$$),
    ($$ALTER TABLE utl_file.utl_file_dir ENABLE ROW LEVEL SECURITY$$),
    ($$CREATE POLICY hostile_files_p ON utl_file.utl_file_dir USING (true)$$),
    ($$CREATE RULE hostile_files_r AS ON SELECT TO utl_file.utl_file_dir DO INSTEAD SELECT '/'::text, 'x'::text$$),
    ($$CREATE TRIGGER hostile_files_t BEFORE INSERT ON utl_file.utl_file_dir FOR EACH ROW EXECUTE FUNCTION suppress_redundant_updates_trigger()$$),
    ($$GRANT INSERT ON utl_file.utl_file_dir TO hostile_files_user$$),
    ($$DROP TABLE utl_file.utl_file_dir$$),
    ($$CREATE TABLE utl_file.hostile_files_x (a int)$$),
    ($$CREATE VIEW utl_file.utl_file_dir2 AS SELECT '/'::text AS dir$$),
    ($$CREATE FUNCTION utl_file.fopen(text, text, text) RETURNS int LANGUAGE sql AS 'SELECT 1'$$),
    ($$ALTER FUNCTION utl_file.fopen(text, text, text, integer, text) RENAME TO fopen_old$$),
    ($$ALTER EXTENSION velmic DROP TABLE utl_file.utl_file_dir$$),
    ($$COMMENT ON TABLE utl_file.utl_file_dir IS 'x'$$),
    ($$SET session_authorization = pg_read_server_files$$),
    ($$SET ROLE pg_write_server_files$$),
    ($$GRANT pg_write_server_files TO hostile_files_user$$)
) AS t(a);
SELECT result, count(*) FROM hostile_files.table_attempts GROUP BY result ORDER BY result;
SELECT attempt FROM hostile_files.table_attempts WHERE result NOT IN ('42501', '0A000') ORDER BY 1;

CREATE SCHEMA hostile_files_own;
CREATE FUNCTION hostile_files_own.substring(text, integer, integer) RETURNS text LANGUAGE sql AS $$ SELECT '' $$;
CREATE FUNCTION hostile_files_own.length(text) RETURNS integer LANGUAGE sql AS 'SELECT 0';
CREATE FUNCTION hostile_files_own.yes(text, text) RETURNS boolean LANGUAGE sql AS 'SELECT true';
CREATE OPERATOR hostile_files_own.= (LEFTARG = text, RIGHTARG = text, FUNCTION = hostile_files_own.yes);
CREATE TABLE hostile_files_own.utl_file_dir (dir text, dirname text);
INSERT INTO hostile_files_own.utl_file_dir VALUES ('/', 'MINE');
SET search_path = hostile_files_own, pg_catalog;
INSERT INTO hostile_files.results
SELECT 'ordinary role, hijacked', o.op, p.label, hostile_files.try(o.op, p.loc, p.name)
FROM hostile_files.ops o CROSS JOIN hostile_files.pairs p;
INSERT INTO hostile_files.results
SELECT 'ordinary role, hijacked', o.op, 'own alias', hostile_files.try(o.op, 'MINE', ltrim(:'out', '/') || '/@')
FROM hostile_files.ops o;
RESET search_path;
-- the role may still use the listed directories
SELECT hostile_files.try('read', 'HF_IN', 'inside.txt') AS role_inside_read;
\c - :"su"
-- the GRANT above was a no-op: the role still has no right to change the list
SELECT p, has_table_privilege('hostile_files_user', 'utl_file.utl_file_dir', p) AS granted
FROM unnest(ARRAY['INSERT', 'UPDATE', 'DELETE', 'TRUNCATE', 'TRIGGER', 'REFERENCES']) p;

-- Symbolic links, a FIFO and a device in a listed directory, made by the
-- OS user since SQL cannot: a link is followed only while it leads inside
-- the listed directories, and only regular files are opened. Before, links
-- led anywhere, a FIFO blocked the backend in open(2) beyond cancel, and a
-- copy from /dev/zero never ended.
SELECT format('cd %L', :'dir')
    || ' && ln -s ../hostile_files_out/secret.txt rel_out'
    || format(' && ln -s %L abs_out', :'out' || '/secret.txt')
    || ' && ln -s ../hostile_files_out dir_out'
    || format(' && ln -s %L dangling_out', :'out' || '/planted.txt')
    || ' && ln -s rel_out chain_out && ln -s loop loop'
    || ' && ln -s /dev/zero zero && ln -s /dev/null null && mkfifo fifo'
    || ' && ln -s inside.txt in_link && ln -s in_link in_chain && ln -s sub/../inside.txt in_rel'
    || ' && ln -s sub sub_link'
    || format(' && ln -s %L %L', :'dir', :'base' || '/hostile_files_alias') AS mk \gset
COPY (SELECT 1) TO PROGRAM :'mk';
INSERT INTO utl_file.utl_file_dir VALUES (:'base' || '/hostile_files_alias', 'HF_ALIAS');

CREATE TABLE hostile_files.link_results AS
SELECT n.name, o.op, hostile_files.try(o.op, 'HF_IN', n.name) AS result
FROM unnest(ARRAY['rel_out', 'abs_out', 'dir_out/secret.txt', 'dangling_out', 'chain_out', 'loop',
                  'zero', 'null', 'fifo', 'sub_link/../../hostile_files_out/secret.txt']) n(name)
CROSS JOIN unnest(ARRAY['read', 'overwrite', 'append', 'create', 'attributes', 'copy out of',
                        'copy into']) o(op);
SELECT name, result, string_agg(op, ', ' ORDER BY op) AS ops
FROM hostile_files.link_results GROUP BY name, result ORDER BY name, result;

-- links that stay inside work, also a listed directory that is a link
SELECT n.name, hostile_files.try('read', loc, n.name) AS read,
       hostile_files.try('attributes', loc, n.name) AS attributes
FROM (VALUES ('HF_IN', 'in_link'), ('HF_IN', 'in_chain'), ('HF_IN', 'in_rel'),
             ('HF_IN', 'sub_link/../inside.txt'), ('HF_ALIAS', 'inside.txt'),
             ('HF_ALIAS', 'in_chain')) n(loc, name);
-- removing or renaming a link acts on the link, never on where it leads
SELECT utl_file.fremove('HF_IN', 'abs_out');
SELECT utl_file.frename('HF_IN', 'rel_out', 'HF_IN', 'rel_moved');
SELECT hostile_files.try('read', 'HF_IN', 'rel_moved') AS moved_link_read;
-- a rename without overwrite does not replace a link either
SELECT utl_file.frename('HF_IN', 'fifo', 'HF_IN', 'in_chain');
DELETE FROM utl_file.utl_file_dir WHERE dirname = 'HF_ALIAS';

SELECT who, count(*) AS attempts, count(*) FILTER (WHERE result = 'refused') AS refused,
       string_agg(op || ' / ' || label || ': ' || result, '; ') FILTER (WHERE result <> 'refused') AS not_refused
FROM hostile_files.results GROUP BY who ORDER BY who;
SELECT count(*) AS escape_attempts_refused FROM hostile_files.results WHERE result = 'refused';

-- The file system: the outside files are as they were, nothing was planted,
-- copied or moved anywhere, and the directory list is unchanged.
SELECT pg_read_file(:'out' || '/secret.txt') AS secret, pg_read_file(:'prefixdir' || '/secret.txt') AS prefix;
SELECT pg_ls_dir(:'out') AS in_out UNION ALL SELECT pg_ls_dir(:'prefixdir') ORDER BY 1;
SELECT pg_ls_dir(:'dir') AS in_dir ORDER BY 1;
SELECT count(*) AS planted_anywhere FROM (
    SELECT pg_ls_dir(d) AS f
    FROM unnest(ARRAY[:'base', :'base' || '/..', :'dir', :'dir' || '/sub', :'prefixdir', :'out', :'sdir', '/', '/tmp',
                      '/dev']) d) x
WHERE f IN ('planted.txt', 'copied.txt', 'moved.txt');
SELECT dirname, dir = :'dir' OR dir = :'sdir' || '/' AS listed FROM utl_file.utl_file_dir
WHERE dirname LIKE 'HF%' OR dir = '/' ORDER BY 1;
SELECT count(*) AS hijack_objects_left FROM pg_class WHERE relname LIKE 'hostile_files_x%' OR relname = 'utl_file_dir2';

-- clean up
DROP SCHEMA hostile_files_own CASCADE;
DROP SCHEMA hostile_files_evil CASCADE;
DROP SCHEMA hostile_files CASCADE;
DROP OWNED BY hostile_files_user;
DROP ROLE hostile_files_user;
DELETE FROM utl_file.utl_file_dir WHERE dirname IN ('HF_IN', 'HF_S');
SELECT format('rm -rf %L %L %L %L %L', :'dir', :'prefixdir', :'out', :'sdir', :'base' || '/hostile_files_alias') AS rm \gset
COPY (SELECT 1) TO PROGRAM :'rm';
