-- oracle.string_agg(value, delimiter) of numbers and dates, as migration
-- tools write Oracle's LISTAGG (SQL Language Reference, LISTAGG: the
-- measure is converted to a character value; a NUMBER prints without
-- trailing zeros, a DATE by NLS_DATE_FORMAT).
CREATE TEMP TABLE sa (id integer, amount numeric(10,2), due timestamp, note text, grp integer);
INSERT INTO sa VALUES (3, 5200.00, '2024-07-04', 'c', 1), (1, 12.50, '2024-01-02 10:00', 'a', 1),
                      (2, NULL, NULL, NULL, 1), (4, -0.10, '1999-12-31', 'd', 2);

-- without oracle first: the built-in string_agg, which takes text only
SELECT string_agg(id, ',') FROM sa;
SELECT string_agg(note, ',' ORDER BY id) FROM sa;

SET search_path = "$user", public, oracle, pg_catalog;
SELECT grp, string_agg(id, ',' ORDER BY id) AS ids, string_agg(amount, '; ' ORDER BY id DESC) AS amounts,
       string_agg(note, '-' ORDER BY id) AS notes, pg_typeof(string_agg(id, ',')) AS type
FROM sa GROUP BY grp ORDER BY grp;
SELECT string_agg(id, ',') AS none FROM sa WHERE false;
SELECT id, string_agg(id, '+') OVER (ORDER BY id) AS running FROM sa ORDER BY id;
\getenv abs_srcdir PG_ABS_SRCDIR
\i :abs_srcdir/sql/include/compat_table.psql
SET velmic.nls_date_format = 'DD-MON-RR';
SET DateStyle = 'ISO, YMD';
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$(SELECT string_agg(due, ' | ' ORDER BY id) FROM sa)$$,
    $$(SELECT string_agg(due::date, ',' ORDER BY id) FROM sa)$$,
    $$(SELECT string_agg(v, ' ') FROM unnest(ARRAY[0.5, -0.25, 10.0, 0, -7]) v)$$]);
RESET velmic.nls_date_format;
RESET DateStyle;
RESET search_path;
