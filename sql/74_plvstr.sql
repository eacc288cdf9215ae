-- plvstr and plvchr: positional string and character utilities; Oracle's
-- substr (schema oracle), substrb and instr.
CREATE SCHEMA plvstr;
GRANT USAGE ON SCHEMA plvstr TO PUBLIC;
COMMENT ON SCHEMA plvstr IS 'Positional string utilities';
CREATE SCHEMA plvchr;
GRANT USAGE ON SCHEMA plvchr TO PUBLIC;
COMMENT ON SCHEMA plvchr IS 'Character utilities: kinds, names and quoting';

-- Oracle's substr, instr and substrb
-- Planner support: calls with a constant start and length of at least 1
-- become pg_catalog.substr.
CREATE FUNCTION oracle.substr_support(pg_catalog.internal)
RETURNS pg_catalog.internal AS 'MODULE_PATHNAME', 'velmic_substr_support'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.substr_support(pg_catalog.internal) IS 'Planner support of oracle.substr: rewrites calls with a constant start and length of at least 1 into pg_catalog.substr';

CREATE FUNCTION oracle.substr(pg_catalog.text, integer)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'oracle_substr2'
LANGUAGE C STRICT STABLE PARALLEL SAFE SUPPORT oracle.substr_support;
COMMENT ON FUNCTION oracle.substr(pg_catalog.text, integer) IS 'Characters from a position to the end; a negative position counts from the end';

-- The length rule reads velmic.using_substring_zero_width_in_substr.
CREATE FUNCTION oracle.substr(pg_catalog.text, integer, integer)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'oracle_substr3'
LANGUAGE C STRICT STABLE PARALLEL SAFE SUPPORT oracle.substr_support;
COMMENT ON FUNCTION oracle.substr(pg_catalog.text, integer, integer) IS 'Characters from a position with a length; a negative length gives NULL';

-- Oracle truncates fractional positions and lengths.
CREATE FUNCTION oracle.substr(pg_catalog.text, numeric)
RETURNS pg_catalog.text LANGUAGE sql STRICT STABLE PARALLEL SAFE
AS $$ SELECT oracle.substr($1, pg_catalog.trunc($2)::pg_catalog.int4) $$;
COMMENT ON FUNCTION oracle.substr(pg_catalog.text, numeric) IS 'Characters from a truncated position to the end';

CREATE FUNCTION oracle.substr(pg_catalog.text, numeric, numeric)
RETURNS pg_catalog.text LANGUAGE sql STRICT STABLE PARALLEL SAFE
AS $$ SELECT oracle.substr($1, pg_catalog.trunc($2)::pg_catalog.int4, pg_catalog.trunc($3)::pg_catalog.int4) $$;
COMMENT ON FUNCTION oracle.substr(pg_catalog.text, numeric, numeric) IS 'Characters from a truncated position with a truncated length';

CREATE FUNCTION substrb(pg_catalog.text, integer)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'oracle_substrb2'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.substrb(pg_catalog.text, integer) IS 'Bytes from a byte position to the end; a negative position counts from the end';

CREATE FUNCTION substrb(pg_catalog.text, integer, integer)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'oracle_substrb3'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.substrb(pg_catalog.text, integer, integer) IS 'Bytes from a byte position with a length in bytes';

-- instr has no built-in namesake; it is both stand-alone and in oracle.
CREATE FUNCTION instr(pg_catalog.text, pg_catalog.text)
RETURNS integer AS 'MODULE_PATHNAME', 'plvstr_instr2'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.instr(pg_catalog.text, pg_catalog.text) IS 'Position of the first occurrence of a substring, 0 if none';

CREATE FUNCTION instr(pg_catalog.text, pg_catalog.text, integer)
RETURNS integer AS 'MODULE_PATHNAME', 'plvstr_instr3'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.instr(pg_catalog.text, pg_catalog.text, integer) IS 'Position of the first occurrence from a position; a negative one searches backwards from the end';

CREATE FUNCTION instr(pg_catalog.text, pg_catalog.text, integer, integer)
RETURNS integer AS 'MODULE_PATHNAME', 'plvstr_instr4'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.instr(pg_catalog.text, pg_catalog.text, integer, integer) IS 'Position of the nth occurrence from a position; a negative one searches backwards';

CREATE FUNCTION oracle.instr(pg_catalog.text, pg_catalog.text)
RETURNS integer AS 'MODULE_PATHNAME', 'plvstr_instr2'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.instr(pg_catalog.text, pg_catalog.text) IS 'Position of the first occurrence of a substring, 0 if none';

