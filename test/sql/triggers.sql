-- Empty-string triggers on a table with many kinds of columns.
CREATE SCHEMA triggers;
SET search_path = triggers, public;
\pset null '(null)'
CREATE DOMAIN d_text AS text;
CREATE DOMAIN d_varchar AS varchar(10);
CREATE DOMAIN d_strict AS text CHECK (VALUE IS NOT NULL AND VALUE <> '');
CREATE TABLE t (
    id integer,
    gone text,
    a text,
    b varchar(10),
    c char(3),
    d d_text,
    e d_varchar,
    f name,
    g "char",
    h integer
);
ALTER TABLE t DROP COLUMN gone;

-- '' becomes NULL in text, varchar and domain columns; char(n) is padded
-- and so not empty; name and "char" are left alone
CREATE TRIGGER t_empty BEFORE INSERT OR UPDATE ON t
    FOR EACH ROW EXECUTE FUNCTION velmic_replace_empty_strings();
INSERT INTO t VALUES (1, '', '', '', '', '', '', '', 0);
INSERT INTO t VALUES (2, 'x', 'y', 'z', 'u', 'v', 'w', 'q', NULL);
SELECT id, a IS NULL AS a, b IS NULL AS b, c IS NULL AS c, d IS NULL AS d, e IS NULL AS e,
       f IS NULL AS f, f = '' AS f_empty, g IS NULL AS g, g = '' AS g_empty, h
FROM t ORDER BY id;
UPDATE t SET a = '', b = '' WHERE id = 2;
SELECT id, a, b, c, d, e FROM t WHERE id = 2;

-- large values are measured without being fetched in full
INSERT INTO t (id, a) VALUES (3, repeat('x', 100000));
SELECT id, length(a) FROM t WHERE id = 3;

-- reporting modes
DROP TRIGGER t_empty ON t;
CREATE TRIGGER t_empty BEFORE INSERT OR UPDATE ON t
    FOR EACH ROW EXECUTE FUNCTION velmic_replace_empty_strings('warning');
INSERT INTO t (id, a, b, c) VALUES (10, '', 'b', '');
UPDATE t SET b = '' WHERE id = 10;
DROP TRIGGER t_empty ON t;
CREATE TRIGGER t_empty BEFORE INSERT ON t
    FOR EACH ROW EXECUTE FUNCTION velmic_replace_empty_strings('on');
INSERT INTO t (id, e) VALUES (11, '');
DROP TRIGGER t_empty ON t;
CREATE TRIGGER t_empty BEFORE INSERT ON t
    FOR EACH ROW EXECUTE FUNCTION velmic_replace_empty_strings('true');
INSERT INTO t (id, d) VALUES (12, '');
DROP TRIGGER t_empty ON t;
CREATE TRIGGER t_empty BEFORE INSERT ON t
    FOR EACH ROW EXECUTE FUNCTION velmic_replace_empty_strings('error');
INSERT INTO t (id, a, b) VALUES (13, 'a', '');
\echo :LAST_ERROR_SQLSTATE
INSERT INTO t (id, a) VALUES (14, 'fine');
DROP TRIGGER t_empty ON t;
CREATE TRIGGER t_empty BEFORE INSERT ON t
    FOR EACH ROW EXECUTE FUNCTION velmic_replace_empty_strings('ERROR');
INSERT INTO t (id, a) VALUES (15, '');
DROP TRIGGER t_empty ON t;
SELECT id, a, b, c, d, e FROM t WHERE id >= 10 ORDER BY id;

-- NULL becomes '' in the same columns
DELETE FROM t;
CREATE TRIGGER t_null BEFORE INSERT OR UPDATE ON t
    FOR EACH ROW EXECUTE FUNCTION velmic_replace_null_strings();
INSERT INTO t (id) VALUES (20);
INSERT INTO t VALUES (21, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 1);
SELECT id, a = '' AS a, b = '' AS b, c = '' AS c, d = '' AS d, e = '' AS e,
       f IS NULL AS f_null, g IS NULL AS g_null, h IS NULL AS h_null
FROM t ORDER BY id;
UPDATE t SET a = NULL, b = NULL WHERE id = 21;
SELECT id, format('%L', a) AS a, format('%L', b) AS b FROM t WHERE id = 21;
DROP TRIGGER t_null ON t;
CREATE TRIGGER t_null BEFORE INSERT ON t
    FOR EACH ROW EXECUTE FUNCTION velmic_replace_null_strings('warning');
INSERT INTO t (id, a, b, c, d, e) VALUES (22, 'a', NULL, 'c', 'd', 'e');
DROP TRIGGER t_null ON t;
CREATE TRIGGER t_null BEFORE INSERT ON t
    FOR EACH ROW EXECUTE FUNCTION velmic_replace_null_strings('error');
INSERT INTO t (id, a, b, c, d) VALUES (23, 'a', 'b', 'c', 'd');
\echo :LAST_ERROR_SQLSTATE
DROP TRIGGER t_null ON t;

-- a replacement the column's domain forbids raises the domain's error
CREATE TABLE s (id integer, v d_strict);
CREATE TRIGGER s_null BEFORE INSERT ON s
    FOR EACH ROW EXECUTE FUNCTION velmic_replace_null_strings();
INSERT INTO s VALUES (1, NULL);
DROP TRIGGER s_null ON s;
CREATE DOMAIN d_not_null AS varchar NOT NULL;
CREATE TABLE n (id integer, v d_not_null);
CREATE TRIGGER n_empty BEFORE INSERT ON n
    FOR EACH ROW EXECUTE FUNCTION velmic_replace_empty_strings();
INSERT INTO n VALUES (1, '');
SELECT count(*) FROM n;

-- misuse
CREATE TABLE m (a text);
CREATE TRIGGER m_stmt BEFORE INSERT ON m
    FOR EACH STATEMENT EXECUTE FUNCTION velmic_replace_empty_strings();
INSERT INTO m VALUES ('');
DROP TRIGGER m_stmt ON m;
CREATE TRIGGER m_after AFTER INSERT ON m
    FOR EACH ROW EXECUTE FUNCTION velmic_replace_null_strings();
INSERT INTO m VALUES (NULL);
DROP TRIGGER m_after ON m;
CREATE TRIGGER m_two BEFORE INSERT ON m
    FOR EACH ROW EXECUTE FUNCTION velmic_replace_empty_strings('warning', 'error');
INSERT INTO m VALUES ('');
DROP TRIGGER m_two ON m;
INSERT INTO m VALUES ('');
CREATE TRIGGER m_delete BEFORE DELETE ON m
    FOR EACH ROW EXECUTE FUNCTION velmic_replace_empty_strings();
DELETE FROM m;
DROP TRIGGER m_delete ON m;
SELECT velmic_replace_empty_strings();

-- partitioned tables get the trigger on each partition
CREATE TABLE p (k integer, a text) PARTITION BY LIST (k);
CREATE TABLE p1 PARTITION OF p FOR VALUES IN (1);
CREATE TABLE p2 (a text, k integer);
ALTER TABLE p2 DROP COLUMN a;
ALTER TABLE p2 ADD COLUMN a text;
ALTER TABLE p ATTACH PARTITION p2 FOR VALUES IN (2);
CREATE TRIGGER p_empty BEFORE INSERT ON p
    FOR EACH ROW EXECUTE FUNCTION velmic_replace_empty_strings('warning');
INSERT INTO p VALUES (1, ''), (2, ''), (2, 'x');
SELECT k, a FROM p ORDER BY k, a;

RESET search_path;
DROP SCHEMA triggers CASCADE;
