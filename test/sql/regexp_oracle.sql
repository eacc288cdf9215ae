-- Oracle's regexp_substr, regexp_count, regexp_like, regexp_replace with
-- two arguments or a NULL replacement, and replace, under the Oracle
-- search_path (so these shadow the built-ins of the same names).
SET search_path = "$user", public, oracle, pg_catalog;

-- regexp_substr (SQL Language Reference, "REGEXP_SUBSTR", examples), and
-- a NULL match parameter meaning none
SELECT src, pat, pos, occ, flags, sub, regexp_substr(src, pat, pos, occ, flags, sub) AS r
FROM (VALUES ('500 Oracle Parkway, Redwood Shores, CA', ',[^,]+,', 1, 1, NULL, 0),
             ('http://www.example.com/products', 'http://([[:alnum:]]+\.?){3,4}/?', 1, 1, NULL, 0),
             ('1234567890', '(123)(4(56)(78))', 1, 1, 'i', 1),
             ('1234567890', '(123)(4(56)(78))', 1, 1, 'i', 4),
             ('1234567890', '(123)(4(56)(78))', 1, 1, 'i', 5),
             ('AB-100', '^([A-Z]+)-([0-9]+)', 1, 1, NULL, 2),
             ('abc abd abe', 'ab.', 1, 3, NULL, 0),
             ('abc abd abe', 'ab.', 2, 1, NULL, 0),
             ('abc abd abe', 'ab.', 1, 4, NULL, 0),
             ('abc', 'b', 4, 1, NULL, 0),
             ('ABC', 'b', 1, 1, 'i', 0),
             ('ABC', 'b', 1, 1, 'ic', 0),
             ('日本語テキスト', '語(.)', 1, 1, NULL, 1),
             ('a(b)?c', '(x)?c', 1, 1, NULL, 1)) AS t(src, pat, pos, occ, flags, sub);
SELECT regexp_substr('AB-100', '[0-9]+') AS two_args, regexp_substr('AB-100', '[A-Z]', 2) AS three,
       regexp_substr('AB-100', '[A-Z]', 1, 2) AS four, regexp_substr('ab', 'x*') AS empty_match,
       regexp_substr(NULL, 'a') AS null_src, regexp_substr('a', NULL) AS null_pat,
       regexp_substr('a', 'a', NULL) AS null_pos, regexp_substr('a', 'a', 1, NULL) AS null_occ,
       regexp_substr('a', 'a', 1, 1, NULL, NULL) AS null_sub;
SELECT regexp_substr('abc', 'b', 0);
SELECT regexp_substr('abc', 'b', 1, 0);
SELECT regexp_substr('abc', 'b', 1, 1, NULL, -1);
SELECT regexp_substr('abc', 'b', 1, 1, 'z');

-- regexp_count (SQL Language Reference, "REGEXP_COUNT", examples)
SELECT src, pat, pos, flags, regexp_count(src, pat, pos, flags) AS r
FROM (VALUES ('123123123123123', '(12)3', 1, 'i'), ('123123123123', '123', 3, 'i'),
             ('ABCabc', 'abc', 1, NULL), ('ABCabc', 'abc', 1, 'i'), ('aaaa', 'aa', 1, NULL),
             ('abc', 'x', 1, NULL), ('abc', 'b', 10, NULL), ('ab', '', 1, NULL)) AS t(src, pat, pos, flags);
SELECT regexp_count('a,b,c', ',') AS two_args, regexp_count('a,b,c', ',', 3) AS three,
       regexp_count(NULL, 'a') AS null_src, regexp_count('a', 'a', NULL) AS null_pos;
SELECT regexp_count('abc', 'b', 0);

-- regexp_like (SQL Language Reference, "REGEXP_LIKE Condition", examples)
SELECT name, pat, flags, regexp_like(name, pat, flags) AS r
FROM (VALUES ('Steven', '^Ste(v|ph)en$', NULL), ('Stephen', '^Ste(v|ph)en$', NULL), ('Stefan', '^Ste(v|ph)en$', NULL),
             ('STEVEN', '^Ste(v|ph)en$', 'i'), ('STEVEN', '^Ste(v|ph)en$', 'ic'), ('O''Brien', '([aeiou])\1', 'i'),
             ('Speer', '([aeiou])\1', 'i'), (NULL, 'a', NULL)) AS t(name, pat, flags);
SELECT regexp_like('abc', 'B') AS two_args, regexp_like('abc', NULL) AS null_pat;
SELECT count(*) FROM (VALUES ('a1'), ('b'), ('c22')) AS t(s) WHERE regexp_like(s, '[0-9]');

-- regexp_replace (SQL Language Reference, "REGEXP_REPLACE", examples):
-- the two-argument form and a NULL replacement remove the matches
SELECT regexp_replace('515.123.4567', '([[:digit:]]{3})\.([[:digit:]]{3})\.([[:digit:]]{4})', '(\1) \2-\3') AS phone,
       regexp_replace('500   Oracle     Parkway,    Redwood  Shores, CA', '( ){2,}', ' ') AS blanks,
       regexp_replace('Argentina', '(.)', '\1 ') AS spaced,
       regexp_replace('a1b22c', '[0-9]') AS two_args,
       regexp_replace('a1b22c', '[0-9]', NULL) AS null_repl,
       regexp_replace('a1b22c', '[0-9]', NULL, 1, 2) AS null_repl_nth,
       regexp_replace('a1b2', NULL) AS null_pat, regexp_replace(NULL, 'a') AS null_src;

-- replace (SQL Language Reference, "REPLACE", example), with the
-- replacement omitted or NULL, and a NULL search string
SELECT replace('JACK and JUE', 'J', 'BL') AS example, replace('abcabc', 'b') AS two_args,
       replace('abcabc', 'b', NULL) AS null_repl, replace('abc', NULL, 'x') AS null_search,
       replace('abc', NULL) AS null_search2, replace(NULL, 'a', 'b') AS null_src, replace('abc', '', 'x') AS empty_search,
       pg_catalog.replace('abcabc', 'b', NULL) AS builtin_null;
RESET search_path;
