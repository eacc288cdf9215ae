-- dovidu: unit-test assertions. They are VOLATILE although they keep no
-- state: an IMMUTABLE assertion with constant arguments would be evaluated
-- by the planner, raising failures from branches that never run.
CREATE SCHEMA dovidu;
GRANT USAGE ON SCHEMA dovidu TO PUBLIC;
COMMENT ON SCHEMA dovidu IS 'Unit-test assertions';

CREATE FUNCTION dovidu.assert_true(condition boolean)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dovidu_assert_true'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_true(boolean) IS 'Fails unless the condition is true';

CREATE FUNCTION dovidu.assert_true(condition boolean, message pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dovidu_assert_true_message'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_true(boolean, pg_catalog.text) IS 'Fails with the message unless the condition is true';

CREATE FUNCTION dovidu.assert_false(condition boolean)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dovidu_assert_false'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_false(boolean) IS 'Fails unless the condition is false';

CREATE FUNCTION dovidu.assert_false(condition boolean, message pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dovidu_assert_false_message'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_false(boolean, pg_catalog.text) IS 'Fails with the message unless the condition is false';

CREATE FUNCTION dovidu.assert_null(actual pg_catalog."any")
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dovidu_assert_null'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_null(pg_catalog."any") IS 'Fails unless the value is NULL';

CREATE FUNCTION dovidu.assert_null(actual pg_catalog."any", message pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dovidu_assert_null_message'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_null(pg_catalog."any", pg_catalog.text) IS 'Fails with the message unless the value is NULL';

CREATE FUNCTION dovidu.assert_not_null(actual pg_catalog."any")
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dovidu_assert_not_null'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_not_null(pg_catalog."any") IS 'Fails when the value is NULL';

CREATE FUNCTION dovidu.assert_not_null(actual pg_catalog."any", message pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dovidu_assert_not_null_message'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_not_null(pg_catalog."any", pg_catalog.text) IS 'Fails with the message when the value is NULL';

CREATE FUNCTION dovidu.assert_equals(expected pg_catalog.anycompatible, actual pg_catalog.anycompatible)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dovidu_assert_equals'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_equals(pg_catalog.anycompatible, pg_catalog.anycompatible) IS 'Fails unless both values are non-NULL and equal';

CREATE FUNCTION dovidu.assert_equals(expected pg_catalog.anycompatible, actual pg_catalog.anycompatible, message pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dovidu_assert_equals_message'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_equals(pg_catalog.anycompatible, pg_catalog.anycompatible, pg_catalog.text) IS 'Fails with the message unless both values are non-NULL and equal';

CREATE FUNCTION dovidu.assert_equals(expected double precision, actual double precision, range double precision)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dovidu_assert_equals_range'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_equals(double precision, double precision, double precision) IS 'Fails unless the numbers differ by less than range';

CREATE FUNCTION dovidu.assert_equals(expected double precision, actual double precision, range double precision, message pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dovidu_assert_equals_range_message'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_equals(double precision, double precision, double precision, pg_catalog.text) IS 'Fails with the message unless the numbers differ by less than range';

CREATE FUNCTION dovidu.assert_not_equals(expected pg_catalog.anycompatible, actual pg_catalog.anycompatible)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dovidu_assert_not_equals'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_not_equals(pg_catalog.anycompatible, pg_catalog.anycompatible) IS 'Fails unless both values are non-NULL and different';

CREATE FUNCTION dovidu.assert_not_equals(expected pg_catalog.anycompatible, actual pg_catalog.anycompatible, message pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dovidu_assert_not_equals_message'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_not_equals(pg_catalog.anycompatible, pg_catalog.anycompatible, pg_catalog.text) IS 'Fails with the message unless both values are non-NULL and different';

CREATE FUNCTION dovidu.assert_not_equals(expected double precision, actual double precision, range double precision)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dovidu_assert_not_equals_range'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_not_equals(double precision, double precision, double precision) IS 'Fails unless the numbers differ by at least range';

CREATE FUNCTION dovidu.assert_not_equals(expected double precision, actual double precision, range double precision, message pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dovidu_assert_not_equals_range_message'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.assert_not_equals(double precision, double precision, double precision, pg_catalog.text) IS 'Fails with the message unless the numbers differ by at least range';

CREATE FUNCTION dovidu.fail()
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dovidu_fail'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.fail() IS 'Always fails';

CREATE FUNCTION dovidu.fail(message pg_catalog.text)
RETURNS pg_catalog.void AS 'MODULE_PATHNAME', 'dovidu_fail_message'
LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION dovidu.fail(pg_catalog.text) IS 'Always fails with the message';

-- Exact-type overloads of the message forms: tools/gen/95_dovidu_overloads.pl.
