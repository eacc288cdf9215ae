-- wm_concat: Oracle removed it in 12c; velmic keeps it and says so.
COMMENT ON AGGREGATE @extschema@.wm_concat(pg_catalog.text) IS 'Concatenates the non-NULL values separated by commas; kept for migrated code, Oracle itself removed WM_CONCAT in 12c (use listagg)';
