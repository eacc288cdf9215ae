-- velmic_check's rules, entry points and internal functions (the schema is
-- created in 98_velmic_check.sql).
-- The rules, with what each one reports and what it cannot see.
CREATE VIEW velmic_check.rules (rule, severity, reports, misses, fix) AS
VALUES
    ('greatest_least'::pg_catalog.text, 'warning'::pg_catalog.text,
     'GREATEST or LEAST not qualified with oracle.: PostgreSQL''s grammar versions skip NULL arguments, Oracle returns NULL'::pg_catalog.text,
     'nothing: every unqualified call is PostgreSQL''s, whatever the search_path'::pg_catalog.text,
     'qualifies the call as oracle.greatest / oracle.least'::pg_catalog.text),
    ('empty_string', 'warning',
     'a comparison with, or an assignment, DEFAULT (of a variable or a column) or RETURN of, the empty literal '''': Oracle reads it as NULL; coalesce(x, '''') = '''' and IF x = '''' THEN x := NULL, which already give Oracle''s meaning, are not reported',
     'empty strings built at run time, '''' passed as an argument or stored by INSERT/UPDATE (the empty-string triggers cover those)',
     'an assigned, defaulted or returned '''' becomes NULL; comparisons are left as written (Oracle''s is never true, IS NULL is true for NULL: no rewrite gives Oracle''s result)'),
    ('timestamp_difference', 'warning',
     'the difference of two date/timestamp operands (variables, parameters, table columns), at least one a timestamp, used as a number (compared with or combined with a number, multiplied, divided, rounded, assigned to a number): PostgreSQL gives an interval, Oracle a number of days; not reported where an oracle.- operator for timestamps comes before pg_catalog in the search_path',
     'operands whose type the code does not show: %TYPE variables, results of other functions',
     NULL),
    ('integer_division', 'warning',
     'a division of integer literals, integer variables or integer columns that is not exact: PostgreSQL truncates, Oracle keeps the fraction (in date arithmetic 20/1440 adds nothing)',
     'operands whose type the code does not show',
     'in date arithmetic, with schema oracle in the search_path, 20/1440 becomes 20/1440.0'),
    ('postgres_function', 'warning',
     'an unqualified call of a function that velmic has in schema oracle and PostgreSQL in pg_catalog, where the search_path the code runs with finds PostgreSQL''s first',
     'a search_path changed at run time with SET',
     'qualifies the call with oracle.'),
    ('null_concat', 'warning',
     'a variable declared without a value that is appended to itself with || before anything is assigned to it, or || with a NULL literal: PostgreSQL''s result stays NULL, Oracle treats NULL as the empty string; not reported where an oracle.|| operator comes before pg_catalog in the search_path',
     'other operands that may be NULL at run time (parameters, columns, function results)',
     NULL),
    ('string_agg_non_text', 'warning',
     'string_agg (also with ORDER BY) of a number literal, a number variable, parameter or column, or a value cast to a number: PostgreSQL''s takes only text (LISTAGG of a number was converted wrongly); not reported where an oracle.string_agg for any value is on the search_path',
     'expressions whose type the code does not show',
     NULL),
    ('volatile_sysdate', 'warning',
     'clock_timestamp() or timeofday(): the value changes within a statement, where Oracle''s SYSDATE is fixed for the statement',
     'nothing of those two; now() and current_timestamp are fixed for the transaction, which this rule does not report',
     NULL),
    ('current_date', 'warning',
     'CURRENT_DATE where the code expects a time of day (SYSDATE converted to CURRENT_DATE): a fraction of a day added or subtracted, hours, minutes or seconds formatted by to_char, compared with a timestamp or assigned to a timestamp variable; PostgreSQL''s CURRENT_DATE is a date at midnight, Oracle''s SYSDATE has the time',
     'uses that do not show the time of day is wanted',
     NULL),
    ('call_without_parentheses', 'error',
     'a parameterless velmic package function (dbms_utility.format_error_stack, dbms_sql.open_cursor, ...) or SYSDATE, SYSTIMESTAMP, SESSIONTIMEZONE, DBTIMEZONE written without (): PostgreSQL reads the name as a column or record field and the statement fails',
     'names hidden by a variable, a table alias or a column of the same name (not reported)',
     'adds (), and the schema where the search_path does not reach the function'),
    ('sqlerrm_outside_handler', 'error',
     'SQLSTATE or SQLERRM used outside an EXCEPTION handler of PL/pgSQL code: they exist only inside one, where Oracle''s SQLCODE/SQLERRM give 0 and ''ORA-0000: normal, successful completion''',
     'nothing in PL/pgSQL bodies; SQL bodies are not checked for it',
     NULL),
    ('autonomous_transaction', 'warning',
     'PRAGMA AUTONOMOUS_TRANSACTION, also left as a comment by the conversion: PostgreSQL has no autonomous transactions, so what the routine writes is rolled back with its caller (a logger''s row disappears with the error it logs)',
     'nothing',
     NULL),
    ('slow_call_in_loop', 'info',
     'inside a loop, CALL of a velmic procedure that has a function form (dbms_sql.column_value, with column_value_f), or PERFORM of a velmic function that returns a value (utl_file.put_line): the statement form costs 5 to 30 times the assignment',
     'loops written as recursion; PERFORM of functions returning void (dbms_output.put_line has no faster form)',
     NULL),
    ('chr_zero', 'error',
     'chr(0): PostgreSQL raises "null character not permitted", Oracle returns the NUL character',
     'a zero computed at run time',
     NULL),
    ('rownum', 'error',
     'ROWNUM used as a name that is not declared: PostgreSQL has no ROWNUM pseudocolumn',
     'ROWNUM in dynamic SQL built at run time (literal strings are read)',
     NULL),
    ('dynamic_plsql_block', 'error',
     'EXECUTE or dbms_sql.parse of a literal anonymous block (''BEGIN ... END;'' or ''DECLARE ...''): PostgreSQL runs SQL statements only',
     'strings built at run time',
     NULL),
    ('varchar2_without_length', 'info',
     'a cast to varchar2 or nvarchar2 without a length: it never checks or cuts the length as Oracle''s VARCHAR2(n) in the original code did',
     'declarations without a length',
     NULL),
    ('stable_in_stored_expression', 'error',
     'an index, generated column, CHECK or DEFAULT expression, or a view, that calls a velmic function which is not IMMUTABLE (such as those made STABLE by the update to 1.1): indexes and generated columns fail the next dump/restore or pg_upgrade (error), a CHECK accepts rows by the settings of the session that writes them (warning), DEFAULTs and views follow velmic settings at run time (info)',
     'calls made through other functions',
     NULL)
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
-- types make more rules precise), trigger_rel the table whose rows a
-- trigger function sees as NEW and OLD; search_path is the one the body
-- runs with.
-- Tokens go into arrays and findings are appended in place, so the cost
-- grows linearly with the size of the body.
CREATE FUNCTION velmic_check.check_body(source pg_catalog.text, dialect pg_catalog.text, search_path pg_catalog.text,
                                        arg_names pg_catalog.text[], arg_types pg_catalog.text[], trigger_rel pg_catalog.oid,
                                        OUT line integer, OUT "column" integer, OUT rule pg_catalog.text,
                                        OUT severity pg_catalog.text, OUT message pg_catalog.text, OUT hint pg_catalog.text,
                                        OUT fix pg_catalog.text, OUT fix_at integer, OUT fix_len integer, OUT fix_with pg_catalog.text)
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
    blk text[] := '{}';         -- open blocks (b, h once in a handler), loops (l), CASEs (c)
    rels jsonb := '{}';         -- relation name or alias -> oid, from FROM, JOIN, UPDATE, INSERT INTO
    rel oid;
    col_bare jsonb := '{}';     -- column name -> kind (JSON null when two relations disagree)
    rr_cols jsonb;              -- relation or alias.column -> kind
    rel_oids oid[] := '{}';
    rel_names text[] := '{}';
    zero_arg text[];            -- schema.function of velmic's parameterless package functions
    oracle_in_path boolean;
    oracle_minus boolean;
    oracle_concat boolean;
    oracle_agg boolean;
    lit text;
    rr record;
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
    -- conversion leaves Oracle's pragma as a comment: the one comment that matters
    FOR rr IN SELECT t.start_pos FROM plvlex.tokens(source, true, false) AS t(start_pos, token, keycode, class, separator, mod)
              WHERE t.class = 'COMMENT' AND t.token ~* 'pragma\s+autonomous_transaction' LOOP
        hits := hits || pg_catalog.jsonb_build_object('p', rr.start_pos, 'rule', 'autonomous_transaction',
            'message', 'the routine was an autonomous transaction in Oracle; PostgreSQL has none, so what it writes is rolled back with its caller',
            'hint', 'write through a separate connection (dblink) or a background worker, or let the caller commit what must survive');
    END LOOP;
    IF n = 0 AND pg_catalog.cardinality(hits) = 0 THEN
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


    -- what schema oracle offers that makes a rule moot once it comes first
    oracle_in_path := 'oracle' = ANY (path);
    oracle_minus := oracle_first AND EXISTS (
        SELECT 1 FROM pg_catalog.pg_operator o
         WHERE o.oprnamespace = (SELECT oid FROM pg_catalog.pg_namespace WHERE nspname = 'oracle')
           AND o.oprname = '-' AND o.oprleft = 'pg_catalog.timestamp'::pg_catalog.regtype
           AND o.oprright = 'pg_catalog.timestamp'::pg_catalog.regtype);
    oracle_concat := oracle_first AND EXISTS (
        SELECT 1 FROM pg_catalog.pg_operator o
         WHERE o.oprnamespace = (SELECT oid FROM pg_catalog.pg_namespace WHERE nspname = 'oracle')
           AND o.oprname = '||' AND o.oprleft = 'pg_catalog.text'::pg_catalog.regtype
           AND o.oprright = 'pg_catalog.text'::pg_catalog.regtype);
    oracle_agg := EXISTS (
        SELECT 1 FROM pg_catalog.pg_proc p
         WHERE p.pronamespace = (SELECT oid FROM pg_catalog.pg_namespace WHERE nspname = 'oracle')
           AND p.proname = 'string_agg' AND p.pronargs = 2
           AND p.proargtypes[0] IN ('pg_catalog.anynonarray'::pg_catalog.regtype, 'pg_catalog.anyelement'::pg_catalog.regtype));
    zero_arg := ARRAY(
        SELECT DISTINCT ns.nspname::pg_catalog.text || '.' || p.proname
          FROM pg_catalog.pg_proc p
          JOIN pg_catalog.pg_namespace ns ON ns.oid = p.pronamespace
          JOIN pg_catalog.pg_depend d ON d.classid = 'pg_catalog.pg_proc'::pg_catalog.regclass AND d.objid = p.oid AND d.deptype = 'e'
          JOIN pg_catalog.pg_extension x ON x.oid = d.refobjid AND x.extname = 'velmic'
         WHERE p.pronargs = p.pronargdefaults AND p.prokind = 'f' AND ns.nspname NOT IN ('public', 'pg_catalog'));

    -- relations the code reads or writes, by name and alias, resolved under
    -- the search_path; their columns type bare and qualified names
    FOR i IN 3 .. n + 2 LOOP
        CONTINUE WHEN NOT (tok[i] IN ('from', 'join', 'update') OR (tok[i] = 'into' AND tok[i - 1] = 'insert'))
                  OR tok[i - 1] = 'distinct' OR mods[i] = 'dq';
        j := i + 1;
        LOOP
            EXIT WHEN cls[j] NOT IN ('IDENT', 'KEYWORD') OR tok[j] IN ('select', 'lateral', 'only', '(');
            IF tok[j + 1] = '.' AND cls[j + 2] IN ('IDENT', 'KEYWORD') THEN
                SELECT c.oid INTO rel FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace ns ON ns.oid = c.relnamespace
                 WHERE ns.nspname = tok[j] AND c.relname = tok[j + 2] AND c.relkind IN ('r', 'v', 'm', 'p', 'f');
                k := j + 3;
                lk := tok[j + 2];
            ELSE
                SELECT c.oid INTO rel FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace ns ON ns.oid = c.relnamespace
                 WHERE c.relname = tok[j] AND c.relkind IN ('r', 'v', 'm', 'p', 'f')
                   AND ns.nspname = ANY (pg_catalog.array_replace(path, '$user', pg_catalog.current_user()::pg_catalog.text))
                 ORDER BY pg_catalog.array_position(pg_catalog.array_replace(path, '$user', pg_catalog.current_user()::pg_catalog.text), ns.nspname::pg_catalog.text)
                 LIMIT 1;
                k := j + 1;
                lk := tok[j];
            END IF;
            IF tok[k] = 'as' THEN
                k := k + 1;
            END IF;
            rk := NULL;
            IF cls[k] = 'IDENT' AND mods[k] <> 'dq' AND tok[k] NOT IN ('where', 'join', 'left', 'right', 'inner', 'outer', 'full', 'cross',
                    'natural', 'on', 'using', 'group', 'order', 'limit', 'offset', 'set', 'values', 'union', 'loop', 'returning',
                    'window', 'having', 'fetch', 'for', 'select', 'default', 'except', 'intersect', 'into') THEN
                rk := tok[k];
                k := k + 1;
            END IF;
            IF rel IS NOT NULL THEN
                rels := rels || pg_catalog.jsonb_build_object(lk, rel) || pg_catalog.jsonb_build_object(COALESCE(rk, lk), rel);
                rel_oids := rel_oids || rel;
                rel_names := rel_names || COALESCE(rk, lk);
            END IF;
            EXIT WHEN tok[k] <> ',' OR tok[i] <> 'from';
            j := k + 1;
        END LOOP;
    END LOOP;
    -- a trigger function's NEW and OLD rows
    IF trigger_rel IS NOT NULL THEN
        rel_oids := rel_oids || ARRAY[trigger_rel, trigger_rel];
        rel_names := rel_names || ARRAY['new', 'old'];
    END IF;
    -- the columns of all of them in one pass: qualified names, and bare
    -- names typed only where every relation that has them agrees
    IF pg_catalog.cardinality(rel_oids) > 0 THEN
        WITH cols AS (
            SELECT r.name, a.attname::pg_catalog.text AS col,
                   velmic_check.type_kind(pg_catalog.format_type(a.atttypid, a.atttypmod)) AS kind, r.name IN ('new', 'old') AND r.n > pg_catalog.cardinality(rel_oids) - 2 AND trigger_rel IS NOT NULL AS row_var
            FROM ROWS FROM (pg_catalog.unnest(rel_oids), pg_catalog.unnest(rel_names)) WITH ORDINALITY AS r(relid, name, n)
            JOIN pg_catalog.pg_attribute a ON a.attrelid = r.relid AND a.attnum > 0 AND NOT a.attisdropped)
        SELECT COALESCE((SELECT pg_catalog.jsonb_object_agg(c.name || '.' || c.col, c.kind) FROM cols c), '{}'),
               COALESCE((SELECT pg_catalog.jsonb_object_agg(b.col, b.kind)
                           FROM (SELECT c.col, CASE WHEN pg_catalog.count(DISTINCT COALESCE(c.kind, '?')) = 1 THEN pg_catalog.min(c.kind) END AS kind
                                   FROM cols c WHERE NOT c.row_var GROUP BY c.col) b), '{}')
          INTO rr_cols, col_bare;
        var_kind := var_kind || rr_cols;
    END IF;
    -- declared variables and parameters hide columns of the same name
    var_kind := col_bare || var_kind;

    FOR i IN 3 .. n + 2 LOOP
        -- PL/pgSQL blocks, handlers, loops and CASEs open at this token
        IF dialect = 'plpgsql' AND mods[i] <> 'dq' AND tok[i - 1] <> '.' THEN
            IF tok[i] = 'begin' AND cls[i] = 'KEYWORD' THEN
                blk := blk || 'b'::pg_catalog.text;
            ELSIF tok[i] = 'exception' AND tok[i + 1] = 'when' AND pg_catalog.cardinality(blk) > 0 THEN
                blk[pg_catalog.cardinality(blk)] := 'h';
            ELSIF tok[i] IN ('case', 'loop') AND tok[i - 1] <> 'end' THEN
                blk := blk || CASE tok[i] WHEN 'case' THEN 'c' ELSE 'l' END;
            ELSIF tok[i] = 'end' AND tok[i + 1] <> 'if' AND pg_catalog.cardinality(blk) > 0 THEN
                blk := blk[1 : pg_catalog.cardinality(blk) - 1];
            END IF;
        END IF;

        -- a name written as a name: not after a dot, not quoted
        IF cls[i] IN ('IDENT', 'KEYWORD') AND mods[i] <> 'dq' AND tok[i - 1] <> '.' THEN
            IF tok[i] IN ('greatest', 'least') AND tok[i + 1] = '(' THEN
                hits := hits || pg_catalog.jsonb_build_object('i', i, 'rule', 'greatest_least',
                    'message', pg_catalog.format('%s(...) here is PostgreSQL''s, which ignores NULL arguments; Oracle''s %s returns NULL when any argument is NULL',
                                                 pg_catalog.upper(tok[i]), pg_catalog.upper(tok[i])),
                    'hint', pg_catalog.format('use oracle.%s(...)', tok[i]),
                    'fix', pg_catalog.format('oracle.%s', tok[i]), 'fa', pos[i], 'fl', 0, 'fw', 'oracle.');
            ELSIF dialect = 'plpgsql' AND tok[i] IN ('sqlstate', 'sqlerrm') AND tok[i + 1] <> '.'
                  AND NOT var_kind ? tok[i] AND NOT 'h' = ANY (blk) THEN
                hits := hits || pg_catalog.jsonb_build_object('i', i, 'rule', 'sqlerrm_outside_handler',
                    'message', pg_catalog.format('%s exists only inside an EXCEPTION handler in PL/pgSQL, so the statement fails here; Oracle gives %s', pg_catalog.upper(tok[i]),
                        CASE tok[i] WHEN 'sqlerrm' THEN '''ORA-0000: normal, successful completion''' ELSE 'SQLCODE 0' END),
                    'hint', pg_catalog.format('use %s outside a handler, or move the code into the handler',
                        CASE tok[i] WHEN 'sqlerrm' THEN '''ORA-0000: normal, successful completion''' ELSE '''00000''' END));
            ELSIF tok[i] IN ('sysdate', 'systimestamp', 'sessiontimezone', 'dbtimezone') AND tok[i + 1] NOT IN ('(', '.')
                  AND NOT var_kind ? tok[i] AND NOT rels ? tok[i] AND tok[i - 1] NOT IN ('as', 'function', '::') THEN
                lit := (SELECT ns.nspname FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace ns ON ns.oid = p.pronamespace
                         WHERE p.proname = tok[i] AND p.pronargs = 0 AND ns.nspname <> 'pg_catalog'
                         ORDER BY pg_catalog.array_position(path, ns.nspname::pg_catalog.text) NULLS LAST, ns.nspname LIMIT 1);
                hits := hits || (pg_catalog.jsonb_build_object('i', i, 'rule', 'call_without_parentheses',
                    'message', pg_catalog.format('%s without parentheses is read as a column or variable in PostgreSQL, not as a call of Oracle''s %s', pg_catalog.upper(tok[i]), pg_catalog.upper(tok[i])),
                    'hint', pg_catalog.format('write %s()', CASE WHEN lit IS NULL OR lit = ANY (path) THEN tok[i] ELSE lit || '.' || tok[i] END))
                    || CASE WHEN lit IS NULL THEN '{}'::pg_catalog.jsonb
                            ELSE pg_catalog.jsonb_build_object('fix', CASE WHEN lit = ANY (path) THEN '' ELSE lit || '.' END || tok[i] || '()',
                                 'fa', pos[i], 'fl', pg_catalog.octet_length(tok[i]),
                                 'fw', CASE WHEN lit = ANY (path) THEN '' ELSE lit || '.' END || tok[i] || '()') END);
            ELSIF tok[i + 1] = '.' AND cls[i + 2] IN ('IDENT', 'KEYWORD') AND mods[i + 2] <> 'dq' AND tok[i + 3] NOT IN ('(', '.')
                  AND tok[i] || '.' || tok[i + 2] = ANY (zero_arg) AND NOT rels ? tok[i] AND NOT var_kind ? tok[i] THEN
                hits := hits || pg_catalog.jsonb_build_object('i', i, 'rule', 'call_without_parentheses',
                    'message', pg_catalog.format('%s.%s without parentheses is read as a column or record field in PostgreSQL, not as a call', tok[i], tok[i + 2]),
                    'hint', pg_catalog.format('write %s.%s()', tok[i], tok[i + 2]),
                    'fix', pg_catalog.format('%s.%s()', tok[i], tok[i + 2]),
                    'fa', pos[i + 2] + pg_catalog.octet_length(tok[i + 2]), 'fl', 0, 'fw', '()');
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
                                                 tok[i], tok[i], pg_catalog.replace(pg_catalog.array_to_string(path, ', '), '$user', '"$user"'), tok[i]),
                    'hint', CASE WHEN search_path = 'pg_catalog'
                                 THEN pg_catalog.format('qualify it as oracle.%s(...) and create the object again (its names were resolved when it was created)', tok[i])
                                 ELSE pg_catalog.format('qualify it as oracle.%s(...), or give the function SET search_path = "$user", public, oracle, pg_catalog', tok[i]) END,
                    'fix', pg_catalog.format('oracle.%s', tok[i]), 'fa', pos[i], 'fl', 0, 'fw', 'oracle.');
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
                IF NOT (oracle_agg AND oracle_in_path)
                   AND ((j = i + 3 AND cls[i + 2] = 'NCONST')
                        OR (cls[i + 2] = 'IDENT' AND velmic_check.operand_edge(tok, cls, mate, i + 2, true) = j - 1
                            AND COALESCE(velmic_check.operand_kind(tok, cls, mate, var_kind, i + 2, true), '') IN ('integer', 'number'))) THEN
                    hits := hits || pg_catalog.jsonb_build_object('i', i, 'rule', 'string_agg_non_text',
                        'message', 'PostgreSQL''s string_agg takes text: of a number the call fails (Oracle''s LISTAGG converted the number to text)',
                        'hint', CASE WHEN oracle_agg THEN 'qualify it as oracle.string_agg(...), which takes any value, or convert the value: string_agg(x::text, sep)'
                                     ELSE 'convert the value: string_agg(x::text, sep), or use listagg(x::text, sep)' END);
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

        -- the empty literal compared, assigned, defaulted or returned; the
        -- converted form of IS NULL, coalesce(x, '') = '', is Oracle's meaning
        IF cls[i] = 'SCONST' AND tok[i] = '' AND mods[i] IN ('qs', 'es', 'dolq')
           AND NOT (tok[i - 1] IN ('=', '<>', '!=') AND tok[i - 2] = ')' AND mate[i - 2] > 0
                    AND tok[mate[i - 2] - 1] IN ('coalesce', 'nvl') AND cls[i - 3] = 'SCONST' AND tok[i - 3] = '')
           AND NOT (tok[i + 1] IN ('=', '<>', '!=') AND tok[i + 2] IN ('coalesce', 'nvl') AND tok[i + 3] = '(' AND mate[i + 3] > 0
                    AND cls[mate[i + 3] - 1] = 'SCONST' AND tok[mate[i + 3] - 1] = '')
           -- IF x = '' THEN x := NULL: code that already turns '' into NULL
           AND NOT (tok[i - 1] = '=' AND tok[i + 1] = 'then' AND cls[i - 2] IN ('IDENT', 'KEYWORD')
                    AND ((tok[i - 3] <> '.' AND tok[i + 2] = tok[i - 2] AND tok[i + 3] = ':' AND tok[i + 4] = '=' AND tok[i + 5] = 'null')
                         OR (tok[i - 3] = '.' AND tok[i + 2] = tok[i - 4] AND tok[i + 3] = '.' AND tok[i + 4] = tok[i - 2]
                             AND tok[i + 5] = ':' AND tok[i + 6] = '=' AND tok[i + 7] = 'null'))) THEN
            IF tok[i - 1] IN ('=', '<>', '!=') AND NOT (tok[i - 1] = '=' AND tok[i - 2] = ':' AND pos[i - 1] = pos[i - 2] + 1)
               OR tok[i + 1] IN ('=', '<>', '!=')
               OR (tok[i - 1] = 'from' AND tok[i - 2] = 'distinct') THEN
                hits := hits || (pg_catalog.jsonb_build_object('i', i, 'rule', 'empty_string',
                    'message', 'the comparison with '''' matches empty strings in PostgreSQL; in Oracle '''' is NULL and the comparison is never true',
                    'hint', 'compare with IS NULL (or IS NOT NULL), or coalesce both sides if empty strings can occur')
                    );
            ELSIF (dialect = 'plpgsql' AND tok[i + 1] = ';'
                   AND ((tok[i - 1] = '=' AND tok[i - 2] = ':' AND pos[i - 1] = pos[i - 2] + 1)
                        OR tok[i - 1] IN ('default', 'return')))
                  OR (dialect = 'sql' AND tok[i - 1] = 'default' AND tok[i + 1] IN ('::', '')) THEN
                hits := hits || (pg_catalog.jsonb_build_object('i', i, 'rule', 'empty_string',
                    'message', 'this gives an empty string in PostgreSQL, NULL in Oracle: a later IS NULL test is false here',
                    'hint', 'use NULL where Oracle''s code meant no value')
                    || CASE WHEN mods[i] = 'qs'
                            THEN pg_catalog.jsonb_build_object('fix', 'NULL', 'fa', pos[i], 'fl', 2, 'fw', 'NULL')
                            ELSE '{}'::pg_catalog.jsonb END);
            END IF;
        END IF;

        -- || with a NULL literal
        IF tok[i] = '||' AND NOT oracle_concat AND (tok[i - 1] = 'null' AND cls[i - 1] = 'KEYWORD' OR tok[i + 1] = 'null' AND cls[i + 1] = 'KEYWORD') THEN
            hits := hits || pg_catalog.jsonb_build_object('i', i, 'rule', 'null_concat',
                'message', '|| with NULL gives NULL in PostgreSQL; Oracle treats NULL as an empty string',
                'hint', 'drop the NULL operand, or use concat(...) which skips NULLs');
        END IF;

        -- assignments: v := v || ... before v has a value
        IF dialect = 'plpgsql' AND tok[i] = '=' AND tok[i - 1] = ':' AND pos[i] = pos[i - 1] + 1
           AND cls[i - 2] = 'IDENT' AND tok[i - 3] <> '.' THEN
            IF tok[i + 1] = tok[i - 2] AND tok[i + 2] = '||' AND NOT oracle_concat AND var_init ? tok[i - 2]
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

        -- the pragma left in the code
        IF tok[i] = 'pragma' AND tok[i + 1] = 'autonomous_transaction' AND mods[i] <> 'dq' THEN
            hits := hits || pg_catalog.jsonb_build_object('i', i, 'rule', 'autonomous_transaction',
                'message', 'the routine was an autonomous transaction in Oracle; PostgreSQL has none (and no PRAGMA), so what it writes is rolled back with its caller',
                'hint', 'write through a separate connection (dblink) or a background worker, or let the caller commit what must survive');
        END IF;

        -- chr(0), also qualified
        IF tok[i] = 'chr' AND mods[i] <> 'dq' AND tok[i + 1] = '(' AND cls[i + 2] = 'NCONST' AND tok[i + 2] ~ '^0+$' AND tok[i + 3] = ')' THEN
            hits := hits || pg_catalog.jsonb_build_object('i', i, 'rule', 'chr_zero',
                'message', 'chr(0) raises "null character not permitted" in PostgreSQL, whose text cannot hold a NUL; Oracle returns the NUL character',
                'hint', 'drop the NUL from the text (Oracle code often uses it as a separator: pick another), or keep binary data in bytea (''\x00''::bytea)');
        END IF;

        -- CURRENT_DATE where a time of day is wanted
        IF tok[i] = 'current_date' AND mods[i] <> 'dq'
           AND ((tok[i + 1] IN ('+', '-') AND ((cls[i + 2] = 'NCONST' AND mods[i + 2] <> 'i') OR tok[i + 3] = '/'))
                OR (tok[i - 1] = '(' AND tok[i - 2] = 'to_char' AND tok[i + 1] = ',' AND cls[i + 2] = 'SCONST'
                    AND tok[i + 2] ~* '(hh|mi|ss)')) THEN
            hits := hits || pg_catalog.jsonb_build_object('i', i, 'rule', 'current_date',
                'message', 'CURRENT_DATE is a date at midnight in PostgreSQL; this code wants the time of day, as Oracle''s SYSDATE has it',
                'hint', 'use sysdate() or localtimestamp(0)');
        END IF;

        -- statement forms of velmic calls inside loops
        IF tok[i] IN ('call', 'perform') AND mods[i] <> 'dq' AND 'l' = ANY (blk) AND cls[i + 1] IN ('IDENT', 'KEYWORD')
           AND tok[i + 2] = '.' AND cls[i + 3] IN ('IDENT', 'KEYWORD') AND tok[i + 4] = '(' THEN
            lit := (SELECT pg_catalog.format('%s.%s', ns.nspname, p.proname)
                      FROM pg_catalog.pg_proc p
                      JOIN pg_catalog.pg_namespace ns ON ns.oid = p.pronamespace
                      JOIN pg_catalog.pg_depend d ON d.classid = 'pg_catalog.pg_proc'::pg_catalog.regclass AND d.objid = p.oid AND d.deptype = 'e'
                      JOIN pg_catalog.pg_extension x ON x.oid = d.refobjid AND x.extname = 'velmic'
                     WHERE ns.nspname = tok[i + 1] AND p.prokind = 'f'
                       AND CASE tok[i] WHEN 'call' THEN p.proname = tok[i + 3] || '_f'
                                       ELSE p.proname = tok[i + 3] AND p.prorettype <> 'pg_catalog.void'::pg_catalog.regtype END
                     LIMIT 1);
            IF lit IS NOT NULL THEN
                hits := hits || pg_catalog.jsonb_build_object('i', i, 'rule', 'slow_call_in_loop',
                    'message', pg_catalog.format('%s %s.%s in a loop runs as a statement each time, 5 to 30 times the cost of an assignment', pg_catalog.upper(tok[i]), tok[i + 1], tok[i + 3]),
                    'hint', pg_catalog.format('assign the function form: v := %s(...)', lit));
            END IF;
        END IF;

        -- dynamic SQL given as a literal
        lit := NULL;
        IF dialect = 'plpgsql' AND tok[i] = 'execute' AND mods[i] <> 'dq' AND cls[i + 1] = 'SCONST' AND tok[i + 2] IN (';', 'using', 'into', '') THEN
            k := i + 1;
            lit := tok[k];
        ELSIF tok[i] = 'dbms_sql' AND tok[i + 1] = '.' AND tok[i + 2] = 'parse' AND tok[i + 3] = '(' AND mate[i + 3] > 0 THEN
            j := i + 4;
            WHILE j < mate[i + 3] AND tok[j] <> ',' LOOP
                IF tok[j] = '(' AND mate[j] > 0 THEN j := mate[j]; END IF;
                j := j + 1;
            END LOOP;
            IF tok[j] = ',' AND cls[j + 1] = 'SCONST' AND tok[j + 2] IN (',', ')') THEN
                k := j + 1;
                lit := tok[k];
            END IF;
        END IF;
        IF lit IS NOT NULL THEN
            IF lit ~* '^\s*(begin|declare)\M' THEN
                hits := hits || pg_catalog.jsonb_build_object('i', k, 'rule', 'dynamic_plsql_block',
                    'message', 'this dynamic SQL is an Oracle anonymous block; PostgreSQL runs it as an SQL statement and fails',
                    'hint', 'run it as DO $$ ... $$ in PL/pgSQL (binds become variables of the block), or call a function that holds the code');
            ELSE
                FOR rr IN SELECT c.rule AS nrule, c.message AS nmessage, c.hint AS nhint
                           FROM velmic_check.check_body(lit, 'sql', search_path, NULL, NULL, NULL) AS c LOOP
                    hits := hits || pg_catalog.jsonb_build_object('i', k, 'rule', rr.nrule,
                        'message', 'in the dynamic SQL: ' || rr.nmessage, 'hint', rr.nhint);
                END LOOP;
            END IF;
        END IF;

        -- divisions: integer by integer, not exact
        IF tok[i] = '/' AND cls[i] = 'OTHERS' THEN
            lk := CASE WHEN cls[i - 1] = 'NCONST' AND mods[i - 1] = 'i' THEN 'integer'
                       WHEN cls[i - 1] = 'IDENT' AND tok[i - 2] <> '::' THEN velmic_check.operand_kind(tok, cls, mate, var_kind, i - 1, false) END;
            rk := CASE WHEN cls[i + 1] = 'NCONST' AND mods[i + 1] = 'i' THEN 'integer'
                       WHEN cls[i + 1] = 'IDENT' AND tok[i + 2] NOT IN ('::', '(') THEN velmic_check.operand_kind(tok, cls, mate, var_kind, i + 1, true) END;
            IF lk = 'integer' AND rk = 'integer' AND tok[i + 2] <> '::' AND tok[i - 2] NOT IN ('*', '/', '::')
               AND NOT (cls[i - 1] = 'NCONST' AND cls[i + 1] = 'NCONST'
                        AND (tok[i + 1]::pg_catalog.numeric = 0
                             OR tok[i - 1]::pg_catalog.numeric % tok[i + 1]::pg_catalog.numeric = 0)) THEN
                hits := hits || (pg_catalog.jsonb_build_object('i', i, 'rule', 'integer_division',
                    'message', pg_catalog.format('%s/%s divides integers, so PostgreSQL drops the fraction; Oracle keeps it%s',
                        tok[i - 1], tok[i + 1],
                        CASE WHEN velmic_check.operand_kind(tok, cls, mate, var_kind, i - 3, false) IN ('date', 'timestamp')
                                  AND tok[i - 2] IN ('+', '-')
                             THEN ' (in date arithmetic this adds whole days only)' ELSE '' END),
                    'hint', pg_catalog.format('make one side numeric: %s/%s.0, or ::numeric', tok[i - 1], tok[i + 1]))
                    || CASE WHEN oracle_in_path AND cls[i - 1] = 'NCONST' AND cls[i + 1] = 'NCONST' AND tok[i - 2] IN ('+', '-')
                                 AND velmic_check.operand_kind(tok, cls, mate, var_kind, i - 3, false) IN ('date', 'timestamp')
                            THEN pg_catalog.jsonb_build_object('fix', pg_catalog.format('%s/%s.0', tok[i - 1], tok[i + 1]),
                                     'fa', pos[i + 1] + pg_catalog.octet_length(tok[i + 1]), 'fl', 0, 'fw', '.0')
                            ELSE '{}'::pg_catalog.jsonb END);
            END IF;
        END IF;

        -- subtraction of two dates or timestamps used as a number
        IF tok[i] = '-' AND cls[i] = 'OTHERS' THEN
            lk := velmic_check.operand_kind(tok, cls, mate, var_kind, i - 1, false);
            rk := velmic_check.operand_kind(tok, cls, mate, var_kind, i + 1, true);
            IF lk IN ('date', 'timestamp') AND rk IN ('date', 'timestamp') AND 'timestamp' IN (lk, rk) AND NOT oracle_minus THEN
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
    FOR h IN SELECT x FROM pg_catalog.unnest(hits) AS x
              ORDER BY COALESCE((x ->> 'p')::pg_catalog.int4, pos[(x ->> 'i')::pg_catalog.int4]) LOOP
        j := COALESCE((h ->> 'p')::pg_catalog.int4, pos[(h ->> 'i')::pg_catalog.int4]);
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
        fix := h ->> 'fix';
        fix_at := (h ->> 'fa')::pg_catalog.int4;
        fix_len := (h ->> 'fl')::pg_catalog.int4;
        fix_with := h ->> 'fw';
        RETURN NEXT;
    END LOOP;
