-- velmic.compatibility for dbms_pipe and dbms_alert: the same inputs under
-- both values. Oracle's side follows the PL/SQL Packages and Types
-- Reference: DBMS_PIPE (NEXT_ITEM_TYPE, CREATE_PIPE, UNPACK_MESSAGE) and
-- DBMS_ALERT (REGISTER, SIGNAL, WAITONE).
\getenv abs_srcdir PG_ABS_SRCDIR
\i :abs_srcdir/sql/include/compat_table.psql

-- Sends the packed message through a fresh pipe and receives it back.
CREATE FUNCTION cmsg_loop() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbms_pipe.remove_pipe('cmsg_loop');
    PERFORM dbms_pipe.send_message('cmsg_loop', 0);
    PERFORM dbms_pipe.receive_message('cmsg_loop', 0);
END $$;

CREATE TYPE cmsg_row AS (a int, b text);

-- The next_item_type code of every item of a message of each kind.
CREATE FUNCTION cmsg_item_codes() RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    codes text := '';
    u text;
BEGIN
    PERFORM dbms_pipe.pack_message(1.5);
    PERFORM dbms_pipe.pack_message('txt'::text);
    PERFORM dbms_pipe.pack_message(date '2024-01-31');
    PERFORM dbms_pipe.pack_message(timestamp '2024-01-31 10:00');
    PERFORM dbms_pipe.pack_message('\x01'::bytea);
    PERFORM dbms_pipe.pack_message(ROW(1, 'x')::cmsg_row);
    PERFORM cmsg_loop();
    FOREACH u IN ARRAY ARRAY['number', 'text', 'date', 'timestamp', 'bytea', 'record', NULL] LOOP
        codes := codes || dbms_pipe.next_item_type() || ' ';
        IF u IS NOT NULL THEN
            EXECUTE 'SELECT dbms_pipe.unpack_message_' || u || '()::text';
        END IF;
    END LOOP;
    RETURN codes;
END $$;

-- next_item_type: Oracle's codes are 6 NUMBER, 9 VARCHAR2, 12 DATE, 23 RAW;
-- a timestamp item is Oracle's DATE, a row keeps velmic's code
SELECT * FROM pg_temp.compat_table(ARRAY[$$cmsg_item_codes()$$]);

-- Packs one item with the given pack call, sends it around and unpacks it
-- with the given unpack call; then shows the type of what is left.
CREATE FUNCTION cmsg_unpack(pack text, unpack text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    v text;
BEGIN
    PERFORM dbms_pipe.reset_buffer();
    EXECUTE 'SELECT dbms_pipe.pack_message(' || pack || ')';
    PERFORM cmsg_loop();
    BEGIN
        EXECUTE 'SELECT dbms_pipe.' || unpack || '()::text' INTO v;
        v := coalesce(v, 'NULL');
    EXCEPTION WHEN OTHERS THEN
        v := 'ERROR: ' || SQLERRM;
    END;
    RETURN v || ' / next ' || dbms_pipe.next_item_type();
END $$;

-- unpacking a date item as a timestamp and the other way round converts as
-- a cast does, in both modes; a value the cast refuses leaves the item
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$cmsg_unpack($q$timestamp '2024-01-31 13:45:10'$q$, 'unpack_message_date')$$,
    $$cmsg_unpack($q$timestamp '2024-01-31 13:45:10'$q$, 'unpack_message_timestamp')$$,
    $$cmsg_unpack($q$date '2024-01-31'$q$, 'unpack_message_timestamp')$$,
    $$cmsg_unpack($q$timestamptz '2024-01-31 23:30:00+00'$q$, 'unpack_message_date')$$,
    $$cmsg_unpack($q$timestamp 'infinity'$q$, 'unpack_message_date')$$,
    $$cmsg_unpack($q$date '-infinity'$q$, 'unpack_message_timestamp')$$,
    $$cmsg_unpack($q$NULL::timestamp$q$, 'unpack_message_date')$$,
    $$cmsg_unpack($q$date '5874897-12-31'$q$, 'unpack_message_timestamp')$$,
    $$cmsg_unpack($q$date '2024-01-31'$q$, 'unpack_message_text')$$,
    $$cmsg_unpack($q$'2024-01-31'::text$q$, 'unpack_message_date')$$]);

