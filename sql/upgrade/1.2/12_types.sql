-- The char casts of varchar2 and nvarchar2 get functions that return the
-- target type, so that a restore can create them in any order.
CREATE FUNCTION varchar2(pg_catalog.bpchar) RETURNS @extschema@.varchar2
AS 'rtrim1' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.varchar2(pg_catalog.bpchar) IS 'Converts char to varchar2, dropping trailing blanks';

CREATE FUNCTION nvarchar2(pg_catalog.bpchar) RETURNS @extschema@.nvarchar2
AS 'rtrim1' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.nvarchar2(pg_catalog.bpchar) IS 'Converts char to nvarchar2, dropping trailing blanks';

DROP CAST (pg_catalog.bpchar AS @extschema@.varchar2);
CREATE CAST (pg_catalog.bpchar AS @extschema@.varchar2) WITH FUNCTION @extschema@.varchar2(pg_catalog.bpchar) AS IMPLICIT;
DROP CAST (pg_catalog.bpchar AS @extschema@.nvarchar2);
CREATE CAST (pg_catalog.bpchar AS @extschema@.nvarchar2) WITH FUNCTION @extschema@.nvarchar2(pg_catalog.bpchar) AS IMPLICIT;