END
$body$;
COMMENT ON FUNCTION velmic_check.check_body(pg_catalog.text, pg_catalog.text, pg_catalog.text, pg_catalog.text[], pg_catalog.text[], pg_catalog.oid) IS 'Checks one body for places where PostgreSQL differs from Oracle, given its parameters and search_path, with the byte range and text of each certain fix';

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
        ELSIF (cls[i] = 'IDENT' OR tok[i] IN ('new', 'old')) AND tok[i + 1] = '.' AND cls[i + 2] IN ('IDENT', 'KEYWORD') AND tok[i + 3] NOT IN ('(', '.') THEN
            i := i + 2;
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
    ELSIF cls[i] IN ('IDENT', 'KEYWORD') AND tok[i - 1] = '.' AND (cls[i - 2] = 'IDENT' OR tok[i - 2] IN ('new', 'old')) AND tok[i - 3] <> '.' THEN
        i := i - 2;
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
    IF e = s + 2 AND tok[s + 1] = '.' AND tok[s - 1] <> '.' AND tok[e + 1] <> '.' THEN
        RETURN var_kind ->> (tok[s] || '.' || tok[e]);
    END IF;
    RETURN NULL;
END
$$;
COMMENT ON FUNCTION velmic_check.operand_kind(pg_catalog.text[], pg_catalog.text[], integer[], jsonb, integer, boolean) IS 'Guesses the kind of an operand from the code around it for velmic_check';

