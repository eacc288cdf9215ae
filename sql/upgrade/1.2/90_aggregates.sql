-- listagg, wm_concat and median split and merge their states (parallel and
-- distributed aggregation); median(numeric) follows velmic.compatibility.

CREATE OR REPLACE FUNCTION velmic_median_numeric_finalfn(pg_catalog.internal)
RETURNS numeric AS 'MODULE_PATHNAME', 'velmic_median_numeric_finalfn'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_median_numeric_finalfn(pg_catalog.internal) IS 'Final step of median(numeric)';

CREATE FUNCTION velmic_listagg_combinefn(pg_catalog.internal, pg_catalog.internal)
RETURNS pg_catalog.internal AS 'MODULE_PATHNAME', 'velmic_listagg_combinefn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_listagg_combinefn(pg_catalog.internal, pg_catalog.internal) IS 'Combine step of listagg and wm_concat';
CREATE FUNCTION velmic_listagg_serialfn(pg_catalog.internal)
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'velmic_listagg_serialfn'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_listagg_serialfn(pg_catalog.internal) IS 'Serial step of listagg and wm_concat';
CREATE FUNCTION velmic_listagg_deserialfn(pg_catalog.bytea, pg_catalog.internal)
RETURNS pg_catalog.internal AS 'MODULE_PATHNAME', 'velmic_listagg_deserialfn'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_listagg_deserialfn(pg_catalog.bytea, pg_catalog.internal) IS 'Deserial step of listagg and wm_concat';
CREATE FUNCTION velmic_median4_combinefn(pg_catalog.internal, pg_catalog.internal)
RETURNS pg_catalog.internal AS 'MODULE_PATHNAME', 'velmic_median4_combinefn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_median4_combinefn(pg_catalog.internal, pg_catalog.internal) IS 'Combine step of median(real)';
CREATE FUNCTION velmic_median4_serialfn(pg_catalog.internal)
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'velmic_median4_serialfn'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_median4_serialfn(pg_catalog.internal) IS 'Serial step of median(real)';
CREATE FUNCTION velmic_median4_deserialfn(pg_catalog.bytea, pg_catalog.internal)
RETURNS pg_catalog.internal AS 'MODULE_PATHNAME', 'velmic_median4_deserialfn'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_median4_deserialfn(pg_catalog.bytea, pg_catalog.internal) IS 'Deserial step of median(real)';
CREATE FUNCTION velmic_median8_combinefn(pg_catalog.internal, pg_catalog.internal)
RETURNS pg_catalog.internal AS 'MODULE_PATHNAME', 'velmic_median8_combinefn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_median8_combinefn(pg_catalog.internal, pg_catalog.internal) IS 'Combine step of median(double precision)';
CREATE FUNCTION velmic_median8_serialfn(pg_catalog.internal)
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'velmic_median8_serialfn'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_median8_serialfn(pg_catalog.internal) IS 'Serial step of median(double precision)';
CREATE FUNCTION velmic_median8_deserialfn(pg_catalog.bytea, pg_catalog.internal)
RETURNS pg_catalog.internal AS 'MODULE_PATHNAME', 'velmic_median8_deserialfn'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_median8_deserialfn(pg_catalog.bytea, pg_catalog.internal) IS 'Deserial step of median(double precision)';
CREATE FUNCTION velmic_median_numeric_combinefn(pg_catalog.internal, pg_catalog.internal)
RETURNS pg_catalog.internal AS 'MODULE_PATHNAME', 'velmic_median_numeric_combinefn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_median_numeric_combinefn(pg_catalog.internal, pg_catalog.internal) IS 'Combine step of median(numeric)';
CREATE FUNCTION velmic_median_numeric_serialfn(pg_catalog.internal)
RETURNS pg_catalog.bytea AS 'MODULE_PATHNAME', 'velmic_median_numeric_serialfn'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_median_numeric_serialfn(pg_catalog.internal) IS 'Serial step of median(numeric)';
CREATE FUNCTION velmic_median_numeric_deserialfn(pg_catalog.bytea, pg_catalog.internal)
RETURNS pg_catalog.internal AS 'MODULE_PATHNAME', 'velmic_median_numeric_deserialfn'
LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_median_numeric_deserialfn(pg_catalog.bytea, pg_catalog.internal) IS 'Deserial step of median(numeric)';

