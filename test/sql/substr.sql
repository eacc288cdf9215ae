-- Oracle's substr and substrb: negative starts, lengths, the zero-length
-- setting in each of its values, multi-byte text.

SELECT st, oracle.substr('abcdef', st) AS ascii, oracle.substr('žluťou', st) AS multibyte,
       oracle.substr('abcdef', st, 2) AS ascii2, oracle.substr('žluťou', st, 2) AS multibyte2
FROM generate_series(-8, 8) AS st ORDER BY st;
SELECT oracle.substr('abcdef', 2, -1) AS negative_len, oracle.substr('abc', 2, 100) AS long_len,
       oracle.substr('abcdef', -3, 2) AS from_end, oracle.substr('abc', 2147483647) AS far;

-- fractional positions and lengths are truncated, as Oracle does
SELECT oracle.substr('abcdef', 2.9), oracle.substr('abcdef', 2.9, 2.9), oracle.substr('abcdef', -2.5),
       oracle.substr('abcdef', 2, 2.5);

-- zero length under each value of the setting
SHOW velmic.using_substring_zero_width_in_substr;
SELECT oracle.substr('abc', 1, 0) IS NULL AS is_null, plvstr.substr('abc', 1, 0) IS NULL AS plvstr_is_null;
SET velmic.using_substring_zero_width_in_substr = oracle;
SELECT oracle.substr('abc', 1, 0) IS NULL AS is_null;
SET velmic.using_substring_zero_width_in_substr = warning_velmic;
SELECT quote_nullable(oracle.substr('abc', 1, 0)) AS result;
SET velmic.using_substring_zero_width_in_substr = velmic;
SELECT quote_nullable(oracle.substr('abc', 1, 0)) AS result, oracle.substr('abc', 1, -1) IS NULL AS negative_is_null;
SET velmic.using_substring_zero_width_in_substr = warning_oracle;
SELECT oracle.substr('abc', 1, -1) IS NULL AS negative_is_null;
SET velmic.using_substring_zero_width_in_substr = bogus;
RESET velmic.using_substring_zero_width_in_substr;

-- Oracle semantics through search_path, the built-in otherwise
SELECT substr('abcdef', -2) AS builtin;
SET search_path = "$user", public, oracle, pg_catalog;
SELECT substr('abcdef', -2) AS oracle, substr('abcdef', 0, 2) AS oracle_zero_start, instr('abcabc', 'c', -1);
RESET search_path;

-- substrb counts bytes; a character cut at either end becomes spaces
SELECT st, len, quote_literal(substrb('ažb', st, len)) AS cut, octet_length(substrb('ažb', st, len)) AS bytes
FROM (VALUES (1, 1), (1, 2), (1, 3), (2, 1), (2, 2), (3, 1), (3, 2), (-1, 1), (-2, 2), (-3, 2), (-5, 1),
             (0, 2), (5, 1), (2, 0)) AS t(st, len)
ORDER BY 1, 2;
SELECT quote_literal(substrb('ažb', 3)) AS tail, quote_literal(substrb('ažb', -2)) AS last2,
       substrb('abcdef', -3), substrb('abcdef', 9), substrb('日本語', 4, 3), quote_literal(substrb('日本語', 2, 4)) AS inner_cut;
SELECT substrb('abc', 1, -1);
SELECT oracle.substr(NULL, 1), substrb(NULL, 1), oracle.substr('abc', NULL, 1);
