-- velmic_check in 1.2: entry points without a pinned search_path (they
-- judge code under the caller's), more rules, fixes, findings of views and
-- stored expressions, and reports for tools. Output columns changed, so the
-- 1.1 objects are dropped and created anew; none of them holds data.
DROP FUNCTION velmic_check.report(pg_catalog.name[]);
DROP FUNCTION velmic_check.schema(pg_catalog.name);
DROP FUNCTION velmic_check.function(pg_catalog.regprocedure);
DROP FUNCTION velmic_check.code(pg_catalog.text, pg_catalog.text, pg_catalog.text);
DROP FUNCTION velmic_check.operand_kind(pg_catalog.text[], pg_catalog.text[], integer[], jsonb, integer, boolean);
DROP FUNCTION velmic_check.operand_edge(pg_catalog.text[], pg_catalog.text[], integer[], integer, boolean);
DROP FUNCTION velmic_check.check_body(pg_catalog.text, pg_catalog.text, pg_catalog.text, pg_catalog.text[], pg_catalog.text[]);
DROP FUNCTION velmic_check.argument_count(pg_catalog.text[], integer[], integer);
DROP FUNCTION velmic_check.type_kind(pg_catalog.text);
DROP VIEW velmic_check.rules;
