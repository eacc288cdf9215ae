-- dbms_assert: quoting and checks of the pieces spliced into SQL text.
CREATE SCHEMA dbms_assert;
GRANT USAGE ON SCHEMA dbms_assert TO PUBLIC;
COMMENT ON SCHEMA dbms_assert IS 'Quoting and checks of the names and literals spliced into SQL text';

CREATE FUNCTION dbms_assert.enquote_literal(str pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'dbms_assert_enquote_literal'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_assert.enquote_literal(pg_catalog.text) IS 'Quotes the text as a string literal';

CREATE FUNCTION dbms_assert.enquote_name(str pg_catalog.text, capitalize boolean DEFAULT true)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'dbms_assert_enquote_name'
LANGUAGE C STRICT STABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_assert.enquote_name(pg_catalog.text, boolean) IS 'Quotes the text as a name where needed; folds the result to lower case unless capitalize is false (under velmic.compatibility = oracle: Oracle''s upper case and quotes)';

CREATE FUNCTION dbms_assert.noop(str pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'dbms_assert_noop'
LANGUAGE C STRICT IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_assert.noop(pg_catalog.text) IS 'Returns the text unchanged';

CREATE FUNCTION dbms_assert.qualified_sql_name(str pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'dbms_assert_qualified_sql_name'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_assert.qualified_sql_name(pg_catalog.text) IS 'Returns the text if it is a qualified SQL name, else raises 44004';

CREATE FUNCTION dbms_assert.simple_sql_name(str pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'dbms_assert_simple_sql_name'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_assert.simple_sql_name(pg_catalog.text) IS 'Returns the text if it is a simple SQL name, else raises 44003';

CREATE FUNCTION dbms_assert.schema_name(str pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'dbms_assert_schema_name'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_assert.schema_name(pg_catalog.text) IS 'Returns the text if it names a schema the current user may use, else raises 44001';

CREATE FUNCTION dbms_assert.object_name(str pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'dbms_assert_object_name'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_assert.object_name(pg_catalog.text) IS 'Returns the text if it names an existing relation, else raises 44002';

CREATE FUNCTION dbms_assert.sql_object_name(str pg_catalog.text)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'dbms_assert_object_name'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_assert.sql_object_name(pg_catalog.text) IS 'Returns the text if it names an existing relation, else raises 44002 (same as object_name)';
