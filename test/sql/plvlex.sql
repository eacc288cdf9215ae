-- plvlex.tokens: token tables for each lexeme, the unterminated forms, the
-- two options and the errors. Keyword codes follow the server version, so
-- keywords show "kw" here and their codes are checked for consistency.
CREATE FUNCTION plvlex_show(str text, skip boolean DEFAULT false, qualified boolean DEFAULT false)
RETURNS TABLE (start_pos integer, token text, keycode text, class text, separator text, mod text)
LANGUAGE sql AS $$
    SELECT start_pos, token, CASE WHEN class = 'KEYWORD' THEN 'kw' ELSE keycode::text END,
           class, separator, mod
    FROM plvlex.tokens(str, skip, qualified)
$$;

SELECT * FROM plvlex_show('select a.b from "T"');
SELECT * FROM plvlex_show('select a.b from "T"', false, true);
SELECT * FROM plvlex_show('select a.b from "T"', true, true);
SELECT token, class FROM plvlex.tokens('select 1', true, true);

-- keyword codes are the server's: one code per keyword, and "nchar" for N'
SELECT count(DISTINCT keycode) AS codes, count(*) AS keywords
FROM plvlex.tokens('select FROM Where select int nchar', true, false);
SELECT count(DISTINCT keycode) FROM plvlex.tokens($$nchar N'x'$$, true, false) WHERE class = 'KEYWORD';

-- operators and self characters
SELECT * FROM plvlex_show('x::int a<>b a!=b a=-1 a?-b a:::b', true);
SELECT * FROM plvlex_show('*+/* c', true);
SELECT * FROM plvlex_show('a||b @-1 ~~* ->> +-', true);

-- numbers
SELECT * FROM plvlex_show('1 2147483647 2147483648 007 1.5 .5 1. 1e5 1.5E-3 1e 1e+ 1..2', true);

-- strings
SELECT * FROM plvlex_show($$'it''s' E'a\tb' e'\\\'' B'101' X'1F' N'x' 'a\b'$$, true);
SELECT * FROM plvlex_show(E'E''\\101\\x41\\x4a2\\q\\n\\541'' ''a''\n  ''b'' ''c''', true);
SELECT * FROM plvlex_show(E'''x'' \n', true);
SELECT * FROM plvlex_show('$tag$ a $b$ c $tag$ $1 $a $ $$x$$ $x$$y$$x$', true);
SELECT * FROM plvlex_show('/* a /* b **/ c **/ -- note', false);
SELECT * FROM plvlex_show(E'a--x\n/**/b\rc', false);
SELECT * FROM plvlex_show('"Mixed Case" MiXed "a""b" straße', false);
SELECT * FROM plvlex_show(E'a\\b{}\x01\x0b#', false);

-- every unterminated form becomes one marked token
SELECT u AS input, t.token, t.class, t.separator, t.mod
FROM unnest(ARRAY['/* x /* y */', 'B''10', 'X''ff', '''abc', 'E''a\', '"Ab', '$q$ body $q']) u,
     LATERAL plvlex.tokens(u, false, false) t;

-- qualified names join only directly adjacent parts
SELECT * FROM plvlex_show('a.b.c "x""y".z s.t . u a. b 1.b "Q"."R"', false, true);

-- long names and separators are cut at character boundaries
SELECT length(token), mod FROM plvlex.tokens(repeat('ab', 40), false, false);
SELECT length(token), mod FROM plvlex.tokens('"' || repeat('é', 40) || '"', false, false);
SELECT class, octet_length(separator), length(token)
FROM plvlex.tokens('$' || repeat('é', 130) || '$x$' || repeat('é', 130) || '$', false, false);

-- a text of spaces is one token; the empty text is a syntax error
SELECT * FROM plvlex_show('   ');
SELECT * FROM plvlex.tokens('', false, false);
SELECT * FROM plvlex.tokens('a ""', false, false);
SELECT * FROM plvlex.tokens('a ' || repeat('@', 64), false, false);
SELECT count(*) FROM plvlex.tokens('a ' || repeat('@', 63), false, false);

-- escapes must spell valid text of the database encoding
SELECT * FROM plvlex.tokens($$E'\xc3\xa9'$$, false, false);
SELECT * FROM plvlex.tokens($$E'a\000b'$$, false, false);
SELECT * FROM plvlex.tokens($$E'\x0'$$, false, false);
SELECT * FROM plvlex.tokens($$E'\400'$$, false, false);
SELECT * FROM plvlex.tokens($$E'\xc3'$$, false, false);
SELECT * FROM plvlex.tokens($$E'\xff\xfe$$, false, false);

-- NULL arguments give no rows
SELECT count(*) FROM plvlex.tokens(NULL, false, false);

DROP FUNCTION plvlex_show(text, boolean, boolean);
