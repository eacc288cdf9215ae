-- listagg, wm_concat and median, as ordinary and window aggregates. Their
-- state is a bytea with a combine step, so that parallel workers and Citus's
-- workers aggregate partially and the leader or coordinator merges.

CREATE AGGREGATE listagg(pg_catalog.text) (
    SFUNC = @extschema@.velmic_listagg1_transfn,
    STYPE = pg_catalog.bytea,
    FINALFUNC = @extschema@.velmic_listagg_finalfn,
    COMBINEFUNC = @extschema@.velmic_listagg_combinefn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE @extschema@.listagg(pg_catalog.text) IS 'Concatenates the non-NULL values';

CREATE AGGREGATE listagg(pg_catalog.text, pg_catalog.text) (
    SFUNC = @extschema@.velmic_listagg2_transfn,
    STYPE = pg_catalog.bytea,
    FINALFUNC = @extschema@.velmic_listagg_finalfn,
    COMBINEFUNC = @extschema@.velmic_listagg_combinefn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE @extschema@.listagg(pg_catalog.text, pg_catalog.text) IS 'Concatenates the non-NULL values separated by the delimiter';

CREATE AGGREGATE wm_concat(pg_catalog.text) (
    SFUNC = @extschema@.velmic_wm_concat_transfn,
    STYPE = pg_catalog.bytea,
    FINALFUNC = @extschema@.velmic_listagg_finalfn,
    COMBINEFUNC = @extschema@.velmic_listagg_combinefn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE @extschema@.wm_concat(pg_catalog.text) IS 'Concatenates the non-NULL values separated by commas; kept for migrated code, Oracle itself removed WM_CONCAT in 12c (use listagg)';

CREATE AGGREGATE median(real) (
    SFUNC = @extschema@.velmic_median4_transfn,
    STYPE = pg_catalog.bytea,
    FINALFUNC = @extschema@.velmic_median4_finalfn,
    COMBINEFUNC = @extschema@.velmic_median4_combinefn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE @extschema@.median(real) IS 'Median of the non-NULL values';

CREATE AGGREGATE median(double precision) (
    SFUNC = @extschema@.velmic_median8_transfn,
    STYPE = pg_catalog.bytea,
    FINALFUNC = @extschema@.velmic_median8_finalfn,
    COMBINEFUNC = @extschema@.velmic_median8_combinefn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE @extschema@.median(double precision) IS 'Median of the non-NULL values';

CREATE AGGREGATE median(numeric) (
    SFUNC = @extschema@.velmic_median_numeric_transfn,
    STYPE = pg_catalog.bytea,
    FINALFUNC = @extschema@.velmic_median_numeric_finalfn,
    COMBINEFUNC = @extschema@.velmic_median_numeric_combinefn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE @extschema@.median(numeric) IS 'Median of the non-NULL values, computed exactly';
