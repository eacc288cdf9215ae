-- Oracle's number functions for double precision (round and trunc to a
-- number of places, mod, remainder) and bin_to_num. round and trunc with
-- places are in oracle: the integer forms keep integer arguments from
-- resolving to the double precision form.

CREATE FUNCTION oracle.round(n double precision, places integer)
RETURNS pg_catalog.numeric AS 'MODULE_PATHNAME', 'velmic_round_float8'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.round(double precision, integer) IS 'n rounded half away from zero to places decimal places, as a number; NaN and infinities unchanged';

CREATE FUNCTION oracle.round(n bigint, places integer)
RETURNS pg_catalog.numeric AS 'MODULE_PATHNAME', 'velmic_round_int8'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.round(bigint, integer) IS 'n rounded half away from zero to places decimal places';

CREATE FUNCTION oracle.round(n integer, places integer)
RETURNS pg_catalog.numeric AS 'MODULE_PATHNAME', 'velmic_round_int4'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.round(integer, integer) IS 'n rounded half away from zero to places decimal places';

CREATE FUNCTION oracle.round(n smallint, places integer)
RETURNS pg_catalog.numeric AS 'MODULE_PATHNAME', 'velmic_round_int2'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.round(smallint, integer) IS 'n rounded half away from zero to places decimal places';

CREATE FUNCTION oracle.trunc(n double precision, places integer)
RETURNS pg_catalog.numeric AS 'MODULE_PATHNAME', 'velmic_trunc_float8'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.trunc(double precision, integer) IS 'n truncated toward zero to places decimal places, as a number; NaN and infinities unchanged';

CREATE FUNCTION oracle.trunc(n bigint, places integer)
RETURNS pg_catalog.numeric AS 'MODULE_PATHNAME', 'velmic_trunc_int8'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.trunc(bigint, integer) IS 'n truncated toward zero to places decimal places';

CREATE FUNCTION oracle.trunc(n integer, places integer)
RETURNS pg_catalog.numeric AS 'MODULE_PATHNAME', 'velmic_trunc_int4'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.trunc(integer, integer) IS 'n truncated toward zero to places decimal places';

CREATE FUNCTION oracle.trunc(n smallint, places integer)
RETURNS pg_catalog.numeric AS 'MODULE_PATHNAME', 'velmic_trunc_int2'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.trunc(smallint, integer) IS 'n truncated toward zero to places decimal places';

CREATE FUNCTION oracle.mod(n2 double precision, n1 double precision)
RETURNS double precision AS 'MODULE_PATHNAME', 'velmic_mod_float8'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.mod(double precision, double precision) IS 'Remainder of n2 divided by n1 with the sign of n2; n2 itself for n1 = 0 in Oracle compatibility';

CREATE FUNCTION remainder(n2 double precision, n1 double precision)
RETURNS double precision AS 'MODULE_PATHNAME', 'velmic_reminder_float8'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.remainder(double precision, double precision) IS 'Remainder of n2 divided by n1, the quotient rounded to the nearest integer; NaN for n1 = 0 or an infinite n2';

CREATE FUNCTION bin_to_num(VARIADIC bits pg_catalog.numeric[])
RETURNS pg_catalog.numeric AS 'MODULE_PATHNAME', 'velmic_bin_to_num'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.bin_to_num(pg_catalog.numeric[]) IS 'The bits (0 or 1, most significant first) as a number';
