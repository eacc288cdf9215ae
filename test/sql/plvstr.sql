-- plvstr: positions in characters (multi-byte text), negative positions,
-- nth occurrences both ways, parts, strips, swaps and betwn.

-- instr forwards and backwards, in ASCII and in multi-byte text
SELECT s, p, st, nth, plvstr.instr(s, p, st, nth) AS pos, instr(s, p, st, nth) AS standalone
FROM (VALUES ('abcabcabc', 'bc', 1, 1), ('abcabcabc', 'bc', 1, 2), ('abcabcabc', 'bc', 1, 3),
             ('abcabcabc', 'bc', 1, 4), ('abcabcabc', 'bc', 3, 1), ('abcabcabc', 'bc', -1, 1),
             ('abcabcabc', 'bc', -1, 3), ('abcabcabc', 'bc', -2, 1), ('abcabcabc', 'bc', -9, 1),
             ('abcabcabc', 'bc', 0, 1), ('abcabcabc', 'bc', 10, 1), ('abc', 'abcd', 1, 1),
             ('abc', 'abcd', -1, 1), ('abc', '', 1, 1), ('abc', '', 4, 1), ('abc', '', -1, 1),
             ('žluťoučký kůň', 'ou', 1, 1), ('žluťoučký kůň', 'ů', 1, 1), ('žluťoučký kůň', 'ů', -1, 1),
             ('žžžž', 'žž', 1, 2), ('žžžž', 'žž', -1, 1), ('žžžž', 'žž', -1, 3), ('žžžž', 'žž', -2, 1),
             ('aéé', 'éé', -1, 1), ('aaé', 'éé', -1, 1), ('aaé', 'éé', 1, 1)) AS t(s, p, st, nth)
ORDER BY 1, 2, 3, 4;
SELECT plvstr.instr('abcabc', 'c'), plvstr.instr('abcabc', 'c', 4), plvstr.instr('abcabc', 'c', -3),
       oracle.instr('abcabc', 'c', -1, 2), instr('abc', 'x');
SELECT plvstr.instr('abc', 'b', 1, 0);
SELECT oracle.instr('abc', 'b', -1, -1);

-- normalize collapses white space and drops control characters
SELECT plvstr.normalize(E'\t  two \n\r words\t\t') AS a,
       plvstr.normalize(E'a\x01b  \x02  c') AS b,
       plvstr.normalize(E'  žluťoučký\t\tkůň  ') AS c,
       plvstr.normalize('') AS empty, plvstr.normalize(E' \t\n ') AS blanks;

-- is_prefix: text, case rules and integers
SELECT s, p, cs, plvstr.is_prefix(s, p, cs)
FROM (VALUES ('abcdef', 'abc', true), ('abcdef', 'ABC', true), ('abcdef', 'ABC', false),
             ('abc', 'abcd', true), ('abc', '', true), ('', '', true),
             ('kůňABC', 'kůňab', true), ('kůňABC', 'KůňAb', false), ('kůň', 'kůňa', false)) AS t(s, p, cs)
ORDER BY 1, 2, 3;
SELECT plvstr.is_prefix('abc', 'ab') AS default_case_sensitive, plvstr.is_prefix('abc', 'AB') AS upper;
SELECT n, p, plvstr.is_prefix(n, p)
FROM (VALUES (1234, 12), (1234, 1234), (1234, 1), (1234, 34), (1234, 12345), (0, 0), (5, 0),
             (-1234, -12), (-1234, 12), (10, 0)) AS t(n, p)
ORDER BY 1, 2;
SELECT plvstr.is_prefix(1234567890123, 123456), plvstr.is_prefix(1234567890123, 23);

-- rvrs, with ranges in front of, inside and behind the string
SELECT st, en, plvstr.rvrs('abcdef', st, en) AS ascii, plvstr.rvrs('žluťou', st, en) AS multibyte
FROM (VALUES (NULL, NULL), (2, 4), (-1, -3), (-3, -4), (0, 2), (1, 1), (4, NULL), (-2, NULL),
             (5, 10), (8, 9), (-1, -9), (-5, -99)) AS t(st, en)
ORDER BY 1 NULLS FIRST, 2 NULLS FIRST;
SELECT plvstr.rvrs('abc'), plvstr.rvrs(NULL), plvstr.rvrs(''), plvstr.rvrs('abc', 0, -1) AS empty_range;
SELECT plvstr.rvrs('abcdef', 4, 2);
SELECT plvstr.rvrs('abcdef', -3, -1);

-- lpart and rpart
SELECT s, d, st, nth, plvstr.lpart(s, d, st, nth) AS l, plvstr.rpart(s, d, st, nth) AS r,
       plvstr.lpart(s, d, st, nth, true) AS l_all, plvstr.rpart(s, d, st, nth, true) AS r_all
FROM (VALUES ('a/b/c', '/', 1, 1), ('a/b/c', '/', 1, 2), ('a/b/c', '/', 1, 3), ('a/b/c', '/', -1, 1),
             ('a::b::c', '::', 1, 1), ('ž/ů/č', '/', -1, 2), ('ž/ů/č', '/', 3, 1)) AS t(s, d, st, nth)
ORDER BY 1, 2, 3, 4;
SELECT plvstr.lpart('a.b', '.'), plvstr.rpart('a.b', '.');
SELECT plvstr.lpart('a.b', '.', 1, 0);

