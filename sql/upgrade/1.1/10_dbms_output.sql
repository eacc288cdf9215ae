COMMENT ON SCHEMA dbms_output IS 'Buffered session output: put, put_line, get_line and get_lines';

CREATE OR REPLACE FUNCTION dbms_output.put(a pg_catalog.int4) RETURNS pg_catalog.void
LANGUAGE sql VOLATILE PARALLEL UNSAFE
AS 'SELECT dbms_output.put($1::pg_catalog.text)';

CREATE OR REPLACE FUNCTION dbms_output.put_line(a pg_catalog.int4) RETURNS pg_catalog.void
LANGUAGE sql VOLATILE PARALLEL UNSAFE
AS 'SELECT dbms_output.put_line($1::pg_catalog.text)';

CREATE OR REPLACE FUNCTION dbms_output.put(a pg_catalog.int8) RETURNS pg_catalog.void
LANGUAGE sql VOLATILE PARALLEL UNSAFE
AS 'SELECT dbms_output.put($1::pg_catalog.text)';

CREATE OR REPLACE FUNCTION dbms_output.put_line(a pg_catalog.int8) RETURNS pg_catalog.void
LANGUAGE sql VOLATILE PARALLEL UNSAFE
AS 'SELECT dbms_output.put_line($1::pg_catalog.text)';

CREATE OR REPLACE FUNCTION dbms_output.put(a pg_catalog.numeric) RETURNS pg_catalog.void
LANGUAGE sql VOLATILE PARALLEL UNSAFE
AS 'SELECT dbms_output.put($1::pg_catalog.text)';

CREATE OR REPLACE FUNCTION dbms_output.put_line(a pg_catalog.numeric) RETURNS pg_catalog.void
LANGUAGE sql VOLATILE PARALLEL UNSAFE
AS 'SELECT dbms_output.put_line($1::pg_catalog.text)';

CREATE OR REPLACE FUNCTION dbms_output.put(a pg_catalog.float8) RETURNS pg_catalog.void
LANGUAGE sql VOLATILE PARALLEL UNSAFE
AS 'SELECT dbms_output.put($1::pg_catalog.text)';

CREATE OR REPLACE FUNCTION dbms_output.put_line(a pg_catalog.float8) RETURNS pg_catalog.void
LANGUAGE sql VOLATILE PARALLEL UNSAFE
AS 'SELECT dbms_output.put_line($1::pg_catalog.text)';

CREATE OR REPLACE FUNCTION dbms_output.put(a pg_catalog.date) RETURNS pg_catalog.void
LANGUAGE sql VOLATILE PARALLEL UNSAFE
AS 'SELECT dbms_output.put($1::pg_catalog.text)';

CREATE OR REPLACE FUNCTION dbms_output.put_line(a pg_catalog.date) RETURNS pg_catalog.void
LANGUAGE sql VOLATILE PARALLEL UNSAFE
AS 'SELECT dbms_output.put_line($1::pg_catalog.text)';

CREATE OR REPLACE FUNCTION dbms_output.put(a pg_catalog.timestamp) RETURNS pg_catalog.void
LANGUAGE sql VOLATILE PARALLEL UNSAFE
AS 'SELECT dbms_output.put($1::pg_catalog.text)';

CREATE OR REPLACE FUNCTION dbms_output.put_line(a pg_catalog.timestamp) RETURNS pg_catalog.void
LANGUAGE sql VOLATILE PARALLEL UNSAFE
AS 'SELECT dbms_output.put_line($1::pg_catalog.text)';

CREATE OR REPLACE FUNCTION dbms_output.put(a pg_catalog.timestamptz) RETURNS pg_catalog.void
LANGUAGE sql VOLATILE PARALLEL UNSAFE
AS 'SELECT dbms_output.put($1::pg_catalog.text)';

CREATE OR REPLACE FUNCTION dbms_output.put_line(a pg_catalog.timestamptz) RETURNS pg_catalog.void
LANGUAGE sql VOLATILE PARALLEL UNSAFE
AS 'SELECT dbms_output.put_line($1::pg_catalog.text)';

COMMENT ON FUNCTION dbms_output.enable(integer) IS 'Enables output with a buffer of the given size (NULL: 1000000 bytes; under velmic.compatibility = oracle: unlimited, and never smaller than before)';
