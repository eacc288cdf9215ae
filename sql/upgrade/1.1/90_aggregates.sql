-- median of numeric, computed exactly.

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
