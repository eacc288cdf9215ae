-- oracle.string_agg of values that are not text (LISTAGG of a number or a
-- date column as migration tools write it): each value converted as
-- Oracle's LISTAGG converts it. Text values keep the built-in string_agg.

CREATE FUNCTION oracle.string_agg_any_transfn(pg_catalog.internal, pg_catalog.anynonarray, pg_catalog.text)
RETURNS pg_catalog.internal AS 'MODULE_PATHNAME', 'velmic_string_agg_any_transfn'
LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.string_agg_any_transfn(pg_catalog.internal, pg_catalog.anynonarray, pg_catalog.text) IS 'Transition step of oracle.string_agg(anynonarray, text)';

CREATE FUNCTION oracle.string_agg_any_finalfn(pg_catalog.internal)
RETURNS pg_catalog.text AS 'MODULE_PATHNAME', 'velmic_string_agg_any_finalfn'
LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.string_agg_any_finalfn(pg_catalog.internal) IS 'Final step of oracle.string_agg(anynonarray, text)';

CREATE AGGREGATE oracle.string_agg(pg_catalog.anynonarray, pg_catalog.text) (
    SFUNC = oracle.string_agg_any_transfn,
    STYPE = pg_catalog.internal,
    FINALFUNC = oracle.string_agg_any_finalfn,
    PARALLEL = SAFE
);
COMMENT ON AGGREGATE oracle.string_agg(pg_catalog.anynonarray, pg_catalog.text) IS 'Concatenates the non-NULL values, written as Oracle''s LISTAGG writes numbers and dates, with a delimiter';
