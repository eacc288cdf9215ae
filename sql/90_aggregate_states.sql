-- The steps of listagg, wm_concat and median over their bytea state, with the
-- combine step that lets parallel workers and Citus's workers aggregate
-- partially (the aggregates themselves: 90_aggregates.sql).

CREATE FUNCTION velmic_listagg1_transfn(pg_catalog.bytea, pg_catalog.text)
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'velmic_listagg1_transfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_listagg1_transfn(pg_catalog.bytea, pg_catalog.text) IS 'Transition step of listagg(text)';

CREATE FUNCTION velmic_wm_concat_transfn(pg_catalog.bytea, pg_catalog.text)
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'velmic_wm_concat_transfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_wm_concat_transfn(pg_catalog.bytea, pg_catalog.text) IS 'Transition step of wm_concat(text)';

CREATE FUNCTION velmic_listagg2_transfn(pg_catalog.bytea, pg_catalog.text, pg_catalog.text)
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'velmic_listagg2_transfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_listagg2_transfn(pg_catalog.bytea, pg_catalog.text, pg_catalog.text) IS 'Transition step of listagg(text, text)';

CREATE FUNCTION velmic_listagg_combinefn(pg_catalog.bytea, pg_catalog.bytea)
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'velmic_listagg_combinefn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_listagg_combinefn(pg_catalog.bytea, pg_catalog.bytea) IS 'Combine step of listagg and wm_concat';

CREATE FUNCTION velmic_listagg_finalfn(pg_catalog.bytea)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_listagg_finalfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_listagg_finalfn(pg_catalog.bytea) IS 'Final step of listagg and wm_concat';

CREATE FUNCTION velmic_median4_transfn(pg_catalog.bytea, real)
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'velmic_median4_transfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_median4_transfn(pg_catalog.bytea, real) IS 'Transition step of median(real)';

CREATE FUNCTION velmic_median4_combinefn(pg_catalog.bytea, pg_catalog.bytea)
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'velmic_median4_combinefn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_median4_combinefn(pg_catalog.bytea, pg_catalog.bytea) IS 'Combine step of median(real)';

CREATE FUNCTION velmic_median4_finalfn(pg_catalog.bytea)
RETURNS real AS 'MODULE_PATHNAME', 'velmic_median4_finalfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_median4_finalfn(pg_catalog.bytea) IS 'Final step of median(real)';

CREATE FUNCTION velmic_median8_transfn(pg_catalog.bytea, double precision)
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'velmic_median8_transfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_median8_transfn(pg_catalog.bytea, double precision) IS 'Transition step of median(double precision)';

CREATE FUNCTION velmic_median8_combinefn(pg_catalog.bytea, pg_catalog.bytea)
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'velmic_median8_combinefn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_median8_combinefn(pg_catalog.bytea, pg_catalog.bytea) IS 'Combine step of median(double precision)';

CREATE FUNCTION velmic_median8_finalfn(pg_catalog.bytea)
RETURNS double precision AS 'MODULE_PATHNAME', 'velmic_median8_finalfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_median8_finalfn(pg_catalog.bytea) IS 'Final step of median(double precision)';

CREATE FUNCTION velmic_median_numeric_transfn(pg_catalog.bytea, numeric)
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'velmic_median_numeric_transfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_median_numeric_transfn(pg_catalog.bytea, numeric) IS 'Transition step of median(numeric)';

CREATE FUNCTION velmic_median_numeric_combinefn(pg_catalog.bytea, pg_catalog.bytea)
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'velmic_median_numeric_combinefn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_median_numeric_combinefn(pg_catalog.bytea, pg_catalog.bytea) IS 'Combine step of median(numeric)';

CREATE FUNCTION velmic_median_numeric_finalfn(pg_catalog.bytea)
RETURNS numeric AS 'MODULE_PATHNAME', 'velmic_median_numeric_finalfn'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_median_numeric_finalfn(pg_catalog.bytea) IS 'Final step of median(numeric)';
