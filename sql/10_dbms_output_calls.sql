-- Oracle's call shapes: procedures that fill the caller's variables
-- (CALL dbms_output.get_line(l, s)). Oracle's OUT arguments are INOUT, since a routine's
-- input types are its identity; CALL writes only into a variable of the
-- argument's own type, so the arguments are polymorphic (a varchar or
-- text line, an integer or numeric status); an array argument also has
-- a form for text[] and for each of the package's array types, which PL/pgSQL fills
-- when the call's other arguments have their exact types (a text list,
-- an integer count), as it then needs no coercion. The bodies are quoted
-- (a polymorphic SQL body cannot be atomic) and name everything with its
-- schema.
CREATE DOMAIN dbms_output.chararr AS pg_catalog.text[];
COMMENT ON DOMAIN dbms_output.chararr IS 'Array of lines, as get_lines fills it';
CREATE DOMAIN dbms_output.dbmsoutput_linesarray AS pg_catalog.text[];
COMMENT ON DOMAIN dbms_output.dbmsoutput_linesarray IS 'Array of lines, as get_lines fills it';

CREATE PROCEDURE dbms_output.get_line(INOUT line pg_catalog.anyelement, INOUT status pg_catalog.anycompatible)
LANGUAGE sql
AS 'SELECT g.line, g.status FROM dbms_output.get_line() g';
COMMENT ON PROCEDURE dbms_output.get_line(pg_catalog.anyelement, pg_catalog.anycompatible) IS 'Stores the next buffered line and status 0 in the variables, or NULL and status 1';

CREATE PROCEDURE dbms_output.get_lines(INOUT lines pg_catalog.anyarray, INOUT numlines pg_catalog.anycompatible)
LANGUAGE sql
AS 'SELECT g.lines, g.numlines FROM dbms_output.get_lines(CAST($2 AS integer)) g';
COMMENT ON PROCEDURE dbms_output.get_lines(pg_catalog.anyarray, pg_catalog.anycompatible) IS 'Stores up to numlines buffered lines and how many were returned in the variables';

CREATE PROCEDURE dbms_output.get_lines(INOUT lines dbms_output.chararr, INOUT numlines integer)
LANGUAGE sql
AS 'SELECT g.lines, g.numlines FROM dbms_output.get_lines(CAST($2 AS integer)) g';
COMMENT ON PROCEDURE dbms_output.get_lines(dbms_output.chararr, integer) IS 'Stores up to numlines buffered lines and how many were returned in the variables';

CREATE PROCEDURE dbms_output.get_lines(INOUT lines dbms_output.dbmsoutput_linesarray, INOUT numlines integer)
LANGUAGE sql
AS 'SELECT g.lines, g.numlines FROM dbms_output.get_lines(CAST($2 AS integer)) g';
COMMENT ON PROCEDURE dbms_output.get_lines(dbms_output.dbmsoutput_linesarray, integer) IS 'Stores up to numlines buffered lines and how many were returned in the variables';

CREATE PROCEDURE dbms_output.get_lines(INOUT lines pg_catalog.text[], INOUT numlines integer)
LANGUAGE sql
AS 'SELECT g.lines, g.numlines FROM dbms_output.get_lines(CAST($2 AS integer)) g';
COMMENT ON PROCEDURE dbms_output.get_lines(pg_catalog.text[], integer) IS 'Stores up to numlines buffered lines and how many were returned in the variables';
