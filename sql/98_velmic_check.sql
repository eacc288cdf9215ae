-- velmic_check: finds the places in converted code where PostgreSQL silently
-- does something else than Oracle did. It reads code through the plvlex token
-- scanner and never runs it. Its bodies are long and are not inlined, so
-- rather than qualify every operator they pin search_path to pg_catalog with
-- pg_temp last: nothing a caller creates is picked up while checking.
CREATE SCHEMA velmic_check;
COMMENT ON SCHEMA velmic_check IS 'Checks converted code for places where PostgreSQL silently differs from Oracle';
GRANT USAGE ON SCHEMA velmic_check TO PUBLIC;

-- The rules, with what each one reports and what it cannot see.
CREATE VIEW velmic_check.rules (rule, severity, reports, misses) AS
VALUES
    ('greatest_least'::pg_catalog.text, 'warning'::pg_catalog.text,
     'GREATEST or LEAST not qualified with oracle.: PostgreSQL''s grammar versions skip NULL arguments, Oracle returns NULL'::pg_catalog.text,
     'nothing: every unqualified call is PostgreSQL''s, whatever the search_path'::pg_catalog.text),
    ('empty_string', 'warning',
     'a comparison with, or an assignment, DEFAULT or RETURN of, the empty literal '''': Oracle reads it as NULL',
     'empty strings built at run time, '''' passed as an argument or stored by INSERT/UPDATE (the empty-string triggers cover those)'),
    ('timestamp_difference', 'warning',
     'the difference of two date/timestamp operands, at least one a timestamp, used as a number (compared with or combined with a number, multiplied, divided, rounded, assigned to a number): PostgreSQL gives an interval, Oracle a number of days',
     'operands whose type the code does not show: table columns, %TYPE variables, results of other functions'),
    ('integer_division', 'warning',
     'a division of integer literals or integer variables that is not exact: PostgreSQL truncates, Oracle keeps the fraction (in date arithmetic 20/1440 adds nothing)',
     'operands whose type the code does not show, divisions inside dynamic SQL strings'),
    ('postgres_function', 'warning',
     'an unqualified call of a function that velmic has in schema oracle and PostgreSQL in pg_catalog, where the search_path in force finds PostgreSQL''s first',
     'calls inside dynamic SQL strings; a search_path changed at run time with SET'),
    ('null_concat', 'warning',
     'a variable declared without a value that is appended to itself with || before anything is assigned to it, or || with a NULL literal: PostgreSQL''s result stays NULL, Oracle treats NULL as the empty string',
     'other operands that may be NULL at run time (parameters, columns, function results)'),
    ('string_agg_non_text', 'warning',
     'string_agg of a number literal, a number variable or parameter, or a value cast to a number: it only accepts text (listagg of a number was converted wrongly)',
     'columns and expressions whose type the code does not show'),
    ('volatile_sysdate', 'warning',
     'clock_timestamp() or timeofday(): the value changes within a statement, where Oracle''s SYSDATE is fixed for the statement',
     'nothing of those two; now() and current_timestamp are fixed for the transaction, which this rule does not report'),
    ('rownum', 'error',
     'ROWNUM used as a name that is not declared: PostgreSQL has no ROWNUM pseudocolumn',
     'ROWNUM inside dynamic SQL strings'),
    ('varchar2_without_length', 'info',
     'a cast to varchar2 or nvarchar2 without a length: it never checks or cuts the length as Oracle''s VARCHAR2(n) in the original code did',
     'declarations without a length')
;
COMMENT ON VIEW velmic_check.rules IS 'The rules of velmic_check, with what each reports and what it misses';
GRANT SELECT ON velmic_check.rules TO PUBLIC;

-- Kind of a type name as the rules need it: date, timestamp, integer, number,
-- text or NULL for anything else.
CREATE FUNCTION velmic_check.type_kind(type_name pg_catalog.text)
RETURNS pg_catalog.text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
SET search_path = pg_catalog, pg_temp
AS $$
    SELECT CASE
        WHEN type_name LIKE '%[%' THEN NULL
        WHEN t IN ('date') THEN 'date'
        WHEN t LIKE 'timestamp%' OR t = 'timestamptz' THEN 'timestamp'
        WHEN t IN ('integer', 'int', 'int2', 'int4', 'int8', 'smallint', 'bigint', 'pls_integer',
                   'binary_integer', 'simple_integer', 'natural', 'positive', 'signtype') THEN 'integer'
        WHEN t IN ('numeric', 'number', 'decimal', 'dec', 'real', 'float', 'float4', 'float8',
                   'double', 'double precision', 'binary_float', 'binary_double') THEN 'number'
        WHEN t IN ('text', 'varchar', 'varchar2', 'nvarchar2', 'char', 'character', 'bpchar',
                   'character varying', 'string', 'clob') THEN 'text'
    END
    FROM (SELECT pg_catalog.regexp_replace(pg_catalog.lower(pg_catalog.btrim(type_name)),
                                           '^([a-z_0-9]+\.)?([a-z_0-9 ]*[a-z_0-9]).*$', '\2') AS t) s
