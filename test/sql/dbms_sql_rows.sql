-- dbms_sql.fetch_all_f: the remaining rows of an executed query, each read
-- into a value of the caller's type as column_value reads its columns.
CREATE TYPE dsr_pair AS (n integer, t text);
CREATE TYPE dsr_triple AS (n integer, t text, x integer);
CREATE TABLE dsr_t (n integer, t text);
INSERT INTO dsr_t VALUES (1, 'one'), (NULL, NULL), (3, 'three'), (4, NULL);

-- Opens a cursor over dsr_t with both columns defined and executes it.
CREATE FUNCTION dsr_open() RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
    c integer := dbms_sql.open_cursor();
BEGIN
    PERFORM dbms_sql.parse(c, 'SELECT n, t FROM dsr_t ORDER BY n NULLS FIRST');
    PERFORM dbms_sql.define_column(c, 1, NULL::integer);
    PERFORM dbms_sql.define_column(c, 2, NULL::text);
    PERFORM dbms_sql.execute(c);
    RETURN c;
END $$;

-- every row, the one of NULLs too; afterwards the cursor is at its end
DO $$
DECLARE
    c integer := dsr_open();
    r dsr_pair;
    seen text := '';
BEGIN
    FOR r IN SELECT * FROM dbms_sql.fetch_all_f(c, NULL::dsr_pair) LOOP
        seen := seen || coalesce(r.n::text, '-') || ':' || coalesce(r.t, '-') || ' ';
    END LOOP;
    RAISE NOTICE 'rows: %, fetch_rows after: %, last_row_count: %', seen, dbms_sql.fetch_rows(c),
        dbms_sql.last_row_count();
    PERFORM dbms_sql.close_cursor(c);
END $$;

-- after a fetch_rows the set holds the rest; a scalar type takes column 1
DO $$
DECLARE
    c integer := dsr_open();
BEGIN
    PERFORM dbms_sql.fetch_rows(c);
    RAISE NOTICE 'rest: %', (SELECT string_agg(coalesce(v::text, '-'), ',') FROM dbms_sql.fetch_all_f(c, NULL::integer) v);
    PERFORM dbms_sql.close_cursor(c);
END $$;

-- a column defined as a domain is checked on every row, not only the first
CREATE DOMAIN dsr_positive AS integer CHECK (VALUE > 0);
DO $$
DECLARE
    c integer := dbms_sql.open_cursor();
BEGIN
    PERFORM dbms_sql.parse(c, 'SELECT v FROM (VALUES (1), (2), (-5)) s(v)');
    PERFORM dbms_sql.define_column(c, 1, NULL::dsr_positive);
    PERFORM dbms_sql.execute(c);
    PERFORM count(*) FROM dbms_sql.fetch_all_f(c, NULL::dsr_positive);
END $$;

-- errors: a field of another type than its column's definition (before
-- any row is taken), an array column, a cursor not executed
DO $$
DECLARE
    c integer := dsr_open();
BEGIN
    BEGIN
        PERFORM dbms_sql.fetch_all_f(c, NULL::bigint);
    EXCEPTION WHEN OTHERS THEN
        RAISE NOTICE '%', SQLERRM;
    END;
    BEGIN
        PERFORM dbms_sql.fetch_all_f(c, NULL::dsr_triple);
    EXCEPTION WHEN OTHERS THEN
        RAISE NOTICE '%', SQLERRM;
    END;
    RAISE NOTICE 'rows left: %', (SELECT count(*) FROM dbms_sql.fetch_all_f(c, NULL::integer));
END $$;
DO $$
DECLARE
    c integer := dbms_sql.open_cursor();
BEGIN
    PERFORM dbms_sql.parse(c, 'SELECT n FROM dsr_t');
    PERFORM dbms_sql.define_array(c, 1, NULL::integer[], 10, 1);
    PERFORM dbms_sql.execute(c);
    PERFORM dbms_sql.fetch_all_f(c, NULL::integer);
END $$;
DO $$
DECLARE
    c integer := dbms_sql.open_cursor();
BEGIN
    PERFORM dbms_sql.parse(c, 'SELECT n FROM dsr_t');
    PERFORM dbms_sql.define_column(c, 1, NULL::integer);
    PERFORM dbms_sql.fetch_all_f(c, NULL::integer);
END $$;

DROP FUNCTION dsr_open();
DROP TABLE dsr_t;
DROP TYPE dsr_pair, dsr_triple;
DROP DOMAIN dsr_positive;
