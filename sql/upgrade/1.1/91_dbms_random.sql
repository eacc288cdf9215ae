COMMENT ON SCHEMA dbms_random IS 'A seedable random generator per session';
