-- velmic.compatibility and dbms_sql: the same calls under both values.
-- Oracle's side follows the PL/SQL Packages and Types Reference, DBMS_SQL:
-- "Constants" and "DESC_REC Record Type" with DESCRIBE_COLUMNS (type codes),
-- LAST_ROW_COUNT ("the cumulative count of the number of rows fetched"),
-- DEFINE_ARRAY (usage notes: the rows of each fetch go to lower_bnd,
-- lower_bnd + 1, ... and "keep accumulating in the table" given to
-- COLUMN_VALUE) and the bulk array fetch of its "Examples".
\getenv abs_srcdir PG_ABS_SRCDIR
\i :abs_srcdir/sql/include/compat_table.psql

-- describe_columns: col_type (the type oid by default, shown by name),
-- col_charsetform, col_schema_name and col_type_name of one column.
CREATE DOMAIN dsql_code AS varchar(5);
CREATE TYPE dsql_pair AS (a int, b text);
CREATE TABLE dsql_types (
    c_text text, c_varchar varchar(10), c_varchar2 varchar2(10), c_nvarchar2 nvarchar2(10),
    c_char char(3), c_name name, c_domain dsql_code,
    c_int2 smallint, c_int int, c_bigint bigint, c_numeric numeric(8, 2), c_real real, c_float float8,
    c_date date, c_ts timestamp(3), c_tstz timestamptz,
    c_iym interval year to month, c_iy interval year, c_ids interval day to second, c_interval interval,
    c_bytea bytea, c_bool boolean, c_uuid uuid, c_json jsonb, c_xml xml, c_arr int[], c_pair dsql_pair);

CREATE FUNCTION dsql_describe(col text) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    c int := dbms_sql.open_cursor();
    n int;
    d dbms_sql.desc_tab;
BEGIN
    PERFORM dbms_sql.parse(c, format('SELECT %I FROM dsql_types', col));
    CALL dbms_sql.describe_columns(c, n, d);
    PERFORM dbms_sql.close_cursor(c);
    RETURN concat_ws(' | ',
        CASE current_setting('velmic.compatibility') WHEN 'velmic' THEN d[1].col_type::regtype::text
             ELSE d[1].col_type::text END,
        d[1].col_charsetform,
        coalesce(d[1].col_schema_name, 'NULL') || '/' || d[1].col_schema_name_len,
        coalesce(d[1].col_type_name, 'NULL') || '/' || d[1].col_type_name_len);
END $$;

SELECT replace(expr, 'dsql_describe', '') AS "column", velmic, oracle
FROM pg_temp.compat_table(ARRAY(
    SELECT format('dsql_describe(%L)', attname) FROM pg_attribute
    WHERE attrelid = 'dsql_types'::regclass AND attnum > 0 ORDER BY attnum));

-- The other fields stay as they are: lengths, names, precision, scale, nulls.
CREATE FUNCTION dsql_describe_rest() RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    c int := dbms_sql.open_cursor();
    d dbms_sql.desc_rec[];
BEGIN
    PERFORM dbms_sql.parse(c, 'SELECT 1.5::numeric(5, 1) AS "Amount", ''x''::varchar(7) AS v, c_int FROM dsql_types');
    SELECT f.desc_t INTO d FROM dbms_sql.describe_columns_f(c) f;
    PERFORM dbms_sql.close_cursor(c);
    RETURN (SELECT string_agg(concat_ws(' ', r.col_max_len, r.col_name, r.col_name_len, r.col_precision,
                                        r.col_scale, r.col_null_ok), '; ')
            FROM unnest(d) r);
END $$;

SELECT * FROM pg_temp.compat_table(ARRAY[$$dsql_describe_rest()$$]);

-- last_row_count after execute and after each fetch: one row at a time,
-- then arrays of up to 2 rows.
CREATE FUNCTION dsql_row_counts(cnt int) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    c int := dbms_sql.open_cursor();
    n int;
    v int;
    a int[];
    result text;
BEGIN
    PERFORM dbms_sql.parse(c, 'SELECT g FROM generate_series(1, 5) g');
    IF cnt IS NULL THEN
        PERFORM dbms_sql.define_column(c, 1, v);
    ELSE
        PERFORM dbms_sql.define_array(c, 1, a, cnt);
    END IF;
    PERFORM dbms_sql.execute(c);
    result := 'execute ' || dbms_sql.last_row_count();
    LOOP
        n := dbms_sql.fetch_rows(c);
        result := result || format(', fetch %s: %s', n, dbms_sql.last_row_count());
        EXIT WHEN n = 0;
    END LOOP;
    PERFORM dbms_sql.close_cursor(c);
    RETURN result;
END $$;

-- The count is the last fetched cursor's: two cursors interleaved, an
-- execute_and_fetch and an execution again.
CREATE FUNCTION dsql_row_counts_two() RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    a int := dbms_sql.open_cursor();
    b int := dbms_sql.open_cursor();
    v int;
    result text := '';
