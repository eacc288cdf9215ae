# Messaging soak: 32 sessions at once. Sixteen senders spread numbered
# messages over eight pipes, eight receivers each drain one pipe, four
# sessions commit (and roll back) alerts and four registered sessions take
# them. Every message arrives exactly once, intact and in order per sender
# and pipe; every committed alert reaches every registered session exactly
# once and in commit order, nothing rolled back arrives; afterwards the
# segment takes as much as it did before (nothing leaked).
# VELMIC_LONG=1 runs the traffic for two minutes instead of ten seconds.
use strict;
use warnings;
use IPC::Run;
use PostgreSQL::Test::Utils;
use Test::More;
use VelmicNode;

my $secs = ($ENV{VELMIC_LONG} // '0') eq '1' ? 120 : 10;
my ($senders, $pipes, $alerters, $waiters) = (16, 8, 4, 4);

my $node = VelmicNode::new_node('soak', 'max_connections = 60');
$node->start;
$node->safe_psql('postgres', 'CREATE EXTENSION velmic');
$node->safe_psql('postgres', <<'EOF');
CREATE UNLOGGED TABLE soak_sent (sender int, n int);
CREATE UNLOGGED TABLE soak_got (pipe int, sender int, seq int, ord int, intact bool);
CREATE UNLOGGED TABLE soak_committed (alerter int, k int);
CREATE UNLOGGED TABLE soak_alerts (waiter int, name text, message text, ord int);
CREATE UNLOGGED TABLE soak_ready (waiter int);

-- The payload of a message: its length and bytes follow from sender and number.
CREATE FUNCTION soak_payload(s int, q int) RETURNS text LANGUAGE sql IMMUTABLE
AS $$ SELECT left(repeat(md5(s || ':' || q), 2), (q * 7) % 50) $$;

-- Sends numbered messages round the pipes until the time is over, each
-- one again after a time-out, then an end marker (number 0) to every pipe.
CREATE FUNCTION soak_send(s int, pipes int, secs float8) RETURNS int LANGUAGE plpgsql AS $$
DECLARE
    deadline timestamptz := clock_timestamp() + secs * interval '1 second';
    q int := 0;
    tries int;
BEGIN
    WHILE clock_timestamp() < deadline LOOP
        q := q + 1;
        tries := 0;
        LOOP
            PERFORM dbms_pipe.pack_message(s);
            PERFORM dbms_pipe.pack_message(q);
            PERFORM dbms_pipe.pack_message(soak_payload(s, q));
            -- a full segment is reported once the time-out has passed;
            -- the sender tries again as after a time-out
            BEGIN
                EXIT WHEN dbms_pipe.send_message('soak_p' || (q % pipes), 1) = 0;
            EXCEPTION WHEN out_of_memory THEN
                NULL;
            END;
            tries := tries + 1;
            IF tries > 20 THEN
                RAISE EXCEPTION 'sender % could not send % for 20 s', s, q;
            END IF;
        END LOOP;
    END LOOP;
    FOR p IN 0 .. pipes - 1 LOOP
        PERFORM dbms_pipe.pack_message(s);
        PERFORM dbms_pipe.pack_message(0);
        PERFORM dbms_pipe.pack_message('');
        LOOP
            BEGIN
                EXIT WHEN dbms_pipe.send_message('soak_p' || p, 1) = 0;
            EXCEPTION WHEN out_of_memory THEN
                NULL;
            END;
        END LOOP;
    END LOOP;
    INSERT INTO soak_sent VALUES (s, q);
    RETURN q;
END $$;

-- Drains one pipe until every sender's end marker has come.
CREATE FUNCTION soak_receive(p int, senders int) RETURNS int LANGUAGE plpgsql AS $$
DECLARE
    ended int := 0;
    ord int := 0;
    s int;
    q int;
    payload text;
BEGIN
    WHILE ended < senders LOOP
        IF dbms_pipe.receive_message('soak_p' || p, 20) <> 0 THEN
            RAISE EXCEPTION 'receiver % waited 20 s for a message', p;
        END IF;
        s := dbms_pipe.unpack_message_number();
        q := dbms_pipe.unpack_message_number();
        payload := dbms_pipe.unpack_message_text();
        IF q = 0 THEN
            ended := ended + 1;
        ELSE
            ord := ord + 1;
            INSERT INTO soak_got VALUES (p, s, q, ord, payload IS NOT DISTINCT FROM soak_payload(s, q)
                                         OR (payload IS NULL AND soak_payload(s, q) = ''));
        END IF;
    END LOOP;
    RETURN ord;
END $$;

-- Commits alerts until the time is over: every tenth transaction rolls
-- back, every tenth signals one more alert in a subtransaction that rolls
-- back; each committed alert is signalled twice and noted in the same
-- transaction; all commits also signal a shared tick.
CREATE PROCEDURE soak_alert(a int, secs float8) LANGUAGE plpgsql AS $$
DECLARE
    deadline timestamptz := clock_timestamp() + secs * interval '1 second';
    k int := 0;
BEGIN
    WHILE clock_timestamp() < deadline LOOP
        k := k + 1;
        IF k % 10 = 3 THEN
            PERFORM dbms_alert.signal('soak_alert', 'x' || a || ':' || k);
            INSERT INTO soak_committed VALUES (a, -k);
            ROLLBACK;
        ELSE
            PERFORM dbms_alert.signal('soak_alert', 'c' || a || ':' || k);
            IF k % 10 = 6 THEN
                BEGIN
                    PERFORM dbms_alert.signal('soak_alert', 'r' || a || ':' || k);
                    RAISE EXCEPTION 'roll back';
                EXCEPTION WHEN raise_exception THEN
                    NULL;
                END;
            END IF;
            PERFORM dbms_alert.signal('soak_alert', 'c' || a || ':' || k);
            PERFORM dbms_alert.signal('soak_tick', 'tick');
            INSERT INTO soak_committed VALUES (a, k);
            COMMIT;
        END IF;
        PERFORM pg_sleep(0.01);
    END LOOP;
    PERFORM dbms_alert.signal('soak_alert', 'end' || a);
    COMMIT;
END $$;

-- Takes alerts of any event until every alerter's end alert has come.
CREATE FUNCTION soak_wait(w int, alerters int) RETURNS int LANGUAGE plpgsql AS $$
DECLARE
    ended int := 0;
    ord int := 0;
    r record;
BEGIN
    WHILE ended < alerters LOOP
        SELECT * INTO r FROM dbms_alert.waitany(20);
        IF r.status <> 0 THEN
            RAISE EXCEPTION 'waiter % waited 20 s for an alert', w;
        END IF;
        ord := ord + 1;
        INSERT INTO soak_alerts VALUES (w, r.name, r.message, ord);
        IF r.message LIKE 'end%' THEN
            ended := ended + 1;
        END IF;
    END LOOP;
    PERFORM dbms_alert.removeall();
    RETURN ord;
END $$;

-- The largest text message an empty segment takes, found by bisection.
CREATE FUNCTION soak_max_message() RETURNS int LANGUAGE plpgsql AS $$
DECLARE
    lo int := 0;
    hi int := 8100;
    mid int;
BEGIN
    WHILE lo < hi LOOP
        mid := (lo + hi + 1) / 2;
        PERFORM dbms_pipe.pack_message(repeat('m', mid));
        BEGIN
            PERFORM dbms_pipe.send_message('soak_probe', 0);
            PERFORM dbms_pipe.receive_message('soak_probe', 0);
            lo := mid;
        EXCEPTION WHEN out_of_memory THEN
            hi := mid - 1;
        END;
    END LOOP;
    RETURN lo;
END $$;
EOF
VelmicNode::create_fill_count($node);

my $max_before = $node->safe_psql('postgres', 'SELECT soak_max_message()');
my $fill_before = $node->safe_psql('postgres', 'SELECT velmic_fill_count()');
note "empty segment: largest message $max_before bytes of text, $fill_before small messages";
cmp_ok($max_before, '>', 7000, 'an empty segment takes a message of about 7 KB');

# Bounded pipes leave room in the segment for the alerts in flight.
$node->safe_psql('postgres',
	"SELECT dbms_pipe.create_pipe('soak_p' || p, 3, false) FROM generate_series(0, $pipes - 1) p");

my $connstr = $node->connstr('postgres');
my @runs;

# Starts one psql running the given commands; returns its handle and outputs.
sub start_session
{
	my ($role, @sql) = @_;
	my %r = (role => $role, out => '', err => '');
	$r{h} = IPC::Run::start(
		[ 'psql', '-X', '-q', '-A', '-t', '-v', 'ON_ERROR_STOP=1', '-d', $connstr, map { ('-c', $_) } @sql ],
		'<', \undef, '>', \$r{out}, '2>', \$r{err});
	push @runs, \%r;
	return \%r;
}

start_session("waiter $_",
	"SELECT dbms_alert.register('soak_alert'); SELECT dbms_alert.register('soak_tick'); INSERT INTO soak_ready VALUES ($_)",
	"SELECT soak_wait($_, $alerters)") for 1 .. $waiters;
$node->poll_query_until('postgres', "SELECT count(*) = $waiters FROM soak_ready")
  or die 'the waiters never registered';
start_session("receiver $_", "SELECT soak_receive($_, $senders)") for 0 .. $pipes - 1;
start_session("sender $_", "SELECT soak_send($_, $pipes, $secs)") for 1 .. $senders;
start_session("alerter $_", "CALL soak_alert($_, $secs)") for 1 .. $alerters;
is(scalar(@runs), 32, '32 sessions at once');

my $failed = 0;
for my $r (@runs)
{
	my $ok = eval { $r->{h}->finish; 1 };
	if (!$ok || $r->{h}->result != 0 || $r->{err} ne '')
	{
		$failed++;
		diag "$r->{role}: $r->{err}";
	}
}
is($failed, 0, 'every session ended without error or warning');

my ($sent, $got) = split /\|/, $node->safe_psql('postgres',
	'SELECT (SELECT sum(n) FROM soak_sent), (SELECT count(*) FROM soak_got)');
note "messages sent $sent, received $got";
cmp_ok($sent, '>', 1000, 'the senders sent a good number of messages');
is($got, $sent, 'as many messages received as sent');
is($node->safe_psql('postgres', q{
	SELECT count(*) FROM soak_got g JOIN soak_sent s USING (sender)
	WHERE g.seq < 1 OR g.seq > s.n OR g.pipe <> g.seq % 8 OR NOT g.intact}), '0',
	'every message came through its own pipe, intact and sent');
is($node->safe_psql('postgres', 'SELECT count(*) - count(DISTINCT (sender, seq)) FROM soak_got'), '0',
	'no message was received twice');
# with the counts equal, steps of exactly one round of pipes from the first
# number of the pipe mean every message once and in order
is($node->safe_psql('postgres', q{
	SELECT count(*) FROM (
		SELECT pipe, seq, lag(seq) OVER (PARTITION BY pipe, sender ORDER BY ord) AS prev FROM soak_got) x
	WHERE seq <> coalesce(prev + 8, CASE pipe WHEN 0 THEN 8 ELSE pipe END)}), '0',
	'every sender\'s messages arrived in order, none missing, on every pipe');

my ($committed, $rolled) = split /\|/, $node->safe_psql('postgres',
	'SELECT count(*) FILTER (WHERE k > 0), count(*) FILTER (WHERE k < 0) FROM soak_committed');
is($rolled, '0', 'rolled-back transactions left nothing');
my $delivered = $node->safe_psql('postgres', "SELECT count(*) FROM soak_alerts WHERE message LIKE 'c%'");
note "alerts committed $committed, delivered $delivered to $waiters sessions";
cmp_ok($committed, '>', 100, 'the alerters committed a good number of alerts');
is($node->safe_psql('postgres', q{
	SELECT count(*) FROM soak_committed c CROSS JOIN generate_series(1, 4) w
	LEFT JOIN (SELECT waiter, message, count(*) AS n FROM soak_alerts
	           WHERE name = 'soak_alert' GROUP BY waiter, message) a
	  ON a.waiter = w AND a.message = 'c' || c.alerter || ':' || c.k
	WHERE a.n IS DISTINCT FROM 1}), '0',
	'every committed alert reached every registered session exactly once');
is($delivered, $committed * $waiters, 'and nothing else of that kind');
is($node->safe_psql('postgres',
	"SELECT count(*) FROM soak_alerts WHERE message LIKE 'x%' OR message LIKE 'r%'"), '0',
	'no rolled-back alert arrived');
is($node->safe_psql('postgres', q{
	SELECT count(*) FROM (
		SELECT k, lag(k) OVER (PARTITION BY waiter, alerter ORDER BY ord) AS prev
		FROM (SELECT waiter, ord, split_part(substr(message, 2), ':', 1)::int AS alerter,
		             split_part(message, ':', 2)::int AS k
		      FROM soak_alerts WHERE message LIKE 'c%') m) x
	WHERE k <= prev}), '0', 'each alerter\'s alerts arrived in commit order');
# equal alerts are merged while every receiver still has one pending: each
# session gets at least one tick and never more than were committed
my $ticks = $node->safe_psql('postgres', q{
	SELECT min(n) || ' ' || max(n) FROM (
		SELECT w, (SELECT count(*) FROM soak_alerts a WHERE a.waiter = w AND a.name = 'soak_tick') AS n
		FROM generate_series(1, 4) w) t});
my ($tmin, $tmax) = split / /, $ticks;
note "ticks per session: $tmin to $tmax of $committed commits";
ok($tmin >= 1 && $tmax <= $committed, 'equal alerts merged, never multiplied');

# all pipes gone and every session unregistered: the segment is as it was
$node->safe_psql('postgres',
	"SELECT dbms_pipe.remove_pipe('soak_p' || p) FROM generate_series(0, $pipes - 1) p");
is($node->safe_psql('postgres', 'SELECT count(*) FROM dbms_pipe.list_pipes()'), '0', 'no pipe left');
is($node->safe_psql('postgres', 'SELECT soak_max_message()'), $max_before,
	'the segment takes a message of the largest size again');
is($node->safe_psql('postgres', 'SELECT velmic_fill_count()'), $fill_before,
	'and as many small messages as before');

ok(slurp_file($node->logfile) !~ /PANIC|was terminated by signal/, 'no crash in the server log');
$node->stop;
done_testing();
