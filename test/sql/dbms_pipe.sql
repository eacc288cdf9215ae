-- serial
-- dbms_pipe in one session: item types, the message size limit, pipe
-- limits, registration, privacy, listing and the argument errors. Runs
-- alone because it fills a good part of the shared segment.

\set VERBOSITY default

-- every item type makes the round trip; bare literals resolve
CREATE TYPE dbms_pipe_row AS (a integer, b text);
SELECT dbms_pipe.pack_message('text item');
SELECT dbms_pipe.pack_message(42);
SELECT dbms_pipe.pack_message(12345678901);
SELECT dbms_pipe.pack_message(3.14);
SELECT dbms_pipe.pack_message(2.5::double precision);
SELECT dbms_pipe.pack_message(7::smallint);
SELECT dbms_pipe.pack_message(date '2024-01-31');
SELECT dbms_pipe.pack_message(timestamp '2024-01-31 10:20:30.5');
SELECT dbms_pipe.pack_message('\x00ff'::bytea);
SELECT dbms_pipe.pack_message(ROW(1, 'one')::dbms_pipe_row);
SELECT dbms_pipe.pack_message(NULL::text);
SELECT dbms_pipe.pack_message(NULL::date);
SELECT dbms_pipe.send_message('dbms_pipe_types', 0);
SELECT dbms_pipe.receive_message('dbms_pipe_types', 0);
SELECT dbms_pipe.next_item_type() AS t, dbms_pipe.unpack_message_text();
SELECT dbms_pipe.next_item_type() AS t, dbms_pipe.unpack_message_number();
SELECT dbms_pipe.unpack_message_number(), dbms_pipe.unpack_message_number(),
       dbms_pipe.unpack_message_number(), dbms_pipe.unpack_message_number();
SELECT dbms_pipe.next_item_type() AS t, dbms_pipe.unpack_message_date();
SELECT dbms_pipe.next_item_type() AS t, dbms_pipe.unpack_message_timestamp();
SELECT dbms_pipe.next_item_type() AS t, dbms_pipe.unpack_message_bytea();
SELECT dbms_pipe.next_item_type() AS t;
SELECT * FROM dbms_pipe.unpack_message_record() AS r(a integer, b text);
-- NULL items keep their place in the message
SELECT dbms_pipe.next_item_type() AS t, dbms_pipe.unpack_message_text() IS NULL AS is_null;
SELECT dbms_pipe.next_item_type() AS t, dbms_pipe.unpack_message_date() IS NULL AS is_null;
-- nothing left: type 0 and NULL from every unpack
SELECT dbms_pipe.next_item_type() AS t, dbms_pipe.unpack_message_text() IS NULL AS is_null;

-- a row whose binary form is exactly 16 bytes, as the last item: the
-- reader's terminating zero must not land past the message
CREATE TYPE dbms_pipe_one AS (a integer);
SELECT dbms_pipe.pack_message(ROW(7)::dbms_pipe_one);
SELECT dbms_pipe.send_message('dbms_pipe_types', 0);
SELECT dbms_pipe.receive_message('dbms_pipe_types', 0);
SELECT * FROM dbms_pipe.unpack_message_record() AS r(a integer);
DROP TYPE dbms_pipe_one;

-- a mismatched unpack leaves the item for the right one
SELECT dbms_pipe.pack_message('a'), dbms_pipe.pack_message(date '2024-01-31');
SELECT dbms_pipe.send_message('dbms_pipe_types', 0);
SELECT dbms_pipe.receive_message('dbms_pipe_types', 0);
SELECT dbms_pipe.next_item_type();
SELECT dbms_pipe.unpack_message_date();
SELECT dbms_pipe.unpack_message_text();
SELECT dbms_pipe.next_item_type();
SELECT dbms_pipe.unpack_message_date();
SELECT dbms_pipe.next_item_type();

-- a received message with no items
SELECT dbms_pipe.send_message('dbms_pipe_types', 0);
SELECT dbms_pipe.receive_message('dbms_pipe_types', 0);
SELECT dbms_pipe.next_item_type() AS t, dbms_pipe.unpack_message_number() IS NULL AS is_null;

-- the packed message may use 8176 bytes; an item that does not fit leaves
-- what was packed intact
SELECT dbms_pipe.pack_message(repeat('x', 8144));
SELECT dbms_pipe.reset_buffer();
SELECT dbms_pipe.pack_message(repeat('x', 8145));
SELECT dbms_pipe.pack_message('kept');
SELECT dbms_pipe.pack_message(repeat('x', 8144));
SELECT dbms_pipe.send_message('dbms_pipe_types', 0);
SELECT dbms_pipe.receive_message('dbms_pipe_types', 0);
SELECT dbms_pipe.unpack_message_text();

