COMMENT ON SCHEMA dbms_utility IS 'Call stack formatting and an elapsed-time timer';
