
-- lpad and rpad follow velmic.compatibility (an empty result is NULL under oracle).
ALTER FUNCTION oracle.lpad(pg_catalog.text, integer, pg_catalog.text) STABLE;
ALTER FUNCTION oracle.lpad(pg_catalog.text, integer) STABLE;
ALTER FUNCTION oracle.rpad(pg_catalog.text, integer, pg_catalog.text) STABLE;
ALTER FUNCTION oracle.rpad(pg_catalog.text, integer) STABLE;
