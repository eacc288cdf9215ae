-- Under velmic.compatibility = oracle the option letters and empty results
-- of Oracle's regexp_instr and regexp_replace follow Oracle.
ALTER FUNCTION oracle.regexp_instr(pg_catalog.text, pg_catalog.text) STABLE;
ALTER FUNCTION oracle.regexp_instr(pg_catalog.text, pg_catalog.text, integer) STABLE;
ALTER FUNCTION oracle.regexp_instr(pg_catalog.text, pg_catalog.text, integer, integer) STABLE;
ALTER FUNCTION oracle.regexp_instr(pg_catalog.text, pg_catalog.text, integer, integer, integer) STABLE;
ALTER FUNCTION oracle.regexp_instr(pg_catalog.text, pg_catalog.text, integer, integer, integer, pg_catalog.text) STABLE;
ALTER FUNCTION oracle.regexp_instr(pg_catalog.text, pg_catalog.text, integer, integer, integer, pg_catalog.text, integer) STABLE;
ALTER FUNCTION oracle.regexp_replace(pg_catalog.text, pg_catalog.text, pg_catalog.text) STABLE;
ALTER FUNCTION oracle.regexp_replace(pg_catalog.text, pg_catalog.text, pg_catalog.text, pg_catalog.text) STABLE;
ALTER FUNCTION oracle.regexp_replace(pg_catalog.text, pg_catalog.text, pg_catalog.text, integer) STABLE;
ALTER FUNCTION oracle.regexp_replace(pg_catalog.text, pg_catalog.text, pg_catalog.text, integer, integer) STABLE;
ALTER FUNCTION oracle.regexp_replace(pg_catalog.text, pg_catalog.text, pg_catalog.text, integer, integer, pg_catalog.text) STABLE;
