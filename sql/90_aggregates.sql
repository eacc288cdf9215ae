-- listagg, wm_concat and median, as ordinary and window aggregates.

CREATE FUNCTION velmic_listagg1_transfn(internal, text)
RETURNS internal AS 'MODULE_PATHNAME', 'velmic_listagg1_transfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION velmic_listagg1_transfn(internal, text) IS 'Transition step of listagg(text)';

CREATE FUNCTION velmic_wm_concat_transfn(internal, text)
RETURNS internal AS 'MODULE_PATHNAME', 'velmic_wm_concat_transfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION velmic_wm_concat_transfn(internal, text) IS 'Transition step of wm_concat(text)';

CREATE FUNCTION velmic_listagg2_transfn(internal, text, text)
RETURNS internal AS 'MODULE_PATHNAME', 'velmic_listagg2_transfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION velmic_listagg2_transfn(internal, text, text) IS 'Transition step of listagg(text, text)';

CREATE FUNCTION velmic_listagg_finalfn(internal)
RETURNS text AS 'MODULE_PATHNAME', 'velmic_listagg_finalfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION velmic_listagg_finalfn(internal) IS 'Final step of listagg and wm_concat';

CREATE FUNCTION velmic_median4_transfn(internal, real)
RETURNS internal AS 'MODULE_PATHNAME', 'velmic_median4_transfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION velmic_median4_transfn(internal, real) IS 'Transition step of median(real)';

CREATE FUNCTION velmic_median4_finalfn(internal)
RETURNS real AS 'MODULE_PATHNAME', 'velmic_median4_finalfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION velmic_median4_finalfn(internal) IS 'Final step of median(real)';

CREATE FUNCTION velmic_median8_transfn(internal, double precision)
RETURNS internal AS 'MODULE_PATHNAME', 'velmic_median8_transfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION velmic_median8_transfn(internal, double precision) IS 'Transition step of median(double precision)';

CREATE FUNCTION velmic_median8_finalfn(internal)
RETURNS double precision AS 'MODULE_PATHNAME', 'velmic_median8_finalfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION velmic_median8_finalfn(internal) IS 'Final step of median(double precision)';

CREATE AGGREGATE listagg(text) (
    SFUNC = velmic_listagg1_transfn,
    STYPE = internal,
    FINALFUNC = velmic_listagg_finalfn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE listagg(text) IS 'Concatenates the non-NULL values';

CREATE AGGREGATE listagg(text, text) (
    SFUNC = velmic_listagg2_transfn,
    STYPE = internal,
    FINALFUNC = velmic_listagg_finalfn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE listagg(text, text) IS 'Concatenates the non-NULL values separated by the delimiter';

CREATE AGGREGATE wm_concat(text) (
    SFUNC = velmic_wm_concat_transfn,
    STYPE = internal,
    FINALFUNC = velmic_listagg_finalfn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE wm_concat(text) IS 'Concatenates the non-NULL values separated by commas';

CREATE AGGREGATE median(real) (
    SFUNC = velmic_median4_transfn,
    STYPE = internal,
    FINALFUNC = velmic_median4_finalfn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE median(real) IS 'Median of the non-NULL values';

CREATE AGGREGATE median(double precision) (
    SFUNC = velmic_median8_transfn,
    STYPE = internal,
    FINALFUNC = velmic_median8_finalfn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE median(double precision) IS 'Median of the non-NULL values';

CREATE FUNCTION velmic_median_numeric_transfn(internal, numeric)
RETURNS internal AS 'MODULE_PATHNAME', 'velmic_median_numeric_transfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION velmic_median_numeric_transfn(internal, numeric) IS 'Transition step of median(numeric)';

CREATE FUNCTION velmic_median_numeric_finalfn(internal)
RETURNS numeric AS 'MODULE_PATHNAME', 'velmic_median_numeric_finalfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION velmic_median_numeric_finalfn(internal) IS 'Final step of median(numeric)';

CREATE AGGREGATE median(numeric) (
    SFUNC = velmic_median_numeric_transfn,
    STYPE = internal,
    FINALFUNC = velmic_median_numeric_finalfn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE median(numeric) IS 'Median of the non-NULL values, computed exactly';
