-- dbms_assert: enquote_name follows velmic.compatibility, so it is no longer immutable.
ALTER FUNCTION dbms_assert.enquote_name(pg_catalog.text, boolean) STABLE;
COMMENT ON FUNCTION dbms_assert.enquote_name(pg_catalog.text, boolean) IS 'Quotes the text as a name where needed; folds the result to lower case unless capitalize is false (under velmic.compatibility = oracle: Oracle''s upper case and quotes)';
