-- Benchmark data set and timing helpers. Times are taken inside the server
-- (clock_timestamp around EXECUTE), so client round trips do not count.
CREATE SCHEMA bench;

-- One million rows of the value kinds that migrated code works on, with
-- some NULLs; h is hex text in which a pattern matches at varying places
-- or not at all.
CREATE TABLE bench.t AS
SELECT i,
       CASE WHEN i % 10 = 0 THEN NULL ELSE i % 1000 END AS x,
       (i % 100000) / 7.0 AS n,
       date '2000-01-01' + (i % 20000) AS d,
       timestamp '2000-01-01' + (i % 20000000) * interval '17 seconds' AS ts,
       CASE WHEN i % 20 = 0 THEN NULL ELSE 'abc' || (i % 977) || 'bbc' END AS s,
       'žluťoučký ' || (i % 313) || ' 日本語' AS m,
       md5(i::text) AS h
FROM generate_series(1, :rows) AS g(i);
ANALYZE bench.t;

-- The rows a fetch loop returns, as a table of its own so that the loop
-- does not scan rows it then discards.
CREATE TABLE bench.t_fetch AS SELECT i FROM bench.t WHERE i <= 100000;
ANALYZE bench.t_fetch;

-- Milliseconds one statement takes.
CREATE FUNCTION bench.ms(q text) RETURNS float8 LANGUAGE plpgsql AS $$
DECLARE
    t0 timestamptz;
BEGIN
    t0 := clock_timestamp();
    EXECUTE q;
    RETURN extract(epoch FROM clock_timestamp() - t0) * 1000;
END
$$;

-- Median of an array of numbers.
CREATE FUNCTION bench.median(a float8[]) RETURNS float8 LANGUAGE sql IMMUTABLE AS $$
    SELECT percentile_cont(0.5) WITHIN GROUP (ORDER BY v) FROM unnest(a) v
$$;

-- Runs base, A and B in turn `runs` times and reports net nanoseconds per
-- row of A and B (their time minus the base time) and the ratio A/B. Each
-- run keeps the fastest of `reps` rounds of each statement: other work on
-- the machine only ever adds time.
CREATE FUNCTION bench.compare(base text, a text, b text, runs int, rows bigint, reps int,
                              OUT a_ns float8, OUT b_ns float8,
                              OUT ratio float8, OUT ratio_min float8, OUT ratio_max float8)
LANGUAGE plpgsql AS $$
DECLARE
    ta float8[] := '{}';
    tb float8[] := '{}';
    r float8[] := '{}';
    t_base float8;
    t_a float8;
    t_b float8;
BEGIN
    -- warm the cache and the plans
    IF base <> '' THEN
        PERFORM bench.ms(base);
    END IF;
    PERFORM bench.ms(a);
    PERFORM bench.ms(b);
    FOR k IN 1 .. runs LOOP
        t_base := CASE WHEN base = '' THEN 0 END;
        t_a := NULL;
        t_b := NULL;
        FOR j IN 1 .. reps LOOP
            IF base <> '' THEN
                t_base := least(t_base, bench.ms(base));
            END IF;
            t_a := least(t_a, bench.ms(a));
            IF base <> '' THEN
                t_base := least(t_base, bench.ms(base));
            END IF;
            t_b := least(t_b, bench.ms(b));
        END LOOP;
        t_a := t_a - t_base;
        t_b := t_b - t_base;
        ta := ta || (t_a * 1e6 / rows);
        tb := tb || (t_b * 1e6 / rows);
        r := r || CASE WHEN t_b > 0 THEN t_a / t_b END;
    END LOOP;
    a_ns := bench.median(ta);
    b_ns := bench.median(tb);
    ratio := bench.median(r);
    SELECT min(v), max(v) INTO ratio_min, ratio_max FROM unnest(r) v;
END
$$;

-- Net nanoseconds per item of one statement (its time minus the base time,
-- or its whole time when base is empty): median, min and max over runs of
-- the fastest of `reps` rounds.
CREATE FUNCTION bench.net(base text, a text, runs int, items bigint, reps int,
                          OUT ns float8, OUT ns_min float8, OUT ns_max float8)
LANGUAGE plpgsql AS $$
DECLARE
    t float8[] := '{}';
    t_base float8;
    t_a float8;
BEGIN
    IF base <> '' THEN
        PERFORM bench.ms(base);
    END IF;
    PERFORM bench.ms(a);
    FOR k IN 1 .. runs LOOP
        t_base := CASE WHEN base = '' THEN 0 END;
        t_a := NULL;
        FOR j IN 1 .. reps LOOP
            IF base <> '' THEN
                t_base := least(t_base, bench.ms(base));
            END IF;
            t_a := least(t_a, bench.ms(a));
        END LOOP;
        t := t || ((t_a - t_base) * 1e6 / items);
    END LOOP;
    ns := bench.median(t);
    SELECT min(v), max(v) INTO ns_min, ns_max FROM unnest(t) v;
END
$$;

-- One side of a pipe pair inside the server: sends n messages, waiting up
-- to 5 s for room each time.
CREATE FUNCTION bench.pipe_send(pipe text, n int) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    FOR r IN 1 .. n LOOP
        PERFORM dbms_pipe.pack_message(r);
        IF dbms_pipe.send_message(pipe, 5) <> 0 THEN
            RAISE EXCEPTION 'pipe %: send % timed out', pipe, r;
        END IF;
    END LOOP;
END
$$;

-- The other side: receives n messages and returns the epoch seconds of the
-- first and the last arrival, so that neither connecting nor a time-out
-- counts.
CREATE FUNCTION bench.pipe_recv(pipe text, n int, OUT first_at float8, OUT last_at float8)
LANGUAGE plpgsql AS $$
BEGIN
    FOR r IN 1 .. n LOOP
        IF dbms_pipe.receive_message(pipe, 5) <> 0 THEN
            RAISE EXCEPTION 'pipe %: receive % timed out', pipe, r;
        END IF;
        IF r = 1 THEN
            first_at := extract(epoch FROM clock_timestamp());
        END IF;
    END LOOP;
    last_at := extract(epoch FROM clock_timestamp());
END
$$;

-- Commits n notifications one at a time and gives their rate per second.
CREATE PROCEDURE bench.notify_loop(n int, INOUT rate float8)
LANGUAGE plpgsql AS $$
DECLARE
    t0 timestamptz := clock_timestamp();
BEGIN
    FOR r IN 1 .. n LOOP
        PERFORM pg_notify('bench_n', 'x');
        COMMIT;
    END LOOP;
    rate := n / extract(epoch FROM clock_timestamp() - t0);
END
$$;