BEGIN
    PERFORM dbms_sql.parse(a, 'SELECT g FROM generate_series(1, 5) g');
    PERFORM dbms_sql.define_column(a, 1, v);
    PERFORM dbms_sql.parse(b, 'SELECT 1');
    PERFORM dbms_sql.define_column(b, 1, v);
    PERFORM dbms_sql.execute(a);
    PERFORM dbms_sql.fetch_rows(a), dbms_sql.fetch_rows(a), dbms_sql.fetch_rows(a);
    result := 'a after 3 fetches ' || dbms_sql.last_row_count();
    PERFORM dbms_sql.execute_and_fetch(b);
    result := result || ', b execute_and_fetch ' || dbms_sql.last_row_count();
    PERFORM dbms_sql.fetch_rows(a);
    result := result || ', a fetch ' || dbms_sql.last_row_count();
    PERFORM dbms_sql.execute(a);
    PERFORM dbms_sql.fetch_rows(a);
    result := result || ', a executed again, fetch ' || dbms_sql.last_row_count();
    PERFORM dbms_sql.close_cursor(a);
    PERFORM dbms_sql.close_cursor(b);
    RETURN result;
END $$;

SELECT * FROM pg_temp.compat_table(ARRAY[
    $$dsql_row_counts(NULL)$$, $$dsql_row_counts(2)$$, $$dsql_row_counts(10)$$, $$dsql_row_counts_two()$$]);

-- Bulk fetch, after Oracle's example: define_array(c, 1, n_tab, cnt,
-- lower_bnd), then fetch_rows and column_value in a loop. Shown: rows per
-- fetch and the collection after each column_value, then the second
-- column's collection. how: 'keep' passes the variable on (Oracle's loop),
-- 'null' empties it before each column_value, 'one' sets it to {0} before
-- the second one, 'last' reads only after the last fetch, 'f' uses
-- column_value_f.
CREATE FUNCTION dsql_bulk(lower_bnd int, cnt int, how text) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    c int := dbms_sql.open_cursor();
    n int;
    k int := 0;
    n_tab dbms_sql.number_table;
    v_tab dbms_sql.varchar2_table;
    result text := '';
BEGIN
    PERFORM dbms_sql.parse(c, 'SELECT g, ''r'' || g FROM generate_series(1, 7) g');
    PERFORM dbms_sql.define_array(c, 1, n_tab, cnt, lower_bnd);
    PERFORM dbms_sql.define_array(c, 2, v_tab, cnt, lower_bnd);
    PERFORM dbms_sql.execute(c);
    LOOP
        n := dbms_sql.fetch_rows(c);
        k := k + 1;
        EXIT WHEN n = 0;
        IF how = 'null' THEN
            n_tab := NULL;
        ELSIF how = 'one' AND k = 2 THEN
            n_tab := '{0}';
        END IF;
        IF how = 'f' THEN
            n_tab := dbms_sql.column_value_f(c, 1, n_tab);
        ELSIF how <> 'last' OR n < cnt THEN
            CALL dbms_sql.column_value(c, 1, n_tab);
        END IF;
        CALL dbms_sql.column_value(c, 2, v_tab);
        result := result || format('%s: %s; ', n, n_tab);
    END LOOP;
    PERFORM dbms_sql.close_cursor(c);
    RETURN result || v_tab::text;
END $$;

SELECT * FROM pg_temp.compat_table(ARRAY[
    $$dsql_bulk(1, 3, 'keep')$$,
    $$dsql_bulk(1, 3, 'f')$$,
    $$dsql_bulk(1, 10, 'keep')$$,
    $$dsql_bulk(1, 3, 'null')$$,
    $$dsql_bulk(1, 3, 'one')$$,
    $$dsql_bulk(1, 3, 'last')$$,
    $$dsql_bulk(-10, 3, 'keep')$$,
    $$dsql_bulk(0, 4, 'keep')$$,
    $$dsql_bulk(2147483642, 3, 'keep')$$]);
-- The cases that failed left their cursors open.
SELECT count(*) AS closed FROM (
    SELECT dbms_sql.close_cursor(c) FROM generate_series(0, 99) c WHERE dbms_sql.is_open(c)) s;

-- A collection that cannot take the rows: two dimensions, or one whose
-- indexes are too far from where the rows go.
CREATE FUNCTION dsql_bulk_into(target int[]) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    c int := dbms_sql.open_cursor();
    a int[];
BEGIN
    PERFORM dbms_sql.parse(c, 'SELECT 1');
    PERFORM dbms_sql.define_array(c, 1, a, 5);
    PERFORM dbms_sql.execute(c);
    PERFORM dbms_sql.fetch_rows(c);
    BEGIN
        CALL dbms_sql.column_value(c, 1, target);
    EXCEPTION WHEN OTHERS THEN
        PERFORM dbms_sql.close_cursor(c);
        RAISE;
    END;
    PERFORM dbms_sql.close_cursor(c);
    RETURN target::text;
END $$;

SELECT * FROM pg_temp.compat_table(ARRAY[
    $$dsql_bulk_into('{{5,6},{7,8}}')$$,
    $$dsql_bulk_into('[2147483000:2147483001]={5,6}')$$,
    $$dsql_bulk_into('[-3:-2]={5,6}')$$]);

DROP FUNCTION dsql_bulk_into(int[]);
DROP FUNCTION dsql_bulk(int, int, text);
DROP FUNCTION dsql_row_counts_two();
DROP FUNCTION dsql_row_counts(int);
DROP FUNCTION dsql_describe_rest();
DROP FUNCTION dsql_describe(text);
DROP TABLE dsql_types;
DROP TYPE dsql_pair;
DROP DOMAIN dsql_code;
