-- 91_dbms_random: what 1.2 adds.

CREATE FUNCTION dbms_random.seed(val numeric)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_random_seed_numeric'
LANGUAGE C STRICT VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.seed(numeric) IS 'Seeds the session''s generator with a number rounded to an integer';
