-- Hostile uses of pipes and alerts that once disabled them server-wide:
-- receives on ever new names, a registrant that ends holding every event
-- slot, an unremovable private pipe of a dropped role, and text that is
-- invalid in the receiving database.

-- receives that time out on new names leave no pipes: sends still find room
DO $$
BEGIN
    PERFORM dbms_pipe.receive_message('hm_leak' || i, 0) FROM generate_series(1, 100) i;
    PERFORM dbms_pipe.receive_message('hm_leak_wait', 1);
    IF (SELECT count(*) FROM dbms_pipe.list_pipes() WHERE name LIKE 'hm_leak%') <> 0 THEN
        RAISE 'receives left pipes behind';
    END IF;
    PERFORM dbms_pipe.pack_message('x');
    IF dbms_pipe.send_message('hm_after_leak', 0) <> 0 THEN
        RAISE 'no room for a new pipe';
    END IF;
    PERFORM dbms_pipe.remove_pipe('hm_after_leak');
END $$;

-- a session registers every event slot and ends without removeall
CREATE TABLE hm_hog_session AS SELECT pg_backend_pid() AS pid;
SELECT count(dbms_alert.register('hm_event' || i)) FROM generate_series(1, 30) i;
\c
DO $$
BEGIN
    WHILE EXISTS (SELECT FROM pg_stat_activity WHERE pid = (SELECT pid FROM hm_hog_session)) LOOP
        PERFORM pg_sleep(0.01);
        PERFORM pg_stat_clear_snapshot();
    END LOOP;
    -- the next register reclaims the ended session's slots
    PERFORM dbms_alert.register('hm_after_hog');
    PERFORM dbms_alert.removeall();
END $$;
DROP TABLE hm_hog_session;

-- an ordinary role fills the segment with one private pipe and is dropped:
-- a superuser can still purge and remove it
CREATE ROLE hm_hog;
SELECT dbms_pipe.create_pipe('hm_fresh');
SET ROLE hm_hog;
DO $$
BEGIN
    PERFORM dbms_pipe.create_pipe('hm_hog_pipe', 30000, true);
    LOOP
        PERFORM dbms_pipe.pack_message(repeat('h', 200));
        BEGIN
            EXIT WHEN dbms_pipe.send_message('hm_hog_pipe', 0) <> 0;
        EXCEPTION WHEN out_of_memory THEN
            EXIT;
        END;
    END LOOP;
END $$;
RESET ROLE;
DROP ROLE hm_hog;
-- a session's first send, into the full segment, waits and then says so
-- (it used to sleep on a condition variable it had not yet looked up)
\c
DO $$
BEGIN
    PERFORM dbms_pipe.pack_message(repeat('n', 2000));
    PERFORM dbms_pipe.send_message('hm_fresh', 1);
    RAISE 'a send into a full segment succeeded';
EXCEPTION WHEN out_of_memory THEN
    NULL;
END $$;
SELECT dbms_pipe.remove_pipe('hm_fresh');
DO $$
BEGIN
    PERFORM dbms_pipe.purge('hm_hog_pipe');
    IF (SELECT items FROM dbms_pipe.list_pipes() WHERE name = 'hm_hog_pipe') <> 0 THEN
        RAISE 'purge left messages';
    END IF;
    PERFORM dbms_pipe.remove_pipe('hm_hog_pipe');
    IF EXISTS (SELECT FROM dbms_pipe.list_pipes() WHERE name = 'hm_hog_pipe') THEN
        RAISE 'remove_pipe left the pipe';
    END IF;
END $$;

-- text packed in a SQL_ASCII database that is not valid UTF-8 is refused
-- by the receiver
DROP DATABASE IF EXISTS hm_ascii;
CREATE DATABASE hm_ascii TEMPLATE template0 ENCODING 'SQL_ASCII' LOCALE 'C';
SELECT current_database() AS home \gset
\c hm_ascii
CREATE EXTENSION velmic;
SELECT dbms_pipe.pack_message(convert_from('\xe9'::bytea, 'SQL_ASCII'));
SELECT dbms_pipe.send_message('hm_enc', 0);
\c :home
DO $$
DECLARE
    s text;
BEGIN
    PERFORM dbms_pipe.receive_message('hm_enc', 0);
    BEGIN
        s := dbms_pipe.unpack_message_text();
        RAISE 'invalid text was unpacked';
    EXCEPTION WHEN character_not_in_repertoire THEN
        NULL;
    END;
END $$;
DROP DATABASE hm_ascii;
