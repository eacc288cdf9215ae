COMMENT ON SCHEMA plvstr IS 'Positional string utilities';
COMMENT ON SCHEMA plvchr IS 'Character utilities: kinds, names and quoting';

CREATE OR REPLACE FUNCTION oracle.substr(text, numeric)
RETURNS text LANGUAGE sql STRICT IMMUTABLE PARALLEL SAFE
AS $$ SELECT oracle.substr($1, pg_catalog.trunc($2)::pg_catalog.int4) $$;

CREATE OR REPLACE FUNCTION oracle.substr(text, numeric, numeric)
RETURNS text LANGUAGE sql STRICT STABLE PARALLEL SAFE
AS $$ SELECT oracle.substr($1, pg_catalog.trunc($2)::pg_catalog.int4, pg_catalog.trunc($3)::pg_catalog.int4) $$;

CREATE OR REPLACE FUNCTION plvchr.quoted1(string_in text)
RETURNS text LANGUAGE sql STRICT IMMUTABLE PARALLEL SAFE
AS $$ SELECT '''' OPERATOR(pg_catalog.||) $1 OPERATOR(pg_catalog.||) '''' $$;

CREATE OR REPLACE FUNCTION plvchr.quoted2(string_in text)
RETURNS text LANGUAGE sql STRICT IMMUTABLE PARALLEL SAFE
AS $$ SELECT '"' OPERATOR(pg_catalog.||) $1 OPERATOR(pg_catalog.||) '"' $$;
