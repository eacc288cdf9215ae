-- dual, bitand, nanvl, lengthb, vsize, sys_context and userenv, and the
-- forms of text functions (lpad, rpad, substr, length, instr, ltrim, rtrim,
-- replace) that take a number where Oracle converts it to text.

-- Oracle's one-row table; in oracle so that the Oracle search_path (and
-- dynamic SQL run under it) finds it.
CREATE VIEW oracle.dual AS SELECT 'X'::pg_catalog.varchar(1) AS dummy;
GRANT SELECT ON oracle.dual TO PUBLIC;
COMMENT ON VIEW oracle.dual IS 'One row with the column dummy = ''X''';

CREATE FUNCTION bitand(integer, integer) RETURNS integer
AS 'MODULE_PATHNAME', 'ora_bitand_int4' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.bitand(integer, integer) IS 'Bitwise AND of two integers';

CREATE FUNCTION bitand(bigint, bigint) RETURNS bigint
AS 'MODULE_PATHNAME', 'ora_bitand_int8' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.bitand(bigint, bigint) IS 'Bitwise AND of two integers';

CREATE FUNCTION bitand(numeric, numeric) RETURNS numeric
AS 'MODULE_PATHNAME', 'ora_bitand_numeric' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.bitand(numeric, numeric) IS 'Bitwise AND of two numbers truncated toward zero, as 128-bit integers';

CREATE FUNCTION nanvl(n2 real, n1 real) RETURNS real
AS 'MODULE_PATHNAME', 'ora_nanvl_float4' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.nanvl(real, real) IS 'n1 when n2 is NaN, else n2';

CREATE FUNCTION nanvl(n2 double precision, n1 double precision) RETURNS double precision
AS 'MODULE_PATHNAME', 'ora_nanvl_float8' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.nanvl(double precision, double precision) IS 'n1 when n2 is NaN, else n2';

CREATE FUNCTION nanvl(n2 numeric, n1 numeric) RETURNS numeric
AS 'MODULE_PATHNAME', 'ora_nanvl_numeric' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.nanvl(numeric, numeric) IS 'n1 when n2 is NaN, else n2';

CREATE FUNCTION lengthb(str pg_catalog.text) RETURNS integer
AS 'MODULE_PATHNAME', 'ora_lengthb' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.lengthb(pg_catalog.text) IS 'Length in bytes; NULL for the empty string';

CREATE FUNCTION lengthb(str pg_catalog.bpchar) RETURNS integer
AS 'MODULE_PATHNAME', 'ora_lengthb' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.lengthb(pg_catalog.bpchar) IS 'Length in bytes, trailing blanks included';

CREATE FUNCTION vsize(expr pg_catalog."any") RETURNS integer
AS 'MODULE_PATHNAME', 'ora_vsize' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.vsize(pg_catalog."any") IS 'Bytes of the value as stored, without a length header';

CREATE FUNCTION sys_context(namespace pg_catalog.text, parameter pg_catalog.text) RETURNS pg_catalog.text
AS 'MODULE_PATHNAME', 'ora_sys_context' LANGUAGE C STABLE PARALLEL RESTRICTED;
COMMENT ON FUNCTION @extschema@.sys_context(pg_catalog.text, pg_catalog.text) IS 'An attribute of the session from namespace USERENV';

CREATE FUNCTION sys_context(namespace pg_catalog.text, parameter pg_catalog.text, length integer) RETURNS pg_catalog.text
AS 'MODULE_PATHNAME', 'ora_sys_context_len' LANGUAGE C STABLE PARALLEL RESTRICTED;
COMMENT ON FUNCTION @extschema@.sys_context(pg_catalog.text, pg_catalog.text, integer) IS 'An attribute of the session from namespace USERENV, cut to length bytes';

CREATE FUNCTION userenv(parameter pg_catalog.text) RETURNS pg_catalog.text
AS 'MODULE_PATHNAME', 'ora_userenv' LANGUAGE C STABLE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION @extschema@.userenv(pg_catalog.text) IS 'An attribute of the session (legacy form of sys_context)';

-- Numbers where Oracle's function takes text: converted as to_char(x) does.
CREATE FUNCTION oracle.lpad(str numeric, len integer, pad pg_catalog.text) RETURNS pg_catalog.text
LANGUAGE sql STABLE STRICT PARALLEL SAFE
BEGIN ATOMIC SELECT oracle.lpad(@extschema@.to_char(str), len, pad); END;
COMMENT ON FUNCTION oracle.lpad(numeric, integer, pg_catalog.text) IS 'Pads the text of a number on the left with pad';

