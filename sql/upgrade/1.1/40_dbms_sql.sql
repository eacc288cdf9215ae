COMMENT ON SCHEMA dbms_sql IS 'Dynamic SQL through numbered cursors with named bind variables, run with the caller''s rights';
