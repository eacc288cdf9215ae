-- velmic_check: finds the places in converted code where PostgreSQL silently
-- does something else than Oracle did. It reads code through the plvlex token
-- scanner and the catalog and never runs it. Its internal functions are long
-- and are not inlined, so rather than qualify every operator they pin
-- search_path to pg_catalog with pg_temp last: nothing a caller creates is
-- picked up while checking. The entry points (code, fixed, function, schema,
-- findings, report, report_json) carry no SET clause, so that they see the
-- caller's search_path, and qualify every name and operator instead.
CREATE SCHEMA velmic_check;
COMMENT ON SCHEMA velmic_check IS 'Checks converted code for places where PostgreSQL silently differs from Oracle';
GRANT USAGE ON SCHEMA velmic_check TO PUBLIC;
