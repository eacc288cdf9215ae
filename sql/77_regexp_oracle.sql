-- Oracle's regexp_substr, regexp_count and regexp_like, regexp_replace with
-- two arguments, and replace without (or with a NULL) replacement. They
-- share names with built-ins, so they live in schema oracle. A NULL option
-- string means none. Under velmic.compatibility = oracle their match
-- parameters and empty results follow Oracle, so they are STABLE.

CREATE FUNCTION oracle.regexp_substr(source_char pg_catalog.text, pattern pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'ora_regexp_substr2'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_substr(pg_catalog.text, pg_catalog.text) IS 'The first match of a pattern, NULL if none';

CREATE FUNCTION oracle.regexp_substr(source_char pg_catalog.text, pattern pg_catalog.text, "position" integer)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'ora_regexp_substr3'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_substr(pg_catalog.text, pg_catalog.text, integer) IS 'The first match of a pattern from a position, NULL if none';

CREATE FUNCTION oracle.regexp_substr(source_char pg_catalog.text, pattern pg_catalog.text, "position" integer, occurrence integer)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'ora_regexp_substr4'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_substr(pg_catalog.text, pg_catalog.text, integer, integer) IS 'The nth match of a pattern from a position, NULL if none';

CREATE FUNCTION oracle.regexp_substr(source_char pg_catalog.text, pattern pg_catalog.text, "position" integer, occurrence integer, match_param pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'ora_regexp_substr5'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_substr(pg_catalog.text, pg_catalog.text, integer, integer, pg_catalog.text) IS 'The nth match of a pattern under option letters (NULL: none)';

CREATE FUNCTION oracle.regexp_substr(source_char pg_catalog.text, pattern pg_catalog.text, "position" integer, occurrence integer, match_param pg_catalog.text, subexpr integer)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'ora_regexp_substr6'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_substr(pg_catalog.text, pg_catalog.text, integer, integer, pg_catalog.text, integer) IS 'A capture group of the nth match (0: the whole match), NULL if none';

CREATE FUNCTION oracle.regexp_count(source_char pg_catalog.text, pattern pg_catalog.text)
RETURNS integer AS 'MODULE_PATHNAME', 'ora_regexp_count2'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_count(pg_catalog.text, pg_catalog.text) IS 'Number of matches of a pattern';

CREATE FUNCTION oracle.regexp_count(source_char pg_catalog.text, pattern pg_catalog.text, "position" integer)
RETURNS integer AS 'MODULE_PATHNAME', 'ora_regexp_count3'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_count(pg_catalog.text, pg_catalog.text, integer) IS 'Number of matches of a pattern from a position';

CREATE FUNCTION oracle.regexp_count(source_char pg_catalog.text, pattern pg_catalog.text, "position" integer, match_param pg_catalog.text)
RETURNS integer AS 'MODULE_PATHNAME', 'ora_regexp_count4'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_count(pg_catalog.text, pg_catalog.text, integer, pg_catalog.text) IS 'Number of matches of a pattern from a position under option letters (NULL: none)';

CREATE FUNCTION oracle.regexp_like(source_char pg_catalog.text, pattern pg_catalog.text)
RETURNS boolean AS 'MODULE_PATHNAME', 'ora_regexp_like2'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_like(pg_catalog.text, pg_catalog.text) IS 'Whether the pattern matches';

CREATE FUNCTION oracle.regexp_like(source_char pg_catalog.text, pattern pg_catalog.text, match_param pg_catalog.text)
RETURNS boolean AS 'MODULE_PATHNAME', 'ora_regexp_like3'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_like(pg_catalog.text, pg_catalog.text, pg_catalog.text) IS 'Whether the pattern matches under option letters (NULL: none)';

CREATE FUNCTION oracle.regexp_replace(source_char pg_catalog.text, pattern pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'ora_regexp_replace2'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_replace(pg_catalog.text, pg_catalog.text) IS 'Removes every match of a pattern; a NULL pattern leaves the source';

CREATE FUNCTION oracle.replace("char" pg_catalog.text, search_string pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'ora_replace2'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.replace(pg_catalog.text, pg_catalog.text) IS 'Removes every occurrence of search_string; a NULL one leaves the string';

CREATE FUNCTION oracle.replace("char" pg_catalog.text, search_string pg_catalog.text, replacement_string pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'ora_replace3'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.replace(pg_catalog.text, pg_catalog.text, pg_catalog.text) IS 'Replaces every occurrence of search_string; a NULL replacement removes them, a NULL search_string leaves the string';
