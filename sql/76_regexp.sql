-- Oracle's regexp_instr and regexp_replace; they share names with
-- built-ins, so they live in schema oracle. Under velmic.compatibility =
-- oracle their option letters and empty results follow Oracle, so they are
-- STABLE.
CREATE FUNCTION oracle.regexp_instr(pg_catalog.text, pg_catalog.text)
RETURNS integer AS 'MODULE_PATHNAME', 'velmic_regexp_instr_no_start'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_instr(pg_catalog.text, pg_catalog.text) IS 'Position where the first match of a pattern begins, 0 if none';

CREATE FUNCTION oracle.regexp_instr(pg_catalog.text, pg_catalog.text, integer)
RETURNS integer AS 'MODULE_PATHNAME', 'velmic_regexp_instr_no_n'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_instr(pg_catalog.text, pg_catalog.text, integer) IS 'Position where the first match from a position begins, 0 if none';

CREATE FUNCTION oracle.regexp_instr(pg_catalog.text, pg_catalog.text, integer, integer)
RETURNS integer AS 'MODULE_PATHNAME', 'velmic_regexp_instr_no_endoption'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_instr(pg_catalog.text, pg_catalog.text, integer, integer) IS 'Position where the nth match from a position begins, 0 if none';

CREATE FUNCTION oracle.regexp_instr(pg_catalog.text, pg_catalog.text, integer, integer, integer)
RETURNS integer AS 'MODULE_PATHNAME', 'velmic_regexp_instr_no_flags'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_instr(pg_catalog.text, pg_catalog.text, integer, integer, integer) IS 'Position where the nth match begins (return_opt 0) or just after it ends (1)';

CREATE FUNCTION oracle.regexp_instr(pg_catalog.text, pg_catalog.text, integer, integer, integer, pg_catalog.text)
RETURNS integer AS 'MODULE_PATHNAME', 'velmic_regexp_instr_no_subexpr'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_instr(pg_catalog.text, pg_catalog.text, integer, integer, integer, pg_catalog.text) IS 'Position of the nth match under option letters (NULL: none)';

CREATE FUNCTION oracle.regexp_instr(pg_catalog.text, pg_catalog.text, integer, integer, integer, pg_catalog.text, integer)
RETURNS integer AS 'MODULE_PATHNAME', 'velmic_regexp_instr'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_instr(pg_catalog.text, pg_catalog.text, integer, integer, integer, pg_catalog.text, integer) IS 'Position of a capture group of the nth match (group 0: the whole match)';

CREATE FUNCTION oracle.regexp_replace(pg_catalog.text, pg_catalog.text, pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_textregexreplace_noopt'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_replace(pg_catalog.text, pg_catalog.text, pg_catalog.text) IS 'Replaces every match of a pattern; a NULL pattern leaves the source';

CREATE FUNCTION oracle.regexp_replace(pg_catalog.text, pg_catalog.text, pg_catalog.text, pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_textregexreplace'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_replace(pg_catalog.text, pg_catalog.text, pg_catalog.text, pg_catalog.text) IS 'Replaces every match of a pattern under option letters';

CREATE FUNCTION oracle.regexp_replace(pg_catalog.text, pg_catalog.text, pg_catalog.text, integer)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_textregexreplace_extended_no_n'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_replace(pg_catalog.text, pg_catalog.text, pg_catalog.text, integer) IS 'Replaces every match from a position';

CREATE FUNCTION oracle.regexp_replace(pg_catalog.text, pg_catalog.text, pg_catalog.text, integer, integer)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_textregexreplace_extended_no_flags'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_replace(pg_catalog.text, pg_catalog.text, pg_catalog.text, integer, integer) IS 'Replaces the nth match from a position (0: every match)';

CREATE FUNCTION oracle.regexp_replace(pg_catalog.text, pg_catalog.text, pg_catalog.text, integer, integer, pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_textregexreplace_extended'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.regexp_replace(pg_catalog.text, pg_catalog.text, pg_catalog.text, integer, integer, pg_catalog.text) IS 'Replaces the nth match from a position under option letters (0: every match)';