$$;
COMMENT ON FUNCTION velmic_check.type_kind(pg_catalog.text) IS 'Classifies a type name as date, timestamp, integer, number or text for velmic_check';

-- Number of arguments of the call whose opening parenthesis is token open.
CREATE FUNCTION velmic_check.argument_count(tok pg_catalog.text[], mate integer[], open integer)
RETURNS integer
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    j integer := open + 1;
    n integer := 1;
BEGIN
    IF mate[open] = open + 1 THEN
        RETURN 0;
    END IF;
    WHILE j < mate[open] LOOP
        IF tok[j] = '(' AND mate[j] > 0 THEN
            j := mate[j];
        ELSIF tok[j] = ',' THEN
            n := n + 1;
        END IF;
        j := j + 1;
    END LOOP;
    RETURN n;
END
$$;
COMMENT ON FUNCTION velmic_check.argument_count(pg_catalog.text[], integer[], integer) IS 'Counts the arguments of a call for velmic_check';

-- Checks one body. arg_names/arg_types are the routine's parameters (known
-- types make more rules precise); search_path is the one the body runs with.
-- Tokens go into arrays and findings are appended in place, so the cost
-- grows linearly with the size of the body.
CREATE FUNCTION velmic_check.check_body(source pg_catalog.text, dialect pg_catalog.text, search_path pg_catalog.text,
                                        arg_names pg_catalog.text[], arg_types pg_catalog.text[],
                                        OUT line integer, OUT "column" integer, OUT rule pg_catalog.text,
                                        OUT severity pg_catalog.text, OUT message pg_catalog.text, OUT hint pg_catalog.text)
RETURNS SETOF pg_catalog.record
LANGUAGE plpgsql STABLE PARALLEL SAFE
SET search_path = pg_catalog, pg_temp
AS $body$
DECLARE
    tok text[];        -- token text as the scanner gives it (identifiers folded)
    cls text[];        -- token class
    mods text[];       -- token modifier (dq for quoted names, i/f for numbers, ...)
    pos integer[];     -- byte offset of the token in source
    mate integer[];    -- index of the matching parenthesis, if any
    n integer;
    i integer;
    j integer;
    k integer;
    s integer;
    e integer;
    depth integer;
    stack integer[] := '{}';
    var_kind jsonb := '{}';     -- declared name -> kind
    var_init jsonb := '{}';     -- declared name -> has an initial value
    assigned jsonb := '{}';     -- names assigned so far, in token order
    path text[];
    oracle_first boolean;
    shadowed text[];
    line_start integer[];
    lines text[];
    ln integer;
    lk text;
    rk text;
    hits jsonb[] := '{}';
    h jsonb;
    in_declare boolean := false;
    decl_start integer;
    enc text := pg_catalog.getdatabaseencoding();