-- Where the session's search_path comes from. The entry points below carry
-- no SET clause so that they see the caller's setting, not the checker's
-- pinned one; every name in them is qualified.
CREATE FUNCTION velmic_check.path_source()
RETURNS pg_catalog.text
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
    SELECT CASE WHEN s.source OPERATOR(pg_catalog.=) 'database' THEN 'database setting'
                WHEN s.source OPERATOR(pg_catalog.=) 'user' THEN 'role setting'
                WHEN s.source OPERATOR(pg_catalog.=) 'database user' THEN 'database and role setting'
                WHEN s.source OPERATOR(pg_catalog.=) 'default' THEN 'server default'
                WHEN s.source OPERATOR(pg_catalog.=) 'configuration file' THEN 'server configuration'
                ELSE 'session' END
    FROM pg_catalog.pg_settings s WHERE s.name OPERATOR(pg_catalog.=) 'search_path'
$$;
COMMENT ON FUNCTION velmic_check.path_source() IS 'Says where the session''s search_path comes from, for velmic_check reports';

-- Checks source text as a body in dialect plpgsql or sql, under the given
-- search_path (the session's when NULL).
CREATE FUNCTION velmic_check.code(source pg_catalog.text, dialect pg_catalog.text DEFAULT 'plpgsql', search_path pg_catalog.text DEFAULT NULL,
                                  OUT line integer, OUT "column" integer, OUT rule pg_catalog.text,
                                  OUT severity pg_catalog.text, OUT message pg_catalog.text, OUT hint pg_catalog.text,
                                  OUT fix pg_catalog.text)
RETURNS SETOF pg_catalog.record
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
    SELECT c.line, c."column", c.rule, c.severity, c.message, c.hint, c.fix
    FROM velmic_check.check_body($1, $2, COALESCE($3, pg_catalog.current_setting('search_path')),
                                 NULL::pg_catalog.text[], NULL::pg_catalog.text[], NULL::pg_catalog.oid) AS c
$$;
COMMENT ON FUNCTION velmic_check.code(pg_catalog.text, pg_catalog.text, pg_catalog.text) IS 'Reports where code would behave differently in PostgreSQL than in Oracle';

-- Applies fixes given as [{"at": byte offset, "len": bytes, "with": text}]
-- from the last to the first; one that overlaps a later one is left out.
CREATE FUNCTION velmic_check.apply_fixes(source pg_catalog.text, fixes pg_catalog.jsonb)
RETURNS pg_catalog.text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    enc text := pg_catalog.getdatabaseencoding();
    b bytea := pg_catalog.convert_to(source, enc);
    f jsonb;
    limit_at integer := pg_catalog.octet_length(b) + 1;
BEGIN
    FOR f IN SELECT x FROM pg_catalog.jsonb_array_elements(COALESCE(fixes, '[]')) AS x
              ORDER BY (x ->> 'at')::pg_catalog.int4 DESC LOOP
        CONTINUE WHEN (f ->> 'at')::pg_catalog.int4 + (f ->> 'len')::pg_catalog.int4 > limit_at;
        b := pg_catalog.overlay(b, pg_catalog.convert_to(f ->> 'with', enc), (f ->> 'at')::pg_catalog.int4 + 1, (f ->> 'len')::pg_catalog.int4);
        limit_at := (f ->> 'at')::pg_catalog.int4;
    END LOOP;
    RETURN pg_catalog.convert_from(b, enc);
END
$$;
COMMENT ON FUNCTION velmic_check.apply_fixes(pg_catalog.text, pg_catalog.jsonb) IS 'Applies byte-range replacements to a text for velmic_check.fixed';

-- The source with every certain fix applied (the findings whose fix column
-- is set); everything else is left as written. Nothing in the database is
-- changed.
CREATE FUNCTION velmic_check.fixed(source pg_catalog.text, dialect pg_catalog.text DEFAULT 'plpgsql', search_path pg_catalog.text DEFAULT NULL)
RETURNS pg_catalog.text
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
    SELECT velmic_check.apply_fixes($1, (
        SELECT pg_catalog.jsonb_agg(pg_catalog.jsonb_build_object('at', c.fix_at, 'len', c.fix_len, 'with', c.fix_with))
        FROM velmic_check.check_body($1, $2, COALESCE($3, pg_catalog.current_setting('search_path')),
                                     NULL::pg_catalog.text[], NULL::pg_catalog.text[], NULL::pg_catalog.oid) AS c
        WHERE c.fix_with IS NOT NULL))
$$;
COMMENT ON FUNCTION velmic_check.fixed(pg_catalog.text, pg_catalog.text, pg_catalog.text) IS 'Returns code with the certain velmic_check fixes applied, without changing the database';

-- The text of a routine's body to check: its source, or for a BEGIN ATOMIC
-- body PostgreSQL's definition, deparsed under the pinned search_path so
-- that every name outside pg_catalog comes out qualified.
CREATE FUNCTION velmic_check.routine_source(fn pg_catalog.oid)
RETURNS pg_catalog.text
LANGUAGE sql STABLE STRICT PARALLEL SAFE
SET search_path = pg_catalog, pg_temp
AS $$
    SELECT CASE WHEN p.prosqlbody IS NULL THEN p.prosrc ELSE pg_catalog.pg_get_functiondef(p.oid) END
    FROM pg_catalog.pg_proc p WHERE p.oid = $1
$$;
COMMENT ON FUNCTION velmic_check.routine_source(pg_catalog.oid) IS 'Returns the body velmic_check reads for a routine';

-- Checks the body of one SQL or PL/pgSQL function or procedure, under its own
-- search_path setting (the caller's session path when it has none; a BEGIN
-- ATOMIC body as PostgreSQL resolved it); lines count from the start of the
-- body as PL/pgSQL's error context counts them.
CREATE FUNCTION velmic_check.function(fn pg_catalog.regprocedure,
                                      OUT routine pg_catalog.regprocedure, OUT line integer, OUT "column" integer,
                                      OUT rule pg_catalog.text, OUT severity pg_catalog.text, OUT message pg_catalog.text, OUT hint pg_catalog.text,
                                      OUT fix pg_catalog.text, OUT search_path pg_catalog.text, OUT path_source pg_catalog.text)
RETURNS SETOF pg_catalog.record
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
    SELECT p.oid::pg_catalog.regprocedure, c.line, c."column", c.rule, c.severity, c.message, c.hint, c.fix,
           sp.path, sp.source
    FROM pg_catalog.pg_proc p
    JOIN pg_catalog.pg_language l ON l.oid OPERATOR(pg_catalog.=) p.prolang
    CROSS JOIN LATERAL (
        SELECT 'pg_catalog' AS path, 'stored body (names resolved when it was created)' AS source
        WHERE p.prosqlbody IS NOT NULL
        UNION ALL
        SELECT pg_catalog.substr(cfg, 13), 'routine setting'
        FROM pg_catalog.unnest(p.proconfig) AS cfg
        WHERE cfg OPERATOR(pg_catalog.~~) 'search_path=%'
        UNION ALL SELECT pg_catalog.current_setting('search_path'), velmic_check.path_source()
        LIMIT 1) sp
    CROSS JOIN LATERAL velmic_check.check_body(
        velmic_check.routine_source(p.oid), l.lanname, sp.path,
        ARRAY(SELECT a.name FROM pg_catalog.unnest(p.proargnames) WITH ORDINALITY AS "a"(name, n) ORDER BY a.n),
        ARRAY(SELECT pg_catalog.format_type(t.type, NULL)
              FROM pg_catalog.unnest(COALESCE(p.proallargtypes, p.proargtypes::pg_catalog.oid[]))
                   WITH ORDINALITY AS "t"(type, n) ORDER BY t.n),
        (SELECT CASE WHEN pg_catalog.count(DISTINCT g.tgrelid) OPERATOR(pg_catalog.=) 1 THEN pg_catalog.min(g.tgrelid) END
         FROM pg_catalog.pg_trigger g WHERE g.tgfoid OPERATOR(pg_catalog.=) p.oid)) AS c
    WHERE p.oid OPERATOR(pg_catalog.=) $1 AND l.lanname OPERATOR(pg_catalog.=) ANY (ARRAY['plpgsql', 'sql'])
$$;
COMMENT ON FUNCTION velmic_check.function(pg_catalog.regprocedure) IS 'Reports where the body of a SQL or PL/pgSQL routine would behave differently than in Oracle';

-- Checks every SQL and PL/pgSQL routine of a schema that belongs to no extension.
CREATE FUNCTION velmic_check.schema(schema_name pg_catalog.name,
                                    OUT routine pg_catalog.regprocedure, OUT line integer, OUT "column" integer,
                                    OUT rule pg_catalog.text, OUT severity pg_catalog.text, OUT message pg_catalog.text, OUT hint pg_catalog.text,
                                    OUT fix pg_catalog.text, OUT search_path pg_catalog.text, OUT path_source pg_catalog.text)
RETURNS SETOF pg_catalog.record
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
    SELECT c.routine, c.line, c."column", c.rule, c.severity, c.message, c.hint, c.fix, c.search_path, c.path_source
    FROM pg_catalog.pg_proc p
    CROSS JOIN LATERAL velmic_check.function(p.oid::pg_catalog.regprocedure) AS c
    WHERE p.pronamespace OPERATOR(pg_catalog.=) (SELECT n.oid FROM pg_catalog.pg_namespace n WHERE n.nspname OPERATOR(pg_catalog.=) $1)
      AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d
                      WHERE d.classid OPERATOR(pg_catalog.=) 'pg_catalog.pg_proc'::pg_catalog.regclass
                        AND d.objid OPERATOR(pg_catalog.=) p.oid AND d.deptype OPERATOR(pg_catalog.=) 'e')
    ORDER BY c.routine::pg_catalog.text, c.line, c."column"