-- Runs create_pipe calls in order on a fresh pipe after an optional message
-- sent to it; shows each result, then what is left in the pipe.
CREATE FUNCTION cmsg_create(calls text[], implicit boolean DEFAULT false) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    c text;
    r text := '';
    v text;
BEGIN
    PERFORM dbms_pipe.remove_pipe('cmsg_cp');
    PERFORM dbms_pipe.reset_buffer();
    FOREACH c IN ARRAY calls LOOP
        IF c = 'send' THEN
            PERFORM dbms_pipe.pack_message('kept'::text);
            v := dbms_pipe.send_message('cmsg_cp', 0);
        ELSE
            BEGIN
                EXECUTE 'SELECT dbms_pipe.create_pipe(' || c || ')::text' INTO v;
            EXCEPTION WHEN OTHERS THEN
                v := SQLERRM;
            END;
        END IF;
        r := r || coalesce(v, 'NULL') || '; ';
    END LOOP;
    SELECT r || coalesce(string_agg(format('%s items=%s private=%s', name, items, private), ','), 'no pipe')
      INTO r FROM dbms_pipe.list_pipes() WHERE name = 'cmsg_cp';
    PERFORM dbms_pipe.remove_pipe('cmsg_cp');
    RETURN r;
END $$;

-- create_pipe of an existing pipe the caller may use: Oracle returns 0 and
-- keeps the pipe with its messages; private and public do not mix; an
-- implicit pipe so created stays after its last message is taken
SELECT * FROM pg_temp.compat_table(ARRAY[
    $$cmsg_create(ARRAY[$q$'cmsg_cp'$q$, 'send', $q$'cmsg_cp'$q$])$$,
    $$cmsg_create(ARRAY[$q$'cmsg_cp', 5, false$q$, 'send', $q$'cmsg_cp', 9, false$q$])$$,
    $$cmsg_create(ARRAY[$q$'cmsg_cp'$q$, $q$'cmsg_cp', NULL, false$q$])$$,
    $$cmsg_create(ARRAY[$q$'cmsg_cp', NULL, false$q$, $q$'cmsg_cp'$q$])$$,
    $$cmsg_create(ARRAY['send', $q$'cmsg_cp', NULL, false$q$])$$,
    $$cmsg_create(ARRAY['send', $q$'cmsg_cp'$q$])$$]);

-- an implicit pipe adopted by create_pipe under oracle outlives its message
SET velmic.compatibility = 'oracle';
SELECT dbms_pipe.pack_message('m'::text), dbms_pipe.send_message('cmsg_adopt', 0);
SELECT dbms_pipe.create_pipe('cmsg_adopt', NULL, false);
SELECT dbms_pipe.receive_message('cmsg_adopt', 0), dbms_pipe.unpack_message_text();
SELECT name, items, private FROM dbms_pipe.list_pipes() WHERE name = 'cmsg_adopt';
SELECT dbms_pipe.remove_pipe('cmsg_adopt');

-- under oracle too, another role's private pipe is not the caller's to use
-- (42501 as in the default); a superuser re-creating it gets 0 and the owner
-- stays, as for Oracle's SYSDBA
CREATE ROLE cmsg_owner;
CREATE ROLE cmsg_other;
SET ROLE cmsg_owner;
SELECT dbms_pipe.create_pipe('cmsg_private');
SET ROLE cmsg_other;
SELECT dbms_pipe.create_pipe('cmsg_private');
RESET ROLE;
SELECT dbms_pipe.create_pipe('cmsg_private');
SELECT name, private, owner FROM dbms_pipe.list_pipes() WHERE name = 'cmsg_private';
SELECT dbms_pipe.remove_pipe('cmsg_private');
DROP ROLE cmsg_owner;
DROP ROLE cmsg_other;
RESET velmic.compatibility;

-- Alerts need a commit between signal and wait: each scenario runs as a
-- procedure under both values and leaves what the waits returned.
CREATE TABLE cmsg_alert_results (scenario int, mode text, result text);

CREATE PROCEDURE cmsg_alerts(mode text) LANGUAGE plpgsql AS $$
DECLARE
    r text;
    w record;
