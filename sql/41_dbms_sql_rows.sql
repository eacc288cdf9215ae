-- dbms_sql: the rows of an executed query as a set.

CREATE FUNCTION dbms_sql.fetch_all_f(c integer, row_type pg_catalog.anyelement)
RETURNS SETOF pg_catalog.anyelement AS 'MODULE_PATHNAME', 'dbms_sql_fetch_all_f'
LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION dbms_sql.fetch_all_f(integer, pg_catalog.anyelement) IS 'Fetches the remaining rows of an executed query, each as a value of the type of row_type whose fields take the defined columns in order';
