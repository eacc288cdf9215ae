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

-- Long strings: a thousand rows of 20,000 characters, stored out of line
-- (TOASTed, compressed) as long values of real tables are; the pattern
-- comes near the end.
CREATE TABLE bench.t_long AS
SELECT i, repeat(md5(i::text), 625) || 'zz' || i AS l FROM generate_series(1, 1000) AS g(i);
ANALYZE bench.t_long;

-- A function that sets velmic.compatibility, and its peer, which sets
-- another setting: a loop over it costs what the SET costs, not a
-- re-planning of every statement.
CREATE FUNCTION bench.compat_oracle(r int) RETURNS int LANGUAGE plpgsql
SET velmic.compatibility = oracle AS $$ BEGIN RETURN r + 1; END $$;
CREATE FUNCTION bench.compat_other(r int) RETURNS int LANGUAGE plpgsql
SET work_mem = '64MB' AS $$ BEGIN RETURN r + 1; END $$;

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

-- Runs A and B `runs` times, alternating which goes first, and reports
-- net nanoseconds per row of A and B and the ratio A/B: medians over the
-- runs, and the ratio's least and largest value. Each sample is the
-- statement's time minus a base run just before it (the bare scan), and
-- each run keeps the fastest of `reps` samples: other work on the machine
-- only ever adds time.
CREATE FUNCTION bench.compare(base text, a text, b text, runs int, rows bigint, reps int,
                              OUT a_ns float8, OUT b_ns float8,
                              OUT ratio float8, OUT ratio_min float8, OUT ratio_max float8)
LANGUAGE plpgsql AS $$
DECLARE
    ta float8[] := '{}';
    tb float8[] := '{}';
    r float8[] := '{}';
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
        t_a := NULL;
        t_b := NULL;
        FOR j IN 1 .. reps LOOP
            IF (k + j) % 2 = 0 THEN
                t_a := least(t_a, bench.sample(base, a));
                t_b := least(t_b, bench.sample(base, b));
            ELSE
                t_b := least(t_b, bench.sample(base, b));
                t_a := least(t_a, bench.sample(base, a));
            END IF;
        END LOOP;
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

-- One sample: milliseconds of q minus those of base run just before it.
CREATE FUNCTION bench.sample(base text, q text) RETURNS float8 LANGUAGE plpgsql AS $$
DECLARE
    t_base float8 := 0;
BEGIN
    IF base <> '' THEN
        t_base := bench.ms(base);
    END IF;
    RETURN bench.ms(q) - t_base;
END
$$;

-- Net nanoseconds per item of one statement (each sample its time minus a
-- base run just before it, or its whole time when base is empty): median,
-- min and max over runs of the fastest of `reps` samples.
CREATE FUNCTION bench.net(base text, a text, runs int, items bigint, reps int,
                          OUT ns float8, OUT ns_min float8, OUT ns_max float8)
LANGUAGE plpgsql AS $$
DECLARE
    t float8[] := '{}';
    t_a float8;
BEGIN
    IF base <> '' THEN
        PERFORM bench.ms(base);
    END IF;
    PERFORM bench.ms(a);
    FOR k IN 1 .. runs LOOP
        t_a := NULL;
        FOR j IN 1 .. reps LOOP
            t_a := least(t_a, bench.sample(base, a));
        END LOOP;
        t := t || (t_a * 1e6 / items);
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