BEGIN
    PERFORM set_config('velmic.compatibility', mode, false);

    -- 1: names differing in case
    PERFORM dbms_alert.register('Cmsg_Alert');
    PERFORM dbms_alert.signal('CMSG_ALERT', 'm1');
    COMMIT;
    SELECT * INTO w FROM dbms_alert.waitany(0);
    r := 'any ' || coalesce(w.name, 'NULL') || ':' || coalesce(w.message, 'NULL') || '/' || w.status;
    PERFORM dbms_alert.signal('cmsg_alert', 'm2');
    COMMIT;
    SELECT * INTO w FROM dbms_alert.waitone('cmsg_ALERT', 0);
    r := r || ', one ' || coalesce(w.message, 'NULL') || '/' || w.status;
    INSERT INTO cmsg_alert_results VALUES (1, mode, r);
    PERFORM dbms_alert.removeall();
    COMMIT;

    -- 2: remove with another case
    PERFORM dbms_alert.register('cmsg_r');
    PERFORM dbms_alert.remove('CMSG_R');
    PERFORM dbms_alert.signal('cmsg_r', 'm');
    COMMIT;
    SELECT * INTO w FROM dbms_alert.waitone('cmsg_r', 0);
    INSERT INTO cmsg_alert_results VALUES (2, mode, coalesce(w.message, 'NULL') || '/' || w.status);
    PERFORM dbms_alert.removeall();
    COMMIT;

    -- 3: three transactions signal before the receiver waits
    PERFORM dbms_alert.register('cmsg_n');
    PERFORM dbms_alert.signal('cmsg_n', 'first');
    COMMIT;
    PERFORM dbms_alert.signal('cmsg_n', 'second');
    COMMIT;
    PERFORM dbms_alert.signal('cmsg_n', 'first');
    COMMIT;
    -- 4: one transaction signals x, y, x
    PERFORM dbms_alert.register('cmsg_t');
    PERFORM dbms_alert.signal('cmsg_t', 'x');
    PERFORM dbms_alert.signal('cmsg_t', 'y');
    PERFORM dbms_alert.signal('cmsg_t', 'x');
    COMMIT;
    -- 5: a signal of a rolled-back subtransaction does not replace the
    -- earlier one; one of a committed subtransaction does
    PERFORM dbms_alert.register('cmsg_s');
    PERFORM dbms_alert.register('cmsg_c');
    PERFORM dbms_alert.signal('cmsg_s', 'kept');
    PERFORM dbms_alert.signal('cmsg_c', 'old');
    BEGIN
        PERFORM dbms_alert.signal('cmsg_s', 'lost');
        RAISE division_by_zero;
    EXCEPTION WHEN division_by_zero THEN
        NULL;
    END;
    BEGIN
        PERFORM dbms_alert.signal('cmsg_c', 'new');
    END;
    COMMIT;
    FOR s IN 3..6 LOOP
        r := '';
        LOOP
            SELECT * INTO w FROM dbms_alert.waitone(CASE s WHEN 3 THEN 'cmsg_n' WHEN 4 THEN 'cmsg_t'
                                                     WHEN 5 THEN 'cmsg_s' ELSE 'cmsg_c' END, 0);
            EXIT WHEN w.status <> 0;
            r := r || w.message || ' ';
        END LOOP;
        INSERT INTO cmsg_alert_results VALUES (s, mode, rtrim(r));
    END LOOP;
    PERFORM dbms_alert.removeall();
    PERFORM set_config('velmic.compatibility', 'velmic', false);
END $$;

CALL cmsg_alerts('velmic');
CALL cmsg_alerts('oracle');
SELECT v.scenario, v.result AS velmic, o.result AS oracle
  FROM cmsg_alert_results v JOIN cmsg_alert_results o USING (scenario)
 WHERE v.mode = 'velmic' AND o.mode = 'oracle' ORDER BY 1;

DROP TABLE cmsg_alert_results;
DROP PROCEDURE cmsg_alerts(text);
DROP FUNCTION cmsg_create(text[], boolean);
DROP FUNCTION cmsg_unpack(text, text);
DROP FUNCTION cmsg_item_codes();
DROP TYPE cmsg_row;
DROP FUNCTION cmsg_loop();
