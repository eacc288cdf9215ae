-- lpad and rpad by display width, and length of char values.
SET search_path = "$user", public, oracle, pg_catalog;

-- '日' and '本' take two columns; results are shown with their width.
SELECT s, n, f, lpad(s, n, f) AS l, rpad(s, n, f) AS r,
       octet_length(lpad(s, n, f)) AS l_bytes, octet_length(rpad(s, n, f)) AS r_bytes
FROM (VALUES ('abc', 5, '*'), ('abc', 2, '*'), ('abc', 3, '*'), ('x', 6, 'ab'),
             ('ab日', 3, '*'), ('ab日', 4, '*'), ('x', 4, '日'), ('x', 5, '日'),
             ('日本語', 5, '*'), ('日', 5, '*'), ('', 3, 'xy'),
             ('abc', 0, '*'), ('abc', -1, '*'), ('', 0, '*'), ('abc', 5, ''),
             -- ASCII before and after wide characters; fills repeated
             -- over many rounds, the last one cut before a wide character
             ('ab日cd', 7, '*'), ('ab日cd', 4, '*'), ('x', 12, 'ab日'), ('x', 23, '-=+'))
     AS c(s, n, f);

-- The default fill is one space; the width is at most 4000 columns.
SELECT lpad('7', 3) AS l, rpad('7', 3) || '|' AS r,
       length(lpad('x', 5000, '*')) AS l_len, length(rpad('日', 5000, '日')) AS r_len;

-- Fill characters without a width of their own (combining marks, zero
-- width space, control characters) take one column each, so the padding
-- always ends; in the string they take none.
SELECT name, encode(convert_to(lpad('x', 4, f), 'UTF8'), 'hex') AS l,
       encode(convert_to(rpad('x', 4, f), 'UTF8'), 'hex') AS r
FROM (VALUES ('combining acute', E'\u0301'), ('zero width space', E'\u200B'),
             ('tab', E'\t'), ('control U+0001', E'\u0001'),
             ('letter and mark', E'a\u0301')) AS c(name, f);
SELECT encode(convert_to(lpad(E'a\tb', 4, '*'), 'UTF8'), 'hex') AS control_in_string,
       lpad(E'e\u0301', 3, '*') = E'**e\u0301' AS mark_in_string,
       rpad(E'ab\u0301c', 2, '*') = 'ab' AS cut_after_width;

-- NULL in any argument gives NULL; the empty result is never NULL.
SELECT lpad(NULL, 3, '*') IS NULL AS a, rpad('x', NULL, '*') IS NULL AS b,
       lpad('x', 3, NULL) IS NULL AS c, rpad('x', 0, '*') IS NULL AS d;

-- Other character types and literals resolve.
SELECT lpad('ab'::varchar2, 4, '-'), rpad('ab'::nvarchar2(5), 4, '-'),
       lpad('ab'::varchar, 4), pg_catalog.lpad('日', 4, '*') AS builtin;

-- length of char counts the trailing blanks; other types as usual.
SELECT length('ab'::char(5)) AS ch5, length('日本語'::char(3)) AS wide3,
       length('日本語'::char(5)) AS wide5, length(''::char(3)) AS empty3,
       pg_catalog.length('ab'::char(5)) AS builtin, length('ab  '::text) AS txt,
       length('日本'::varchar2) AS v2;
