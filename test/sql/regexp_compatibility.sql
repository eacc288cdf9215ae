-- velmic.compatibility and the regular-expression functions of schema
-- oracle: the same inputs under both values. Oracle's side follows the SQL
-- Language Reference: "REGEXP_LIKE Condition" (match_param: i, c, n, m, x,
-- the last of contradictory letters wins, any other letter is an error),
-- the REGEXP_COUNT, REGEXP_INSTR, REGEXP_REPLACE, REGEXP_SUBSTR and REPLACE
-- entries and their examples, and "Nulls" (no empty string); and the
-- appendix "Oracle Regular Expression Support". A line feed in a result is
-- shown as '/'.
\getenv abs_srcdir PG_ABS_SRCDIR
\i :abs_srcdir/sql/include/compat_table.psql

-- Oracle's defaults: '.' does not match a line feed (a negated bracket
-- still does), ^ and $ anchor the whole string; n lets '.' match a line
-- feed, m anchors at line ends; every function reads the same letters
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$oracle.regexp_like(E'a\nb', 'a.b')$$,
    $$oracle.regexp_like(E'a\nb', 'a.b', NULL)$$,
    $$oracle.regexp_like(E'a\nb', 'a.b', '')$$,
    $$oracle.regexp_like(E'a\nb', 'a.b', 'n')$$,
    $$oracle.regexp_like(E'a\nb', 'a[^x]b')$$,
    $$oracle.regexp_like(E'a\nb', 'a[^x]b', 'm')$$,
    $$oracle.regexp_like(E'a\nb', 'a.b', 'mn')$$,
    $$oracle.regexp_substr(E'a1\nb2', '.+')$$,
    $$oracle.regexp_substr(E'a1\nb2', '.+', 1, 2)$$,
    $$oracle.regexp_substr(E'a1\nb2', '.+', 1, 1, 'n')$$,
    $$oracle.regexp_substr(E'a1\nb2', '^b.', 1, 1, 'm')$$,
    $$oracle.regexp_substr(E'a1\nb2', '1$', 1, 1, 'm')$$,
    $$oracle.regexp_substr(E'a1\nb2', '1$')$$,
    $$oracle.regexp_count(E'ab\ncd\nef', '^.')$$,
    $$oracle.regexp_count(E'ab\ncd\nef', '^.', 1, 'm')$$,
    $$oracle.regexp_count(E'ab\ncd\nef', '.')$$,
    $$oracle.regexp_count(E'ab\ncd\nef', '.', 1, 'n')$$,
    $$oracle.regexp_instr(E'ab\ncd', 'b.c')$$,
    $$oracle.regexp_instr(E'ab\ncd', 'b.c', 1, 1, 0, 'n')$$,
    $$oracle.regexp_instr(E'ab\ncd', '^c', 1, 1, 0, 'm')$$,
    $$oracle.regexp_instr(E'ab\ncd', '^c', 1, 1, 0, 'n')$$,
    $$oracle.regexp_replace(E'a\nb', 'a.b')$$,
    $$oracle.regexp_replace(E'a\nb', 'a.b', 'x')$$,
    $$oracle.regexp_replace(E'a\nb', 'a.b', 'x', 'n')$$,
    $$oracle.regexp_replace(E'a\nb', 'a.b', 'x', 1)$$,
    $$oracle.regexp_replace(E'a\nb', 'a.b', 'x', 1, 0)$$,
    $$oracle.regexp_replace(E'a\nb', 'a.b', 'x', 1, 0, 'n')$$,
    $$oracle.regexp_replace(E'a\nb\nc', '^', '> ', 1, 0, 'm')$$], '/');

-- x ignores white space, and '#' is a plain character there (PostgreSQL's
-- x starts a comment); i and c: the last one wins
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$oracle.regexp_like('abc', 'a b c', 'x')$$,
    $$oracle.regexp_substr('a#b', 'a # b', 1, 1, 'x')$$,
    $$oracle.regexp_substr('a#b', 'a [#] b', 1, 1, 'x')$$,
    $$oracle.regexp_count('a b', 'a b', 1, 'x')$$,
    $$oracle.regexp_like('ABC', 'abc', 'i')$$,
    $$oracle.regexp_like('ABC', 'abc', 'ic')$$,
    $$oracle.regexp_like('ABC', 'abc', 'ci')$$,
    $$oracle.regexp_like(E'A\nB', 'a.b', 'in')$$], '/');

-- letters with no Oracle meaning are refused under oracle, in every
-- function, before anything is matched
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$oracle.regexp_like('a', 'a', 's')$$,
    $$oracle.regexp_like('a', 'a', 'g')$$,
    $$oracle.regexp_like('a', 'a', 'p')$$,
    $$oracle.regexp_like('a', 'a', 'w')$$,
    $$oracle.regexp_like('a', 'a', 'e')$$,
    $$oracle.regexp_like('a', 'a', 'b')$$,
    $$oracle.regexp_like('a', 'a', 'q')$$,
    $$oracle.regexp_like('a', 'a', 't')$$,
    $$oracle.regexp_like('a', 'a', 'I')$$,
    $$oracle.regexp_like('a', 'a', 'i ')$$,
    $$oracle.regexp_like('a', 'a', 'iž')$$,
    $$oracle.regexp_instr('a', 'a', 1, 1, 0, 'g')$$,
    $$oracle.regexp_substr('a', 'a', 1, 1, 's')$$,
    $$oracle.regexp_count('a', 'a', 1, 'p')$$,
    $$oracle.regexp_replace('a', 'a', 'b', 'g')$$,
    $$oracle.regexp_replace('a', 'a', 'b', 1, 0, 'q')$$,
    $$oracle.regexp_like('a', 'a', 'z')$$], '/');