$$;
COMMENT ON FUNCTION velmic_check.schema(pg_catalog.name) IS 'Reports the places in a schema''s SQL and PL/pgSQL routines that would behave differently than in Oracle';

-- The schemas a report covers: those given, or every schema but the
-- system's and the extensions'.
CREATE FUNCTION velmic_check.target_schemas(schemas pg_catalog.name[])
RETURNS SETOF pg_catalog.name
LANGUAGE sql STABLE PARALLEL SAFE
SET search_path = pg_catalog, pg_temp
AS $$
    SELECT n.nspname
    FROM pg_catalog.pg_namespace n
    WHERE CASE WHEN $1 IS NULL
               THEN n.nspname !~ '^(pg_|information_schema$)'
                    AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d
                                    WHERE d.classid = 'pg_catalog.pg_namespace'::pg_catalog.regclass
                                      AND d.objid = n.oid AND d.deptype = 'e')
               ELSE n.nspname = ANY ($1) END
$$;
COMMENT ON FUNCTION velmic_check.target_schemas(pg_catalog.name[]) IS 'Lists the schemas a velmic_check report covers';

-- Stored expressions of the given schemas, deparsed under the pinned
-- search_path so that every name outside pg_catalog comes out qualified:
-- views, materialized views, DEFAULTs, generated columns, CHECKs and
-- expression indexes that belong to no extension.
CREATE FUNCTION velmic_check.stored_expressions(schemas pg_catalog.name[],
                                                OUT object_type pg_catalog.text, OUT object pg_catalog.text, OUT source pg_catalog.text)
