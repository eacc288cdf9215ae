COMMENT ON SCHEMA plvstr IS 'Positional string utilities';
COMMENT ON SCHEMA plvchr IS 'Character utilities: kinds, names and quoting';

CREATE OR REPLACE FUNCTION oracle.substr(pg_catalog.text, numeric)
RETURNS pg_catalog.text LANGUAGE sql STRICT IMMUTABLE PARALLEL SAFE
AS $$ SELECT oracle.substr($1, pg_catalog.trunc($2)::pg_catalog.int4) $$;

CREATE OR REPLACE FUNCTION oracle.substr(pg_catalog.text, numeric, numeric)
RETURNS pg_catalog.text LANGUAGE sql STRICT STABLE PARALLEL SAFE
AS $$ SELECT oracle.substr($1, pg_catalog.trunc($2)::pg_catalog.int4, pg_catalog.trunc($3)::pg_catalog.int4) $$;

CREATE OR REPLACE FUNCTION plvchr.quoted1(string_in pg_catalog.text)
RETURNS pg_catalog.text LANGUAGE sql STRICT IMMUTABLE PARALLEL SAFE
AS $$ SELECT '''' OPERATOR(pg_catalog.||) $1 OPERATOR(pg_catalog.||) '''' $$;

CREATE OR REPLACE FUNCTION plvchr.quoted2(string_in pg_catalog.text)
RETURNS pg_catalog.text LANGUAGE sql STRICT IMMUTABLE PARALLEL SAFE
AS $$ SELECT '"' OPERATOR(pg_catalog.||) $1 OPERATOR(pg_catalog.||) '"' $$;
