-- Alerts signalled in a subtransaction that rolls back are dropped with it;
-- those of released savepoints and of the outer transaction stay, in order.
SELECT dbms_alert.register('alert_subxact_e');

-- a rolled-back savepoint delivers nothing
BEGIN;
SAVEPOINT s1;
SELECT dbms_alert.signal('alert_subxact_e', 'dropped');
ROLLBACK TO SAVEPOINT s1;
COMMIT;
SELECT * FROM dbms_alert.waitany(0);

-- outer alerts survive; an equal alert folded into an outer one stays;
-- a message signalled again after the rollback is delivered once
BEGIN;
SELECT dbms_alert.signal('alert_subxact_e', 'a');
SAVEPOINT s1;
SELECT dbms_alert.signal('alert_subxact_e', 'a');
SELECT dbms_alert.signal('alert_subxact_e', 'b');
ROLLBACK TO SAVEPOINT s1;
SELECT dbms_alert.signal('alert_subxact_e', 'c');
SAVEPOINT s2;
SELECT dbms_alert.signal('alert_subxact_e', 'd');
ROLLBACK TO SAVEPOINT s2;
SELECT dbms_alert.signal('alert_subxact_e', 'd');
COMMIT;
SELECT message, status FROM dbms_alert.waitany(0)
UNION ALL SELECT message, status FROM dbms_alert.waitany(0)
UNION ALL SELECT message, status FROM dbms_alert.waitany(0)
UNION ALL SELECT message, status FROM dbms_alert.waitany(0);

-- a released nested savepoint belongs to its parent: rolling the parent
-- back drops both; a released one at the top is delivered
BEGIN;
SAVEPOINT s1;
SELECT dbms_alert.signal('alert_subxact_e', 'inner1');
SAVEPOINT s2;
SELECT dbms_alert.signal('alert_subxact_e', 'inner2');
RELEASE SAVEPOINT s2;
ROLLBACK TO SAVEPOINT s1;
SAVEPOINT s3;
SELECT dbms_alert.signal('alert_subxact_e', 'released');
RELEASE SAVEPOINT s3;
COMMIT;
SELECT message, status FROM dbms_alert.waitany(0)
UNION ALL SELECT message, status FROM dbms_alert.waitany(0);

-- a PL/pgSQL exception block rolls back its own signals only
DO $$
BEGIN
    PERFORM dbms_alert.signal('alert_subxact_e', 'before');
    BEGIN
        PERFORM dbms_alert.signal('alert_subxact_e', 'in block');
        RAISE EXCEPTION 'alert_subxact boom';
    EXCEPTION WHEN others THEN
        NULL;
    END;
    BEGIN
        PERFORM dbms_alert.signal('alert_subxact_e', 'kept block');
    EXCEPTION WHEN others THEN
        NULL;
    END;
END
$$;
SELECT message, status FROM dbms_alert.waitany(0)
UNION ALL SELECT message, status FROM dbms_alert.waitany(0)
UNION ALL SELECT message, status FROM dbms_alert.waitany(0);

-- a whole rollback after a released savepoint delivers nothing
BEGIN;
SAVEPOINT s1;
SELECT dbms_alert.signal('alert_subxact_e', 'gone');
RELEASE SAVEPOINT s1;
ROLLBACK;
SELECT * FROM dbms_alert.waitany(0);

SELECT dbms_alert.removeall();
