-- Indexes, generated columns and constraints must not store a call whose
-- result depends on velmic.compatibility: a dump or pg_upgrade of them
-- fails ("functions in index expression must be marked IMMUTABLE"), and
-- one built under one value answers queries made under the other. Those
-- built at 1.0, when such functions were immutable, stop the update with
-- the list of them and the way out.
DO $velmic$
DECLARE
    found pg_catalog.text[];
    path pg_catalog.text := pg_catalog.current_setting('search_path');
BEGIN
    -- nothing a role has created elsewhere takes part in the query
    PERFORM pg_catalog.set_config('search_path', 'pg_catalog, pg_temp', true);
    SELECT pg_catalog.array_agg(DISTINCT what || ' (calls ' || d.refobjid::pg_catalog.regprocedure::pg_catalog.text || ')')
    INTO found
    FROM pg_catalog.pg_depend d
    JOIN pg_catalog.pg_proc p ON p.oid = d.refobjid
    CROSS JOIN LATERAL (
        SELECT 'index ' || c.oid::pg_catalog.regclass::pg_catalog.text
        FROM pg_catalog.pg_class c
        WHERE d.classid = 'pg_catalog.pg_class'::pg_catalog.regclass AND c.oid = d.objid AND c.relkind IN ('i', 'I')
        UNION ALL
        SELECT 'generated column ' || a.attrelid::pg_catalog.regclass::pg_catalog.text || '.' || pg_catalog.quote_ident(a.attname)
        FROM pg_catalog.pg_attrdef ad
        JOIN pg_catalog.pg_attribute a ON a.attrelid = ad.adrelid AND a.attnum = ad.adnum
        WHERE d.classid = 'pg_catalog.pg_attrdef'::pg_catalog.regclass AND ad.oid = d.objid AND a.attgenerated <> ''
        UNION ALL
        SELECT 'constraint ' || pg_catalog.quote_ident(co.conname) || ' on '
               || CASE WHEN co.contypid <> 0 THEN 'domain ' || co.contypid::pg_catalog.regtype::pg_catalog.text
                       ELSE 'table ' || co.conrelid::pg_catalog.regclass::pg_catalog.text END
        FROM pg_catalog.pg_constraint co
        WHERE d.classid = 'pg_catalog.pg_constraint'::pg_catalog.regclass AND co.oid = d.objid
    ) AS o(what)
    WHERE d.refclassid = 'pg_catalog.pg_proc'::pg_catalog.regclass
      AND d.deptype = 'n'
      AND p.provolatile <> 'i'
      AND EXISTS (SELECT FROM pg_catalog.pg_depend e
                  WHERE e.classid = 'pg_catalog.pg_proc'::pg_catalog.regclass AND e.objid = p.oid
                    AND e.refclassid = 'pg_catalog.pg_extension'::pg_catalog.regclass AND e.deptype = 'e'
                    AND e.refobjid = (SELECT x.oid FROM pg_catalog.pg_extension x WHERE x.extname = 'velmic'));
    IF found IS NOT NULL THEN
        RAISE EXCEPTION 'velmic cannot be updated: % stored expressions call functions whose result depends on velmic.compatibility',
                        pg_catalog.cardinality(found)
            USING DETAIL = pg_catalog.array_to_string(found, E'\n'),
                  HINT = 'Drop these objects, update velmic, then create them again with the functions of fixed meaning the update adds: name_velmic computes what velmic.compatibility = velmic gives (as at 1.0), name_oracle what oracle gives; for example oracle.substr_velmic(name, 1, 4).';
    END IF;
    PERFORM pg_catalog.set_config('search_path', path, true);
END
$velmic$;
