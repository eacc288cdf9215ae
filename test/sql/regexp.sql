-- Oracle's regexp_instr and regexp_replace: positions, occurrences, return
-- options, option letters and sub-expressions.

SELECT s, p, pos, occ, opt, oracle.regexp_instr(s, p, pos, occ, opt) AS r
FROM (VALUES ('hello world', 'o', 1, 1, 0), ('hello world', 'o', 1, 2, 0), ('hello world', 'o', 1, 3, 0),
             ('hello world', 'o', 1, 1, 1), ('hello world', 'o', 6, 1, 0), ('hello world', 'o', 12, 1, 0),
             ('hello world', 'o', 99, 1, 0), ('hello world', 'l+', 1, 2, 1), ('abcabc', 'b', 1, 2, 0),
             ('žluťoučký kůň', 'ou', 1, 1, 0), ('žluťoučký kůň', 'ů', 1, 1, 1), ('žluťoučký kůň', '[ýů]', 1, 2, 0),
             ('aaa', 'x*', 1, 1, 0), ('aaa', 'x*', 1, 4, 0), ('aaa', 'x*', 1, 5, 0), ('', 'x*', 1, 1, 1)) AS t(s, p, pos, occ, opt)
ORDER BY 1, 2, 3, 4, 5;
SELECT oracle.regexp_instr('abcabc', 'b', 1, 2) AS done_when, oracle.regexp_instr('hello world', 'o') AS two_args,
       oracle.regexp_instr('hello world', 'o', 6) AS three_args;

-- sub-expressions
SELECT grp, opt, oracle.regexp_instr('abc123', '([a-z]+)([0-9]+)', 1, 1, opt, NULL, grp) AS r
FROM generate_series(0, 3) AS grp, generate_series(0, 1) AS opt ORDER BY 1, 2;
SELECT oracle.regexp_instr('xay', 'a', 1, 1, 0, '', 1) AS group1_without_groups,
       oracle.regexp_instr('ab', '(x)?b', 1, 1, 0, '', 1) AS group_not_taking_part,
       oracle.regexp_instr('a1b2c3', '([a-z])([0-9])', 1, 3, 0, '', 2) AS third_match_group2,
       oracle.regexp_instr('ž1ů2', '(ů)([0-9])', 1, 1, 1, '', 2) AS multibyte_group_end;

-- option letters
SELECT f, oracle.regexp_instr('ABC', 'b', 1, 1, 0, f) AS r
FROM (VALUES ('i'), ('c'), ('ic'), ('ci'), (''), ('g'), ('gi')) AS t(f) ORDER BY 1;
SELECT oracle.regexp_instr(E'ab\ncd', '^c', 1, 1, 0, 'n') AS newline_anchor,
       oracle.regexp_instr(E'ab\ncd', '^c', 1, 1, 0, '') AS no_anchor,
       oracle.regexp_instr(E'ab\ncd', 'b.c', 1, 1, 0, 'p') AS dot_stops,
       oracle.regexp_instr(E'ab\ncd', 'b.c', 1, 1, 0, 's') AS dot_matches,
       oracle.regexp_instr('a.c', '.', 1, 2, 0, 'q') AS quoted,
       oracle.regexp_instr('abc', 'a b c', 1, 1, 0, 'x') AS expanded,
       oracle.regexp_instr('a+b', 'a+b', 1, 1, 0, 'b') AS basic;
SELECT oracle.regexp_instr('abc', 'b', 1, 1, 0, 'z');
SELECT oracle.regexp_instr('abc', 'b', 1, 1, 0, 'iž');

-- NULLs and bad arguments; the first bad argument is reported
SELECT oracle.regexp_instr(NULL, 'a') IS NULL AS a, oracle.regexp_instr('a', NULL) IS NULL AS b,
       oracle.regexp_instr('a', 'a', NULL) IS NULL AS c, oracle.regexp_instr('a', 'a', 1, NULL) IS NULL AS d,
       oracle.regexp_instr('a', 'a', 1, 1, NULL) IS NULL AS e, oracle.regexp_instr('a', 'a', 1, 1, 0, NULL) AS null_flags,
       oracle.regexp_instr('a', 'a', 1, 1, 0, NULL, NULL) IS NULL AS f, oracle.regexp_instr('a', 'a', NULL, 0) IS NULL AS g;
