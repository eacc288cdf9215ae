-- dbms_alert in one session, which receives the alerts it signals itself:
-- delivery at commit, merging, order, waitone leaving other events queued,
-- registration limits and the argument errors.

\set VERBOSITY default

-- never registered: nothing to take
SELECT * FROM dbms_alert.waitany(0);

SELECT dbms_alert.register('dbms_alert_e');
SELECT dbms_alert.register('dbms_alert_e');
SELECT dbms_alert.register('dbms_alert_f');

-- nothing before commit, nothing after a rollback
BEGIN;
SELECT dbms_alert.signal('dbms_alert_e', 'm');
SELECT * FROM dbms_alert.waitany(0);
ROLLBACK;
SELECT * FROM dbms_alert.waitany(0);

-- one alert for a repeated signal; distinct messages arrive in order; the
-- same message on two events arrives twice; a NULL message is an alert too
BEGIN;
SELECT dbms_alert.signal('dbms_alert_e', 'm1');
SELECT dbms_alert.signal('dbms_alert_e', 'm1');
SELECT dbms_alert.signal('dbms_alert_e', 'm2');
SELECT dbms_alert.signal('dbms_alert_f', 'm1');
SELECT dbms_alert.signal('dbms_alert_f', NULL);
COMMIT;
SELECT * FROM dbms_alert.waitany(0);
SELECT * FROM dbms_alert.waitany(0);
SELECT * FROM dbms_alert.waitany(0);
SELECT * FROM dbms_alert.waitany(0);
SELECT * FROM dbms_alert.waitany(0);

-- an alert still pending absorbs an equal one; a different message does not
SELECT dbms_alert.signal('dbms_alert_e', 'p');
SELECT dbms_alert.signal('dbms_alert_e', 'p');
SELECT dbms_alert.signal('dbms_alert_e', 'q');
SELECT * FROM dbms_alert.waitany(0);
SELECT * FROM dbms_alert.waitany(0);
SELECT * FROM dbms_alert.waitany(0);

-- waitone takes the named event's alert and leaves the others queued
BEGIN;
SELECT dbms_alert.signal('dbms_alert_f', 'first');
SELECT dbms_alert.signal('dbms_alert_e', 'second');
COMMIT;
SELECT * FROM dbms_alert.waitone('dbms_alert_e', 0);
SELECT * FROM dbms_alert.waitone('dbms_alert_e', 0.9);
SELECT * FROM dbms_alert.waitany(0.9::numeric);

-- a removed event delivers nothing more; its queued alerts go
SELECT dbms_alert.signal('dbms_alert_e', 'gone');
SELECT dbms_alert.remove('dbms_alert_e');
SELECT dbms_alert.signal('dbms_alert_e', 'not delivered');
SELECT * FROM dbms_alert.waitany(0);

-- a name nobody registered: the wait times out
SELECT * FROM dbms_alert.waitone('dbms_alert_nobody', 1);

-- the event table holds 30 names
SELECT count(*) FROM (SELECT dbms_alert.register('dbms_alert_' || i) FROM generate_series(1, 29) i) s;
SELECT dbms_alert.register('dbms_alert_30');
SELECT dbms_alert.removeall();
SELECT dbms_alert.register('dbms_alert_30');
SELECT dbms_alert.removeall();
SELECT dbms_alert.signal('dbms_alert_f', 'after removeall');
SELECT * FROM dbms_alert.waitany(0);

-- a prepared transaction could never deliver its alerts
BEGIN;
SELECT dbms_alert.signal('dbms_alert_f', 'prepared');
PREPARE TRANSACTION 'dbms_alert_prepared';

-- argument errors
SELECT dbms_alert.signal(NULL, 'm');
SELECT * FROM dbms_alert.waitone(NULL, 1);
SELECT * FROM dbms_alert.waitone(NULL);
SELECT * FROM dbms_alert.waitany(-1);
SELECT * FROM dbms_alert.waitany(86400001);
SELECT * FROM dbms_alert.waitany('NaN');
SELECT * FROM dbms_alert.waitone('dbms_alert_e', -0.5);
SELECT dbms_alert.set_defaults(5);

-- the trigger entry does nothing, as an AFTER trigger the row stays
CREATE TABLE dbms_alert_t (a integer);
CREATE TRIGGER dbms_alert_t_signal AFTER INSERT ON dbms_alert_t
    FOR EACH ROW EXECUTE FUNCTION dbms_alert.defered_signal();
INSERT INTO dbms_alert_t VALUES (1);
SELECT * FROM dbms_alert_t;
DROP TABLE dbms_alert_t;
