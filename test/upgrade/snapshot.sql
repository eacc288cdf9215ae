-- A text image of everything the velmic extension put into this database:
-- one line per object and property, without OIDs, so that two databases can
-- be compared line by line. Covers the extension's member objects, every
-- object in the schemas it owns (array types and row types included), their
-- definitions, comments, owners, ACLs, initial privileges and dependencies.
-- Extension operators (text || varchar2 ...) must not take part.
SET search_path = pg_catalog, pg_temp;
WITH ext AS (
    SELECT oid, extnamespace FROM pg_catalog.pg_extension WHERE extname = 'velmic'
), member AS (
    SELECT d.classid, d.objid
    FROM pg_catalog.pg_depend d, ext
    WHERE d.refclassid = 'pg_catalog.pg_extension'::pg_catalog.regclass
      AND d.refobjid = ext.oid AND d.deptype = 'e'
), nsp AS (
    SELECT objid AS oid FROM member WHERE classid = 'pg_catalog.pg_namespace'::pg_catalog.regclass
    UNION SELECT extnamespace FROM ext
), obj AS (
    -- members, and whatever else lives in the extension's schemas
    SELECT classid, objid FROM member
    UNION SELECT 'pg_catalog.pg_proc'::pg_catalog.regclass, p.oid FROM pg_catalog.pg_proc p WHERE p.pronamespace IN (SELECT oid FROM nsp)
    UNION SELECT 'pg_catalog.pg_type'::pg_catalog.regclass, t.oid FROM pg_catalog.pg_type t WHERE t.typnamespace IN (SELECT oid FROM nsp)
    UNION SELECT 'pg_catalog.pg_class'::pg_catalog.regclass, c.oid FROM pg_catalog.pg_class c WHERE c.relnamespace IN (SELECT oid FROM nsp)
    UNION SELECT 'pg_catalog.pg_operator'::pg_catalog.regclass, o.oid FROM pg_catalog.pg_operator o WHERE o.oprnamespace IN (SELECT oid FROM nsp)
    UNION SELECT 'pg_catalog.pg_constraint'::pg_catalog.regclass, c.oid FROM pg_catalog.pg_constraint c WHERE c.connamespace IN (SELECT oid FROM nsp)
), named AS (
    SELECT o.classid, o.objid, pg_catalog.pg_describe_object(o.classid, o.objid, 0) AS name,
           EXISTS (SELECT 1 FROM member m WHERE m.classid = o.classid AND m.objid = o.objid) AS is_member
    FROM obj o
), line AS (
    SELECT name, 'member ' || is_member AS detail FROM named
    UNION ALL
    -- comments of the object and of its columns
    SELECT n.name, 'comment ' || d.objsubid || ': ' || d.description
    FROM named n JOIN pg_catalog.pg_description d ON d.classoid = n.classid AND d.objoid = n.objid
    UNION ALL
    SELECT n.name, 'initprivs ' || ip.objsubid || ' ' || ip.privtype::text || ': ' || ip.initprivs::text
    FROM named n JOIN pg_catalog.pg_init_privs ip ON ip.classoid = n.classid AND ip.objoid = n.objid
    UNION ALL
    -- dependencies on other objects (what a later DROP or update would cascade through)
    SELECT n.name, 'depends ' || d.deptype::text || ' on ' || pg_catalog.pg_describe_object(d.refclassid, d.refobjid, d.refobjsubid)
    FROM named n JOIN pg_catalog.pg_depend d ON d.classid = n.classid AND d.objid = n.objid
    WHERE d.refclassid <> 'pg_catalog.pg_extension'::pg_catalog.regclass
    UNION ALL
    SELECT n.name, 'schema owner ' || s.nspowner::pg_catalog.regrole || ' acl ' || COALESCE(s.nspacl::text, '-')
    FROM named n JOIN pg_catalog.pg_namespace s ON n.classid = 'pg_catalog.pg_namespace'::pg_catalog.regclass AND s.oid = n.objid
    UNION ALL
    SELECT n.name, pg_catalog.concat_ws(' | ', 'function owner ' || p.proowner::pg_catalog.regrole,
           'kind ' || p.prokind::text, 'lang ' || l.lanname, 'volatile ' || p.provolatile::text, 'parallel ' || p.proparallel::text,
           'strict ' || p.proisstrict, 'secdef ' || p.prosecdef, 'leakproof ' || p.proleakproof,
           'cost ' || p.procost, 'rows ' || p.prorows, 'support ' || p.prosupport::pg_catalog.regproc,
           'retset ' || p.proretset, 'returns ' || p.prorettype::pg_catalog.regtype,
           'args ' || pg_catalog.pg_get_function_arguments(p.oid),
           'config ' || COALESCE(p.proconfig::text, '-'), 'acl ' || COALESCE(p.proacl::text, '-'),
           'src ' || COALESCE(p.prosrc, '-'), 'bin ' || COALESCE(p.probin, '-'),
           'sqlbody ' || COALESCE(pg_catalog.pg_get_function_sqlbody(p.oid), '-'))
    FROM named n JOIN pg_catalog.pg_proc p ON n.classid = 'pg_catalog.pg_proc'::pg_catalog.regclass AND p.oid = n.objid
    JOIN pg_catalog.pg_language l ON l.oid = p.prolang
    UNION ALL
    SELECT n.name, 'definition ' || pg_catalog.pg_get_functiondef(p.oid)
    FROM named n JOIN pg_catalog.pg_proc p ON n.classid = 'pg_catalog.pg_proc'::pg_catalog.regclass AND p.oid = n.objid
    WHERE p.prokind <> 'a'
    UNION ALL
    SELECT n.name, pg_catalog.concat_ws(' | ', 'aggregate kind ' || a.aggkind::text, 'direct ' || a.aggnumdirectargs,
           'trans ' || a.aggtransfn::pg_catalog.regproc, 'final ' || a.aggfinalfn::pg_catalog.regproc,
           'combine ' || a.aggcombinefn::pg_catalog.regproc, 'serial ' || a.aggserialfn::pg_catalog.regproc,
           'deserial ' || a.aggdeserialfn::pg_catalog.regproc, 'mtrans ' || a.aggmtransfn::pg_catalog.regproc,
           'minvtrans ' || a.aggminvtransfn::pg_catalog.regproc, 'mfinal ' || a.aggmfinalfn::pg_catalog.regproc,
           'finalextra ' || a.aggfinalextra, 'mfinalextra ' || a.aggmfinalextra,
           'finalmodify ' || a.aggfinalmodify::text, 'mfinalmodify ' || a.aggmfinalmodify::text,
           'sortop ' || a.aggsortop::pg_catalog.regoperator, 'transtype ' || a.aggtranstype::pg_catalog.regtype,
           'transspace ' || a.aggtransspace, 'mtranstype ' || a.aggmtranstype::pg_catalog.regtype,
           'mtransspace ' || a.aggmtransspace, 'init ' || COALESCE(a.agginitval, '-'),
           'minit ' || COALESCE(a.aggminitval, '-'))
    FROM named n JOIN pg_catalog.pg_aggregate a ON n.classid = 'pg_catalog.pg_proc'::pg_catalog.regclass AND a.aggfnoid = n.objid
    UNION ALL
    SELECT n.name, pg_catalog.concat_ws(' | ', 'type owner ' || t.typowner::pg_catalog.regrole,
           'type ' || t.typtype::text, 'len ' || t.typlen, 'byval ' || t.typbyval, 'category ' || t.typcategory::text,
           'preferred ' || t.typispreferred, 'delim ' || t.typdelim::text, 'rel ' || t.typrelid::pg_catalog.regclass,
           'elem ' || t.typelem::pg_catalog.regtype, 'array ' || t.typarray::pg_catalog.regtype,
           'in ' || t.typinput::pg_catalog.regproc, 'out ' || t.typoutput::pg_catalog.regproc,
           'recv ' || t.typreceive::pg_catalog.regproc, 'send ' || t.typsend::pg_catalog.regproc,
           'modin ' || t.typmodin::pg_catalog.regproc, 'modout ' || t.typmodout::pg_catalog.regproc,
           'analyze ' || t.typanalyze::pg_catalog.regproc, 'subscript ' || t.typsubscript::pg_catalog.regproc,
           'align ' || t.typalign::text, 'storage ' || t.typstorage::text, 'notnull ' || t.typnotnull,
           'base ' || t.typbasetype::pg_catalog.regtype, 'typmod ' || t.typtypmod, 'ndims ' || t.typndims,
           'collation ' || t.typcollation, 'default ' || COALESCE(t.typdefault, '-'),
           'acl ' || COALESCE(t.typacl::text, '-'))
    FROM named n JOIN pg_catalog.pg_type t ON n.classid = 'pg_catalog.pg_type'::pg_catalog.regclass AND t.oid = n.objid
    UNION ALL
    SELECT n.name, pg_catalog.concat_ws(' | ', 'relation owner ' || c.relowner::pg_catalog.regrole,
           'kind ' || c.relkind::text, 'persistence ' || c.relpersistence::text, 'options ' || COALESCE(c.reloptions::text, '-'),
           'acl ' || COALESCE(c.relacl::text, '-'),
           'view ' || COALESCE(pg_catalog.pg_get_viewdef(c.oid), '-'),
           'index ' || COALESCE(pg_catalog.pg_get_indexdef(c.oid), '-'))
    FROM named n JOIN pg_catalog.pg_class c ON n.classid = 'pg_catalog.pg_class'::pg_catalog.regclass AND c.oid = n.objid
    UNION ALL
    SELECT n.name, 'column ' || a.attname || ' ' || pg_catalog.format_type(a.atttypid, a.atttypmod)
           || ' notnull ' || a.attnotnull || ' collation ' || a.attcollation
           || ' default ' || COALESCE(pg_catalog.pg_get_expr(ad.adbin, ad.adrelid), '-')
           || ' acl ' || COALESCE(a.attacl::text, '-')
           || ' position ' || (SELECT pg_catalog.count(*) FROM pg_catalog.pg_attribute b
                               WHERE b.attrelid = a.attrelid AND b.attnum > 0 AND NOT b.attisdropped AND b.attnum <= a.attnum)
    FROM named n JOIN pg_catalog.pg_attribute a ON n.classid = 'pg_catalog.pg_class'::pg_catalog.regclass AND a.attrelid = n.objid
    LEFT JOIN pg_catalog.pg_attrdef ad ON ad.adrelid = a.attrelid AND ad.adnum = a.attnum
    WHERE a.attnum > 0 AND NOT a.attisdropped
    UNION ALL
    SELECT n.name, 'constraint ' || c.contype::text || ' ' || pg_catalog.pg_get_constraintdef(c.oid)
    FROM named n JOIN pg_catalog.pg_constraint c ON n.classid = 'pg_catalog.pg_constraint'::pg_catalog.regclass AND c.oid = n.objid
    UNION ALL
    SELECT n.name, 'trigger ' || pg_catalog.pg_get_triggerdef(t.oid) || ' enabled ' || t.tgenabled::text
    FROM named n JOIN pg_catalog.pg_trigger t ON n.classid = 'pg_catalog.pg_class'::pg_catalog.regclass AND t.tgrelid = n.objid
    WHERE NOT t.tgisinternal
    UNION ALL
    SELECT n.name, pg_catalog.concat_ws(' | ', 'cast func ' || c.castfunc::pg_catalog.regprocedure,
           'context ' || c.castcontext::text, 'method ' || c.castmethod::text)
    FROM named n JOIN pg_catalog.pg_cast c ON n.classid = 'pg_catalog.pg_cast'::pg_catalog.regclass AND c.oid = n.objid
    UNION ALL
    SELECT n.name, pg_catalog.concat_ws(' | ', 'operator owner ' || o.oprowner::pg_catalog.regrole,
           'kind ' || o.oprkind::text, 'merge ' || o.oprcanmerge, 'hash ' || o.oprcanhash,
           'result ' || o.oprresult::pg_catalog.regtype, 'com ' || o.oprcom::pg_catalog.regoperator,
           'negate ' || o.oprnegate::pg_catalog.regoperator, 'code ' || o.oprcode::pg_catalog.regproc,
           'rest ' || o.oprrest::pg_catalog.regproc, 'join ' || o.oprjoin::pg_catalog.regproc)
    FROM named n JOIN pg_catalog.pg_operator o ON n.classid = 'pg_catalog.pg_operator'::pg_catalog.regclass AND o.oid = n.objid
    UNION ALL
    SELECT 'extension velmic', pg_catalog.concat_ws(' | ', 'version ' || e.extversion,
           'schema ' || e.extnamespace::pg_catalog.regnamespace, 'relocatable ' || e.extrelocatable,
           'config ' || COALESCE((SELECT pg_catalog.string_agg(c::pg_catalog.regclass::text, ',') FROM pg_catalog.unnest(e.extconfig) c), '-'),
           'condition ' || COALESCE(e.extcondition::text, '-'),
           'requires ' || COALESCE((SELECT pg_catalog.string_agg(r.extname, ',' ORDER BY r.extname)
                                    FROM pg_catalog.pg_depend d JOIN pg_catalog.pg_extension r ON r.oid = d.refobjid
                                    WHERE d.classid = 'pg_catalog.pg_extension'::pg_catalog.regclass AND d.objid = e.oid
                                      AND d.refclassid = 'pg_catalog.pg_extension'::pg_catalog.regclass), '-'))
    FROM pg_catalog.pg_extension e WHERE e.extname = 'velmic'
)
SELECT name || ' :: ' || detail FROM line ORDER BY name, detail;
