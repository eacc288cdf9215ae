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
