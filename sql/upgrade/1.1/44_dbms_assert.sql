COMMENT ON SCHEMA dbms_assert IS 'Quoting and checks of the names and literals spliced into SQL text';
