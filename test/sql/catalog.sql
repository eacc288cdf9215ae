-- Conventions every SQL object of the extension follows.

-- one comment on every function, and every package schema usable by all
SELECT p.oid::regprocedure AS uncommented
FROM pg_proc p
JOIN pg_depend d ON d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e'
JOIN pg_extension e ON e.oid = d.refobjid AND e.extname = 'velmic'
WHERE obj_description(p.oid, 'pg_proc') IS NULL
ORDER BY 1::text;

SELECT n.nspname AS schema_without_public_usage
FROM pg_namespace n
JOIN pg_depend d ON d.classid = 'pg_namespace'::regclass AND d.objid = n.oid AND d.deptype = 'e'
JOIN pg_extension e ON e.oid = d.refobjid AND e.extname = 'velmic'
WHERE NOT has_schema_privilege('public', n.oid, 'USAGE')
ORDER BY 1;

-- C functions bind to this library only
SELECT p.oid::regprocedure AS foreign_binary
FROM pg_proc p
JOIN pg_depend d ON d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e'
JOIN pg_extension e ON e.oid = d.refobjid AND e.extname = 'velmic'
WHERE p.prolang = (SELECT oid FROM pg_language WHERE lanname = 'c')
  AND p.probin <> '$libdir/velmic'
ORDER BY 1::text;

-- nothing that keeps session state or touches shared memory is parallel safe
SELECT n.nspname, count(*) FILTER (WHERE p.proparallel = 's') AS parallel_safe
FROM pg_proc p
JOIN pg_namespace n ON n.oid = p.pronamespace
JOIN pg_depend d ON d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e'
JOIN pg_extension e ON e.oid = d.refobjid AND e.extname = 'velmic'
WHERE n.nspname IN ('dbms_output', 'dbms_pipe', 'dbms_alert', 'dbms_sql', 'utl_file', 'dbms_random', 'plvsubst')
GROUP BY 1
HAVING count(*) FILTER (WHERE p.proparallel = 's') > 0
ORDER BY 1;

-- every schema says what it holds
SELECT n.nspname AS schema_without_comment
FROM pg_namespace n
JOIN pg_depend d ON d.classid = 'pg_namespace'::regclass AND d.objid = n.oid AND d.deptype = 'e'
JOIN pg_extension e ON e.oid = d.refobjid AND e.extname = 'velmic'
WHERE obj_description(n.oid, 'pg_namespace') IS NULL
ORDER BY 1;

-- nothing runs with the rights of its owner or with settings of its own,
-- but for a search_path pinned to pg_catalog with pg_temp last
SELECT p.oid::regprocedure AS definer_or_configured
FROM pg_proc p
JOIN pg_depend d ON d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e'
JOIN pg_extension e ON e.oid = d.refobjid AND e.extname = 'velmic'
WHERE p.prosecdef OR p.proconfig IS DISTINCT FROM NULL AND p.proconfig <> '{"search_path=pg_catalog, pg_temp"}'
ORDER BY 1::text;

-- An SQL-language body kept as text is parsed at each call under the
-- caller's search_path, where pg_temp comes first for type names: every
-- function and type in it carries its schema and every operator is
-- OPERATOR(pg_catalog.x). (Bodies in the standard form are bound when
-- they are created.) String literals are left out of the search.
WITH bodies AS (
    SELECT p.oid::regprocedure AS fn,
           regexp_replace(regexp_replace(p.prosrc, '''([^'']|'''')*''', '''''', 'g'),
                          'OPERATOR\(pg_catalog\.[^)]+\)', ' ', 'g') AS src
    FROM pg_proc p
    JOIN pg_depend d ON d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e'
    JOIN pg_extension e ON e.oid = d.refobjid AND e.extname = 'velmic'
    WHERE p.prolang = (SELECT oid FROM pg_language WHERE lanname = 'sql') AND p.prosqlbody IS NULL
      AND p.proconfig IS DISTINCT FROM '{"search_path=pg_catalog, pg_temp"}'
)
SELECT fn AS unqualified_body, src
FROM bodies
WHERE src ~ '[-+*/<>=~!@#%^&|`?]'
   OR src ~ '::\s*(?!pg_catalog\.)'
   OR src ~ '(^|[^.a-z0-9_"])[a-z_][a-z0-9_]*\s*\('
ORDER BY 1::text;
