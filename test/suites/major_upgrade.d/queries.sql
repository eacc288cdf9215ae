SELECT * FROM people ORDER BY id;
SELECT * FROM people_v ORDER BY id;
SELECT dir, dirname FROM utl_file.utl_file_dir ORDER BY dir;
SELECT attname, pg_catalog.format_type(atttypid, atttypmod) FROM pg_attribute
WHERE attrelid = 'people'::regclass AND attnum > 0 ORDER BY attnum;
SET enable_seqscan = off;
SELECT id FROM people WHERE instr(name, 'e') = 2 ORDER BY id;
SELECT id FROM people WHERE nick = 'ewd';
RESET enable_seqscan;
-- the constraints, the domain and the trigger still act
BEGIN;
INSERT INTO people (id, name, nick) VALUES (10, 'Barbara', '');
SELECT id, nick IS NULL FROM people WHERE id = 10;
ROLLBACK;
\set ON_ERROR_STOP 0
INSERT INTO people (id, name) VALUES (11, 'a#b');
INSERT INTO people (id, name, code) VALUES (12, 'Niklaus', 'a b');
INSERT INTO people (id, name) VALUES (13, 'far too long a name for twenty');