CREATE OR REPLACE AGGREGATE listagg(pg_catalog.text) (
    SFUNC = @extschema@.velmic_listagg1_transfn,
    STYPE = pg_catalog.internal,
    FINALFUNC = @extschema@.velmic_listagg_finalfn,
    COMBINEFUNC = @extschema@.velmic_listagg_combinefn,
    SERIALFUNC = @extschema@.velmic_listagg_serialfn,
    DESERIALFUNC = @extschema@.velmic_listagg_deserialfn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE @extschema@.listagg(pg_catalog.text) IS 'Concatenates the non-NULL values';

CREATE OR REPLACE AGGREGATE listagg(pg_catalog.text, pg_catalog.text) (
    SFUNC = @extschema@.velmic_listagg2_transfn,
    STYPE = pg_catalog.internal,
    FINALFUNC = @extschema@.velmic_listagg_finalfn,
    COMBINEFUNC = @extschema@.velmic_listagg_combinefn,
    SERIALFUNC = @extschema@.velmic_listagg_serialfn,
    DESERIALFUNC = @extschema@.velmic_listagg_deserialfn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE @extschema@.listagg(pg_catalog.text, pg_catalog.text) IS 'Concatenates the non-NULL values separated by the delimiter';

CREATE OR REPLACE AGGREGATE wm_concat(pg_catalog.text) (
    SFUNC = @extschema@.velmic_wm_concat_transfn,
    STYPE = pg_catalog.internal,
    FINALFUNC = @extschema@.velmic_listagg_finalfn,
    COMBINEFUNC = @extschema@.velmic_listagg_combinefn,
    SERIALFUNC = @extschema@.velmic_listagg_serialfn,
    DESERIALFUNC = @extschema@.velmic_listagg_deserialfn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE @extschema@.wm_concat(pg_catalog.text) IS 'Concatenates the non-NULL values separated by commas';

CREATE OR REPLACE AGGREGATE median(real) (
    SFUNC = @extschema@.velmic_median4_transfn,
    STYPE = pg_catalog.internal,
    FINALFUNC = @extschema@.velmic_median4_finalfn,
    COMBINEFUNC = @extschema@.velmic_median4_combinefn,
    SERIALFUNC = @extschema@.velmic_median4_serialfn,
    DESERIALFUNC = @extschema@.velmic_median4_deserialfn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE @extschema@.median(real) IS 'Median of the non-NULL values';

CREATE OR REPLACE AGGREGATE median(double precision) (
    SFUNC = @extschema@.velmic_median8_transfn,
    STYPE = pg_catalog.internal,
    FINALFUNC = @extschema@.velmic_median8_finalfn,
    COMBINEFUNC = @extschema@.velmic_median8_combinefn,
    SERIALFUNC = @extschema@.velmic_median8_serialfn,
    DESERIALFUNC = @extschema@.velmic_median8_deserialfn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE @extschema@.median(double precision) IS 'Median of the non-NULL values';

CREATE OR REPLACE AGGREGATE median(numeric) (
    SFUNC = @extschema@.velmic_median_numeric_transfn,
    STYPE = pg_catalog.internal,
    FINALFUNC = @extschema@.velmic_median_numeric_finalfn,
    COMBINEFUNC = @extschema@.velmic_median_numeric_combinefn,
    SERIALFUNC = @extschema@.velmic_median_numeric_serialfn,
    DESERIALFUNC = @extschema@.velmic_median_numeric_deserialfn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE @extschema@.median(numeric) IS 'Median of the non-NULL values, computed exactly';
