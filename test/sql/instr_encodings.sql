-- instr finds bytes and counts characters: a match must begin a character.
-- In EUC_JP a trail byte and the next lead byte can spell another
-- character; in UTF-8 and one-byte encodings they cannot.
SELECT current_database() AS instr_home \gset
CREATE DATABASE instr_eucjp ENCODING 'EUC_JP' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0;
\c instr_eucjp
SET client_encoding = 'UTF8';
CREATE EXTENSION velmic;
-- 'アイ' is A5A2 A5A4; '▲' is A2A5, the bytes across its boundary
SELECT s, p, st, nth, instr(s, p, st, nth) AS pos
FROM (VALUES ('アイ', '▲', 1, 1), ('アイ▲', '▲', 1, 1), ('ア▲イ▲', '▲', 3, 1), ('ア▲イ▲', '▲', 1, 2),
             ('あああa', 'ああ', 1, 2), ('あああa', 'a', 4, 1), ('あああa', 'a', 5, 1), ('aイ', 'イ', -1, 1)) AS c(s, p, st, nth);
\c :instr_home
DROP DATABASE instr_eucjp WITH (FORCE);
-- the same in UTF-8, where characters take two and three bytes
SELECT s, p, st, nth, instr(s, p, st, nth) AS pos
FROM (VALUES ('àbcàbc', 'bc', 1, 2), ('ア▲イ▲', '▲', 3, 1), ('ааааb', 'аа', 2, 2), ('ааааb', 'b', 5, 1),
             ('ааааb', 'b', 6, 1), ('ааааb', 'x', 1, 1)) AS c(s, p, st, nth);