-- reset_buffer drops what was packed: the next send carries no items
SELECT dbms_pipe.pack_message('dropped');
SELECT dbms_pipe.reset_buffer();
SELECT dbms_pipe.send_message('dbms_pipe_types', 0);
SELECT dbms_pipe.receive_message('dbms_pipe_types', 0);
SELECT dbms_pipe.next_item_type();

-- an implicit pipe lives while it holds messages; a receive or send that
-- gives up on a pipe it made leaves nothing behind, so that receives on
-- ever new names cannot fill the pipe table
SELECT dbms_pipe.pack_message('m');
SELECT dbms_pipe.send_message('dbms_pipe_implicit', 0);
SELECT * FROM dbms_pipe.list_pipes() WHERE name LIKE 'dbms_pipe%' ORDER BY name;
SELECT dbms_pipe.receive_message('dbms_pipe_implicit', 0);
SELECT dbms_pipe.receive_message('dbms_pipe_empty', 0);
SELECT count(*) FROM (SELECT dbms_pipe.receive_message('dbms_pipe_empty' || i, CASE WHEN i = 1 THEN 1 ELSE 0 END)
                      FROM generate_series(1, 40) i) s;
SELECT * FROM dbms_pipe.list_pipes() WHERE name LIKE 'dbms_pipe%' ORDER BY name;
SELECT dbms_pipe.pack_message('m');
SELECT dbms_pipe.send_message('dbms_pipe_new', 0);
SELECT dbms_pipe.receive_message('dbms_pipe_new', 0), dbms_pipe.unpack_message_text();

-- a count limit: the third message is refused and the packed one is gone
SELECT dbms_pipe.create_pipe('dbms_pipe_limit', 2, false);
SELECT dbms_pipe.send_message('dbms_pipe_limit', 0), dbms_pipe.send_message('dbms_pipe_limit', 0);
SELECT dbms_pipe.pack_message('third');
SELECT dbms_pipe.send_message('dbms_pipe_limit', 0);
SELECT dbms_pipe.purge('dbms_pipe_limit');
SELECT name, items, "limit" FROM dbms_pipe.list_pipes() WHERE name = 'dbms_pipe_limit';
SELECT dbms_pipe.send_message('dbms_pipe_limit', 0);
SELECT dbms_pipe.receive_message('dbms_pipe_limit', 0), dbms_pipe.next_item_type();
SELECT dbms_pipe.remove_pipe('dbms_pipe_limit');

-- a send only ever raises the limit; an unlimited pipe becomes limited
SELECT dbms_pipe.send_message('dbms_pipe_raise', 0, 5);
SELECT dbms_pipe.send_message('dbms_pipe_raise', 0, 3);
SELECT name, items, "limit" FROM dbms_pipe.list_pipes() WHERE name = 'dbms_pipe_raise';
SELECT dbms_pipe.remove_pipe('dbms_pipe_raise');

-- without a count limit a pipe takes messages while they fit in 8192 bytes
SELECT dbms_pipe.pack_message(repeat('a', 4000));
SELECT dbms_pipe.send_message('dbms_pipe_bytes', 0);
SELECT dbms_pipe.pack_message(repeat('b', 4200));
SELECT dbms_pipe.send_message('dbms_pipe_bytes', 0);
SELECT dbms_pipe.pack_message(repeat('c', 4100));
SELECT dbms_pipe.send_message('dbms_pipe_bytes', 0);
SELECT name, items, size FROM dbms_pipe.list_pipes() WHERE name = 'dbms_pipe_bytes';
SELECT dbms_pipe.remove_pipe('dbms_pipe_bytes');

-- registered pipes: purge keeps them, remove takes them; creating an
-- existing name fails; removing an unknown name does nothing
SELECT dbms_pipe.create_pipe('dbms_pipe_reg', NULL, false);
SELECT dbms_pipe.create_pipe('dbms_pipe_reg');
SELECT dbms_pipe.pack_message('r');
SELECT dbms_pipe.send_message('dbms_pipe_reg', 0);
SELECT dbms_pipe.purge('dbms_pipe_reg');
SELECT * FROM dbms_pipe.list_pipes() WHERE name = 'dbms_pipe_reg';
SELECT dbms_pipe.receive_message('dbms_pipe_reg', 0);
SELECT count(*) FROM dbms_pipe.list_pipes() WHERE name = 'dbms_pipe_reg';
SELECT dbms_pipe.remove_pipe('dbms_pipe_reg');
SELECT dbms_pipe.remove_pipe('dbms_pipe_reg');
SELECT count(*) FROM dbms_pipe.list_pipes() WHERE name = 'dbms_pipe_reg';

