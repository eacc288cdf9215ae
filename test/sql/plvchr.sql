-- plvchr: characters by position, kinds and names.

SELECT s, plvchr.first(s), plvchr.last(s), plvchr.nth(s, 2) AS n2, plvchr.nth(s, -2) AS n_2, plvchr.nth(s, 9) AS n9
FROM (VALUES ('abc'), ('žluť'), ('x'), ('')) AS t(s) ORDER BY 1;

-- kinds of character codes: every kind against a sample of each class
SELECT c, chr(c) AS ch, plvchr.is_kind(c, 1) AS blank, plvchr.is_kind(c, 2) AS digit, plvchr.is_kind(c, 3) AS quote,
       plvchr.is_kind(c, 4) AS other, plvchr.is_kind(c, 5) AS letter
FROM unnest(ARRAY[32, 39, 33, 47, 48, 57, 58, 64, 65, 90, 91, 96, 97, 122, 123, 126, 127, 9, 256 + 65]) AS c
ORDER BY 1;
SELECT s, plvchr.is_kind(s, 1) AS blank, plvchr.is_kind(s, 2) AS digit, plvchr.is_kind(s, 3) AS quote,
       plvchr.is_kind(s, 4) AS other, plvchr.is_kind(s, 5) AS letter
FROM (VALUES (' x'), ('7a'), (''''), ('#'), ('Zz'), ('žx'), (E'\t')) AS t(s) ORDER BY 1;
SELECT plvchr.is_blank(' '), plvchr.is_digit('5'), plvchr.is_quote(39), plvchr.is_other('!'), plvchr.is_letter('ž'),
       plvchr.is_letter(48), plvchr.is_digit('ž');
SELECT plvchr.is_kind(65, 6);
SELECT plvchr.is_kind('a', 0);
SELECT plvchr.is_kind('ž', 9) AS multibyte_any_kind;
SELECT plvchr.is_kind('', 1);

-- names of the control characters and of the space
SELECT c, plvchr.char_name(chr(c) || 'rest') FROM generate_series(1, 33) AS c ORDER BY 1;
SELECT plvchr.char_name(E'\tx') AS tab, plvchr.char_name('xyz') AS x, plvchr.char_name('ůx') AS multibyte;
SELECT plvchr.char_name('');

-- quoting and stripping
SELECT plvchr.quoted1('it'), plvchr.quoted2('it'), plvchr.stripped('a-b_c-d', '-_');
