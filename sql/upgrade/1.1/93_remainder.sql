-- remainder follows velmic.compatibility.
ALTER FUNCTION @extschema@.remainder(pg_catalog.int2, pg_catalog.int2) STABLE;
ALTER FUNCTION @extschema@.remainder(pg_catalog.int4, pg_catalog.int4) STABLE;
ALTER FUNCTION @extschema@.remainder(pg_catalog.int8, pg_catalog.int8) STABLE;
ALTER FUNCTION @extschema@.remainder(pg_catalog.numeric, pg_catalog.numeric) STABLE;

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
