-- Objects of every kind a DBA's velmic database holds, made only of
-- functions that are immutable at every release.
CREATE DOMAIN short_code AS varchar2(5) CHECK (instr(VALUE, ' ') = 0);
CREATE TABLE people (
    id int PRIMARY KEY,
    name varchar2(20) NOT NULL CHECK (instr(name, '#') = 0),
    nick nvarchar2(10) DEFAULT nvl(NULL::text, 'none'),
    code short_code,
    tags varchar2(8)[],
    fixed char(6),
    name_pos int GENERATED ALWAYS AS (instr(name, 'a')) STORED
);
CREATE INDEX people_e ON people (instr(name, 'e'));
CREATE INDEX people_name ON people (name);
CREATE INDEX people_nick ON people USING hash (nick);
CREATE VIEW people_v AS
    SELECT id, nvl(nick, name) AS shown, fixed::varchar2 AS fixed_v, fixed::nvarchar2(3) AS fixed_n
    FROM people;
CREATE TRIGGER people_empty BEFORE INSERT OR UPDATE ON people
    FOR EACH ROW EXECUTE FUNCTION velmic_replace_empty_strings();
INSERT INTO people (id, name, nick, code, tags, fixed) VALUES
    (1, 'Ada', 'ada', 'A1', '{x,y}', 'ab'),
    (2, 'Grace', NULL, 'G2', '{}', 'grace'),
    (3, 'Edsger', 'ewd', NULL, NULL, NULL),
    (4, 'Émilie', 'émi', 'É', '{"é"}', 'é');
INSERT INTO people (id, name) VALUES (5, 'Ken');
INSERT INTO utl_file.utl_file_dir (dir, dirname) VALUES ('/tmp/velmic_upgrade', 'UPGRADE_DIR');
-- From 1.2 on, an index and a generated column on functions of fixed
-- meaning, which a dump restores under either value of the setting.
SELECT EXISTS (SELECT FROM pg_proc WHERE proname = 'substr_oracle') AS has_fixed \gset
\if :has_fixed
CREATE INDEX people_head ON people (oracle.substr_oracle(name, 1, 2));
ALTER TABLE people ADD COLUMN head text GENERATED ALWAYS AS (oracle.lpad_velmic(name, 7, '.')) STORED;
\endif
