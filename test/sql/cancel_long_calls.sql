-- serial
-- Single calls over large input answer cancel: each of these ran for
-- seconds after its statement time-out had passed, and each must now end
-- with the time-out error. Runs alone: the inputs are hundreds of MB.
-- The time-out is short so that a fast machine cannot finish any of them
-- first; what matters is that each ends with the time-out error.
SET statement_timeout = '100ms';
-- an empty match at each of 100 million characters
SELECT oracle.regexp_instr(repeat('a', 100000000), '', 1, 100000000);
-- 100 million bytes to dump
SELECT length(dump(repeat('a', 100000000)));
-- a 200 MB template and a 20-million-element array
SELECT length(plvsubst.string(repeat('x', 200000000), array_fill(1, ARRAY[20000000])));
SELECT length(plvsubst.string(repeat('%s', 20000000), array_fill(1, ARRAY[20000000])));
-- a sort key of 100 MB: one pass of the system's strxfrm cannot be
-- interrupted, so this one ends at the end of that pass
SELECT length(nlssort(repeat('a', 100000000), 'en_US.utf8'));
RESET statement_timeout;
-- the session goes on, the collation untouched
SELECT nlssort('abc', 'C') AS c_key, 'a' < 'b' AS ordered;