BEGIN
    IF dialect IS NULL OR dialect NOT IN ('plpgsql', 'sql') THEN
        RAISE EXCEPTION 'dialect "%" is not supported', dialect
            USING ERRCODE = '22023', HINT = 'Use plpgsql or sql.';
    END IF;
    IF source IS NULL THEN
        RETURN;
    END IF;

    SELECT pg_catalog.array_agg(t.token ORDER BY t.ord), pg_catalog.array_agg(t.class ORDER BY t.ord),
           pg_catalog.array_agg(COALESCE(t.mod, '') ORDER BY t.ord),
           pg_catalog.array_agg(t.start_pos ORDER BY t.ord)
      INTO tok, cls, mods, pos
      FROM plvlex.tokens(source, true, false) WITH ORDINALITY AS t(start_pos, token, keycode, class, separator, mod, ord)
     WHERE t.class <> 'COMMENT';
    n := COALESCE(pg_catalog.array_length(tok, 1), 0);
    IF n = 0 THEN
        RETURN;
    END IF;
    -- sentinels on both sides spare bound checks
    tok := ARRAY['', ''] || tok || ARRAY['', '', ''];
    cls := ARRAY['', ''] || cls || ARRAY['', '', ''];
    mods := ARRAY['', ''] || mods || ARRAY['', '', ''];
    pos := ARRAY[-1, -1] || pos || ARRAY[-1, -1, -1];
    mate := pg_catalog.array_fill(0, ARRAY[n + 5]);

    -- parentheses, and the variables a DECLARE section or the parameters give
    FOR i IN 3 .. n + 2 LOOP
        IF tok[i] = '(' AND cls[i] = 'OTHERS' THEN
            stack := stack || i;
        ELSIF tok[i] = ')' AND cls[i] = 'OTHERS' AND pg_catalog.cardinality(stack) > 0 THEN
            j := stack[pg_catalog.cardinality(stack)];
            stack := stack[1 : pg_catalog.cardinality(stack) - 1];
            mate[i] := j;
            mate[j] := i;
        END IF;
    END LOOP;
    IF arg_names IS NOT NULL THEN
        FOR k IN 1 .. COALESCE(pg_catalog.array_length(arg_names, 1), 0) LOOP
            IF arg_names[k] IS NOT NULL AND arg_names[k] <> '' THEN
                var_kind := var_kind || pg_catalog.jsonb_build_object(arg_names[k],
                                velmic_check.type_kind(arg_types[k]));
                var_init := var_init || pg_catalog.jsonb_build_object(arg_names[k], true);
            END IF;
        END LOOP;
    END IF;
    IF dialect = 'plpgsql' THEN
        i := 3;
        WHILE i <= n + 2 LOOP
            IF cls[i] = 'KEYWORD' AND tok[i] = 'declare' THEN
                in_declare := true;
                decl_start := i + 1;
            ELSIF in_declare AND cls[i] = 'KEYWORD' AND tok[i] = 'begin' THEN
                in_declare := false;
            ELSIF in_declare AND (i = decl_start OR tok[i - 1] = ';')
                  AND cls[i] IN ('IDENT', 'KEYWORD') AND tok[i] NOT IN ('declare', 'cursor') THEN
                -- name [CONSTANT] type ... [:= value | DEFAULT value];
                j := i + 1;
                IF tok[j] = 'constant' THEN j := j + 1; END IF;
                k := j;
                WHILE k <= n + 2 AND tok[k] NOT IN (';', ':', 'default', 'not', 'collate', '') LOOP
                    k := k + 1;
                END LOOP;
                IF tok[j] <> 'cursor' AND tok[i + 1] NOT IN ('cursor', 'alias') THEN
                    var_kind := var_kind || pg_catalog.jsonb_build_object(tok[i], velmic_check.type_kind(
                                    pg_catalog.array_to_string(tok[j : k - 1], ' ')));
                    var_init := var_init || pg_catalog.jsonb_build_object(tok[i],
                                    tok[k] IN (':', 'default') OR tok[k + 1] = 'null' AND tok[k] = 'not');
                END IF;
            END IF;
            i := i + 1;
        END LOOP;
    END IF;

    -- the search_path in force: pg_catalog first unless it is named
    path := ARRAY(SELECT pg_catalog.btrim(pg_catalog.btrim(p), '"')
                    FROM pg_catalog.regexp_split_to_table(COALESCE(search_path, ''), ',') AS p
                   WHERE pg_catalog.btrim(p) <> '');
    IF NOT 'pg_catalog' = ANY (path) THEN
        path := ARRAY['pg_catalog'] || path;
    END IF;
    oracle_first := pg_catalog.array_position(path, 'oracle') IS NOT NULL
                    AND pg_catalog.array_position(path, 'oracle') < pg_catalog.array_position(path, 'pg_catalog');
    IF NOT oracle_first THEN
        -- name/argument count of each call PostgreSQL would take from
        -- pg_catalog where velmic has an Oracle version for the same first
        -- argument type; versions for char (length) and for numbers where
        -- PostgreSQL takes text do not count, text calls never reach them
        shadowed := ARRAY(SELECT DISTINCT o.proname::pg_catalog.text || '/' || o.pronargs
                            FROM pg_catalog.pg_proc o
                           WHERE o.pronamespace = (SELECT oid FROM pg_catalog.pg_namespace WHERE nspname = 'oracle')
                             AND o.provariadic = 0
                             AND o.proargtypes[0] IS DISTINCT FROM 'pg_catalog.bpchar'::pg_catalog.regtype
                             AND EXISTS (SELECT 1 FROM pg_catalog.pg_proc c
                                          WHERE c.pronamespace = 'pg_catalog'::pg_catalog.regnamespace
                                            AND c.proname = o.proname
                                            AND c.proargtypes[0] = o.proargtypes[0]
                                            AND o.pronargs BETWEEN c.pronargs - c.pronargdefaults AND c.pronargs));
    END IF;

    FOR i IN 3 .. n + 2 LOOP
        -- a name written as a name: not after a dot, not quoted
        IF cls[i] IN ('IDENT', 'KEYWORD') AND mods[i] <> 'dq' AND tok[i - 1] <> '.' THEN
            IF tok[i] IN ('greatest', 'least') AND tok[i + 1] = '(' THEN
                hits := hits || pg_catalog.jsonb_build_object('i', i, 'rule', 'greatest_least',
                    'message', pg_catalog.format('%s(...) here is PostgreSQL''s, which ignores NULL arguments; Oracle''s %s returns NULL when any argument is NULL',
                                                 pg_catalog.upper(tok[i]), pg_catalog.upper(tok[i])),
                    'hint', pg_catalog.format('use oracle.%s(...)', tok[i]));
            ELSIF tok[i] IN ('clock_timestamp', 'timeofday') AND tok[i + 1] = '(' THEN
                hits := hits || pg_catalog.jsonb_build_object('i', i, 'rule', 'volatile_sysdate',
                    'message', pg_catalog.format('%s() changes while a statement runs; Oracle''s SYSDATE has one value per statement', tok[i]),
                    'hint', 'use statement_timestamp() (or sysdate()) where SYSDATE was meant');
            ELSIF tok[i] = 'rownum' AND NOT var_kind ? 'rownum' THEN
                hits := hits || pg_catalog.jsonb_build_object('i', i, 'rule', 'rownum',
                    'message', 'ROWNUM does not exist in PostgreSQL: the name is taken as a column or variable and the statement fails',
                    'hint', 'use LIMIT n for ROWNUM <= n, or row_number() OVER () for the number itself');
            ELSIF shadowed IS NOT NULL AND tok[i + 1] = '(' AND mate[i + 1] > 0
                  AND tok[i] || '/' || velmic_check.argument_count(tok, mate, i + 1) = ANY (shadowed) THEN
                hits := hits || pg_catalog.jsonb_build_object('i', i, 'rule', 'postgres_function',
                    'message', pg_catalog.format('%s(...) resolves to PostgreSQL''s pg_catalog.%s under search_path %s, not to velmic''s Oracle version oracle.%s',
                                                 tok[i], tok[i], pg_catalog.array_to_string(path, ', '), tok[i]),
                    'hint', pg_catalog.format('qualify it as oracle.%s(...), or give the function SET search_path = "$user", oracle, pg_catalog, public', tok[i]));
            ELSIF tok[i] = 'string_agg' AND tok[i + 1] = '(' THEN
                -- first argument: up to the first comma at this depth
                j := i + 2;
                k := NULL;
                WHILE j < mate[i + 1] LOOP
                    IF tok[j] = '(' AND mate[j] > 0 THEN j := mate[j];
                    ELSIF tok[j] = ',' THEN EXIT;
                    END IF;
                    j := j + 1;
                END LOOP;
                IF (j = i + 3 AND cls[i + 2] = 'NCONST')
                   OR (j = i + 3 AND cls[i + 2] = 'IDENT' AND COALESCE(var_kind ->> tok[i + 2], '') IN ('integer', 'number'))
                   OR (j >= i + 4 AND tok[j - 2] = '::' AND velmic_check.type_kind(tok[j - 1]) IN ('integer', 'number')) THEN
                    hits := hits || pg_catalog.jsonb_build_object('i', i, 'rule', 'string_agg_non_text',
                        'message', 'string_agg takes text: of a number the call fails (Oracle''s LISTAGG converted the number to text)',
                        'hint', 'convert the value: string_agg(x::text, sep), or use listagg(x::text, sep)');
                END IF;
            END IF;
        END IF;

        -- casts to varchar2 without a length
        IF cls[i] IN ('IDENT', 'KEYWORD') AND tok[i] IN ('varchar2', 'nvarchar2') AND mods[i] <> 'dq'
           AND tok[i + 1] <> '(' AND tok[i + 1] <> '.'
           AND (tok[i - 1] = '::' OR (tok[i - 1] = '.' AND tok[i - 3] = '::')
                OR (tok[i - 1] = 'as' AND tok[i + 1] = ')')) THEN
            hits := hits || pg_catalog.jsonb_build_object('i', i, 'rule', 'varchar2_without_length',
                'message', pg_catalog.format('the cast to %s has no length, so the value''s length is never checked as Oracle''s %s(n) did', tok[i], pg_catalog.upper(tok[i])),
                'hint', pg_catalog.format('give the length of the original declaration: ::%s(n)', tok[i]));
        END IF;

        -- the empty literal compared, assigned, defaulted or returned
        IF cls[i] = 'SCONST' AND tok[i] = '' AND mods[i] IN ('qs', 'es', 'dolq') THEN
            IF tok[i - 1] IN ('=', '<>', '!=') AND NOT (tok[i - 1] = '=' AND tok[i - 2] = ':' AND pos[i - 1] = pos[i - 2] + 1)
               OR tok[i + 1] IN ('=', '<>', '!=')
               OR (tok[i - 1] = 'from' AND tok[i - 2] = 'distinct') THEN
                hits := hits || pg_catalog.jsonb_build_object('i', i, 'rule', 'empty_string',
                    'message', 'the comparison with '''' matches empty strings in PostgreSQL; in Oracle '''' is NULL and the comparison is never true',
                    'hint', 'compare with IS NULL (or IS NOT NULL), or coalesce both sides if empty strings can occur');
            ELSIF dialect = 'plpgsql' AND tok[i + 1] = ';'
                  AND ((tok[i - 1] = '=' AND tok[i - 2] = ':' AND pos[i - 1] = pos[i - 2] + 1)
                       OR tok[i - 1] IN ('default', 'return')) THEN
                hits := hits || pg_catalog.jsonb_build_object('i', i, 'rule', 'empty_string',
                    'message', 'this gives an empty string in PostgreSQL, NULL in Oracle: a later IS NULL test is false here',
                    'hint', 'use NULL where Oracle''s code meant no value');
            END IF;
        END IF;

        -- || with a NULL literal
        IF tok[i] = '||' AND (tok[i - 1] = 'null' AND cls[i - 1] = 'KEYWORD' OR tok[i + 1] = 'null' AND cls[i + 1] = 'KEYWORD') THEN
            hits := hits || pg_catalog.jsonb_build_object('i', i, 'rule', 'null_concat',
                'message', '|| with NULL gives NULL in PostgreSQL; Oracle treats NULL as an empty string',
                'hint', 'drop the NULL operand, or use concat(...) which skips NULLs');
        END IF;

        -- assignments: v := v || ... before v has a value
        IF dialect = 'plpgsql' AND tok[i] = '=' AND tok[i - 1] = ':' AND pos[i] = pos[i - 1] + 1
           AND cls[i - 2] = 'IDENT' AND tok[i - 3] <> '.' THEN
            IF tok[i + 1] = tok[i - 2] AND tok[i + 2] = '||' AND var_init ? tok[i - 2]
               AND NOT (var_init -> tok[i - 2])::pg_catalog.bool AND NOT assigned ? tok[i - 2] THEN
                hits := hits || pg_catalog.jsonb_build_object('i', i - 2, 'rule', 'null_concat',
                    'message', pg_catalog.format('%s is NULL until assigned, so %s || ... stays NULL in PostgreSQL; Oracle treats NULL as an empty string', tok[i - 2], tok[i - 2]),
                    'hint', pg_catalog.format('append with concat(%s, ...), or coalesce(%s, '''') || ...', tok[i - 2], tok[i - 2]));
            END IF;
            assigned := assigned || pg_catalog.jsonb_build_object(tok[i - 2], true);
        ELSIF tok[i] = 'into' AND cls[i + 1] = 'IDENT' THEN
            j := i + 1;
            WHILE cls[j] = 'IDENT' LOOP
                assigned := assigned || pg_catalog.jsonb_build_object(tok[j], true);
                EXIT WHEN tok[j + 1] <> ',';
                j := j + 2;
            END LOOP;
        END IF;

        -- divisions: integer by integer, not exact
        IF tok[i] = '/' AND cls[i] = 'OTHERS' THEN
            lk := CASE WHEN cls[i - 1] = 'NCONST' AND mods[i - 1] = 'i' THEN 'integer'
                       WHEN cls[i - 1] = 'IDENT' AND tok[i - 2] NOT IN ('.', '::') THEN var_kind ->> tok[i - 1] END;
            rk := CASE WHEN cls[i + 1] = 'NCONST' AND mods[i + 1] = 'i' THEN 'integer'
                       WHEN cls[i + 1] = 'IDENT' AND tok[i + 2] NOT IN ('.', '::', '(') THEN var_kind ->> tok[i + 1] END;
            IF lk = 'integer' AND rk = 'integer' AND tok[i + 2] <> '::' AND tok[i - 2] NOT IN ('*', '/', '::')
               AND NOT (cls[i - 1] = 'NCONST' AND cls[i + 1] = 'NCONST'
                        AND (tok[i + 1]::pg_catalog.numeric = 0
                             OR tok[i - 1]::pg_catalog.numeric % tok[i + 1]::pg_catalog.numeric = 0)) THEN
                hits := hits || pg_catalog.jsonb_build_object('i', i, 'rule', 'integer_division',
                    'message', pg_catalog.format('%s/%s divides integers, so PostgreSQL drops the fraction; Oracle keeps it%s',
                        tok[i - 1], tok[i + 1],
                        CASE WHEN velmic_check.operand_kind(tok, cls, mate, var_kind, i - 3, false) IN ('date', 'timestamp')
                                  AND tok[i - 2] IN ('+', '-')
                             THEN ' (in date arithmetic this adds whole days only)' ELSE '' END),
                    'hint', pg_catalog.format('make one side numeric: %s/%s.0, or ::numeric', tok[i - 1], tok[i + 1]));
            END IF;
        END IF;

        -- subtraction of two dates or timestamps used as a number
        IF tok[i] = '-' AND cls[i] = 'OTHERS' THEN
            lk := velmic_check.operand_kind(tok, cls, mate, var_kind, i - 1, false);
            rk := velmic_check.operand_kind(tok, cls, mate, var_kind, i + 1, true);
            IF lk IN ('date', 'timestamp') AND rk IN ('date', 'timestamp') AND 'timestamp' IN (lk, rk) THEN
                s := velmic_check.operand_edge(tok, cls, mate, i - 1, false);
                e := velmic_check.operand_edge(tok, cls, mate, i + 1, true);
                -- widen over enclosing parentheses; a numeric function around them counts as use
                LOOP
                    EXIT WHEN NOT (tok[s - 1] = '(' AND mate[s - 1] = e + 1);
                    IF tok[s - 2] IN ('round', 'trunc', 'floor', 'ceil', 'ceiling', 'abs', 'sign') THEN
                        s := -1;
                        EXIT;
                    END IF;
                    s := s - 1;
                    e := e + 1;
                END LOOP;
                IF s = -1
                   OR tok[e + 1] IN ('*', '/') OR tok[s - 1] IN ('*', '/')
                   OR (tok[e + 1] IN ('<', '>', '<=', '>=', '=', '<>', '!=', '+', '-') AND cls[e + 2] = 'NCONST')
                   OR (tok[s - 1] IN ('<', '>', '<=', '>=', '=', '<>', '!=', '+', '-') AND cls[s - 2] = 'NCONST')
                   OR (tok[s - 1] = '=' AND tok[s - 2] = ':' AND COALESCE(var_kind ->> tok[s - 3], '') IN ('integer', 'number')) THEN
                    hits := hits || pg_catalog.jsonb_build_object('i', i, 'rule', 'timestamp_difference',
                        'message', 'the difference of two timestamps is an interval in PostgreSQL, not a number of days as in Oracle',
                        'hint', 'extract days with extract(epoch FROM (a - b)) / 86400, or subtract dates for whole days (a::date - b::date)');
                END IF;
            END IF;
        END IF;
    END LOOP;

    IF pg_catalog.cardinality(hits) = 0 THEN
        RETURN;
    END IF;

    -- byte offsets to line and column (columns count characters)
    lines := pg_catalog.string_to_array(source, E'\n');
    line_start := ARRAY[0];
    FOR k IN 1 .. pg_catalog.array_length(lines, 1) LOOP
        line_start := line_start || (line_start[k] + pg_catalog.octet_length(lines[k]) + 1);
    END LOOP;
    ln := 1;
    FOR h IN SELECT x FROM pg_catalog.unnest(hits) AS x ORDER BY (x ->> 'i')::pg_catalog.int4 LOOP
        j := pos[(h ->> 'i')::pg_catalog.int4];
        WHILE line_start[ln + 1] <= j LOOP
            ln := ln + 1;
        END LOOP;
        line := ln;
        "column" := pg_catalog.length(pg_catalog.convert_from(pg_catalog.substr(
                        pg_catalog.convert_to(lines[ln], enc), 1, j - line_start[ln]), enc)) + 1;
        rule := h ->> 'rule';
        SELECT r.severity INTO severity FROM velmic_check.rules r WHERE r.rule = check_body.rule;
        message := h ->> 'message';
        hint := h ->> 'hint';
        RETURN NEXT;
    END LOOP;
END
$body$;
COMMENT ON FUNCTION velmic_check.check_body(pg_catalog.text, pg_catalog.text, pg_catalog.text, pg_catalog.text[], pg_catalog.text[]) IS 'Checks one body for places where PostgreSQL differs from Oracle, given its parameters and search_path';

-- Index of the far end of the operand that ends (forward false) or starts
-- (forward true) at token i: a call, a parenthesised group, a typed literal
-- or a cast are taken whole.
CREATE FUNCTION velmic_check.operand_edge(tok pg_catalog.text[], cls pg_catalog.text[], mate integer[], i integer, forward boolean)
RETURNS integer
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF forward THEN
        IF tok[i] IN ('timestamp', 'date') AND cls[i + 1] = 'SCONST' THEN
            i := i + 1;
        ELSIF tok[i] = '(' AND mate[i] > 0 THEN
            i := mate[i];
        ELSIF tok[i + 1] = '(' AND mate[i + 1] > 0 THEN
            i := mate[i + 1];
        END IF;
        WHILE tok[i + 1] = '::' LOOP
            i := i + 2;
        END LOOP;
        RETURN i;
    END IF;
    WHILE tok[i - 1] = '::' LOOP
        i := i - 2;
    END LOOP;
    IF tok[i] = ')' AND mate[i] > 0 THEN
        i := mate[i];
        IF cls[i - 1] IN ('IDENT', 'KEYWORD') AND tok[i - 1] NOT IN ('and', 'or', 'not', 'select', 'where', 'then', 'else', 'when', 'return', 'in') THEN
            i := i - 1;
        END IF;
    ELSIF cls[i] = 'SCONST' AND tok[i - 1] IN ('timestamp', 'date') THEN
        i := i - 1;
    END IF;
    RETURN i;
END
$$;
COMMENT ON FUNCTION velmic_check.operand_edge(pg_catalog.text[], pg_catalog.text[], integer[], integer, boolean) IS 'Finds the far end of an operand for velmic_check';

-- Kind (date, timestamp, integer, number, text or NULL) of the operand that
-- ends (forward false) or starts (forward true) at token i.
CREATE FUNCTION velmic_check.operand_kind(tok pg_catalog.text[], cls pg_catalog.text[], mate integer[], var_kind jsonb,
                                          i integer, forward boolean)
RETURNS pg_catalog.text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    s integer;
    e integer;
BEGIN
    IF forward THEN
        s := i;
        e := velmic_check.operand_edge(tok, cls, mate, i, true);
    ELSE
        e := i;
        s := velmic_check.operand_edge(tok, cls, mate, i, false);
    END IF;
    IF s < 1 OR e < 1 OR tok[s] = '' THEN
        RETURN NULL;
    END IF;
    -- a cast decides
    IF e >= s + 2 AND tok[e - 1] = '::' THEN
        RETURN velmic_check.type_kind(tok[e]);
    END IF;
    IF tok[s] IN ('timestamp', 'date') AND cls[s + 1] = 'SCONST' AND e = s + 1 THEN
        RETURN tok[s];
    END IF;
    IF tok[s] IN ('current_timestamp', 'localtimestamp', 'sysdate', 'systimestamp') THEN
        RETURN 'timestamp';
    END IF;
    IF tok[s] = 'current_date' THEN
        RETURN 'date';
    END IF;
    IF tok[s + 1] = '(' AND mate[s + 1] = e THEN
        IF tok[s] IN ('now', 'clock_timestamp', 'statement_timestamp', 'transaction_timestamp',
                      'to_timestamp', 'sysdate', 'systimestamp', 'add_months', 'last_day', 'next_day') THEN
            RETURN 'timestamp';
        END IF;
        RETURN NULL;
    END IF;
    IF tok[s] = '(' AND mate[s] = e THEN
        RETURN NULL;
    END IF;
    IF s = e AND cls[s] = 'IDENT' AND tok[s - 1] <> '.' AND tok[e + 1] <> '.' THEN
        RETURN var_kind ->> tok[s];
    END IF;
    RETURN NULL;
END
$$;
COMMENT ON FUNCTION velmic_check.operand_kind(pg_catalog.text[], pg_catalog.text[], integer[], jsonb, integer, boolean) IS 'Guesses the kind of an operand from the code around it for velmic_check';

-- Checks source text as a body in dialect plpgsql or sql, under the given
-- search_path (the session's when NULL).
CREATE FUNCTION velmic_check.code(source pg_catalog.text, dialect pg_catalog.text DEFAULT 'plpgsql', search_path pg_catalog.text DEFAULT NULL,
                                  OUT line integer, OUT "column" integer, OUT rule pg_catalog.text,
                                  OUT severity pg_catalog.text, OUT message pg_catalog.text, OUT hint pg_catalog.text)
RETURNS SETOF pg_catalog.record
LANGUAGE sql STABLE PARALLEL SAFE
SET search_path = pg_catalog, pg_temp
AS $$
    SELECT c.line, c."column", c.rule, c.severity, c.message, c.hint
    FROM velmic_check.check_body($1, $2, COALESCE($3, pg_catalog.current_setting('search_path')),
                                 NULL::pg_catalog.text[], NULL::pg_catalog.text[]) AS c
$$;
COMMENT ON FUNCTION velmic_check.code(pg_catalog.text, pg_catalog.text, pg_catalog.text) IS 'Reports where code would behave differently in PostgreSQL than in Oracle';

-- Checks the body of one SQL or PL/pgSQL function or procedure, under its own
-- search_path setting (the session's when it has none); lines count from the
-- start of the body as PL/pgSQL's error context counts them.
CREATE FUNCTION velmic_check.function(fn pg_catalog.regprocedure,
                                      OUT routine pg_catalog.regprocedure, OUT line integer, OUT "column" integer,
                                      OUT rule pg_catalog.text, OUT severity pg_catalog.text, OUT message pg_catalog.text, OUT hint pg_catalog.text)
RETURNS SETOF pg_catalog.record
LANGUAGE sql STABLE PARALLEL SAFE
SET search_path = pg_catalog, pg_temp
AS $$
    SELECT p.oid::pg_catalog.regprocedure, c.line, c."column", c.rule, c.severity, c.message, c.hint
    FROM pg_catalog.pg_proc p
    JOIN pg_catalog.pg_language l ON l.oid = p.prolang
    CROSS JOIN LATERAL (
        SELECT pg_catalog.substr(cfg, 13) AS path
        FROM pg_catalog.unnest(p.proconfig) AS cfg
        WHERE cfg OPERATOR(pg_catalog.~~) 'search_path=%'
        UNION ALL SELECT NULL
        LIMIT 1) sp
    CROSS JOIN LATERAL velmic_check.check_body(
        CASE WHEN p.prosqlbody IS NULL THEN p.prosrc ELSE pg_catalog.pg_get_functiondef(p.oid) END,
        l.lanname, COALESCE(sp.path, pg_catalog.current_setting('search_path')),
        ARRAY(SELECT a.name FROM pg_catalog.unnest(p.proargnames) WITH ORDINALITY AS a(name, n) ORDER BY a.n),
        ARRAY(SELECT pg_catalog.format_type(t.type, NULL)
              FROM pg_catalog.unnest(COALESCE(p.proallargtypes, p.proargtypes::pg_catalog.oid[]))
                   WITH ORDINALITY AS t(type, n) ORDER BY t.n)) AS c
    WHERE p.oid OPERATOR(pg_catalog.=) $1 AND l.lanname OPERATOR(pg_catalog.=) ANY (ARRAY['plpgsql', 'sql'])
$$;
COMMENT ON FUNCTION velmic_check.function(pg_catalog.regprocedure) IS 'Reports where the body of a SQL or PL/pgSQL routine would behave differently than in Oracle';

-- Checks every SQL and PL/pgSQL routine of a schema that belongs to no extension.
CREATE FUNCTION velmic_check.schema(schema_name pg_catalog.name,
                                    OUT routine pg_catalog.regprocedure, OUT line integer, OUT "column" integer,
                                    OUT rule pg_catalog.text, OUT severity pg_catalog.text, OUT message pg_catalog.text, OUT hint pg_catalog.text)
RETURNS SETOF pg_catalog.record
LANGUAGE sql STABLE PARALLEL SAFE
SET search_path = pg_catalog, pg_temp
AS $$
    SELECT c.routine, c.line, c."column", c.rule, c.severity, c.message, c.hint
    FROM pg_catalog.pg_proc p
    CROSS JOIN LATERAL velmic_check.function(p.oid::pg_catalog.regprocedure) AS c
    WHERE p.pronamespace OPERATOR(pg_catalog.=) (SELECT n.oid FROM pg_catalog.pg_namespace n WHERE n.nspname OPERATOR(pg_catalog.=) $1)
      AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d
                      WHERE d.classid OPERATOR(pg_catalog.=) 'pg_catalog.pg_proc'::pg_catalog.regclass
                        AND d.objid OPERATOR(pg_catalog.=) p.oid AND d.deptype OPERATOR(pg_catalog.=) 'e')
    ORDER BY c.routine::pg_catalog.text, c.line, c."column"
$$;
COMMENT ON FUNCTION velmic_check.schema(pg_catalog.name) IS 'Reports the places in a schema''s SQL and PL/pgSQL routines that would behave differently than in Oracle';

-- A report over the given schemas (every schema of the database but the
-- system's and the extensions' when NULL): one line per finding, as
-- "routine:line:column rule message", then a count per rule.
CREATE FUNCTION velmic_check.report(schemas pg_catalog.name[] DEFAULT NULL)
RETURNS SETOF pg_catalog.text
LANGUAGE sql STABLE PARALLEL SAFE
SET search_path = pg_catalog, pg_temp
AS $$
    WITH targets AS (
        SELECT n.nspname
        FROM pg_catalog.pg_namespace n
        WHERE (CASE WHEN $1 IS NULL
                    THEN n.nspname OPERATOR(pg_catalog.!~) '^(pg_|information_schema$)'
                         AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d
                                         WHERE d.classid OPERATOR(pg_catalog.=) 'pg_catalog.pg_namespace'::pg_catalog.regclass
                                           AND d.objid OPERATOR(pg_catalog.=) n.oid AND d.deptype OPERATOR(pg_catalog.=) 'e')
                    ELSE n.nspname OPERATOR(pg_catalog.=) ANY ($1) END)),
    found AS (
        SELECT f.*
        FROM targets t CROSS JOIN LATERAL velmic_check.schema(t.nspname) AS f)
    SELECT x.text FROM (
        SELECT 1 AS part, f.routine::pg_catalog.text AS k1, f.line AS k2, f."column" AS k3,
               pg_catalog.format('%s:%s:%s %s %s: %s (%s)', f.routine, f.line, f."column", f.severity, f.rule, f.message, f.hint) AS text
        FROM found f
        UNION ALL
        SELECT 2, f.rule, pg_catalog.count(*)::pg_catalog.int4, 0,
               pg_catalog.format('%s: %s', f.rule, pg_catalog.count(*))
        FROM found f GROUP BY f.rule
        UNION ALL
        SELECT 3, '', 0, 0, pg_catalog.format('%s findings in %s routines', pg_catalog.count(*), pg_catalog.count(DISTINCT f.routine))
        FROM found f) x
    ORDER BY x.part, x.k1, x.k2, x.k3
$$;
COMMENT ON FUNCTION velmic_check.report(pg_catalog.name[]) IS 'Prints the velmic_check findings of whole schemas as routine:line:column lines with a count per rule';
