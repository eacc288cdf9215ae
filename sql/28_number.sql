-- number: Oracle's NUMBER, NUMBER(p) and NUMBER(p, s), stored as numeric.
-- number converts to numeric without a function (so numeric's operators,
-- functions and index operator classes serve it, and a result of
-- arithmetic is numeric); numeric and the integers convert to number
-- implicitly, the floats on assignment, as they do to numeric; number
-- converts to the integers and floats on assignment only, so that no
-- operator call between numbers can resolve to double precision.

CREATE TYPE number;

CREATE FUNCTION number_in(pg_catalog.cstring, pg_catalog.oid, integer) RETURNS @extschema@.number
AS 'MODULE_PATHNAME', 'velmic_number_in' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.number_in(pg_catalog.cstring, pg_catalog.oid, integer) IS 'Text input of number, applying its precision and scale';

CREATE FUNCTION number_out(@extschema@.number) RETURNS pg_catalog.cstring
AS 'numeric_out' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.number_out(@extschema@.number) IS 'Text output of number';

CREATE FUNCTION number_recv(pg_catalog.internal, pg_catalog.oid, integer) RETURNS @extschema@.number
AS 'MODULE_PATHNAME', 'velmic_number_recv' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.number_recv(pg_catalog.internal, pg_catalog.oid, integer) IS 'Binary input of number, applying its precision and scale';

CREATE FUNCTION number_send(@extschema@.number) RETURNS pg_catalog.bytea
AS 'numeric_send' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.number_send(@extschema@.number) IS 'Binary output of number';

CREATE FUNCTION number_typmodin(pg_catalog.cstring[]) RETURNS integer
AS 'MODULE_PATHNAME', 'velmic_number_typmodin' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.number_typmodin(pg_catalog.cstring[]) IS 'Reads number(p) and number(p, s): precision 1..38, scale -84..127';

CREATE FUNCTION number_typmodout(integer) RETURNS pg_catalog.cstring
AS 'MODULE_PATHNAME', 'velmic_number_typmodout' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.number_typmodout(integer) IS 'Shows the precision and scale of number';

CREATE TYPE number (
    INPUT = @extschema@.number_in,
    OUTPUT = @extschema@.number_out,
    RECEIVE = @extschema@.number_recv,
    SEND = @extschema@.number_send,
    TYPMOD_IN = @extschema@.number_typmodin,
    TYPMOD_OUT = @extschema@.number_typmodout,
    INTERNALLENGTH = VARIABLE,
    ALIGNMENT = int4,
    STORAGE = main,
    CATEGORY = 'N',
    PREFERRED = false
);
COMMENT ON TYPE @extschema@.number IS 'Oracle''s NUMBER: number(p, s) rounds to s places and allows p - s integer digits';

CREATE FUNCTION number(@extschema@.number, integer, boolean) RETURNS @extschema@.number
AS 'MODULE_PATHNAME', 'velmic_number' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.number(@extschema@.number, integer, boolean) IS 'Applies a declared precision and scale: rounds half away from zero, refuses too many integer digits';

CREATE FUNCTION number(pg_catalog.numeric) RETURNS @extschema@.number
AS 'MODULE_PATHNAME', 'velmic_number_from_numeric' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.number(pg_catalog.numeric) IS 'A numeric as a number (no NaN, no infinity, below 1E126)';

CREATE FUNCTION number(smallint) RETURNS @extschema@.number
AS 'MODULE_PATHNAME', 'velmic_number_from_int2' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.number(smallint) IS 'An integer as a number';

CREATE FUNCTION number(integer) RETURNS @extschema@.number
AS 'MODULE_PATHNAME', 'velmic_number_from_int4' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.number(integer) IS 'An integer as a number';

CREATE FUNCTION number(bigint) RETURNS @extschema@.number
AS 'MODULE_PATHNAME', 'velmic_number_from_int8' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.number(bigint) IS 'An integer as a number';

CREATE FUNCTION number(real) RETURNS @extschema@.number
AS 'MODULE_PATHNAME', 'velmic_number_from_float4' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.number(real) IS 'A float as a number (no NaN, no infinity)';

CREATE FUNCTION number(double precision) RETURNS @extschema@.number
AS 'MODULE_PATHNAME', 'velmic_number_from_float8' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.number(double precision) IS 'A float as a number (no NaN, no infinity)';

CREATE CAST (@extschema@.number AS @extschema@.number) WITH FUNCTION @extschema@.number(@extschema@.number, integer, boolean) AS IMPLICIT;
CREATE CAST (@extschema@.number AS pg_catalog.numeric) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (pg_catalog.numeric AS @extschema@.number) WITH FUNCTION @extschema@.number(pg_catalog.numeric) AS IMPLICIT;
CREATE CAST (smallint AS @extschema@.number) WITH FUNCTION @extschema@.number(smallint) AS IMPLICIT;
CREATE CAST (integer AS @extschema@.number) WITH FUNCTION @extschema@.number(integer) AS IMPLICIT;
CREATE CAST (bigint AS @extschema@.number) WITH FUNCTION @extschema@.number(bigint) AS IMPLICIT;
CREATE CAST (real AS @extschema@.number) WITH FUNCTION @extschema@.number(real) AS ASSIGNMENT;
CREATE CAST (double precision AS @extschema@.number) WITH FUNCTION @extschema@.number(double precision) AS ASSIGNMENT;
-- The casts to the integer and float types run the server's numeric
-- conversions through functions that take a number: a cast whose function
-- takes numeric is valid only once the binary cast to numeric exists, which
-- PostgreSQL does not record, so a dump that sorts casts by name (pg_upgrade)
-- would restore it first and fail.
CREATE FUNCTION number_int2(@extschema@.number) RETURNS smallint
AS 'numeric_int2' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.number_int2(@extschema@.number) IS 'A number as a smallint (the cast)';
CREATE FUNCTION number_int4(@extschema@.number) RETURNS integer
AS 'numeric_int4' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.number_int4(@extschema@.number) IS 'A number as an integer (the cast)';
CREATE FUNCTION number_int8(@extschema@.number) RETURNS bigint
AS 'numeric_int8' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.number_int8(@extschema@.number) IS 'A number as a bigint (the cast)';
CREATE FUNCTION number_float4(@extschema@.number) RETURNS real
AS 'numeric_float4' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.number_float4(@extschema@.number) IS 'A number as a real (the cast)';
CREATE FUNCTION number_float8(@extschema@.number) RETURNS double precision
AS 'numeric_float8' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.number_float8(@extschema@.number) IS 'A number as a double precision (the cast)';
CREATE CAST (@extschema@.number AS smallint) WITH FUNCTION @extschema@.number_int2(@extschema@.number) AS ASSIGNMENT;
CREATE CAST (@extschema@.number AS integer) WITH FUNCTION @extschema@.number_int4(@extschema@.number) AS ASSIGNMENT;
CREATE CAST (@extschema@.number AS bigint) WITH FUNCTION @extschema@.number_int8(@extschema@.number) AS ASSIGNMENT;
CREATE CAST (@extschema@.number AS real) WITH FUNCTION @extschema@.number_float4(@extschema@.number) AS ASSIGNMENT;
CREATE CAST (@extschema@.number AS double precision) WITH FUNCTION @extschema@.number_float8(@extschema@.number) AS ASSIGNMENT;
