-- sys_guid: 16 fresh bytes from the configured generator.
CREATE FUNCTION sys_guid_try() RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    RETURN length(sys_guid())::text;
EXCEPTION WHEN OTHERS THEN
    RETURN SQLSTATE || ': ' || SQLERRM;
END
$$;
-- the version nibble of the identifier tells the generators apart
CREATE FUNCTION sys_guid_version() RETURNS text LANGUAGE sql AS
$$SELECT substr(encode(sys_guid(), 'hex'), 13, 1)$$;

-- the built-in generator needs no extension
SET velmic.sys_guid_source = 'gen_random_uuid';
SELECT length(sys_guid()) AS len, sys_guid() <> sys_guid() AS fresh, sys_guid_version() AS version;
SELECT count(DISTINCT sys_guid()) AS distinct_of_1000 FROM generate_series(1, 1000);

-- left at its default, the setting falls back to the built-in generator
-- while uuid-ossp is not installed, also when set back to its default
RESET velmic.sys_guid_source;
SELECT sys_guid_version() AS version, current_setting('velmic.sys_guid_source') AS source;
SET velmic.sys_guid_source = 'uuid_generate_v1';
RESET velmic.sys_guid_source;
SELECT sys_guid_version() AS version;

-- a uuid-ossp generator that is set explicitly needs the extension
SET velmic.sys_guid_source = 'uuid_generate_v1';
SELECT sys_guid_try();
SELECT sys_guid();

CREATE SCHEMA sys_guid_ossp;
CREATE EXTENSION "uuid-ossp" SCHEMA sys_guid_ossp;
SELECT length(sys_guid()) AS len, sys_guid() <> sys_guid() AS fresh, sys_guid_version() AS v1;
SET velmic.sys_guid_source = 'UUID_Generate_V1MC';
SHOW velmic.sys_guid_source;
SELECT sys_guid_version() AS v1mc;
-- a change of setting within a transaction takes effect at the next call
BEGIN;
SET LOCAL velmic.sys_guid_source = 'uuid_generate_v1';
SELECT sys_guid_version() AS v1;
SET LOCAL velmic.sys_guid_source = 'uuid_generate_v4';
SELECT sys_guid_version() AS v4;
COMMIT;
SHOW velmic.sys_guid_source;

-- with the extension the default is its v1 generator again; a role the DBA
-- denied the generator does not reach it through sys_guid
RESET velmic.sys_guid_source;
SELECT sys_guid_version() AS v1;
CREATE ROLE sys_guid_user;
REVOKE EXECUTE ON FUNCTION sys_guid_ossp.uuid_generate_v1() FROM PUBLIC;
GRANT USAGE ON SCHEMA sys_guid_ossp TO sys_guid_user;
SET ROLE sys_guid_user;
SELECT sys_guid_try();
RESET ROLE;
GRANT EXECUTE ON FUNCTION sys_guid_ossp.uuid_generate_v1() TO sys_guid_user;
SET ROLE sys_guid_user;
SELECT sys_guid_try();
RESET ROLE;
REVOKE ALL ON SCHEMA sys_guid_ossp FROM sys_guid_user;
REVOKE ALL ON FUNCTION sys_guid_ossp.uuid_generate_v1() FROM sys_guid_user;
DROP ROLE sys_guid_user;

-- only the extension's own functions are used, whatever search_path finds first
SET velmic.sys_guid_source = 'uuid_generate_v4';
CREATE SCHEMA sys_guid_fake;
CREATE FUNCTION sys_guid_fake.uuid_generate_v4() RETURNS uuid LANGUAGE sql
AS $$SELECT '00000000-0000-0000-0000-000000000000'::uuid$$;
SET search_path = sys_guid_fake, public;
SELECT sys_guid() <> '\x00000000000000000000000000000000'::bytea AS not_fake;
RESET search_path;
-- the extension's generator is gone: the look-up does not fall back to another one
ALTER EXTENSION "uuid-ossp" DROP FUNCTION sys_guid_ossp.uuid_generate_v4();
ALTER FUNCTION sys_guid_ossp.uuid_generate_v4() RENAME TO sys_guid_moved;
SELECT sys_guid_try();
SELECT sys_guid();
DROP FUNCTION sys_guid_ossp.sys_guid_moved();

RESET velmic.sys_guid_source;
DROP EXTENSION "uuid-ossp";
DROP SCHEMA sys_guid_ossp;
DROP SCHEMA sys_guid_fake CASCADE;
DROP FUNCTION sys_guid_try();
DROP FUNCTION sys_guid_version();
