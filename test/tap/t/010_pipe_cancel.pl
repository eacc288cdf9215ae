# Sessions blocked in a pipe or alert wait answer a query cancel and a
# terminate promptly, and leave the shared segment usable for others.
use strict;
use warnings;
use PostgreSQL::Test::Utils;
use Test::More;
use Time::HiRes qw(time);
use VelmicNode;

my $node = VelmicNode::new_node('cancel');
$node->start;
$node->safe_psql('postgres', 'CREATE EXTENSION velmic');

# Starts a background session blocked in the given statement and returns
# it with its backend pid once it sleeps in the extension's wait.
sub blocked_session
{
	my ($sql) = @_;
	my $s = $node->background_psql('postgres', on_error_stop => 0);
	my $pid = $s->query_safe('SELECT pg_backend_pid()');
	$s->query_until(qr/started/, "\\echo started\n$sql;\n");
	$node->poll_query_until('postgres',
		"SELECT wait_event_type = 'Extension' FROM pg_stat_activity WHERE pid = $pid")
	  or die "session $pid never waited";
	return ($s, $pid);
}

# a cancelled receive ends at once with the cancel error
my ($recv, $recv_pid) = blocked_session("SELECT dbms_pipe.receive_message('tap_cancel', 60)");
my $start = time;
$node->safe_psql('postgres', "SELECT pg_cancel_backend($recv_pid)");
$recv->{run}->pump() until $recv->{stderr} =~ /canceling statement due to user request/ || time - $start > 30;
like($recv->{stderr}, qr/canceling statement due to user request/, 'receive_message answers a cancel');
note sprintf('receive ended %.3f s after the cancel', time - $start);

# the segment lock is free: another session sends and receives with
# one-second time-outs, and the cancelled session itself goes on
is($node->safe_psql('postgres',
	"SELECT dbms_pipe.pack_message('after'); SELECT dbms_pipe.send_message('tap_cancel', 1); SELECT dbms_pipe.receive_message('tap_cancel', 1); SELECT dbms_pipe.unpack_message_text()"),
	"\n0\n0\nafter", 'another session uses pipes after the cancel');
$recv->{stderr} = '';
is($recv->query("SELECT dbms_pipe.receive_message('tap_cancel', 0)"), '1',
	'the cancelled session still works');
$recv->quit;

# a cancelled send on a full pipe, then a terminated alert wait
my ($send, $send_pid) = blocked_session(
	"SELECT dbms_pipe.create_pipe('tap_full', 0, false); SELECT dbms_pipe.send_message('tap_full', 60)");
$node->safe_psql('postgres', "SELECT pg_cancel_backend($send_pid)");
$start = time;
$send->{run}->pump() until $send->{stderr} =~ /canceling statement/ || time - $start > 30;
like($send->{stderr}, qr/canceling statement due to user request/, 'send_message answers a cancel');
$send->quit;

my ($wait, $wait_pid) = blocked_session(
	"SELECT dbms_alert.register('tap_e'); SELECT * FROM dbms_alert.waitany(60)");
ok($node->safe_psql('postgres', "SELECT pg_terminate_backend($wait_pid, 30000)") eq 't',
	'a session waiting for an alert ends on terminate');
$wait->{run}->finish;

is($node->safe_psql('postgres',
	"SELECT dbms_alert.register('tap_e'); SELECT dbms_alert.signal('tap_e', 'x'); SELECT message FROM dbms_alert.waitone('tap_e', 1)"),
	"\n\nx", 'alerts work after the terminated wait');

# create_pipe retries for ten seconds while the pipe table is full; a
# cancel ends the retry with the cancel error instead of a late 1
$node->safe_psql('postgres',
	"SELECT dbms_pipe.create_pipe('tap_slot' || i, NULL, false) FROM generate_series(1, 30) i");
my $create = $node->background_psql('postgres', on_error_stop => 0);
my $create_pid = $create->query_safe('SELECT pg_backend_pid()');
$create->query_until(qr/started/, "\\echo started\nSELECT dbms_pipe.create_pipe('tap_more');\n");
$node->poll_query_until('postgres',
	"SELECT state = 'active' AND query LIKE '%tap_more%' FROM pg_stat_activity WHERE pid = $create_pid")
  or die 'create_pipe never started';
$node->safe_psql('postgres', "SELECT pg_cancel_backend($create_pid)");
$start = time;
$create->{run}->pump() until $create->{stderr} =~ /canceling statement|ERROR/ || time - $start > 30;
like($create->{stderr}, qr/canceling statement due to user request/, 'create_pipe retry answers a cancel');
ok(time - $start < 9, 'before its ten-second retry is over');
$create->quit;
$node->safe_psql('postgres',
	"SELECT dbms_pipe.remove_pipe('tap_slot' || i) FROM generate_series(1, 30) i");

ok(slurp_file($node->logfile) !~ /PANIC|server process .* was terminated by signal/,
	'no crash in the server log');
$node->stop;
done_testing();
