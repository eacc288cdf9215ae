-- varchar2 (declared length in bytes) and nvarchar2 (declared length in
-- characters): stored as text, with their own length coercions, casts to
-- and from the server's character types, text's comparison operators and
-- index support, and || for varchar2.

CREATE TYPE varchar2;
CREATE TYPE nvarchar2;

CREATE FUNCTION varchar2in(pg_catalog.cstring, pg_catalog.oid, integer) RETURNS @extschema@.varchar2
AS 'MODULE_PATHNAME', 'varchar2in' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.varchar2in(pg_catalog.cstring, pg_catalog.oid, integer) IS 'Text input of varchar2, checking the length in bytes';

CREATE FUNCTION varchar2out(@extschema@.varchar2) RETURNS pg_catalog.cstring
AS 'MODULE_PATHNAME', 'varchar2out' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.varchar2out(@extschema@.varchar2) IS 'Text output of varchar2';

CREATE FUNCTION varchar2recv(pg_catalog.internal, pg_catalog.oid, integer) RETURNS @extschema@.varchar2
AS 'MODULE_PATHNAME', 'varchar2recv' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.varchar2recv(pg_catalog.internal, pg_catalog.oid, integer) IS 'Binary input of varchar2, checking the length in bytes';

CREATE FUNCTION varchar2send(@extschema@.varchar2) RETURNS pg_catalog.bytea
AS 'varcharsend' LANGUAGE internal STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.varchar2send(@extschema@.varchar2) IS 'Binary output of varchar2';

CREATE FUNCTION nvarchar2in(pg_catalog.cstring, pg_catalog.oid, integer) RETURNS @extschema@.nvarchar2
AS 'MODULE_PATHNAME', 'nvarchar2in' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.nvarchar2in(pg_catalog.cstring, pg_catalog.oid, integer) IS 'Text input of nvarchar2, checking the length in characters';

CREATE FUNCTION nvarchar2out(@extschema@.nvarchar2) RETURNS pg_catalog.cstring
AS 'MODULE_PATHNAME', 'nvarchar2out' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.nvarchar2out(@extschema@.nvarchar2) IS 'Text output of nvarchar2';

CREATE FUNCTION nvarchar2recv(pg_catalog.internal, pg_catalog.oid, integer) RETURNS @extschema@.nvarchar2
AS 'MODULE_PATHNAME', 'nvarchar2recv' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.nvarchar2recv(pg_catalog.internal, pg_catalog.oid, integer) IS 'Binary input of nvarchar2, checking the length in characters';

CREATE FUNCTION nvarchar2send(@extschema@.nvarchar2) RETURNS pg_catalog.bytea
AS 'varcharsend' LANGUAGE internal STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.nvarchar2send(@extschema@.nvarchar2) IS 'Binary output of nvarchar2';

CREATE TYPE varchar2 (
    INPUT = @extschema@.varchar2in,
    OUTPUT = @extschema@.varchar2out,
    RECEIVE = @extschema@.varchar2recv,
    SEND = @extschema@.varchar2send,
    TYPMOD_IN = pg_catalog.varchartypmodin,
    TYPMOD_OUT = pg_catalog.varchartypmodout,
    INTERNALLENGTH = VARIABLE,
    ALIGNMENT = int4,
    STORAGE = extended,
    CATEGORY = 'S',
    PREFERRED = false,
    COLLATABLE = true
);
COMMENT ON TYPE @extschema@.varchar2 IS 'Variable-length character string whose declared length counts bytes';

CREATE TYPE nvarchar2 (
    INPUT = @extschema@.nvarchar2in,
    OUTPUT = @extschema@.nvarchar2out,
    RECEIVE = @extschema@.nvarchar2recv,
    SEND = @extschema@.nvarchar2send,
    TYPMOD_IN = pg_catalog.varchartypmodin,
    TYPMOD_OUT = pg_catalog.varchartypmodout,
    INTERNALLENGTH = VARIABLE,
    ALIGNMENT = int4,
    STORAGE = extended,
    CATEGORY = 'S',
    PREFERRED = false,
    COLLATABLE = true
);
COMMENT ON TYPE @extschema@.nvarchar2 IS 'Variable-length character string whose declared length counts characters';

-- Length coercions, with planner support that drops those that cannot fail.
CREATE FUNCTION velmic_varchar_transform(pg_catalog.internal) RETURNS pg_catalog.internal
AS 'MODULE_PATHNAME', 'velmic_varchar_transform' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_varchar_transform(pg_catalog.internal) IS 'Planner support for the varchar2 and nvarchar2 length coercions';

