-- dbms_output: buffer rules, limits, reading and server output.

-- disabled: writes are ignored
SELECT dbms_output.put_line('x');
SELECT * FROM dbms_output.get_line();

-- size limits
SELECT dbms_output.enable(100);
SELECT dbms_output.put(repeat('a', 1999));
SELECT dbms_output.new_line();
SELECT dbms_output.put('b');
SELECT length(lines[1]), numlines FROM dbms_output.get_lines(5);
SELECT dbms_output.disable();
SELECT dbms_output.enable(5000000);
SELECT dbms_output.disable();
SELECT dbms_output.enable(NULL);
SELECT dbms_output.put(repeat('a', 999999));
SELECT dbms_output.put_line('b');
SELECT dbms_output.put_line('c');
SELECT dbms_output.disable();

-- put and put_line build lines; an unfinished line reads as a line too
SELECT dbms_output.enable();
SELECT dbms_output.put('a');
SELECT dbms_output.put('b');
SELECT dbms_output.new_line();
SELECT dbms_output.put_line('c');
SELECT dbms_output.put('unfinished');
SELECT * FROM dbms_output.get_lines(10);
SELECT * FROM dbms_output.get_line();

-- the first write after a read discards unread lines
SELECT dbms_output.put_line('one');
SELECT dbms_output.put_line('two');
SELECT * FROM dbms_output.get_line();
SELECT dbms_output.put_line('three');
SELECT * FROM dbms_output.get_lines(10);

-- get_lines(0) consumes nothing; NULL items; non-text items
SELECT dbms_output.put_line('kept');
SELECT * FROM dbms_output.get_lines(0);
SELECT * FROM dbms_output.get_line();
SELECT dbms_output.put_line(NULL);
SELECT dbms_output.put(NULL::text);
SELECT dbms_output.put_line(42);
SELECT dbms_output.put_line(9007199254740993);
SELECT dbms_output.put_line(1.50);
SELECT dbms_output.put_line(date '2024-02-29');
SELECT dbms_output.put_line(timestamp '2024-02-29 10:11:12');
SELECT * FROM dbms_output.get_lines(10);

-- get_lines lays out its array itself: lines of every length up to past an
-- alignment boundary, taken in two calls, equal the same array built by
-- the server and behave as any text[]
SELECT dbms_output.enable(NULL);
DO $$
BEGIN
    FOR i IN 0 .. 2999 LOOP
        PERFORM dbms_output.put_line(repeat(chr(97 + i % 26), i % 9));
    END LOOP;
END
$$;
SELECT g.count, g.lines = (SELECT array_agg(repeat(chr(97 + i % 26), i % 9) ORDER BY i)
                           FROM generate_series(0, 1999) i) AS same,
       array_dims(g.lines), g.lines[2000] AS last, octet_length(array_to_string(g.lines, '')) AS bytes
FROM dbms_output.get_lines(2000) AS g(lines, count);
SELECT g.count, (SELECT count(*) FROM unnest(g.lines) u WHERE u = repeat(chr(97 + 2000 % 26), 2000 % 9)) AS first_kind,
       g.lines[1] AS first, array_length(g.lines || 'more'::text, 1) AS appended
FROM dbms_output.get_lines(5000) AS g(lines, count);
SELECT * FROM dbms_output.get_lines(5);

-- resizing keeps the contents and never shrinks below them
SELECT dbms_output.disable();
SELECT dbms_output.enable(2000);
SELECT dbms_output.put(repeat('x', 1500));
SELECT dbms_output.enable(3000);
SELECT dbms_output.put(repeat('y', 1400));
SELECT dbms_output.enable(2000);
SELECT dbms_output.put(repeat('z', 100));
SELECT dbms_output.put(repeat('z', 1));
SELECT length(lines[1]), count FROM dbms_output.get_lines(10) AS g(lines, count);

-- not transactional
SELECT dbms_output.disable();
SELECT dbms_output.enable();
BEGIN;
SELECT dbms_output.put_line('survives rollback');
ROLLBACK;
SELECT * FROM dbms_output.get_line();

-- server output: lines go to the client at once, earlier lines with them
SELECT dbms_output.put_line('stored before');
SELECT dbms_output.serveroutput(true);
SELECT dbms_output.put('a');
SELECT dbms_output.put_line('b');
SELECT * FROM dbms_output.get_line();
DO $$
BEGIN
    PERFORM dbms_output.put_line('from plpgsql 1');
    PERFORM dbms_output.put_line('from plpgsql 2');
END
$$;
SET client_min_messages = error;
SELECT dbms_output.put_line('regardless of client_min_messages');
RESET client_min_messages;
-- lines written before an error reach the client ahead of it
DO $$
BEGIN
    FOR i IN 1 .. 3 LOOP
        PERFORM dbms_output.put_line('before the error ' || i);
    END LOOP;
    RAISE EXCEPTION 'failed after three lines';
END
$$;
-- switching it off disables the buffer
SELECT dbms_output.serveroutput(false);
SELECT dbms_output.put_line('dropped');
SELECT * FROM dbms_output.get_line();

-- the reference example
SELECT dbms_output.enable();
SELECT dbms_output.put_line('hi');
SELECT * FROM dbms_output.get_line();

-- a declared result that is not a row is refused
CREATE FUNCTION dbms_output_bad_get_line() RETURNS text
    AS 'velmic', 'dbms_output_get_line' LANGUAGE C;
SELECT dbms_output_bad_get_line();
DROP FUNCTION dbms_output_bad_get_line();
