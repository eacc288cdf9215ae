-- dump: type, stored size and bytes of a value in each format.
CREATE TABLE dump_t (t text, n numeric);
INSERT INTO dump_t VALUES ('abc', 1.5);

SELECT f, dump(1, f) AS int4_one, dump(255, f) AS int4_255 FROM (VALUES (8), (10), (16), (17)) v(f);
SELECT dump(1) AS default_format, dump(1, NULL) AS null_format;
SELECT dump(true) AS bool, dump(300::smallint, 16) AS int2, dump(-1::bigint, 16) AS int8,
       dump(DATE '2000-01-02') AS date;
-- variable-length values as stored: a table value has a short header, a literal the long one
SELECT dump(t) AS stored, dump('abc'::text) AS literal, dump(t, 17) AS chars, dump(n, 16) AS numeric FROM dump_t;
-- control characters and bytes above 127 show as '?' in format 17
SELECT dump(E'a\tb\u00e9~' || chr(127), 17) AS chars;

SELECT dump(NULL::integer);
SELECT dump(1, 2);
DROP TABLE dump_t;