RETURNS SETOF pg_catalog.record
LANGUAGE sql STABLE PARALLEL SAFE
SET search_path = pg_catalog, pg_temp
AS $$
    WITH rels AS (
        SELECT c.oid, c.relkind
        FROM pg_catalog.pg_class c
        WHERE c.relnamespace IN (SELECT n.oid FROM pg_catalog.pg_namespace n
                                 WHERE n.nspname IN (SELECT velmic_check.target_schemas($1)))
          AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d
                          WHERE d.classid = 'pg_catalog.pg_class'::pg_catalog.regclass
                            AND d.objid = c.oid AND d.deptype = 'e'))
    SELECT CASE r.relkind WHEN 'v' THEN 'view' ELSE 'materialized view' END, r.oid::pg_catalog.regclass::pg_catalog.text,
           pg_catalog.pg_get_viewdef(r.oid)
    FROM rels r WHERE r.relkind IN ('v', 'm')
    UNION ALL
    SELECT CASE WHEN a.attgenerated = 's' THEN 'generated column' ELSE 'default' END,
           pg_catalog.format('%s.%I', r.oid::pg_catalog.regclass, a.attname),
           CASE WHEN a.attgenerated = 's' THEN '' ELSE 'DEFAULT ' END || pg_catalog.pg_get_expr(ad.adbin, ad.adrelid)
    FROM rels r
    JOIN pg_catalog.pg_attrdef ad ON ad.adrelid = r.oid
    JOIN pg_catalog.pg_attribute a ON a.attrelid = ad.adrelid AND a.attnum = ad.adnum
    UNION ALL
    SELECT 'check', pg_catalog.format('%s %I', r.oid::pg_catalog.regclass, k.conname), pg_catalog.pg_get_constraintdef(k.oid)
    FROM rels r JOIN pg_catalog.pg_constraint k ON k.conrelid = r.oid AND k.contype = 'c'
    UNION ALL
    SELECT 'check', pg_catalog.format('%s %I', k.contypid::pg_catalog.regtype, k.conname), pg_catalog.pg_get_constraintdef(k.oid)
    FROM pg_catalog.pg_constraint k
    JOIN pg_catalog.pg_type t ON t.oid = k.contypid
    WHERE k.contype = 'c' AND t.typnamespace IN (SELECT n.oid FROM pg_catalog.pg_namespace n
                                                 WHERE n.nspname IN (SELECT velmic_check.target_schemas($1)))
      AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d
                      WHERE d.classid = 'pg_catalog.pg_type'::pg_catalog.regclass AND d.objid = t.oid AND d.deptype = 'e')
    UNION ALL
    SELECT 'index', i.indexrelid::pg_catalog.regclass::pg_catalog.text, pg_catalog.pg_get_indexdef(i.indexrelid)
    FROM rels r JOIN pg_catalog.pg_index i ON i.indrelid = r.oid
    WHERE i.indexprs IS NOT NULL OR i.indpred IS NOT NULL
