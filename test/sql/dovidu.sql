-- dovidu: every assertion passing and failing, with default and own messages.
\set VERBOSITY default

-- runs one assertion call and reports how it ended
CREATE FUNCTION dovidu_try(call text) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    msg text;
    det text;
BEGIN
    EXECUTE 'SELECT dovidu.' || call;
    RETURN 'ok';
EXCEPTION WHEN OTHERS THEN
    GET STACKED DIAGNOSTICS msg = MESSAGE_TEXT, det = PG_EXCEPTION_DETAIL;
    RETURN SQLSTATE || ' ' || msg || coalesce(' / ' || nullif(det, ''), '');
END
$$;

SELECT c AS call, dovidu_try(c) AS result FROM unnest(ARRAY[
    'assert_true(true)', 'assert_true(false)', 'assert_true(NULL)', 'assert_true(1 < 2, ''m'')',
    'assert_true(false, ''own message'')',
    'assert_false(false)', 'assert_false(true)', 'assert_false(NULL)', 'assert_false(true, ''own message'')',
    'assert_null(NULL)', 'assert_null(1)', 'assert_null(''x''::text, ''own message'')',
    'assert_null(NULL::date, ''m'')', 'assert_null(ROW(1, 2))',
    'assert_not_null(1)', 'assert_not_null(NULL)', 'assert_not_null(NULL::int, ''own message'')',
    'assert_not_null(''x'')',
    'assert_equals(1, 1)', 'assert_equals(1, 1.0)', 'assert_equals(1, 2)', 'assert_equals(''a'', ''a'')',
    'assert_equals(''a'', ''b'', ''own message'')', 'assert_equals(1, 2, ''own message'')',
    'assert_equals(1.5::float8, 1.5::float8, ''m'')', 'assert_equals(2::int2, 2::int2, ''m'')',
    'assert_equals(''a''::varchar, ''a'', ''m'')', 'assert_equals(current_date, current_date + 1)',
    'assert_equals(ARRAY[1, 2], ARRAY[1, 2])', 'assert_equals(NULL::int, NULL::int)',
    'assert_equals(NULL::int, 1, ''own message'')',
    'assert_equals(1.0, 1.0, 0)', 'assert_equals(1.0, 1.0, 0.0001)', 'assert_equals(1, 1.5, 0.5)',
    'assert_equals(1, 1.5, 0.6, ''own message'')', 'assert_equals(1, 3, 1, ''own message'')',
    'assert_equals(1.0, 1.0, -1)', 'assert_equals(NULL, 1.0, -1)', 'assert_equals(''NaN'', ''NaN'', 1)',
    'assert_not_equals(1, 2)', 'assert_not_equals(1, 1)', 'assert_not_equals(''a'', ''a'', ''own message'')',
    'assert_not_equals(NULL::int, NULL::int)', 'assert_not_equals(1, 2, ''m'')',
    'assert_not_equals(1.0, 2.0, 0.5)', 'assert_not_equals(1.0, 1.2, 0.5)',
    'assert_not_equals(1.0, 1.2, 0.5, ''own message'')', 'assert_not_equals(1.0, 1.0, 0)',
    'assert_not_equals(1.0, 2.0, -1, ''m'')',
    'fail()', 'fail(''own message'')',
    -- a NULL message is refused even where the assertion would pass
    'assert_true(true, NULL)', 'assert_equals(1, 1, NULL)', 'assert_equals(1.0, 1.0, 1, NULL)',
    'fail(NULL)',
    -- a type without equality
    'assert_equals(point(1, 1), point(1, 1))'
]) AS c;

-- the message form called with fewer arguments falls back to the default
CREATE FUNCTION dovidu_short(boolean) RETURNS void
AS 'velmic', 'dovidu_assert_true_message' LANGUAGE C;
SELECT dovidu_short(false);

-- one call site compares many rows with its cached equality
SELECT count(*) FROM (SELECT dovidu.assert_equals(i, i) FROM generate_series(1, 1000) i) s;
SELECT dovidu.assert_not_equals(x, 'b') FROM (VALUES ('a'), ('b')) v(x);

-- the assertions are evaluated only where they run
SELECT CASE WHEN false THEN dovidu.fail() END IS NULL AS not_run;

DROP FUNCTION dovidu_try(text), dovidu_short(boolean);
