-- The velmic.* settings: defaults, canonical names, refusals.
-- Any call loads the library, which defines the settings.
SELECT dbms_output.disable();

SELECT name, setting FROM pg_settings WHERE name LIKE 'velmic.%' ORDER BY name;

-- generator names are stored in their canonical lower-case spelling
SET velmic.sys_guid_source = 'UUID_Generate_V4';
SHOW velmic.sys_guid_source;
SET velmic.sys_guid_source = 'GEN_RANDOM_UUID';
SHOW velmic.sys_guid_source;
SET velmic.sys_guid_source = 'uuid_generate_v1MC';
SHOW velmic.sys_guid_source;
-- a name outside the four is refused and the previous value stays
SET velmic.sys_guid_source = 'uuid_generate_v3';
SET velmic.sys_guid_source = '';
SHOW velmic.sys_guid_source;
RESET velmic.sys_guid_source;
SHOW velmic.sys_guid_source;

-- the time zone goes through the server's own check
SET velmic.timezone = 'Europe/Prague';
SHOW velmic.timezone;
SET velmic.timezone = 'Mars/Olympus_Mons';
SHOW velmic.timezone;
RESET velmic.timezone;

SET velmic.using_substring_zero_width_in_substr = 'velmic';
SHOW velmic.using_substring_zero_width_in_substr;
SET velmic.using_substring_zero_width_in_substr = 'sometimes';
SELECT enumvals FROM pg_settings WHERE name = 'velmic.using_substring_zero_width_in_substr';
RESET velmic.using_substring_zero_width_in_substr;

SET velmic.varchar2_null_safe_concat = on;
SHOW velmic.varchar2_null_safe_concat;
RESET velmic.varchar2_null_safe_concat;

-- the prefix is reserved once the library is loaded
SET velmic.nosuch = 1;
SELECT set_config('velmic.other', 'x', false);
