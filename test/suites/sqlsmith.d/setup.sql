-- Database for sqlsmith: a few small tables of the types the extension works
-- on, and a schema "smith" whose pg_proc shadows the catalog's for the
-- sqlsmith session, so that its random calls go to the extension's functions
-- instead of spreading over the thousands of built-in ones.
CREATE TABLE smith_text (id int, t text, v varchar(40), c char(8), b bytea);
INSERT INTO smith_text VALUES
    (1, 'abc', 'Hello World', 'x', '\x00ff'),
    (2, '', '', ' ', ''),
    (3, NULL, NULL, NULL, NULL),
    (4, 'Příliš žluťoučký kůň 日本語', 'a.b.c', 'YYYY', '\x414243'),
    (5, repeat('x', 5000), 'YYYY-MM-DD HH24:MI:SS', 'FMDD', decode(repeat('ab', 3000), 'hex')),
    (6, E'\u200b', '%s %d', '-1', '\x');

CREATE TABLE smith_num (id int, i int, n numeric, f float8, big bigint);
INSERT INTO smith_num VALUES
    (1, 1, 1.5, 1.5, 1), (2, 0, 0, 0, 0), (3, -1, -1, -1, -1), (4, NULL, NULL, NULL, NULL),
    (5, 2147483647, 'NaN', 'Infinity', 9223372036854775807),
    (6, -2147483648, '1e100', '-Infinity', -9223372036854775808),
    (7, 31, 'Infinity', 'NaN', 8176);

CREATE TABLE smith_time (id int, d date, ts timestamp, tz timestamptz, iv interval);
INSERT INTO smith_time VALUES
    (1, '2024-05-17', '2024-05-17 10:11:12.5', '2024-05-17 10:11:12.5+02', '1 day'),
    (2, 'infinity', 'infinity', '-infinity', '0'),
    (3, '-infinity', '-infinity', 'infinity', '-178000000 years'),
    (4, '4713-01-01 BC', '4713-01-01 00:00 BC', '2000-01-01', '1 month -1 second'),
    (5, '5874897-12-31', '294276-12-31 23:59:59', NULL, NULL),
    (6, NULL, NULL, NULL, NULL);

CREATE SCHEMA smith;
CREATE VIEW smith.pg_proc AS
SELECT p.* FROM pg_catalog.pg_proc p
WHERE EXISTS (SELECT 1 FROM pg_catalog.pg_depend d JOIN pg_catalog.pg_extension e ON e.oid = d.refobjid
              WHERE d.classid = 'pg_catalog.pg_proc'::regclass AND d.objid = p.oid
                AND d.deptype = 'e' AND e.extname = 'velmic');
GRANT USAGE ON SCHEMA smith TO PUBLIC;

-- Operators on pseudo-types (anyrange, anymultirange, ...) only give sqlsmith
-- type errors; it sees the others.
CREATE VIEW smith.pg_operator AS
SELECT o.* FROM pg_catalog.pg_operator o
WHERE NOT EXISTS (SELECT 1 FROM pg_catalog.pg_type t
                  WHERE t.oid IN (o.oprleft, o.oprright, o.oprresult) AND t.typtype = 'p');
