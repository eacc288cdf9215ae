-- plvsubst: templates filled from arrays of several element types and from
-- delimited strings; the session keyword.

SELECT plvsubst.subst() AS default_keyword;
SELECT plvsubst.string('My name is %s %s.', ARRAY['Tom', 'Jones']) AS text_array,
       plvsubst.string('%s+%s', ARRAY[1, 2]) AS int_array,
       plvsubst.string('%s+%s', ARRAY[1, NULL]) AS with_null,
       plvsubst.string('%s|%s', ARRAY[1.5, 2.25]::numeric[]) AS numeric_array,
       plvsubst.string('%s/%s', ARRAY[true, false]) AS bool_array,
       plvsubst.string('on %s', ARRAY[date '2024-02-29']) AS date_array,
       plvsubst.string('%s %s', ARRAY['{a,b}', 'x"y']) AS quoting_left_alone;
SELECT plvsubst.string('%s and %s', 'salt,pepper') AS comma,
       plvsubst.string('%s and %s', 'salt;pepper', ';') AS semicolon,
       plvsubst.string('%s and %s', 'salt,pepper', NULL) AS null_delimiter,
       plvsubst.string('%s-%s', ',') AS empty_values;
SELECT plvsubst.string('[%s]', '') AS empty_string_gives_no_values;

-- keywords in multi-byte templates, left over values, no keyword at all
SELECT plvsubst.string('žluť %s kůň %s', ARRAY['á', 'é', 'í']) AS extra_ignored,
       plvsubst.string('no keyword here', ARRAY[1]) AS unchanged,
       plvsubst.string('', ARRAY[1]) AS empty_template,
       plvsubst.string('%%s%', ARRAY['x']) AS percent;
SELECT plvsubst.string('%s %s', ARRAY['only one']);
SELECT plvsubst.string('%s', ARRAY[]::text[]);
SELECT plvsubst.string('%s', ARRAY[[1, 2], [3, 4]]);
SELECT plvsubst.string(NULL, ARRAY[1]) IS NULL AS null_template, plvsubst.string('%s', NULL::int[]) IS NULL AS null_array,
       plvsubst.string('%s', NULL::text) IS NULL AS null_values;

-- a keyword of the session, and one for a single call
SELECT plvsubst.setsubst('$$');
SELECT plvsubst.subst();
SELECT plvsubst.string('$$ is $$, %s stays', ARRAY['a', 'b']) AS session_keyword,
       plvsubst.string('<kw> then $$', ARRAY['x'], '<kw>') AS call_keyword,
       plvsubst.string('ž·ž', 'a,b', ',', '·') AS multibyte_keyword,
       plvsubst.string('$$-$$', 'a,b', NULL, NULL) AS null_keyword;
SELECT plvsubst.subst() AS unchanged_by_call_keyword;
SELECT plvsubst.setsubst(NULL);
SELECT plvsubst.subst() AS unchanged_by_failure;
SELECT plvsubst.setsubst();
SELECT plvsubst.subst(), plvsubst.string('%s!', ARRAY['back']);

-- the keyword is session state: a rollback keeps it
BEGIN;
SELECT plvsubst.setsubst('#');
ROLLBACK;
SELECT plvsubst.subst() AS after_rollback;
SELECT plvsubst.setsubst();

-- named notation as migrated code writes it
SELECT plvsubst.string(template_in => 'a=%s', vals_in => '1'),
       plvsubst.string(template_in => '%s:%s', vals_in => 'x y', delim_in => ' ');
