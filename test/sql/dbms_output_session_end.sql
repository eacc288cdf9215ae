-- Server output still waiting to be sent reaches the client when the
-- session is ended in the middle of a statement.
SELECT dbms_output.serveroutput(true);
DO $$
BEGIN
    FOR i IN 1 .. 3 LOOP
        PERFORM dbms_output.put_line('line ' || i || ' before the end');
    END LOOP;
    PERFORM pg_terminate_backend(pg_backend_pid());
    PERFORM pg_sleep(10);
END
$$;
