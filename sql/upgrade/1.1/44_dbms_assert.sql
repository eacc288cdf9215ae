-- enquote_literal follows velmic.compatibility.
ALTER FUNCTION dbms_assert.enquote_literal(pg_catalog.text) STABLE;
