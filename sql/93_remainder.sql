-- remainder(x, y): x - y*n with n = x/y rounded to the nearest integer
-- (halves to even under velmic.compatibility = oracle); oracle.mod(x, y).

CREATE FUNCTION remainder(n2 smallint, n1 smallint)
RETURNS smallint AS 'MODULE_PATHNAME', 'velmic_reminder_smallint'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.remainder(smallint, smallint) IS 'Remainder of n2 divided by n1, the quotient rounded to the nearest integer';

CREATE FUNCTION remainder(n2 integer, n1 integer)
RETURNS integer AS 'MODULE_PATHNAME', 'velmic_reminder_int'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.remainder(integer, integer) IS 'Remainder of n2 divided by n1, the quotient rounded to the nearest integer';

CREATE FUNCTION remainder(n2 bigint, n1 bigint)
RETURNS bigint AS 'MODULE_PATHNAME', 'velmic_reminder_bigint'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.remainder(bigint, bigint) IS 'Remainder of n2 divided by n1, the quotient rounded to the nearest integer';

CREATE FUNCTION remainder(n2 numeric, n1 numeric)
RETURNS numeric AS 'MODULE_PATHNAME', 'velmic_reminder_numeric'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.remainder(numeric, numeric) IS 'Remainder of n2 divided by n1, the quotient rounded to the nearest integer';

-- oracle.mod: PostgreSQL's mod, but mod(x, 0) is x under
-- velmic.compatibility = oracle.
CREATE FUNCTION oracle.mod(n2 integer, n1 integer)
RETURNS integer AS 'MODULE_PATHNAME', 'velmic_mod_int'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.mod(integer, integer) IS 'Remainder of n2 divided by n1 with the sign of n2; n2 itself for n1 = 0 in Oracle compatibility';

CREATE FUNCTION oracle.mod(n2 bigint, n1 bigint)
RETURNS bigint AS 'MODULE_PATHNAME', 'velmic_mod_bigint'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.mod(bigint, bigint) IS 'Remainder of n2 divided by n1 with the sign of n2; n2 itself for n1 = 0 in Oracle compatibility';

CREATE FUNCTION oracle.mod(n2 numeric, n1 numeric)
RETURNS numeric AS 'MODULE_PATHNAME', 'velmic_mod_numeric'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.mod(numeric, numeric) IS 'Remainder of n2 divided by n1 with the sign of n2; n2 itself for n1 = 0 in Oracle compatibility';
