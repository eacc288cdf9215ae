-- dbms_random: one seedable generator per session.
CREATE SCHEMA dbms_random;
GRANT USAGE ON SCHEMA dbms_random TO PUBLIC;
COMMENT ON SCHEMA dbms_random IS 'A seedable random generator per session';

CREATE FUNCTION dbms_random.initialize(val integer)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_random_initialize'
LANGUAGE C STRICT VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.initialize(integer) IS 'Seeds the session''s generator with an integer';

CREATE FUNCTION dbms_random.seed(val integer)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_random_seed_int'
LANGUAGE C STRICT VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.seed(integer) IS 'Seeds the session''s generator with an integer';

CREATE FUNCTION dbms_random.seed(val pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_random_seed_varchar'
LANGUAGE C STRICT VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.seed(pg_catalog.text) IS 'Seeds the session''s generator with a hash of the text';

CREATE FUNCTION dbms_random.random()
RETURNS integer AS 'MODULE_PATHNAME', 'dbms_random_random'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.random() IS 'Returns a random even integer in -32766..32768';

CREATE FUNCTION dbms_random.value()
RETURNS double precision AS 'MODULE_PATHNAME', 'dbms_random_value'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.value() IS 'Returns a random number in [0, 1)';

CREATE FUNCTION dbms_random.value(low double precision, high double precision)
RETURNS double precision AS 'MODULE_PATHNAME', 'dbms_random_value_range'
LANGUAGE C STRICT VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.value(double precision, double precision) IS 'Returns a random number in [low, high); NULL when low > high';

CREATE FUNCTION dbms_random.normal()
RETURNS double precision AS 'MODULE_PATHNAME', 'dbms_random_normal'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.normal() IS 'Returns a random number from the standard normal distribution';

CREATE FUNCTION dbms_random.string(opt pg_catalog.text, len integer)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'dbms_random_string'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.string(pg_catalog.text, integer) IS 'Returns a random string: opt u (upper), l (lower), a (letters), x (upper and digits) or p (printable)';

CREATE FUNCTION dbms_random.terminate()
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_random_terminate'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.terminate() IS 'Does nothing; kept for migrated code';

CREATE FUNCTION dbms_random.seed(val numeric)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dbms_random_seed_numeric'
LANGUAGE C STRICT VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_random.seed(numeric) IS 'Seeds the session''s generator with a number rounded to an integer';
