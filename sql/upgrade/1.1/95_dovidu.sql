COMMENT ON SCHEMA dovidu IS 'Unit-test assertions';
