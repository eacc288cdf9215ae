-- plvstr, plvchr and substr in a database with one byte per character.
SELECT current_database() AS plvstr_latin1_home \gset
CREATE DATABASE plvstr_latin1 ENCODING 'LATIN1' TEMPLATE template0 LC_COLLATE 'C' LC_CTYPE 'C';
\c plvstr_latin1
SET client_encoding = 'UTF8';
CREATE EXTENSION velmic;

SELECT plvstr.instr('àbcàbc', 'bc', 1, 2) AS fwd, plvstr.instr('àbcàbc', 'bc', -1, 2) AS back,
       plvstr.instr('àbcàbc', 'cà', -2) AS back_from_2, plvstr.instr('abc', 'abcd', -1) AS longer,
       oracle.substr('àéîõü', -2) AS tail, oracle.substr('àéîõü', 2, 2) AS mid, substrb('àéîõü', 2, 2) AS bytes,
       plvstr.rvrs('àéîõü', 2, 4) AS rvrs, plvstr.swap('àéîõü', 'X', 2) AS swap, plvstr.betwn('àé(îõ)ü', '(', ')') AS betwn;
-- control characters go, letters of the encoding stay
SELECT plvstr.normalize(E'\x01 àb \t\x1fc  é ') AS normalized;
-- case-insensitive prefixes compare upper-case ASCII bytes
SELECT plvstr.is_prefix('AbCdé', 'aBc', false) AS ascii_fold, plvstr.is_prefix('AbCdé', 'aBC', true) AS exact,
       plvstr.is_prefix('éa', 'éA', false) AS high_byte;
-- a byte is a character: no multi-byte letter rule
SELECT plvchr.is_kind('é', 5) AS e_acute_letter, plvchr.is_kind('é', 4) AS e_acute_other, plvchr.char_name('ü'),
       plvchr.last('àéü');
SELECT plvsubst.string('%s·%s', ARRAY['à', 'é']) AS subst, plvsubst.string('é-%s-é', 'x,y', ',', 'é') AS latin1_keyword;
SELECT oracle.regexp_instr('àéîéà', 'é', 1, 2) AS regexp_instr, oracle.regexp_replace('àéîéà', 'é', 'E', 1, 2) AS regexp_replace;

\c :plvstr_latin1_home
DROP DATABASE plvstr_latin1 WITH (FORCE);
