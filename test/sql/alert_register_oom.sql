-- serial
-- A registration that finds no room in the shared segment fails with
-- "out of memory" and takes nothing: the event slot it was about to use is
-- free again. Runs alone, since it fills the segment.

-- ended sessions of earlier tests give back what they held
SELECT dbms_alert.signal('alert_register_oom_x', 'x');

-- Fills the segment with messages of one size; returns how many fitted.
CREATE FUNCTION alert_register_oom_fill(sz int) RETURNS int LANGUAGE plpgsql AS $$
DECLARE
    n int := 0;
BEGIN
    LOOP
        PERFORM dbms_pipe.pack_message(repeat('x', sz));
        BEGIN
            EXIT WHEN dbms_pipe.send_message('alert_register_oom_p', 0) <> 0;
        EXCEPTION WHEN out_of_memory THEN
            EXIT;
        END;
        n := n + 1;
    END LOOP;
    RETURN n;
END $$;

-- Fills the segment in steps ending at the given size, registers new
-- events until one fails, then empties the segment and unregisters.
CREATE FUNCTION alert_register_oom_round(last int) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    err text := 'no error';
BEGIN
    PERFORM dbms_pipe.create_pipe('alert_register_oom_p', 30000, false);
    PERFORM alert_register_oom_fill(2000), alert_register_oom_fill(300), alert_register_oom_fill(last);
    FOR i IN 1 .. 30 LOOP
        BEGIN
            PERFORM dbms_alert.register('alert_register_oom_' || last || '_' || i);
        EXCEPTION WHEN out_of_memory THEN
            err := SQLERRM;
            EXIT;
        END;
    END LOOP;
    PERFORM dbms_pipe.remove_pipe('alert_register_oom_p');
    PERFORM dbms_alert.removeall();
    RETURN err;
END $$;

-- rounds with different leftovers: each ends in "out of memory"
SELECT last, alert_register_oom_round(last) AS result
FROM unnest(ARRAY[1, 9, 17, 33, 41, 49, 65, 97]) AS last;

-- all thirty event slots are free again
SELECT count(*) AS registered FROM (
    SELECT dbms_alert.register('alert_register_oom_after' || i) FROM generate_series(1, 30) i) r;
SELECT dbms_alert.removeall();
SELECT count(*) AS pipes_left FROM dbms_pipe.list_pipes() WHERE name LIKE 'alert_register_oom%';
DROP FUNCTION alert_register_oom_round, alert_register_oom_fill;
