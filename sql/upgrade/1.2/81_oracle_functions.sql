-- 81_oracle_functions: what 1.2 adds.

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