$$;
COMMENT ON FUNCTION velmic_check.stored_expressions(pg_catalog.name[]) IS 'Lists the views, defaults, generated columns, checks and expression indexes velmic_check reads';

-- Stored expressions that call a velmic function which is not IMMUTABLE:
-- indexes and generated columns of them do not survive a dump/restore or
-- pg_upgrade, and all of them follow velmic settings at run time.
CREATE FUNCTION velmic_check.stable_dependencies(schemas pg_catalog.name[],
                                                 OUT object_type pg_catalog.text, OUT object pg_catalog.text,
                                                 OUT severity pg_catalog.text, OUT fn pg_catalog.regprocedure)
RETURNS SETOF pg_catalog.record
LANGUAGE sql STABLE PARALLEL SAFE
SET search_path = pg_catalog, pg_temp
AS $$
    WITH velmic_fn AS (
        SELECT p.oid
        FROM pg_catalog.pg_proc p
        JOIN pg_catalog.pg_depend x ON x.classid = 'pg_catalog.pg_proc'::pg_catalog.regclass AND x.objid = p.oid AND x.deptype = 'e'
        JOIN pg_catalog.pg_extension e ON e.oid = x.refobjid AND e.extname = 'velmic'
        WHERE p.provolatile <> 'i'),
    uses AS (
        SELECT DISTINCT d.classid, d.objid, d.refobjid
        FROM pg_catalog.pg_depend d
        WHERE d.refclassid = 'pg_catalog.pg_proc'::pg_catalog.regclass AND d.refobjid IN (SELECT oid FROM velmic_fn)
          AND d.deptype = 'n'),
    found AS (
        SELECT CASE c.relkind WHEN 'v' THEN 'view' ELSE 'materialized view' END AS object_type,
               c.oid::pg_catalog.regclass::pg_catalog.text AS object, c.relnamespace AS nsp, c.oid AS relid, u.refobjid
        FROM uses u JOIN pg_catalog.pg_rewrite w ON u.classid = 'pg_catalog.pg_rewrite'::pg_catalog.regclass AND w.oid = u.objid
        JOIN pg_catalog.pg_class c ON c.oid = w.ev_class
        UNION ALL
        SELECT 'index', c.oid::pg_catalog.regclass::pg_catalog.text, c.relnamespace, c.oid, u.refobjid
        FROM uses u JOIN pg_catalog.pg_class c ON u.classid = 'pg_catalog.pg_class'::pg_catalog.regclass AND c.oid = u.objid
        WHERE c.relkind IN ('i', 'I')
        UNION ALL
        SELECT CASE WHEN a.attgenerated = 's' THEN 'generated column' ELSE 'default' END,
               pg_catalog.format('%s.%I', c.oid::pg_catalog.regclass, a.attname), c.relnamespace, c.oid, u.refobjid
        FROM uses u JOIN pg_catalog.pg_attrdef ad ON u.classid = 'pg_catalog.pg_attrdef'::pg_catalog.regclass AND ad.oid = u.objid
        JOIN pg_catalog.pg_attribute a ON a.attrelid = ad.adrelid AND a.attnum = ad.adnum
        JOIN pg_catalog.pg_class c ON c.oid = ad.adrelid
        UNION ALL
        SELECT 'check', pg_catalog.format('%s %I', COALESCE(k.conrelid::pg_catalog.regclass::pg_catalog.text, k.contypid::pg_catalog.regtype::pg_catalog.text), k.conname),
               k.connamespace, COALESCE(NULLIF(k.conrelid, 0), k.contypid), u.refobjid
        FROM uses u JOIN pg_catalog.pg_constraint k ON u.classid = 'pg_catalog.pg_constraint'::pg_catalog.regclass AND k.oid = u.objid)
    SELECT f.object_type, f.object,
           CASE WHEN f.object_type IN ('index', 'generated column') THEN 'error'
                WHEN f.object_type = 'check' THEN 'warning' ELSE 'info' END,
           f.refobjid::pg_catalog.regprocedure
    FROM found f
    WHERE f.nsp IN (SELECT n.oid FROM pg_catalog.pg_namespace n WHERE n.nspname IN (SELECT velmic_check.target_schemas($1)))
      AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d
                      WHERE d.objid = f.relid AND d.deptype = 'e'
                        AND d.classid IN ('pg_catalog.pg_class'::pg_catalog.regclass, 'pg_catalog.pg_type'::pg_catalog.regclass))