CREATE FUNCTION varchar2(@extschema@.varchar2, integer, boolean) RETURNS @extschema@.varchar2
AS 'MODULE_PATHNAME', 'varchar2' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE
SUPPORT @extschema@.velmic_varchar_transform;
COMMENT ON FUNCTION @extschema@.varchar2(@extschema@.varchar2, integer, boolean) IS 'Applies a declared length in bytes: refuses longer values on assignment, cuts them in an explicit cast';

CREATE FUNCTION nvarchar2(@extschema@.nvarchar2, integer, boolean) RETURNS @extschema@.nvarchar2
AS 'MODULE_PATHNAME', 'nvarchar2' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE
SUPPORT @extschema@.velmic_varchar_transform;
COMMENT ON FUNCTION @extschema@.nvarchar2(@extschema@.nvarchar2, integer, boolean) IS 'Applies a declared length in characters: refuses longer values on assignment, cuts them in an explicit cast';

CREATE CAST (@extschema@.varchar2 AS @extschema@.varchar2) WITH FUNCTION @extschema@.varchar2(@extschema@.varchar2, integer, boolean) AS IMPLICIT;
CREATE CAST (@extschema@.nvarchar2 AS @extschema@.nvarchar2) WITH FUNCTION @extschema@.nvarchar2(@extschema@.nvarchar2, integer, boolean) AS IMPLICIT;

-- The char casts drop trailing blanks, as char to text does, with functions
-- that return the target type itself: a cast whose function returns text
-- is valid only once text's binary casts exist, and a restore (pg_upgrade
-- sorts casts by name) may create it before them.
CREATE FUNCTION varchar2(pg_catalog.bpchar) RETURNS @extschema@.varchar2
AS 'rtrim1' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.varchar2(pg_catalog.bpchar) IS 'Converts char to varchar2, dropping trailing blanks';

CREATE FUNCTION nvarchar2(pg_catalog.bpchar) RETURNS @extschema@.nvarchar2
AS 'rtrim1' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.nvarchar2(pg_catalog.bpchar) IS 'Converts char to nvarchar2, dropping trailing blanks';

-- Casts as the server has them for varchar: both types are binary
-- coercible to and from text, varchar and char. A mix of varchar2 and
-- nvarchar2 becomes nvarchar2, as in Oracle, so only that direction is
-- implicit.
CREATE CAST (@extschema@.varchar2 AS pg_catalog.text) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (pg_catalog.text AS @extschema@.varchar2) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (@extschema@.varchar2 AS varchar) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (varchar AS @extschema@.varchar2) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (pg_catalog.bpchar AS @extschema@.varchar2) WITH FUNCTION @extschema@.varchar2(pg_catalog.bpchar) AS IMPLICIT;
CREATE CAST (@extschema@.varchar2 AS pg_catalog.bpchar) WITHOUT FUNCTION AS IMPLICIT;

CREATE CAST (@extschema@.nvarchar2 AS pg_catalog.text) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (pg_catalog.text AS @extschema@.nvarchar2) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (@extschema@.nvarchar2 AS varchar) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (varchar AS @extschema@.nvarchar2) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (pg_catalog.bpchar AS @extschema@.nvarchar2) WITH FUNCTION @extschema@.nvarchar2(pg_catalog.bpchar) AS IMPLICIT;
CREATE CAST (@extschema@.nvarchar2 AS pg_catalog.bpchar) WITHOUT FUNCTION AS IMPLICIT;

CREATE CAST (@extschema@.varchar2 AS @extschema@.nvarchar2) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (@extschema@.nvarchar2 AS @extschema@.varchar2) WITHOUT FUNCTION AS ASSIGNMENT;

-- Comparison, ordering and hashing are text's own, as for varchar: the
-- comparison operators are text's, and an index on a column of either
-- type takes text's btree or hash operator class. So a column compared
-- with any character value (a literal, a text variable, upper(x), a
-- prefix LIKE) can use its index, and sorting, grouping, DISTINCT and
-- merge and hash joins work as they do for text.

-- || on varchar2, with the NULL handling of velmic.varchar2_null_safe_concat.
CREATE FUNCTION varchar2_concat(@extschema@.varchar2, @extschema@.varchar2) RETURNS @extschema@.varchar2
AS 'MODULE_PATHNAME', 'velmic_concat2' LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.varchar2_concat(@extschema@.varchar2, @extschema@.varchar2) IS 'Concatenates two varchar2 values; NULL counts as the empty string when velmic.varchar2_null_safe_concat is on';

CREATE OPERATOR || (LEFTARG = @extschema@.varchar2, RIGHTARG = @extschema@.varchar2, FUNCTION = @extschema@.varchar2_concat);