-- private pipes (the default of create_pipe) belong to their creator
CREATE ROLE dbms_pipe_owner;
CREATE ROLE dbms_pipe_other;
SET ROLE dbms_pipe_owner;
SELECT dbms_pipe.create_pipe('dbms_pipe_private');
SELECT name, private, owner FROM dbms_pipe.list_pipes() WHERE name = 'dbms_pipe_private';
SELECT dbms_pipe.send_message('dbms_pipe_private', 0);
SET ROLE dbms_pipe_other;
SELECT dbms_pipe.send_message('dbms_pipe_private', 0);
SELECT dbms_pipe.receive_message('dbms_pipe_private', 0);
SELECT dbms_pipe.purge('dbms_pipe_private');
SELECT dbms_pipe.remove_pipe('dbms_pipe_private');
SELECT dbms_pipe.create_pipe('dbms_pipe_private');
SET ROLE dbms_pipe_owner;
SELECT dbms_pipe.receive_message('dbms_pipe_private', 0);
SELECT dbms_pipe.remove_pipe('dbms_pipe_private');
-- a superuser may purge and remove another role's private pipe, though
-- not use it
SELECT dbms_pipe.create_pipe('dbms_pipe_private'), dbms_pipe.send_message('dbms_pipe_private', 0);
RESET ROLE;
SELECT dbms_pipe.receive_message('dbms_pipe_private', 0);
SELECT dbms_pipe.purge('dbms_pipe_private');
SELECT name, items, owner FROM dbms_pipe.list_pipes() WHERE name = 'dbms_pipe_private';
SELECT dbms_pipe.remove_pipe('dbms_pipe_private');
SELECT count(*) FROM dbms_pipe.list_pipes() WHERE name = 'dbms_pipe_private';
DROP ROLE dbms_pipe_owner;
DROP ROLE dbms_pipe_other;

-- a listing cut short does not keep the segment locked
SELECT dbms_pipe.create_pipe('dbms_pipe_l1', NULL, false), dbms_pipe.create_pipe('dbms_pipe_l2', NULL, false);
SELECT count(*) FROM (SELECT * FROM dbms_pipe.list_pipes() LIMIT 1) s;
SELECT dbms_pipe.remove_pipe('dbms_pipe_l1'), dbms_pipe.remove_pipe('dbms_pipe_l2');

-- a full pipe table: sends and receives to new names fail like a time-out
SELECT count(*) FROM (SELECT dbms_pipe.create_pipe('dbms_pipe_slot' || i, NULL, false)
                      FROM generate_series(1, 30) i) s;
SELECT dbms_pipe.send_message('dbms_pipe_no_slot', 0), dbms_pipe.receive_message('dbms_pipe_no_slot', 0);
SELECT dbms_pipe.remove_pipe('dbms_pipe_slot30');
SELECT dbms_pipe.send_message('dbms_pipe_no_slot', 0);
SELECT count(*) FROM (SELECT dbms_pipe.remove_pipe('dbms_pipe_slot' || i) FROM generate_series(1, 29) i) s;
SELECT dbms_pipe.receive_message('dbms_pipe_no_slot', 0);

-- argument errors
SELECT dbms_pipe.send_message(NULL, 0);
SELECT dbms_pipe.receive_message(NULL);
SELECT dbms_pipe.create_pipe(NULL);
SELECT dbms_pipe.send_message('dbms_pipe_err', -1);
SELECT dbms_pipe.receive_message('dbms_pipe_err', 86400001);
SELECT dbms_pipe.send_message('dbms_pipe_err', 0, -1);
SELECT dbms_pipe.send_message('dbms_pipe_err', 0, 32768);
SELECT dbms_pipe.create_pipe('dbms_pipe_err', 40000);
SELECT count(*) FROM dbms_pipe.list_pipes() WHERE name = 'dbms_pipe_err';

-- time-outs given as numbers are rounded to whole seconds, as Oracle's
-- INTEGER parameter rounds them; a NULL literal still resolves
SELECT dbms_pipe.pack_message('n');
SELECT dbms_pipe.send_message('dbms_pipe_num', 1::numeric), dbms_pipe.receive_message('dbms_pipe_num', 0.6),
       dbms_pipe.unpack_message_text();
SELECT dbms_pipe.receive_message('dbms_pipe_num', 0.4::numeric), dbms_pipe.receive_message('dbms_pipe_num', -0.4);
SELECT dbms_pipe.send_message('dbms_pipe_num', -0.6);
SELECT dbms_pipe.receive_message('dbms_pipe_num', 86400000.5);
SELECT dbms_pipe.receive_message('dbms_pipe_num', 'NaN'::float8);
PREPARE dbms_pipe_null_timeout AS
    SELECT dbms_pipe.send_message('dbms_pipe_num', NULL), dbms_pipe.receive_message('dbms_pipe_num', NULL);
DEALLOCATE dbms_pipe_null_timeout;
SELECT count(*) FROM dbms_pipe.list_pipes() WHERE name = 'dbms_pipe_num';

-- the unique session name stays the same within a session
SELECT dbms_pipe.unique_session_name() = dbms_pipe.unique_session_name() AS stable,
       dbms_pipe.unique_session_name() ~ ('^PG\$PIPE\$[0-9]+\$' || pg_backend_pid() || '$') AS shape;

DROP TYPE dbms_pipe_row;