CREATE FUNCTION oracle.lpad(str numeric, len integer) RETURNS pg_catalog.text
LANGUAGE sql STABLE STRICT PARALLEL SAFE
BEGIN ATOMIC SELECT oracle.lpad(@extschema@.to_char(str), len, ' '); END;
COMMENT ON FUNCTION oracle.lpad(numeric, integer) IS 'Pads the text of a number on the left with spaces';

CREATE FUNCTION oracle.rpad(str numeric, len integer, pad pg_catalog.text) RETURNS pg_catalog.text
LANGUAGE sql STABLE STRICT PARALLEL SAFE
BEGIN ATOMIC SELECT oracle.rpad(@extschema@.to_char(str), len, pad); END;
COMMENT ON FUNCTION oracle.rpad(numeric, integer, pg_catalog.text) IS 'Pads the text of a number on the right with pad';

CREATE FUNCTION oracle.rpad(str numeric, len integer) RETURNS pg_catalog.text
LANGUAGE sql STABLE STRICT PARALLEL SAFE
BEGIN ATOMIC SELECT oracle.rpad(@extschema@.to_char(str), len, ' '); END;
COMMENT ON FUNCTION oracle.rpad(numeric, integer) IS 'Pads the text of a number on the right with spaces';

CREATE FUNCTION oracle.lpad(str timestamp, len integer, pad pg_catalog.text) RETURNS pg_catalog.text
LANGUAGE sql STABLE STRICT PARALLEL SAFE
BEGIN ATOMIC SELECT oracle.lpad(@extschema@.to_char(str), len, pad); END;
COMMENT ON FUNCTION oracle.lpad(timestamp, integer, pg_catalog.text) IS 'Pads the text of a date on the left with pad';

CREATE FUNCTION oracle.rpad(str timestamp, len integer, pad pg_catalog.text) RETURNS pg_catalog.text
LANGUAGE sql STABLE STRICT PARALLEL SAFE
BEGIN ATOMIC SELECT oracle.rpad(@extschema@.to_char(str), len, pad); END;
COMMENT ON FUNCTION oracle.rpad(timestamp, integer, pg_catalog.text) IS 'Pads the text of a date on the right with pad';

CREATE FUNCTION oracle.substr(str numeric, start integer) RETURNS pg_catalog.text
LANGUAGE sql STABLE STRICT PARALLEL SAFE
BEGIN ATOMIC SELECT oracle.substr(@extschema@.to_char(str), start); END;
COMMENT ON FUNCTION oracle.substr(numeric, integer) IS 'Characters of the text of a number from a position to the end';

CREATE FUNCTION oracle.substr(str numeric, start integer, len integer) RETURNS pg_catalog.text
LANGUAGE sql STABLE PARALLEL SAFE
BEGIN ATOMIC SELECT oracle.substr(@extschema@.to_char(str), start, len); END;
COMMENT ON FUNCTION oracle.substr(numeric, integer, integer) IS 'Characters of the text of a number from a position with a length';

CREATE FUNCTION oracle.length(str numeric) RETURNS integer
LANGUAGE sql STABLE STRICT PARALLEL SAFE
BEGIN ATOMIC SELECT pg_catalog.length(@extschema@.to_char(str)); END;
COMMENT ON FUNCTION oracle.length(numeric) IS 'Length in characters of the text of a number';

CREATE FUNCTION oracle.instr(str numeric, sub pg_catalog.text) RETURNS integer
LANGUAGE sql STABLE STRICT PARALLEL SAFE
BEGIN ATOMIC SELECT oracle.instr(@extschema@.to_char(str), sub); END;
COMMENT ON FUNCTION oracle.instr(numeric, pg_catalog.text) IS 'Position of a substring in the text of a number, 0 if none';

CREATE FUNCTION oracle.instr(str numeric, sub pg_catalog.text, "position" integer) RETURNS integer
LANGUAGE sql STABLE STRICT PARALLEL SAFE
BEGIN ATOMIC SELECT oracle.instr(@extschema@.to_char(str), sub, "position"); END;
COMMENT ON FUNCTION oracle.instr(numeric, pg_catalog.text, integer) IS 'Position of a substring in the text of a number from a position, 0 if none';

