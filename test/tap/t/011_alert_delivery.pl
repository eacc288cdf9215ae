# Delivery at commit: sessions that ended while registered do not fill the
# shared segment, and a commit whose alerts find no room (or whose delivery
# fails) fails cleanly, rolls back, delivers none of its alerts and leaves
# the segment usable and the session cancellable.
use strict;
use warnings;
use PostgreSQL::Test::Utils;
use Test::More;
use Time::HiRes qw(time);
use VelmicNode;

my $node = VelmicNode::new_node('delivery');
$node->start;
$node->safe_psql('postgres', 'CREATE EXTENSION velmic');

# twenty sessions register and end without removeall
$node->safe_psql('postgres', "SELECT dbms_alert.register('tap_dead')") for 1 .. 20;

# a live receiver, then forty separate commits of distinct alerts: queued
# for the dead sessions as well, they would need far more than the segment
my $live = $node->background_psql('postgres');
$live->query_safe("SELECT dbms_alert.register('tap_dead')");
my ($ret, $out, $err) = $node->psql('postgres',
	join('', map { "SELECT dbms_alert.signal('tap_dead', 'm$_');\n" } 1 .. 40));
is($ret, 0, 'forty commits signal');
unlike($err, qr/WARNING/, 'every alert was delivered');
is($live->query_safe(
	"SELECT string_agg(message, ',') FROM (SELECT (dbms_alert.waitany(0)).message FROM generate_series(1, 41)) s"),
	join(',', map { "m$_" } 1 .. 40), 'the live receiver gets all forty, in order');

# the live receiver holds what it does not take; a commit whose alerts do
# not fit fails cleanly, as the room is reserved before the commit: the
# transaction rolls back and no alert of it is delivered
($ret, $out, $err) = $node->psql('postgres', q{
CREATE TABLE tap_committed (a integer);
BEGIN;
INSERT INTO tap_committed VALUES (1);
SELECT dbms_alert.signal('tap_dead', repeat('a', 6000));
SELECT dbms_alert.signal('tap_dead', repeat('b', 6000));
SELECT dbms_alert.signal('tap_dead', repeat('c', 6000));
COMMIT;
SELECT count(*) FROM tap_committed;
}, on_error_stop => 0);
note $err;
like($err, qr/ERROR:  alert "tap_dead" cannot be delivered/, 'the COMMIT fails and names the alert');
unlike($err, qr/WARNING/, 'nothing is reported after the fact');
like($out, qr/\n0\z/, 'the session goes on and the row was rolled back');

# the segment lock was released and the reservations given back: pipes and
# alerts work for everyone
is($node->safe_psql('postgres',
	"SELECT dbms_pipe.pack_message('ok'); SELECT dbms_pipe.send_message('tap_p', 1); SELECT dbms_pipe.receive_message('tap_p', 1); SELECT dbms_pipe.unpack_message_text()"),
	"\n0\n0\nok", 'pipes work after the failed commit');
is($live->query_safe("SELECT status FROM dbms_alert.waitany(0)"), '1', 'no alert of the failed commit was delivered');
$node->safe_psql('postgres', "SELECT dbms_alert.signal('tap_dead', repeat('a', 3000)); SELECT dbms_alert.signal('tap_dead', repeat('b', 3000))");
is($live->query_safe("SELECT left(message, 1) FROM dbms_alert.waitany(0) UNION ALL SELECT left(message, 1) FROM dbms_alert.waitany(0)"),
	"a\nb", 'what fits is delivered: the failed commit kept nothing');

# with room again, delivery works
$node->safe_psql('postgres', "SELECT dbms_alert.signal('tap_dead', 'again')");
is($live->query_safe("SELECT message FROM dbms_alert.waitany(0)"), 'again', 'delivery works again');

# a delivery that fails (injected) fails the COMMIT, and the session still
# answers cancellation afterwards
my $t0 = time;
($ret, $out, $err) = $node->psql('postgres', q{
SET velmic.test_fail_alert_delivery = on;
SELECT dbms_alert.signal('tap_dead', 'injected');
SET statement_timeout = '1s';
SELECT pg_sleep(10);
}, on_error_stop => 0);
my $took = time - $t0;
like($err, qr/ERROR:  alert delivery failed/, 'the failed delivery fails the commit');
like($err, qr/canceling statement due to statement timeout/, 'the session is cancelled after it');
cmp_ok($took, '<', 8, 'the sleep did not run to its end');
is($live->query_safe("SELECT status FROM dbms_alert.waitany(0)"), '1', 'the failed alert was not delivered');
$live->quit;

ok(slurp_file($node->logfile) !~ /PANIC|was terminated by signal/, 'no crash in the server log');
$node->stop;
done_testing();