$$;
COMMENT ON FUNCTION velmic_check.stable_dependencies(pg_catalog.name[]) IS 'Lists stored expressions that call velmic functions which are not IMMUTABLE';

-- Every finding of the given schemas (all but the system's and the
-- extensions' when NULL), one row each: routines under the search_path they
-- run with, stored expressions as PostgreSQL resolved them when they were
-- created.
CREATE FUNCTION velmic_check.findings(schemas pg_catalog.name[] DEFAULT NULL,
                                      OUT object_type pg_catalog.text, OUT object pg_catalog.text, OUT line integer, OUT "column" integer,
                                      OUT rule pg_catalog.text, OUT severity pg_catalog.text, OUT message pg_catalog.text, OUT hint pg_catalog.text,
                                      OUT fix pg_catalog.text, OUT search_path pg_catalog.text, OUT path_source pg_catalog.text)
RETURNS SETOF pg_catalog.record
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
    SELECT x.object_type, x.object, x.line, x."column", x.rule, x.severity, x.message, x.hint, x.fix, x.search_path, x.path_source FROM (
        SELECT CASE WHEN p.prokind OPERATOR(pg_catalog.=) 'p' THEN 'procedure' ELSE 'function' END AS object_type, f.routine::pg_catalog.text AS object,
               f.line, f."column", f.rule, f.severity, f.message, f.hint, f.fix, f.search_path, f.path_source
        FROM velmic_check.target_schemas($1) AS "t"(nspname)
        CROSS JOIN LATERAL velmic_check.schema(t.nspname) AS f
        JOIN pg_catalog.pg_proc p ON p.oid OPERATOR(pg_catalog.=) f.routine
        UNION ALL
        SELECT s.object_type, s.object, c.line, c."column", c.rule, c.severity, c.message, c.hint, c.fix,
               'pg_catalog', 'stored expression (names resolved when it was created)'
        FROM velmic_check.stored_expressions($1) AS s
        CROSS JOIN LATERAL velmic_check.check_body(s.source, 'sql', 'pg_catalog', NULL::pg_catalog.text[], NULL::pg_catalog.text[], NULL::pg_catalog.oid) AS c
        UNION ALL
        SELECT d.object_type, d.object, NULL::pg_catalog.int4, NULL::pg_catalog.int4, 'stable_in_stored_expression', d.severity,
               pg_catalog.format('%s calls %s, which is not IMMUTABLE: %s', d.object_type, d.fn,
                   CASE WHEN d.object_type OPERATOR(pg_catalog.=) ANY (ARRAY['index', 'generated column'])
                        THEN 'the next dump/restore or pg_upgrade of the database fails on it, and its stored values follow the velmic settings in force when each row was written'
                        WHEN d.object_type OPERATOR(pg_catalog.=) 'check'
                        THEN 'whether a row passes depends on the velmic settings of the session that writes it'
                        ELSE 'its result follows the velmic settings of the session that reads it' END),
               'give the expression an IMMUTABLE function of fixed meaning (or a wrapper of your own that pins the setting), or drop and recreate the object',
               NULL::pg_catalog.text, NULL::pg_catalog.text, NULL::pg_catalog.text
        FROM velmic_check.stable_dependencies($1) AS d) x
    ORDER BY x.object_type, x.object, x.line, x."column", x.rule
$$;
COMMENT ON FUNCTION velmic_check.findings(pg_catalog.name[]) IS 'Returns every velmic_check finding of whole schemas, one row each: routines, views, defaults, checks, generated columns and indexes';

-- A report over the given schemas for people: the search_path used, one
-- line per finding as "object:line:column severity rule: message (hint)",
-- then counts per rule and per severity.
CREATE FUNCTION velmic_check.report(schemas pg_catalog.name[] DEFAULT NULL)
RETURNS SETOF pg_catalog.text
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
    WITH found AS (SELECT f.object_type, f.object, f.line, f."column", f.rule, f.severity, f.message, f.hint, f.fix, f.search_path, f.path_source
                   FROM velmic_check.findings($1) AS f),
    labelled AS (
        SELECT f.object_type, f.object, f.line, f."column", f.rule, f.severity, f.message, f.hint, f.fix, f.search_path, f.path_source, CASE WHEN f.object_type OPERATOR(pg_catalog.=) ANY (ARRAY['function', 'procedure']) THEN f.object ELSE f.object_type OPERATOR(pg_catalog.||) ' ' OPERATOR(pg_catalog.||) f.object END
                    OPERATOR(pg_catalog.||) COALESCE(':' OPERATOR(pg_catalog.||) f.line OPERATOR(pg_catalog.||) ':' OPERATOR(pg_catalog.||) f."column", '') AS place
        FROM found f)
    SELECT x.text FROM (
        SELECT 0 AS part, '' AS k1, 0 AS k2, 0 AS k3,
               pg_catalog.format('search_path %s (%s); routines with their own SET search_path are checked under it',
                                 pg_catalog.current_setting('search_path'), velmic_check.path_source()) AS text
        UNION ALL
        SELECT 1, l.object_type OPERATOR(pg_catalog.||) l.object, COALESCE(l.line, 0), COALESCE(l."column", 0),
               pg_catalog.format('%s %s %s: %s (%s)%s%s', l.place, l.severity, l.rule, l.message, l.hint,
                                 CASE WHEN l.fix IS NOT NULL THEN ' [fix: ' OPERATOR(pg_catalog.||) l.fix OPERATOR(pg_catalog.||) ']' ELSE '' END,
                                 CASE WHEN l.path_source OPERATOR(pg_catalog.=) 'routine setting'
                                      THEN ' [search_path ' OPERATOR(pg_catalog.||) l.search_path OPERATOR(pg_catalog.||) ']' ELSE '' END)
        FROM labelled l
        UNION ALL
        SELECT 2, f.rule, 0, 0, pg_catalog.format('%s: %s', f.rule, pg_catalog.count(f.rule))
        FROM found f GROUP BY f.rule
        UNION ALL
        SELECT 3, '', CASE WHEN f.severity OPERATOR(pg_catalog.=) 'error' THEN 1 WHEN f.severity OPERATOR(pg_catalog.=) 'warning' THEN 2 ELSE 3 END, 0,
               pg_catalog.format('%s: %s', f.severity, pg_catalog.count(f.rule))
        FROM found f GROUP BY f.severity
        UNION ALL
        SELECT 4, '', 0, 0, pg_catalog.format('%s findings in %s objects, %s with a fix', pg_catalog.count(f.rule),
                                             pg_catalog.count(DISTINCT f.object_type OPERATOR(pg_catalog.||) f.object),
                                             pg_catalog.count(f.fix))
        FROM found f) x
    ORDER BY x.part, x.k1, x.k2, x.k3
$$;
COMMENT ON FUNCTION velmic_check.report(pg_catalog.name[]) IS 'Prints the velmic_check findings of whole schemas as object:line:column lines with counts per rule and per severity';

-- The same findings for tools, in the shape of a SARIF 2.1.0 log: one
-- result per finding, the rules in the driver, levels error, warning and
-- note.
CREATE FUNCTION velmic_check.report_json(schemas pg_catalog.name[] DEFAULT NULL)
RETURNS pg_catalog.jsonb
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
    SELECT pg_catalog.jsonb_build_object(
        'version', '2.1.0',
        'runs', pg_catalog.jsonb_build_array(pg_catalog.jsonb_build_object(
            'tool', pg_catalog.jsonb_build_object('driver', pg_catalog.jsonb_build_object(
                'name', 'velmic_check',
                'rules', (SELECT pg_catalog.jsonb_agg(pg_catalog.jsonb_build_object(
                                     'id', r.rule, 'shortDescription', pg_catalog.jsonb_build_object('text', r.reports),
                                     'defaultConfiguration', pg_catalog.jsonb_build_object('level',
                                         CASE WHEN r.severity OPERATOR(pg_catalog.=) 'info' THEN 'note' ELSE r.severity END)) ORDER BY r.rule)
                          FROM velmic_check.rules r))),
            'properties', pg_catalog.jsonb_build_object('search_path', pg_catalog.current_setting('search_path'),
                                                        'path_source', velmic_check.path_source()),
            'results', COALESCE((
                SELECT pg_catalog.jsonb_agg(pg_catalog.jsonb_strip_nulls(pg_catalog.jsonb_build_object(
                           'ruleId', f.rule,
                           'level', CASE WHEN f.severity OPERATOR(pg_catalog.=) 'info' THEN 'note' ELSE f.severity END,
                           'message', pg_catalog.jsonb_build_object('text', f.message),
                           'locations', pg_catalog.jsonb_build_array(pg_catalog.jsonb_build_object(
                               'logicalLocations', pg_catalog.jsonb_build_array(pg_catalog.jsonb_build_object(
                                   'fullyQualifiedName', f.object, 'kind', f.object_type)),
                               'physicalLocation', CASE WHEN f.line IS NOT NULL THEN pg_catalog.jsonb_build_object(
                                   'region', pg_catalog.jsonb_build_object('startLine', f.line, 'startColumn', f."column")) END)),
                           'properties', pg_catalog.jsonb_build_object('hint', f.hint, 'fix', f.fix,
                                                                       'search_path', f.search_path, 'path_source', f.path_source)))
                       ORDER BY f.object_type, f.object, f.line, f."column")
                FROM velmic_check.findings($1) AS f), '[]'::pg_catalog.jsonb))))
$$;
COMMENT ON FUNCTION velmic_check.report_json(pg_catalog.name[]) IS 'Returns the velmic_check findings of whole schemas as a SARIF-shaped JSON log for tools';
