-- median of numeric, computed exactly.
CREATE FUNCTION velmic_median_numeric_transfn(pg_catalog.internal, numeric)
RETURNS pg_catalog.internal AS 'MODULE_PATHNAME', 'velmic_median_numeric_transfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_median_numeric_transfn(pg_catalog.internal, numeric) IS 'Transition step of median(numeric)';

CREATE FUNCTION velmic_median_numeric_finalfn(pg_catalog.internal)
RETURNS numeric AS 'MODULE_PATHNAME', 'velmic_median_numeric_finalfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION @extschema@.velmic_median_numeric_finalfn(pg_catalog.internal) IS 'Final step of median(numeric)';

CREATE AGGREGATE median(numeric) (
    SFUNC = @extschema@.velmic_median_numeric_transfn,
    STYPE = pg_catalog.internal,
    FINALFUNC = @extschema@.velmic_median_numeric_finalfn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE @extschema@.median(numeric) IS 'Median of the non-NULL values, computed exactly';
