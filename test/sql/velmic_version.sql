-- velmic_version(): extension and library agree after CREATE EXTENSION, the
-- library is built for the running major, and a database whose SQL objects
-- are of another version than the library is told what to do.
SELECT extension = library AS same, status,
       pg_catalog.split_part(built_for, ' ', 2)::pg_catalog.text ~ ('^' || current_setting('server_version_num')::int / 10000 || '[.b]') AS built_for_this_major,
       server = 'PostgreSQL ' || current_setting('server_version') AS server_is_this_one
FROM velmic_version();
SELECT extension = (SELECT extversion FROM pg_extension WHERE extname = 'velmic') AS installed_version
FROM velmic_version();

-- the catalog's version changed under the library, as an older or newer
-- install script would leave it
BEGIN;
UPDATE pg_extension SET extversion = '1.0' WHERE extname = 'velmic';
SELECT extension, status ~ '^the library is [0-9.]+: ALTER EXTENSION velmic UPDATE' AS update_hint FROM velmic_version();
UPDATE pg_extension SET extversion = '1.10' WHERE extname = 'velmic';
SELECT extension, status ~ '^the library is older than the extension: install velmic 1.10''s library' AS library_hint FROM velmic_version();
ROLLBACK;
