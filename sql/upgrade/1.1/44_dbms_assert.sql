COMMENT ON SCHEMA dbms_assert IS 'Quoting and checks of the names and literals spliced into SQL text';

-- enquote_literal follows velmic.compatibility.
ALTER FUNCTION dbms_assert.enquote_literal(pg_catalog.text) STABLE;