SET velmic.compatibility = oracle;
SELECT oracle.regexp_count('a', 'a', 1, 'mns');
RESET velmic.compatibility;

-- only a wildcard '.' changes: escaped, in brackets (with classes, a
-- leading ']' and escapes in them) or in a literal pattern it is a dot;
-- group numbers and positions stay
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$oracle.regexp_instr(E'a\na.b', 'a\.b')$$,
    $$oracle.regexp_like(E'\\\n', '^\\.$')$$,
    $$oracle.regexp_like(E'a\n', '^[[:alpha:]].$')$$,
    $$oracle.regexp_like(E']\n', '^[]x].$')$$,
    $$oracle.regexp_like('.', '^[\].]$')$$,
    $$oracle.regexp_like(E'.\n', '^[.[:space:]]+$')$$,
    $$oracle.regexp_instr('xa.b', '***=a.b')$$,
    $$oracle.regexp_instr('xaby', '(a)(.)', 1, 1, 0, NULL, 2)$$,
    $$oracle.regexp_replace(E'abab\na', '(a).', '\1')$$,
    $$oracle.regexp_substr(E'a\nb', '.*?b')$$], '/');

-- broken patterns end where the engine reports them, rewritten or not
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$oracle.regexp_like('a', 'a[.')$$,
    $$oracle.regexp_like('a', 'a[[:alpha.')$$,
    $$oracle.regexp_like('a', '[\')$$,
    $$oracle.regexp_like('a', '.\')$$,
    $$oracle.regexp_like('a', '(.')$$], '/');

-- Oracle's documented examples give the same under both values
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$oracle.regexp_substr('500 Oracle Parkway, Redwood Shores, CA', ',[^,]+,')$$,
    $$oracle.regexp_substr('http://www.example.com/products', 'http://([[:alnum:]]+\.?){3,4}/?')$$,
    $$oracle.regexp_substr('1234567890', '(123)(4(56)(78))', 1, 1, 'i', 4)$$,
    $$oracle.regexp_instr('500 Oracle Parkway, Redwood Shores, CA', '[^ ]+', 1, 6)$$,
    $$oracle.regexp_instr('500 Oracle Parkway, Redwood Shores, CA', '[s|r|p][[:alpha:]]{6}', 3, 2, 1, 'i')$$,
    $$oracle.regexp_instr('1234567890', '(123)(4(56)(78))', 1, 1, 0, 'i', 2)$$,
    $$oracle.regexp_count('123123123123123', '(12)3', 1, 'i')$$,
    $$oracle.regexp_count('123123123123', '123', 3, 'i')$$,
    $$oracle.regexp_replace('Argentina', '(.)', '\1 ')$$,
    $$oracle.regexp_replace('500   Oracle     Parkway', '( ){2,}', ' ')$$,
    $$oracle.regexp_like('Stephen', '^Ste(v|ph)en$')$$,
    $$oracle.regexp_like('Greenberg', '([aeiou])\1', 'i')$$], '/');

-- empty results of regexp_replace, regexp_substr and replace are NULL
-- under oracle (REGEXP_REPLACE('111', '1') and REPLACE('abc', 'abc') are
-- NULL in Oracle); other results are untouched
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$oracle.regexp_replace('111', '1')$$,
    $$oracle.regexp_replace('abc', 'abc', '')$$,
    $$oracle.regexp_replace('abc', '[a-c]', NULL, 'i')$$,
    $$oracle.regexp_replace('abc', '.', '', 1)$$,
    $$oracle.regexp_replace('abc', '.', '', 1, 0)$$,
    $$oracle.regexp_replace('abc', '.', '', 1, 0, 'i')$$,
    $$oracle.regexp_replace('', 'x', 'y')$$,
    $$oracle.regexp_replace('', NULL, 'y')$$,
    $$oracle.regexp_replace('abc', 'b', '')$$,
    $$oracle.regexp_substr('ab', 'x*')$$,
    $$oracle.regexp_substr('ab', 'a(x*)b', 1, 1, NULL, 1)$$,
    $$oracle.regexp_substr('ab', 'b')$$,
    $$oracle.replace('abc', 'abc')$$,
    $$oracle.replace('abc', 'abc', NULL)$$,
    $$oracle.replace('abc', 'abc', '')$$,
    $$oracle.replace('', 'a')$$,
    $$oracle.replace('abc', 'b')$$,
    $$oracle.replace(123, '123')$$,
    $$oracle.regexp_count('', 'x')$$,
    $$oracle.regexp_instr('abc', 'x')$$], '/');

-- the functions are STABLE, so a prepared statement sees a later SET
SELECT p.oid::regprocedure AS not_stable
FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
WHERE n.nspname = 'oracle' AND p.proname IN ('regexp_instr', 'regexp_replace', 'regexp_substr', 'regexp_count',
                                             'regexp_like', 'replace')
  AND p.provolatile <> 's'
ORDER BY 1::text;
PREPARE re(text) AS SELECT oracle.regexp_like($1, 'a.b') AS dot, oracle.regexp_replace('111', '1') IS NULL AS is_null;
EXECUTE re(E'a\nb');
SET velmic.compatibility = oracle;
EXECUTE re(E'a\nb');
RESET velmic.compatibility;
EXECUTE re(E'a\nb');
DEALLOCATE re;

