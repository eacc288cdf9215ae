-- varchar2 (declared length in bytes) and nvarchar2 (declared length in
-- characters): stored as text, with their own length coercions, casts to
-- and from the server's character types, text's comparison operators and
-- index support, and || for varchar2.

CREATE TYPE varchar2;
CREATE TYPE nvarchar2;

CREATE FUNCTION varchar2in(cstring, oid, integer) RETURNS varchar2
AS 'MODULE_PATHNAME', 'varchar2in' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION varchar2in(cstring, oid, integer) IS 'Text input of varchar2, checking the length in bytes';

CREATE FUNCTION varchar2out(varchar2) RETURNS cstring
AS 'MODULE_PATHNAME', 'varchar2out' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION varchar2out(varchar2) IS 'Text output of varchar2';

CREATE FUNCTION varchar2recv(internal, oid, integer) RETURNS varchar2
AS 'MODULE_PATHNAME', 'varchar2recv' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION varchar2recv(internal, oid, integer) IS 'Binary input of varchar2, checking the length in bytes';

CREATE FUNCTION varchar2send(varchar2) RETURNS bytea
AS 'varcharsend' LANGUAGE internal STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION varchar2send(varchar2) IS 'Binary output of varchar2';

CREATE FUNCTION nvarchar2in(cstring, oid, integer) RETURNS nvarchar2
AS 'MODULE_PATHNAME', 'nvarchar2in' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION nvarchar2in(cstring, oid, integer) IS 'Text input of nvarchar2, checking the length in characters';

CREATE FUNCTION nvarchar2out(nvarchar2) RETURNS cstring
AS 'MODULE_PATHNAME', 'nvarchar2out' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION nvarchar2out(nvarchar2) IS 'Text output of nvarchar2';

CREATE FUNCTION nvarchar2recv(internal, oid, integer) RETURNS nvarchar2
AS 'MODULE_PATHNAME', 'nvarchar2recv' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION nvarchar2recv(internal, oid, integer) IS 'Binary input of nvarchar2, checking the length in characters';

CREATE FUNCTION nvarchar2send(nvarchar2) RETURNS bytea
AS 'varcharsend' LANGUAGE internal STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION nvarchar2send(nvarchar2) IS 'Binary output of nvarchar2';

CREATE TYPE varchar2 (
    INPUT = varchar2in,
    OUTPUT = varchar2out,
    RECEIVE = varchar2recv,
    SEND = varchar2send,
    TYPMOD_IN = pg_catalog.varchartypmodin,
    TYPMOD_OUT = pg_catalog.varchartypmodout,
    INTERNALLENGTH = VARIABLE,
    ALIGNMENT = int4,
    STORAGE = extended,
    CATEGORY = 'S',
    PREFERRED = false,
    COLLATABLE = true
);
COMMENT ON TYPE varchar2 IS 'Variable-length character string whose declared length counts bytes';

CREATE TYPE nvarchar2 (
    INPUT = nvarchar2in,
    OUTPUT = nvarchar2out,
    RECEIVE = nvarchar2recv,
    SEND = nvarchar2send,
    TYPMOD_IN = pg_catalog.varchartypmodin,
    TYPMOD_OUT = pg_catalog.varchartypmodout,
    INTERNALLENGTH = VARIABLE,
    ALIGNMENT = int4,
    STORAGE = extended,
    CATEGORY = 'S',
    PREFERRED = false,
    COLLATABLE = true
);
COMMENT ON TYPE nvarchar2 IS 'Variable-length character string whose declared length counts characters';

-- Length coercions, with planner support that drops those that cannot fail.
CREATE FUNCTION velmic_varchar_transform(internal) RETURNS internal
AS 'MODULE_PATHNAME', 'velmic_varchar_transform' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION velmic_varchar_transform(internal) IS 'Planner support for the varchar2 and nvarchar2 length coercions';

CREATE FUNCTION varchar2(varchar2, integer, boolean) RETURNS varchar2
AS 'MODULE_PATHNAME', 'varchar2' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE
SUPPORT velmic_varchar_transform;
COMMENT ON FUNCTION varchar2(varchar2, integer, boolean) IS 'Applies a declared length in bytes: refuses longer values on assignment, cuts them in an explicit cast';

CREATE FUNCTION nvarchar2(nvarchar2, integer, boolean) RETURNS nvarchar2
AS 'MODULE_PATHNAME', 'nvarchar2' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE
SUPPORT velmic_varchar_transform;
COMMENT ON FUNCTION nvarchar2(nvarchar2, integer, boolean) IS 'Applies a declared length in characters: refuses longer values on assignment, cuts them in an explicit cast';

CREATE CAST (varchar2 AS varchar2) WITH FUNCTION varchar2(varchar2, integer, boolean) AS IMPLICIT;
CREATE CAST (nvarchar2 AS nvarchar2) WITH FUNCTION nvarchar2(nvarchar2, integer, boolean) AS IMPLICIT;

-- Casts as the server has them for varchar: both types are binary
-- coercible to and from text, varchar and char. A mix of varchar2 and
-- nvarchar2 becomes nvarchar2, as in Oracle, so only that direction is
-- implicit.
CREATE CAST (varchar2 AS text) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (text AS varchar2) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (varchar2 AS varchar) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (varchar AS varchar2) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (bpchar AS varchar2) WITH FUNCTION pg_catalog.text(bpchar) AS IMPLICIT;
CREATE CAST (varchar2 AS bpchar) WITHOUT FUNCTION AS IMPLICIT;

CREATE CAST (nvarchar2 AS text) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (text AS nvarchar2) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (nvarchar2 AS varchar) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (varchar AS nvarchar2) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (bpchar AS nvarchar2) WITH FUNCTION pg_catalog.text(bpchar) AS IMPLICIT;
CREATE CAST (nvarchar2 AS bpchar) WITHOUT FUNCTION AS IMPLICIT;

CREATE CAST (varchar2 AS nvarchar2) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (nvarchar2 AS varchar2) WITHOUT FUNCTION AS ASSIGNMENT;

-- Comparison, ordering and hashing are text's own, as for varchar: the
-- comparison operators are text's, and an index on a column of either
-- type takes text's btree or hash operator class. So a column compared
-- with any character value (a literal, a text variable, upper(x), a
-- prefix LIKE) can use its index, and sorting, grouping, DISTINCT and
-- merge and hash joins work as they do for text.

-- || on varchar2, with the NULL handling of velmic.varchar2_null_safe_concat.
CREATE FUNCTION varchar2_concat(varchar2, varchar2) RETURNS varchar2
AS 'MODULE_PATHNAME', 'velmic_concat2' LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION varchar2_concat(varchar2, varchar2) IS 'Concatenates two varchar2 values; NULL counts as the empty string when velmic.varchar2_null_safe_concat is on';

CREATE OPERATOR || (LEFTARG = varchar2, RIGHTARG = varchar2, FUNCTION = varchar2_concat);