SELECT oracle.regexp_instr('a', 'a', 0);
SELECT oracle.regexp_instr('a', 'a', 1, 0);
SELECT oracle.regexp_instr('a', 'a', 1, 1, 2);
SELECT oracle.regexp_instr('a', 'a', 1, 1, 0, 'i', -1);
SELECT oracle.regexp_instr('a', 'a', 0, 0, 5);
SELECT oracle.regexp_instr('a', '(');

-- regexp_replace: every match, flags, position and occurrence
SELECT oracle.regexp_replace('aaa', 'a', 'b') AS all3, oracle.regexp_replace('aaa', 'a', 'b', '') AS no_flags,
       oracle.regexp_replace('aaa', 'a', 'b', 'g') AS g_same, oracle.regexp_replace('aAa', 'a', 'b', 'i') AS icase,
       oracle.regexp_replace('aaa', 'a', 'b', 2) AS from2, oracle.regexp_replace('aaa', 'a', 'b', 1, 2) AS second,
       oracle.regexp_replace('aaa', 'a', 'b', 1, 0) AS occurrence0, oracle.regexp_replace('aAaA', 'a', 'b', 2, 2, 'i') AS all_args;
SELECT oracle.regexp_replace('žluťoučký kůň', '([ůú])(ň)', '\2\1') AS backrefs,
       oracle.regexp_replace('žluťoučký kůň', 'ou', 'OU', 3) AS multibyte_position,
       oracle.regexp_replace('abc', 'x', 'y', 9) AS beyond_end,
       oracle.regexp_replace('a.b.c', '.', '-', 'q') AS quoted;
SELECT quote_nullable(oracle.regexp_replace('abc', NULL, 'x')) AS null_pattern,
       quote_nullable(oracle.regexp_replace(NULL, NULL, 'x')) AS null_both,
       quote_nullable(oracle.regexp_replace('abc', 'b', NULL)) AS null_replacement,
       quote_nullable(oracle.regexp_replace(NULL, 'b', 'x')) AS null_source,
       quote_nullable(oracle.regexp_replace('abc', 'b', 'x', NULL::text)) AS null_flags,
       quote_nullable(oracle.regexp_replace('abc', 'b', 'x', NULL::int)) AS null_position,
       quote_nullable(oracle.regexp_replace('abc', NULL, 'x', 1, NULL)) AS null_occurrence,
       quote_nullable(oracle.regexp_replace('abc', 'b', 'x', 1, 1, NULL)) AS null_flags6;
SELECT oracle.regexp_replace('aaa', 'a', 'b', '1');
SELECT oracle.regexp_replace('aaa', 'a', 'b', 'y');
SELECT oracle.regexp_replace('aaa', 'a', 'b', 0);
SELECT oracle.regexp_replace('aaa', 'a', 'b', 1, -1);
SELECT oracle.regexp_replace('aaa', 'a', 'b', 1, 1, 'g');
SELECT oracle.regexp_replace('aaa', 'a', 'b', 1, 1, 'gz');

-- Oracle semantics through search_path
SET search_path = "$user", public, oracle, pg_catalog;
SELECT regexp_instr('abcabc', 'b', 1, 2), regexp_replace('aaa', 'a', 'b');
RESET search_path;
SELECT regexp_replace('aaa', 'a', 'b') AS builtin_first_only;

-- many matches: the position array grows as it fills
SELECT oracle.regexp_instr(repeat('ab', 3000), 'b', 1, 3000) AS last_b,
       oracle.regexp_instr(repeat('ž1', 3000), '(ž)([0-9])', 1, 2999, 1, '', 2) AS group_of_late_match,
       oracle.regexp_instr(repeat('ab', 3000), 'b', 1, 3001) AS past_last;
