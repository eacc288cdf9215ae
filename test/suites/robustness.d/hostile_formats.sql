-- Format models with hostile sizes: every call ends, with a result, its
-- own error, or cancellation by statement_timeout within a second.
SET search_path = "$user", public, oracle, pg_catalog;
SET statement_timeout = '1s';

-- A model longer than the limit is refused before it is compiled.
DO $$
BEGIN
    PERFORM oracle.to_char(localtimestamp, pg_catalog.repeat('YYYY', 300000));
    RAISE EXCEPTION 'a 1.2 MB model was accepted';
EXCEPTION WHEN program_limit_exceeded THEN
    NULL;
END $$;

-- The largest model spelling every element: a big but bounded result.
DO $$
DECLARE
    n int;
BEGIN
    n := pg_catalog.length(oracle.to_char(localtimestamp, pg_catalog.repeat('JSP', 349000)));
    IF n < 349000 THEN
        RAISE EXCEPTION 'short result: %', n;
    END IF;
EXCEPTION WHEN query_canceled THEN
    NULL;
END $$;

-- Hexadecimal of a 100000-digit number is quadratic work: it stops at cancel.
DO $$
BEGIN
    PERFORM oracle.to_char((10::numeric ^ 100000) - 1, pg_catalog.repeat('X', 100000));
EXCEPTION WHEN query_canceled THEN
    NULL;
END $$;

-- Long input text: read to its end or refused.
DO $$
BEGIN
    PERFORM oracle.to_date(pg_catalog.repeat(' ', 50000000) || '2024', 'YYYY');
    PERFORM oracle.to_number(pg_catalog.repeat('9', 50000000), pg_catalog.repeat('9', 100));
    RAISE EXCEPTION 'too many digits were accepted';
EXCEPTION WHEN invalid_text_representation OR query_canceled THEN
    NULL;
END $$;

-- Many elements in an input model, each checked once.
DO $$
BEGIN
    PERFORM oracle.to_date('2024', pg_catalog.repeat('"x"', 300000) || 'YYYY');
EXCEPTION WHEN invalid_datetime_format OR query_canceled THEN
    NULL;
END $$;
