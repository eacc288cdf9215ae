-- Argument fuzzer: builds calls of every SQL function of the extension with
-- hostile arguments. The functions are found in the catalog, so new ones are
-- covered without editing anything here.
CREATE SCHEMA fuzz;

-- Hostile and ordinary values per type; the first row of a type (ord 0) is
-- its ordinary value, used in the positions not being fuzzed.
CREATE TABLE fuzz.pool (kind text, ord int, expr text);

INSERT INTO fuzz.pool
SELECT 'text', o - 1, e FROM unnest(ARRAY[
    $$'abc'$$, 'NULL', $$''$$, $$' '$$, $$repeat('x', 1048576)$$,
    $$'Příliš žluťoučký kůň 日本語'$$, $$repeat('日本', 50000)$$, E'E\'\\u200b\\u200b\'', E'E\'a\\u0301\'',
    $$'%s %% \n %'$$, $$'YYYY-MM-DD HH24:MI:SS'$$, $$'QQQQQQ'$$, $$'IYYY'$$, $$'FMDDTH'$$, $$'CC'$$,
    $$'-1'$$, $$'0'$$, $$'99999999999999999999999999'$$, $$'1e400'$$, $$'NaN'$$, $$'infinity'$$,
    E'\'\\\\\'', $$''''$$, $$'"'$$, $$':x'$$, $$'$1'$$, $$'select 1'$$, $$'select * from pg_class where oid = :a'$$,
    $$'\x41'$$, $$'('$$, $$'[a-'$$, $$'(a)*\1'$$, $$'.*'$$, E'E\'\\x01\\x7f\'', $$'a.b.c'$$, $$'"a"."b'$$,
    $$'czech'$$, $$'u'$$, $$'x'$$, $$'p'$$, $$'\\00e9 \u0041 \+01F600 \uD800'$$, $$'/'$$, $$'../..'$$,
    $$'/tmp'$$, $$'-- comment'$$, $$'/* unterminated'$$, $q$'$$unterminated'$q$, $$'e''\x'$$,
    $$'YYYYYYYYYYYYYYYY'$$, $$'FXDD-MON-RRRR'$$, $$'J'$$, $$'SSSSS'$$, $$'TZH:TZM'$$, $$'Day Month Year'$$,
    $$'HH12 AM P.M.'$$, $$'9999.99'$$, $$'FM9G999D99S'$$, $$'9.99EEEE'$$, $$'99V99'$$, $$'RN'$$, $$'xxxxxx'$$,
    $$'S9999MI'$$, $$'$9,999PR'$$, $$'"unterminated'$$, $$'"'$$, $$'WW W D DDD'$$, $$repeat('YYYY', 10000)$$,
    $$repeat('9', 1000)$$, $$repeat('%', 1001)$$, $$'%'$$, $$'\'$$, $$'%1$s %2$I %-10L'$$, $$'%999999999s'$$,
    E'E\'\\x00\'', $$chr(1114111)$$, $$'�'$$, $$repeat(' ', 100000)$$, $$'-0'$$, $$'+'$$, $$'1e-400'$$,
    $$'2147483648'$$, $$'-2147483649'$$, $$'2024-02-30'$$, $$'Inf'$$, $$'-Infinity'$$, $$'ab'$$, $$'A'$$
]) WITH ORDINALITY AS t(e, o);

INSERT INTO fuzz.pool
SELECT 'int', o - 1, e FROM unnest(ARRAY[
    '1', 'NULL', '0', '-1', '2', '7', '31', '100', '1001', '8176', '32767', '-32768', '65536',
    '2147483647', '-2147483648', '3', '4', '5', '10', '12', '37', '60', '255', '256', '1000000', '2147483646',
    '-2147483647', '1073741824', '86400000'
]) WITH ORDINALITY AS t(e, o);

INSERT INTO fuzz.pool
SELECT 'bigint', o - 1, e FROM unnest(ARRAY[
    '1', 'NULL', '0', '-1', '2147483648', '9223372036854775807', '-9223372036854775808',
    '-2147483649', '9223372036854775806', '-9223372036854775807', '4294967296', '1000000000000'
]) WITH ORDINALITY AS t(e, o);

INSERT INTO fuzz.pool
SELECT 'numeric', o - 1, e FROM unnest(ARRAY[
    '1.5', 'NULL', '0', '-1', '0.5', $$'NaN'$$, $$'Infinity'$$, $$'-Infinity'$$, '1e100', '-1e-100',
    '123456789.123456789', '2147483648', '1e1000', '-1e1000', '1e-16383', '0.000000000000000000001',
    '9223372036854775808', '-9223372036854775809', '99999999999999999999999999999999999999.99', '-0.0', '0.5e-1000'
]) WITH ORDINALITY AS t(e, o);

INSERT INTO fuzz.pool
SELECT 'float', o - 1, e FROM unnest(ARRAY[
    '1.5', 'NULL', '0', '-1', $$'NaN'$$, $$'Infinity'$$, $$'-Infinity'$$, '1e308', '1e-308', $$'-0'$$,
    '3.4e38', '1.4e-45', '-1.7e308', '2147483648', '-2147483649', '4.9e-324', '0.5', '1e15', '86400000'
]) WITH ORDINALITY AS t(e, o);

INSERT INTO fuzz.pool
SELECT 'date', o - 1, e FROM unnest(ARRAY[
    $$'2024-05-17'$$, 'NULL', $$'infinity'$$, $$'-infinity'$$, $$'4713-01-01 BC'$$, $$'5874897-12-31'$$,
    $$'2000-01-01'$$, $$'2024-02-29'$$, $$'1582-10-10'$$, $$'0001-01-01'$$, $$'0001-01-01 BC'$$,
    $$'1999-12-31'$$, $$'9999-12-31'$$, $$'1970-01-01'$$, $$'2024-12-31'$$, $$'294276-12-31'$$
]) WITH ORDINALITY AS t(e, o);

INSERT INTO fuzz.pool
SELECT 'timestamp', o - 1, e FROM unnest(ARRAY[
    $$'2024-05-17 10:11:12.5'$$, 'NULL', $$'infinity'$$, $$'-infinity'$$, $$'4713-01-01 00:00 BC'$$,
    $$'294276-12-31 23:59:59'$$, $$'2024-03-31 02:30'$$, $$'2000-01-01'$$, $$'2024-10-27 02:30'$$,
    $$'294276-12-31 23:59:59.999999'$$, $$'4714-11-24 00:00:00 BC'$$, $$'1970-01-01'$$, $$'2024-02-29 23:59:59.999999'$$,
    $$'9999-12-31 23:59:59'$$, $$'0001-01-01 00:00'$$
]) WITH ORDINALITY AS t(e, o);

INSERT INTO fuzz.pool
SELECT 'bool', o - 1, e FROM unnest(ARRAY['true', 'NULL', 'false']) WITH ORDINALITY AS t(e, o);

INSERT INTO fuzz.pool
SELECT 'bytea', o - 1, e FROM unnest(ARRAY[
    $$'\x414243'$$, 'NULL', $$''$$, $$'\x00'$$, $$decode(repeat('ff', 1048576), 'hex')$$,
    $$'\xc3'$$, $$'\xe697a5e6'$$, $$'\xfffefd'$$, $$convert_to('Příliš 日本', 'UTF8')$$
]) WITH ORDINALITY AS t(e, o);

INSERT INTO fuzz.pool
SELECT 'interval', o - 1, e FROM unnest(ARRAY[
    $$'1 day'$$, 'NULL', $$'0'$$, $$'-178000000 years'$$, $$'1 month -1 second'$$, $$'178000000 years'$$,
    $$'2147483647 days 2147483647 months'$$, $$'-2147483648 days'$$, $$'00:00:00.000001'$$, $$'1 day -24 hours'$$
]) WITH ORDINALITY AS t(e, o);

INSERT INTO fuzz.pool
SELECT 'oid', o - 1, e FROM unnest(ARRAY['25', 'NULL', '0', '1043', '4294967295', $$'pg_class'::regclass::oid$$])
    WITH ORDINALITY AS t(e, o);

INSERT INTO fuzz.pool
SELECT 'array', o - 1, e FROM unnest(ARRAY[
    $$'{1,2,3}'$$, 'NULL', $$'{}'$$, $$'{NULL}'$$, $$'{{1,2},{3,4}}'$$, $$'[-5:-3]={1,2,3}'$$
]) WITH ORDINALITY AS t(e, o);

-- Polymorphic positions get concrete values of a few types.
INSERT INTO fuzz.pool
SELECT 'any', o - 1, e FROM unnest(ARRAY[
    '1', 'NULL::int', $$'abc'::text$$, $$''::text$$, '2.5::numeric', $$'NaN'::float8$$,
    $$'2024-05-17'::date$$, $$'infinity'::timestamp$$, 'NULL::text', $$repeat('x', 1048576)$$,
    $$'{1,2}'::int[]$$, 'true'
]) WITH ORDINALITY AS t(e, o);

INSERT INTO fuzz.pool
SELECT 'anyarray', o - 1, e FROM unnest(ARRAY[
    $$'{1,2}'::int[]$$, 'NULL::int[]', $$'{}'::text[]$$, $$'{a,NULL,c}'::text[]$$,
    $$'{1.5,2.5}'::numeric[]$$, $$'{{1,2},{3,4}}'::int[]$$, $$ARRAY[repeat('x', 100000)]$$
]) WITH ORDINALITY AS t(e, o);

INSERT INTO fuzz.pool
SELECT 'record', o - 1, e FROM unnest(ARRAY[
    $$ROW(1, 'a')$$, 'NULL::record', $$ROW(NULL::int)$$, $$ROW()$$,
    $$ROW(repeat('x', 1048576), 'NaN'::float8, 'infinity'::date, '-infinity'::timestamptz)$$,
    $$ROW(ROW(1, ROW(2)), '{1,2}'::int[], '\x00'::bytea, 1e1000)$$
]) WITH ORDINALITY AS t(e, o);

INSERT INTO fuzz.pool
SELECT 'other', o - 1, e FROM unnest(ARRAY['NULL', $$''$$, '0', '1', '-1']) WITH ORDINALITY AS t(e, o);

-- Live objects for the arguments that name one: dbms_sql cursors in each
-- state and utl_file handles in each mode. They come first (negative ord),
-- so the ordinary value of such an argument is a valid object, and the
-- other positions of a call are fuzzed against it.
CREATE FUNCTION fuzz.cursor(state int) RETURNS int LANGUAGE plpgsql AS $f$
DECLARE
    c int := dbms_sql.open_cursor();
BEGIN
    IF state >= 1 THEN
        PERFORM dbms_sql.parse(c, 'SELECT i, i::text AS t FROM generate_series(1, :n) i');
        PERFORM dbms_sql.bind_variable(c, 'n', 3);
    END IF;
    IF state >= 2 THEN
        PERFORM dbms_sql.define_column(c, 1, 0);
        PERFORM dbms_sql.define_column(c, 2, ''::text);
        PERFORM dbms_sql.execute(c);
    END IF;
    IF state >= 3 THEN
        PERFORM dbms_sql.fetch_rows(c);
    END IF;
    RETURN c;
END
$f$;

-- A handle on a file of the fuzz directory; 'r' reads a file of three lines.
CREATE FUNCTION fuzz.file(mode text) RETURNS utl_file.file_type LANGUAGE plpgsql AS $f$
DECLARE
    h utl_file.file_type;
BEGIN
    IF mode = 'r' THEN
        h := utl_file.fopen('FUZZ', 'read.txt', 'w');
        FOR i IN 1 .. 3 LOOP
            PERFORM utl_file.put_line(h, 'line ' || i);
        END LOOP;
        PERFORM utl_file.fclose(h);
        RETURN utl_file.fopen('FUZZ', 'read.txt', 'r');
    END IF;
    RETURN utl_file.fopen('FUZZ', mode || '.txt', mode);
END
$f$;

CREATE TABLE fuzz.named_pool (argname text, ord int, expr text);
INSERT INTO fuzz.named_pool VALUES
    ('c', -4, 'fuzz.cursor(3)'), ('c', -3, 'fuzz.cursor(2)'), ('c', -2, 'fuzz.cursor(1)'),
    ('c', -1, 'fuzz.cursor(0)'),
    ('file', -4, $$fuzz.file('r')$$), ('file', -3, $$fuzz.file('w')$$), ('file', -2, $$fuzz.file('a')$$),
    ('file', -1, $$fuzz.file('r')$$);
INSERT INTO fuzz.named_pool
SELECT a, -2, $$'FUZZ'$$ FROM unnest(ARRAY['location', 'src_location', 'dest_location']) a
UNION ALL
SELECT a, -1, $$'FUZZ/'$$ FROM unnest(ARRAY['location', 'src_location', 'dest_location']) a
UNION ALL
SELECT a, -2, $$'read.txt'$$ FROM unnest(ARRAY['filename', 'src_filename', 'dest_filename']) a
UNION ALL
SELECT a, -1, $$'w.txt'$$ FROM unnest(ARRAY['filename', 'src_filename', 'dest_filename']) a;

-- Which pool serves a base type.
CREATE FUNCTION fuzz.kind_of_base(t oid) RETURNS text LANGUAGE sql STABLE AS $$
    SELECT CASE
        WHEN t IN ('int2'::regtype, 'int4'::regtype) THEN 'int'
        WHEN t = 'int8'::regtype THEN 'bigint'
        WHEN t = 'numeric'::regtype THEN 'numeric'
        WHEN t IN ('float4'::regtype, 'float8'::regtype) THEN 'float'
        WHEN t = 'date'::regtype THEN 'date'
        WHEN t IN ('timestamp'::regtype, 'timestamptz'::regtype) THEN 'timestamp'
        WHEN t = 'bool'::regtype THEN 'bool'
        WHEN t = 'bytea'::regtype THEN 'bytea'
        WHEN t = 'interval'::regtype THEN 'interval'
        WHEN t IN ('oid'::regtype, 'regclass'::regtype, 'regtype'::regtype) THEN 'oid'
        WHEN t IN ('anyelement'::regtype, 'anycompatible'::regtype, 'anynonarray'::regtype,
                   'anycompatiblenonarray'::regtype, '"any"'::regtype) THEN 'any'
        WHEN t IN ('anyarray'::regtype, 'anycompatiblearray'::regtype) THEN 'anyarray'
        WHEN ty.typcategory = 'S' OR t = 'cstring'::regtype THEN 'text'
        WHEN ty.typcategory = 'A' THEN 'array'
        ELSE 'other'
    END
    FROM pg_type ty WHERE ty.oid = t
$$;

-- Which pool serves a type; a domain takes its base type's.
CREATE FUNCTION fuzz.kind_of(t oid) RETURNS text LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN ty.typtype = 'd' THEN fuzz.kind_of_base(ty.typbasetype)
                WHEN t = 'record'::regtype THEN 'record'
                ELSE fuzz.kind_of_base(t) END
    FROM pg_type ty WHERE ty.oid = t
$$;

-- The functions to fuzz: every function of the extension that SQL can call
-- directly (no internal arguments, no trigger functions). An overload that
-- leaves out the time-out of a waiting function waits for its default
-- (days), so only the forms that take the time-out are called.
CREATE VIEW fuzz.targets AS
SELECT p.oid, p.prokind, p.prorettype, p.proretset,
       quote_ident(n.nspname) || '.' || quote_ident(p.proname) AS qname,
       ARRAY(SELECT unnest(p.proargtypes::oid[])) AS argtypes,
       coalesce(p.proargnames, '{}') AS argnames,
       coalesce(p.proargmodes, '{}') AS argmodes,
       p.pronargs,
       row_number() OVER (PARTITION BY n.nspname, p.proname ORDER BY p.pronargs, p.oid) AS overload_rank
FROM pg_proc p
JOIN pg_namespace n ON n.oid = p.pronamespace
JOIN pg_depend d ON d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e'
JOIN pg_extension e ON e.oid = d.refobjid AND e.extname = 'velmic'
WHERE p.prorettype NOT IN ('trigger'::regtype, 'internal'::regtype, 'event_trigger'::regtype)
  AND NOT ('internal'::regtype = ANY (p.proargtypes::oid[]))
  AND (coalesce(p.proargnames::text, '') ILIKE '%timeout%'
       OR NOT EXISTS (SELECT 1 FROM pg_proc w
                      WHERE w.pronamespace = p.pronamespace AND w.proname = p.proname
                        AND coalesce(w.proargnames::text, '') ILIKE '%timeout%'));

-- Name of input argument i (0-based), skipping OUT parameters.
CREATE FUNCTION fuzz.in_argname(names text[], modes text[], i int) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    k int := -1;
BEGIN
    IF coalesce(array_length(names, 1), 0) = 0 THEN
        RETURN '';
    END IF;
    FOR j IN 1 .. array_length(names, 1) LOOP
        IF coalesce(array_length(modes, 1), 0) = 0 OR modes[j] IN ('i', 'b', 'v') THEN
            k := k + 1;
            IF k = i THEN
                RETURN coalesce(names[j], '');
            END IF;
        END IF;
    END LOOP;
    RETURN '';
END
$$;

-- Values allowed at one position: waits get no time-out but 0, so that no
-- call blocks for long.
CREATE FUNCTION fuzz.values_for(t oid, argname text, full_pool bool)
RETURNS TABLE (ord int, expr text) LANGUAGE sql STABLE AS $$
    SELECT p.ord,
           CASE WHEN fuzz.kind_of(t) IN ('any', 'anyarray', 'record') THEN p.expr
                ELSE '(' || p.expr || ')::' || format_type(t, NULL) END
    FROM fuzz.pool p
    WHERE p.kind = fuzz.kind_of(t)
      AND (full_pool OR p.ord < 12)
      AND (argname NOT ILIKE '%timeout%' OR p.expr IN ('0', '1'))
    UNION ALL
    SELECT n.ord, '(' || n.expr || ')::' || format_type(t, NULL)
    FROM fuzz.named_pool n
    WHERE n.argname = values_for.argname AND fuzz.kind_of(t) IN ('int', 'text')
$$;

-- One SQL statement calling target f with the given argument expressions.
-- Aggregates run in one of four forms: over a few rows, as a window function
-- with a moving frame, over no rows, and in two groups at once.
CREATE FUNCTION fuzz.call_sql(f fuzz.targets, args text[], form int DEFAULT 0) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE f.prokind
        WHEN 'p' THEN 'CALL ' || f.qname || '(' || array_to_string(args, ', ') || ')'
        WHEN 'a' THEN CASE form % 4
            WHEN 0 THEN 'SELECT ' || f.qname || '(' || array_to_string(args, ', ') || ') FROM generate_series(1, 3)'
            WHEN 1 THEN 'SELECT ' || f.qname || '(' || array_to_string(args, ', ')
                        || ') OVER (ORDER BY g ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) FROM generate_series(1, 4) g'
            WHEN 2 THEN 'SELECT ' || f.qname || '(' || array_to_string(args, ', ') || ') FROM generate_series(1, 0)'
            ELSE 'SELECT g % 2, ' || f.qname || '(' || array_to_string(args, ', ')
                 || ') FROM generate_series(1, 5) g GROUP BY 1'
            END
        WHEN 'w' THEN 'SELECT ' || f.qname || '(' || array_to_string(args, ', ') || ') OVER () FROM generate_series(1, 3)'
        ELSE 'SELECT count(*) FROM (SELECT ' || f.qname || '(' || array_to_string(args, ', ') || ')) s'
    END
$$;

-- Pipes the calls create stay in the shared segment; once its pipe table is
-- full, creating one waits 10 s by design, so every pipe call is followed by
-- removing them all. Cursors and files the calls open are closed likewise,
-- so that their tables never fill up.
CREATE FUNCTION fuzz.cleanup_sql(f fuzz.targets) RETURNS text LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN f.qname LIKE 'dbms\_pipe.%'
                THEN 'SELECT count(dbms_pipe.remove_pipe(name)) FROM dbms_pipe.list_pipes()'
                WHEN f.qname LIKE 'dbms\_sql.%'
                THEN 'SELECT count(dbms_sql.close_cursor(i)) FROM generate_series(0, 99) i WHERE dbms_sql.is_open(i)'
                WHEN f.qname LIKE 'utl\_file.%'
                THEN 'SELECT utl_file.fclose_all()' END
$$;

-- Every call of the run, in order: each position in turn through its pool
-- with the other positions ordinary, then n_random random combinations, in
-- which one argument in five is a call of another function.
-- Long overload families (decode has one per argument count) are sampled:
-- their first overloads, and the first four and the last position of each.
CREATE FUNCTION fuzz.generate(full_pool bool, n_random int)
RETURNS TABLE (fn text, stmt text) LANGUAGE plpgsql AS $$
DECLARE
    f fuzz.targets;
    fs fuzz.targets[];
    base text[];
    args text[];
    vals text[];
    n_targets int;
    nested text[];
    k text;
BEGIN
    PERFORM setseed(0.4242);
    -- value lists per (type, argument name), computed once
    CREATE TEMP TABLE fuzz_vals ON COMMIT DROP AS
    SELECT a.t, a.argname, array_agg(v.expr ORDER BY v.ord) AS exprs
    FROM (SELECT DISTINCT u.t, fuzz.in_argname(tg.argnames, tg.argmodes, (u.i - 1)::int) AS argname
          FROM fuzz.targets tg, unnest(tg.argtypes) WITH ORDINALITY AS u(t, i)) a,
         LATERAL fuzz.values_for(a.t, a.argname, full_pool) v
    GROUP BY a.t, a.argname;
    SELECT array_agg(tg ORDER BY tg.qname, tg.oid) INTO fs
    FROM fuzz.targets tg WHERE tg.overload_rank <= 8;
    CREATE TEMP TABLE fuzz_nested (kind text, expr text) ON COMMIT DROP;

    FOREACH f IN ARRAY coalesce(fs, '{}') LOOP
        base := '{}';
        FOR i IN 0 .. f.pronargs - 1 LOOP
            SELECT exprs INTO vals FROM fuzz_vals
            WHERE t = f.argtypes[i + 1] AND argname = fuzz.in_argname(f.argnames, f.argmodes, i);
            base := base || coalesce(vals[1], 'NULL');
        END LOOP;
        IF f.prokind = 'f' AND NOT f.proretset
           AND fuzz.kind_of(f.prorettype) IN ('text', 'int', 'bigint', 'numeric', 'float', 'date', 'timestamp') THEN
            INSERT INTO fuzz_nested VALUES (fuzz.kind_of(f.prorettype),
                f.qname || '(' || array_to_string(base, ', ') || ')');
        END IF;
        fn := f.qname;
        IF f.pronargs = 0 THEN
            stmt := fuzz.call_sql(f, base);
            RETURN NEXT;
        END IF;
        FOR i IN 0 .. f.pronargs - 1 LOOP
            CONTINUE WHEN i >= 4 AND i < f.pronargs - 1;
            SELECT exprs INTO vals FROM fuzz_vals
            WHERE t = f.argtypes[i + 1] AND argname = fuzz.in_argname(f.argnames, f.argmodes, i);
            FOR k IN 1 .. coalesce(array_length(vals, 1), 0) LOOP
                args := base;
                args[i + 1] := vals[k];
                FOR form IN 0 .. CASE WHEN f.prokind = 'a' THEN 3 ELSE 0 END LOOP
                    fn := f.qname;
                    stmt := fuzz.call_sql(f, args, form);
                    RETURN NEXT;
                    IF fuzz.cleanup_sql(f) IS NOT NULL THEN
                        fn := 'cleanup';
                        stmt := fuzz.cleanup_sql(f);
                        RETURN NEXT;
                    END IF;
                END LOOP;
            END LOOP;
        END LOOP;
    END LOOP;

    SELECT array_agg(tg ORDER BY tg.qname, tg.oid) INTO fs
    FROM fuzz.targets tg WHERE tg.overload_rank <= 8 AND tg.pronargs > 0;
    n_targets := coalesce(array_length(fs, 1), 0);
    FOR r IN 1 .. CASE WHEN n_targets > 0 THEN n_random ELSE 0 END LOOP
        f := fs[1 + floor(random() * n_targets)::int];
        args := '{}';
        FOR i IN 0 .. f.pronargs - 1 LOOP
            SELECT exprs INTO vals FROM fuzz_vals
            WHERE t = f.argtypes[i + 1] AND argname = fuzz.in_argname(f.argnames, f.argmodes, i);
            k := fuzz.kind_of(f.argtypes[i + 1]);
            -- one argument in five is another function's result of its kind
            -- (time-outs keep their short values)
            IF random() < 0.2 AND k IN ('text', 'int', 'bigint', 'numeric', 'float', 'date', 'timestamp')
               AND fuzz.in_argname(f.argnames, f.argmodes, i) NOT ILIKE '%timeout%' THEN
                SELECT array_agg(expr) INTO nested FROM fuzz_nested WHERE kind = k;
            ELSE
                nested := NULL;
            END IF;
            IF nested IS NOT NULL THEN
                args := args || ('(' || nested[1 + floor(random() * array_length(nested, 1))::int] || ')::'
                                 || format_type(f.argtypes[i + 1], NULL));
            ELSE
                args := args || coalesce(vals[1 + floor(random() * array_length(vals, 1))::int], 'NULL');
            END IF;
        END LOOP;
        fn := f.qname;
        stmt := fuzz.call_sql(f, args, floor(random() * 4)::int);
        RETURN NEXT;
        IF fuzz.cleanup_sql(f) IS NOT NULL THEN
            fn := 'cleanup';
            stmt := fuzz.cleanup_sql(f);
            RETURN NEXT;
        END IF;
    END LOOP;
END
$$;