CREATE FUNCTION oracle.instr(pg_catalog.text, pg_catalog.text, integer)
RETURNS integer AS 'MODULE_PATHNAME', 'plvstr_instr3'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.instr(pg_catalog.text, pg_catalog.text, integer) IS 'Position of the first occurrence from a position; a negative one searches backwards from the end';

CREATE FUNCTION oracle.instr(pg_catalog.text, pg_catalog.text, integer, integer)
RETURNS integer AS 'MODULE_PATHNAME', 'plvstr_instr4'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.instr(pg_catalog.text, pg_catalog.text, integer, integer) IS 'Position of the nth occurrence from a position; a negative one searches backwards';

-- plvstr
CREATE FUNCTION plvstr.normalize(string_in pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'plvstr_normalize'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.normalize(pg_catalog.text) IS 'Collapses white space to single spaces and drops control characters';

CREATE FUNCTION plvstr.is_prefix(string_in pg_catalog.text, prefix_in pg_catalog.text, case_sensitive boolean DEFAULT true)
RETURNS boolean AS 'MODULE_PATHNAME', 'plvstr_is_prefix_text'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.is_prefix(pg_catalog.text, pg_catalog.text, boolean) IS 'True when the string begins with the prefix';

CREATE FUNCTION plvstr.is_prefix(num_in integer, prefix_in integer)
RETURNS boolean AS 'MODULE_PATHNAME', 'plvstr_is_prefix_int'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.is_prefix(integer, integer) IS 'True when the leading decimal digits of the number are the prefix';

CREATE FUNCTION plvstr.is_prefix(num_in bigint, prefix_in bigint)
RETURNS boolean AS 'MODULE_PATHNAME', 'plvstr_is_prefix_int64'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.is_prefix(bigint, bigint) IS 'True when the leading decimal digits of the number are the prefix';

CREATE FUNCTION plvstr.substr(string_in pg_catalog.text, start_in integer)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'plvstr_substr2'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.substr(pg_catalog.text, integer) IS 'Characters from a position to the end, as oracle.substr';

CREATE FUNCTION plvstr.substr(string_in pg_catalog.text, start_in integer, len_in integer)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'plvstr_substr3'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.substr(pg_catalog.text, integer, integer) IS 'Characters from a position with a length, as oracle.substr';

CREATE FUNCTION plvstr.instr(string_in pg_catalog.text, pattern_in pg_catalog.text)
RETURNS integer AS 'MODULE_PATHNAME', 'plvstr_instr2'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.instr(pg_catalog.text, pg_catalog.text) IS 'Position of the first occurrence of a pattern, 0 if none';

CREATE FUNCTION plvstr.instr(string_in pg_catalog.text, pattern_in pg_catalog.text, start_in integer)
RETURNS integer AS 'MODULE_PATHNAME', 'plvstr_instr3'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.instr(pg_catalog.text, pg_catalog.text, integer) IS 'Position of the first occurrence from a position; a negative one searches backwards';

CREATE FUNCTION plvstr.instr(string_in pg_catalog.text, pattern_in pg_catalog.text, start_in integer, nth_in integer)
RETURNS integer AS 'MODULE_PATHNAME', 'plvstr_instr4'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.instr(pg_catalog.text, pg_catalog.text, integer, integer) IS 'Position of the nth occurrence from a position; a negative one searches backwards';

CREATE FUNCTION plvstr.lpart(string_in pg_catalog.text, divider_in pg_catalog.text, start_in integer DEFAULT 1,
                             nth_in integer DEFAULT 1, all_if_notfound_in boolean DEFAULT false)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'plvstr_lpart'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.lpart(pg_catalog.text, pg_catalog.text, integer, integer, boolean) IS 'The part of a string before the nth divider';

CREATE FUNCTION plvstr.rpart(string_in pg_catalog.text, divider_in pg_catalog.text, start_in integer DEFAULT 1,
                             nth_in integer DEFAULT 1, all_if_notfound_in boolean DEFAULT false)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'plvstr_rpart'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.rpart(pg_catalog.text, pg_catalog.text, integer, integer, boolean) IS 'The part of a string after the nth divider';

CREATE FUNCTION plvstr.lstrip(string_in pg_catalog.text, substring_in pg_catalog.text, num_in integer DEFAULT 1)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'plvstr_lstrip'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.lstrip(pg_catalog.text, pg_catalog.text, integer) IS 'Removes up to num_in leading copies of a substring';

CREATE FUNCTION plvstr.rstrip(string_in pg_catalog.text, substring_in pg_catalog.text, num_in integer DEFAULT 1)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'plvstr_rstrip'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.rstrip(pg_catalog.text, pg_catalog.text, integer) IS 'Removes up to num_in trailing copies of a substring';

CREATE FUNCTION plvstr.rvrs(string_in pg_catalog.text, start_in integer DEFAULT 1, end_in integer DEFAULT NULL)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'plvstr_rvrs'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.rvrs(pg_catalog.text, integer, integer) IS 'The characters from start to end in reverse order';

CREATE FUNCTION plvstr.left(string_in pg_catalog.text, num_in integer)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'plvstr_left'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.left(pg_catalog.text, integer) IS 'The first n characters, or all but the last -n';

CREATE FUNCTION plvstr.right(string_in pg_catalog.text, num_in integer)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'plvstr_right'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.right(pg_catalog.text, integer) IS 'The last n characters, or all but the first -n';

CREATE FUNCTION plvstr.swap(string_in pg_catalog.text, replace_in pg_catalog.text, start_in integer DEFAULT 1,
                            oldlen_in integer DEFAULT NULL)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'plvstr_swap'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.swap(pg_catalog.text, pg_catalog.text, integer, integer) IS 'Replaces oldlen_in characters from start_in (default: the replacement''s length)';

CREATE FUNCTION plvstr.betwn(string_in pg_catalog.text, start_in integer, end_in integer, inclusive boolean DEFAULT true)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'plvstr_betwn_i'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.betwn(pg_catalog.text, integer, integer, boolean) IS 'The characters between two positions';

CREATE FUNCTION plvstr.betwn(string_in pg_catalog.text, start_in pg_catalog.text, end_in pg_catalog.text DEFAULT NULL,
                             startnth_in integer DEFAULT 1, endnth_in integer DEFAULT 1,
                             inclusive boolean DEFAULT true, gotoend boolean DEFAULT false)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'plvstr_betwn_c'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.betwn(pg_catalog.text, pg_catalog.text, pg_catalog.text, integer, integer, boolean, boolean) IS 'The characters between two delimiters';

-- plvchr
CREATE FUNCTION plvchr.nth(string_in pg_catalog.text, nth_in integer)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'plvchr_nth'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvchr.nth(pg_catalog.text, integer) IS 'The nth character';

CREATE FUNCTION plvchr.first(string_in pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'plvchr_first'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvchr.first(pg_catalog.text) IS 'The first character';

CREATE FUNCTION plvchr.last(string_in pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'plvchr_last'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvchr.last(pg_catalog.text) IS 'The last character';

CREATE FUNCTION plvchr.is_kind(letter_in integer, kind_in integer)
RETURNS boolean AS 'MODULE_PATHNAME', 'plvchr_is_kind_i'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvchr.is_kind(integer, integer) IS 'True when a character code is of a kind (1 blank, 2 digit, 3 quote, 4 other, 5 letter)';

CREATE FUNCTION plvchr.is_kind(letter_in pg_catalog.text, kind_in integer)
RETURNS boolean AS 'MODULE_PATHNAME', 'plvchr_is_kind_a'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvchr.is_kind(pg_catalog.text, integer) IS 'True when the first character is of a kind (1 blank, 2 digit, 3 quote, 4 other, 5 letter)';

CREATE FUNCTION plvchr.char_name(letter_in pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'plvchr_char_name'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvchr.char_name(pg_catalog.text) IS 'Name of a leading control character or space, else the first character';

-- One test per kind (plvchr.is_blank, ...): tools/gen/74_plvstr_overloads.pl.

CREATE FUNCTION plvchr.quoted1(string_in pg_catalog.text)
RETURNS pg_catalog.text LANGUAGE sql STRICT IMMUTABLE PARALLEL SAFE
AS $$ SELECT '''' OPERATOR(pg_catalog.||) $1 OPERATOR(pg_catalog.||) '''' $$;
COMMENT ON FUNCTION plvchr.quoted1(pg_catalog.text) IS 'The string between apostrophes';

CREATE FUNCTION plvchr.quoted2(string_in pg_catalog.text)
RETURNS pg_catalog.text LANGUAGE sql STRICT IMMUTABLE PARALLEL SAFE
AS $$ SELECT '"' OPERATOR(pg_catalog.||) $1 OPERATOR(pg_catalog.||) '"' $$;
COMMENT ON FUNCTION plvchr.quoted2(pg_catalog.text) IS 'The string between double quotes';

CREATE FUNCTION plvchr.stripped(string_in pg_catalog.text, char_in pg_catalog.text)
RETURNS pg_catalog.text LANGUAGE sql STRICT IMMUTABLE PARALLEL SAFE
AS $$ SELECT pg_catalog.translate($1, $2, '') $$;
COMMENT ON FUNCTION plvchr.stripped(pg_catalog.text, pg_catalog.text) IS 'The string without any of the given characters';