-- lstrip and rstrip count repetitions
SELECT plvstr.lstrip('xxxyz', 'x', 2) AS l2, plvstr.lstrip('xxxyz', 'x', 9) AS l9, plvstr.lstrip('xxxyz', 'x') AS l1,
       plvstr.rstrip('yzxx', 'x', 5) AS r5, plvstr.lstrip('ababc', 'ab', 3) AS multi, plvstr.lstrip('abc', '', 3) AS empty_s,
       plvstr.rstrip('kůňůň', 'ůň', 1) AS mb, plvstr.lstrip('aa', 'aaa', 1) AS longer, plvstr.lstrip('xx', 'x', 0) AS zero;

-- left, right and substr
SELECT n, plvstr.left('abcde', n) AS l, plvstr.right('abcde', n) AS r,
       plvstr.left('žluťo', n) AS l_mb, plvstr.right('žluťo', n) AS r_mb
FROM generate_series(-6, 6) AS n ORDER BY n;
SELECT plvstr.substr('žluťoučký', -3), plvstr.substr('žluťoučký', 2, 3), plvstr.substr('abc', 1, -1) AS negative_len;

-- swap
SELECT st, len, plvstr.swap('abcde', 'XY', st, len) AS ascii, plvstr.swap('žluťo', 'ÁÉ', st, len) AS multibyte
FROM (VALUES (2, NULL), (1, NULL), (9, NULL), (5, NULL), (6, NULL), (NULL, NULL), (2, 0), (2, 3), (1, 5),
             (-1, 1), (-5, 1), (-6, NULL), (0, NULL)) AS t(st, len)
ORDER BY 1 NULLS FIRST, 2 NULLS FIRST;
SELECT plvstr.swap(NULL, 'x'), plvstr.swap('abc', NULL), plvstr.swap('', 'x');
SELECT plvstr.swap('abc', 'X', -9);

-- betwn by positions
SELECT st, en, inc, plvstr.betwn('abcdef', st, en, inc) AS ascii, plvstr.betwn('žluťou', st, en, inc) AS multibyte
FROM (VALUES (2, 4, true), (2, 4, false), (-3, -2, true), (-3, -2, false), (3, 3, true), (3, 3, false),
             (3, 4, false), (0, 2, true), (5, 9, true), (7, 9, true)) AS t(st, en, inc)
ORDER BY 1, 2, 3;
SELECT plvstr.betwn('abcdef', 2, 4);
SELECT plvstr.betwn('abcdef', -2, 3);
SELECT plvstr.betwn('abcdef', 4, 2);

-- betwn by delimiters; an end delimiter that is not found is not found,
-- inclusive or not
SELECT s, sd, ed, sn, en, inc, gte, plvstr.betwn(s, sd, ed, sn, en, inc, gte)
FROM (VALUES ('a(b)c', '(', ')', 1, 1, false, false), ('a(b)c', '(', ')', 1, 1, true, false),
             ('a(bc', '(', ')', 1, 1, false, false), ('a(bc', '(', ')', 1, 1, false, true),
             ('a(bc', '(', ')', 1, 1, true, false), ('a(bc', '(', ')', 1, 1, true, true),
             ('a(bc', '(', '>>', 1, 1, true, false), ('a(bc', '(', '>>', 1, 1, true, true),
             ('a(bc', '(', '>>>', 1, 1, false, true),
             ('x(a)(b)(c)', '(', ')', 2, 1, false, false), ('x(a)(b)(c)', '(', ')', 2, 2, true, false),
             ('x(a)(b)(c)', '(', ')', 0, 1, true, false), ('x(a)(b)(c)', '(', ')', 0, 1, false, false),
             ('x(a)(b)(c)', '(', ')', 5, 1, false, true), ('()', '(', ')', 1, 1, false, false),
             (')x', '(', ')', 0, 1, false, true),
             ('<<žluť>>kůň<<', '<<', '>>', 1, 1, false, false), ('<<žluť>>kůň<<', '<<', '>>', 1, 1, true, false),
             ('<<žluť>>kůň<<', '>>', NULL, 1, 1, false, true), ('<<žluť>>kůň<<', '<<', NULL, 1, 1, false, false))
     AS t(s, sd, ed, sn, en, inc, gte)
ORDER BY 1, 2, 3, 4, 5, 6, 7;
SELECT plvstr.betwn('a,b,c', ',') AS same_delimiter, plvstr.betwn(NULL, '(', ')') AS null_str,
       plvstr.betwn('a(b)', '(', ')', NULL::int) AS null_nth;
SELECT plvstr.betwn('a(b)c', '(', ')', 1, 0);

-- bare literals resolve without casts
SELECT plvstr.betwn('abcdef', 2, 4, false), plvstr.is_prefix(12, 1), plvstr.is_prefix(12345678901, 1),
       plvstr.rvrs('abc', 2), plvstr.lpart('a-b', '-', nth_in => 1);

-- long multi-byte strings, searched both ways
SELECT plvstr.instr(repeat('ž', 5000), 'ž', -1, 5000) AS first_from_back, plvstr.instr(repeat('žů', 3000), 'ůž', 1, 2999) AS last_fwd,
       length(plvstr.rvrs(repeat('žůa', 2000), 2, 5999)) AS rvrs_len, plvstr.rvrs(repeat('žůa', 2000), 5998, 6000) AS rvrs_tail;