CREATE FUNCTION oracle.instr(str numeric, sub pg_catalog.text, "position" integer, occurrence integer) RETURNS integer
LANGUAGE sql STABLE STRICT PARALLEL SAFE
BEGIN ATOMIC SELECT oracle.instr(@extschema@.to_char(str), sub, "position", occurrence); END;
COMMENT ON FUNCTION oracle.instr(numeric, pg_catalog.text, integer, integer) IS 'Position of the nth occurrence of a substring in the text of a number, 0 if none';

CREATE FUNCTION oracle.ltrim(str numeric, set pg_catalog.text) RETURNS pg_catalog.text
LANGUAGE sql STABLE STRICT PARALLEL SAFE
BEGIN ATOMIC SELECT pg_catalog.ltrim(@extschema@.to_char(str), set); END;
COMMENT ON FUNCTION oracle.ltrim(numeric, pg_catalog.text) IS 'The text of a number without leading characters of set';

CREATE FUNCTION oracle.rtrim(str numeric, set pg_catalog.text) RETURNS pg_catalog.text
LANGUAGE sql STABLE STRICT PARALLEL SAFE
BEGIN ATOMIC SELECT pg_catalog.rtrim(@extschema@.to_char(str), set); END;
COMMENT ON FUNCTION oracle.rtrim(numeric, pg_catalog.text) IS 'The text of a number without trailing characters of set';

CREATE FUNCTION oracle.replace(str numeric, search_string pg_catalog.text) RETURNS pg_catalog.text
LANGUAGE sql STABLE PARALLEL SAFE
BEGIN ATOMIC SELECT oracle.replace(@extschema@.to_char(str), search_string); END;
COMMENT ON FUNCTION oracle.replace(numeric, pg_catalog.text) IS 'The text of a number without the occurrences of search_string';

CREATE FUNCTION oracle.replace(str numeric, search_string pg_catalog.text, replacement_string pg_catalog.text) RETURNS pg_catalog.text
LANGUAGE sql STABLE PARALLEL SAFE
BEGIN ATOMIC SELECT oracle.replace(@extschema@.to_char(str), search_string, replacement_string); END;
COMMENT ON FUNCTION oracle.replace(numeric, pg_catalog.text, pg_catalog.text) IS 'The text of a number with the occurrences of search_string replaced';

-- Oracle's implicit conversions where migrated code relies on them: a
-- numeric fill (lpad(7, 3, 0)) and substr of a date, written as
-- to_char(date) writes it (velmic.nls_date_format when set).
CREATE FUNCTION oracle.lpad(str numeric, len integer, pad numeric) RETURNS pg_catalog.text
LANGUAGE sql STABLE STRICT PARALLEL SAFE
BEGIN ATOMIC SELECT oracle.lpad(@extschema@.to_char(str), len, @extschema@.to_char(pad)); END;
COMMENT ON FUNCTION oracle.lpad(numeric, integer, numeric) IS 'Pads the text of a number on the left with the text of a number';

CREATE FUNCTION oracle.rpad(str numeric, len integer, pad numeric) RETURNS pg_catalog.text
LANGUAGE sql STABLE STRICT PARALLEL SAFE
BEGIN ATOMIC SELECT oracle.rpad(@extschema@.to_char(str), len, @extschema@.to_char(pad)); END;
COMMENT ON FUNCTION oracle.rpad(numeric, integer, numeric) IS 'Pads the text of a number on the right with the text of a number';

CREATE FUNCTION oracle.substr(str timestamp, start_position integer) RETURNS pg_catalog.text
LANGUAGE sql STABLE STRICT PARALLEL SAFE
BEGIN ATOMIC SELECT oracle.substr(@extschema@.to_char(str), start_position); END;
COMMENT ON FUNCTION oracle.substr(timestamp, integer) IS 'Part of the text of a date, as to_char(date) writes it';

CREATE FUNCTION oracle.substr(str timestamp, start_position integer, substring_length integer) RETURNS pg_catalog.text
LANGUAGE sql STABLE STRICT PARALLEL SAFE
BEGIN ATOMIC SELECT oracle.substr(@extschema@.to_char(str), start_position, substring_length); END;
COMMENT ON FUNCTION oracle.substr(timestamp, integer, integer) IS 'Part of the text of a date, as to_char(date) writes it';

