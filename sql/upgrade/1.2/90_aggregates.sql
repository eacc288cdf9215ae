-- listagg, wm_concat and median keep a bytea state with a combine step
-- (parallel and distributed partial aggregation); the functions of the
-- internal state go. median(numeric) follows velmic.compatibility.

CREATE OR REPLACE AGGREGATE listagg(pg_catalog.text) (
    SFUNC = @extschema@.velmic_listagg1_transfn,
    STYPE = pg_catalog.bytea,
    FINALFUNC = @extschema@.velmic_listagg_finalfn,
    COMBINEFUNC = @extschema@.velmic_listagg_combinefn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE @extschema@.listagg(pg_catalog.text) IS 'Concatenates the non-NULL values';

CREATE OR REPLACE AGGREGATE listagg(pg_catalog.text, pg_catalog.text) (
    SFUNC = @extschema@.velmic_listagg2_transfn,
    STYPE = pg_catalog.bytea,
    FINALFUNC = @extschema@.velmic_listagg_finalfn,
    COMBINEFUNC = @extschema@.velmic_listagg_combinefn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE @extschema@.listagg(pg_catalog.text, pg_catalog.text) IS 'Concatenates the non-NULL values separated by the delimiter';

CREATE OR REPLACE AGGREGATE wm_concat(pg_catalog.text) (
    SFUNC = @extschema@.velmic_wm_concat_transfn,
    STYPE = pg_catalog.bytea,
    FINALFUNC = @extschema@.velmic_listagg_finalfn,
    COMBINEFUNC = @extschema@.velmic_listagg_combinefn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE @extschema@.wm_concat(pg_catalog.text) IS 'Concatenates the non-NULL values separated by commas; kept for migrated code, Oracle itself removed WM_CONCAT in 12c (use listagg)';

CREATE OR REPLACE AGGREGATE median(real) (
    SFUNC = @extschema@.velmic_median4_transfn,
    STYPE = pg_catalog.bytea,
    FINALFUNC = @extschema@.velmic_median4_finalfn,
    COMBINEFUNC = @extschema@.velmic_median4_combinefn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE @extschema@.median(real) IS 'Median of the non-NULL values';

CREATE OR REPLACE AGGREGATE median(double precision) (
    SFUNC = @extschema@.velmic_median8_transfn,
    STYPE = pg_catalog.bytea,
    FINALFUNC = @extschema@.velmic_median8_finalfn,
    COMBINEFUNC = @extschema@.velmic_median8_combinefn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE @extschema@.median(double precision) IS 'Median of the non-NULL values';

CREATE OR REPLACE AGGREGATE median(numeric) (
    SFUNC = @extschema@.velmic_median_numeric_transfn,
    STYPE = pg_catalog.bytea,
    FINALFUNC = @extschema@.velmic_median_numeric_finalfn,
    COMBINEFUNC = @extschema@.velmic_median_numeric_combinefn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE @extschema@.median(numeric) IS 'Median of the non-NULL values, computed exactly';

DROP FUNCTION @extschema@.velmic_listagg1_transfn(pg_catalog.internal, pg_catalog.text);
DROP FUNCTION @extschema@.velmic_wm_concat_transfn(pg_catalog.internal, pg_catalog.text);
DROP FUNCTION @extschema@.velmic_listagg2_transfn(pg_catalog.internal, pg_catalog.text, pg_catalog.text);
DROP FUNCTION @extschema@.velmic_listagg_finalfn(pg_catalog.internal);
DROP FUNCTION @extschema@.velmic_median4_transfn(pg_catalog.internal, real);
DROP FUNCTION @extschema@.velmic_median4_finalfn(pg_catalog.internal);
DROP FUNCTION @extschema@.velmic_median8_transfn(pg_catalog.internal, double precision);
DROP FUNCTION @extschema@.velmic_median8_finalfn(pg_catalog.internal);
DROP FUNCTION @extschema@.velmic_median_numeric_transfn(pg_catalog.internal, numeric);
DROP FUNCTION @extschema@.velmic_median_numeric_finalfn(pg_catalog.internal);
