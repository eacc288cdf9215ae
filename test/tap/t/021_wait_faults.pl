# Faults while waiting: a session blocked in each of the five waits of
# pipes and alerts is cancelled and, in another round, terminated. Each
# wait ends within 1.1 s, and within a second after it another session
# sends, receives, signals and waits. A registered session that was
# terminated with an alert queued is cleaned up, queue and all, when its
# lock slot is needed.
use strict;
use warnings;
use PostgreSQL::Test::Utils;
use Test::More;
use Time::HiRes qw(time sleep);
use VelmicNode;

my $node = VelmicNode::new_node('faults');
$node->start;
$node->safe_psql('postgres', 'CREATE EXTENSION velmic');
VelmicNode::create_fill_count($node);

# The controlling session; it never registers for alerts.
my $ctl = $node->background_psql('postgres');

# Starts a session blocked in the given statement once it is in the wait.
sub blocked_session
{
	my ($sql, $create_retry) = @_;
	my $s = $node->background_psql('postgres', on_error_stop => 0);
	my $pid = $s->query_safe('SELECT pg_backend_pid()');
	$s->query_until(qr/started/, "\\echo started\n$sql;\n");
	my $waiting = $create_retry
	  # create_pipe's retry sleeps between attempts without a wait event
	  ? "SELECT state = 'active' AND query LIKE '%wf_more%' FROM pg_stat_activity WHERE pid = $pid"
	  : "SELECT wait_event_type = 'Extension' FROM pg_stat_activity WHERE pid = $pid";
	$node->poll_query_until('postgres', $waiting) or die "session $pid never waited";
	sleep 0.2;
	return ($s, $pid);
}

# Terminates a backend and returns the seconds until it has left the
# process table, or undef after 30 s.
sub terminate
{
	my ($pid) = @_;
	my $t0 = time;
	$ctl->query_safe("SELECT pg_terminate_backend($pid)");
	while (time - $t0 < 30)
	{
		return time - $t0
		  if $ctl->query_safe("SELECT count(*) FROM pg_stat_activity WHERE pid = $pid") eq '0';
	}
	return undef;
}

# ---- a terminated registered session is cleaned up when its slot is needed
my $free0 = $node->safe_psql('postgres', 'SELECT velmic_fill_count()');
my ($dead, $dead_pid) = blocked_session(
	"SELECT dbms_alert.register('wf_dead'); SELECT dbms_alert.signal('wf_dead', repeat('q', 300)); SELECT * FROM dbms_alert.waitone('wf_other', 60)");
my $elapsed = terminate($dead_pid);
ok(defined $elapsed, 'a registered waiter is terminated');
note sprintf('registered waitone ended %.3f s after the terminate', $elapsed);
eval { $dead->{run}->finish };
my $free1 = $node->safe_psql('postgres', 'SELECT velmic_fill_count()');
cmp_ok($free1, '<', $free0, 'its registration and queued alert still hold room');

# 255 more sessions take the other lock slots and end; the next one needs
# a slot and so clears every ended session
my $script = join('', map { "\\c\nSELECT dbms_alert.register('wf_slots');\n" } 1 .. 255);
my ($ret, $out, $err) = $node->psql('postgres', $script);
is($ret, 0, '255 more sessions registered');
is($err, '', 'without error');
$node->poll_query_until('postgres',
	"SELECT count(*) = 1 FROM pg_stat_activity WHERE backend_type = 'client backend' AND pid <> pg_backend_pid()")
  or die 'the registering sessions did not end';
is($node->safe_psql('postgres', "SELECT dbms_alert.register('wf_last'); SELECT dbms_alert.removeall()"),
	"\n", 'a session finds a lock slot once all 256 belong to ended sessions');
is($node->safe_psql('postgres', 'SELECT velmic_fill_count()'), $free0,
	'the terminated session\'s registration and queued alert are freed with its slot');

# ---- each wait, cancelled and terminated
my @waits = (
	# the implicit pipe the receive made goes with it, cancelled or terminated
	[ 'receive_message', "SELECT dbms_pipe.receive_message('wf_empty', 60)", undef, 0, 'wf_empty' ],
	[ 'send_message to a full pipe',
	  "SELECT dbms_pipe.create_pipe('wf_full', 1, false); SELECT dbms_pipe.pack_message('1'); SELECT dbms_pipe.send_message('wf_full', 0); SELECT dbms_pipe.pack_message('2'); SELECT dbms_pipe.send_message('wf_full', 60)",
	  "SELECT dbms_pipe.remove_pipe('wf_full')" ],
	[ "create_pipe's retry", "SELECT dbms_pipe.create_pipe('wf_more', NULL, false)",
	  "SELECT dbms_pipe.remove_pipe('wf_slot' || i) FROM generate_series(1, 30) i", 1 ],
	[ 'waitany', "SELECT dbms_alert.register('wf_any'); SELECT * FROM dbms_alert.waitany(60)" ],
	[ 'waitone', "SELECT dbms_alert.register('wf_one'); SELECT * FROM dbms_alert.waitone('wf_one', 60)" ],
);

# Another session uses pipes and alerts; returns its answers and how long it took.
sub probe
{
	my $t0 = time;
	my $r = $node->safe_psql('postgres', q{
		SELECT dbms_pipe.pack_message('p');
		SELECT dbms_pipe.send_message('wf_probe', 1);
		SELECT dbms_pipe.receive_message('wf_probe', 1);
		SELECT dbms_pipe.unpack_message_text();
		SELECT dbms_alert.register('wf_probe');
		SELECT dbms_alert.signal('wf_probe', 'a');
		SELECT message || status FROM dbms_alert.waitone('wf_probe', 1);
		SELECT dbms_alert.removeall()});
	return ($r, time - $t0);
}

my @times;
for my $w (@waits)
{
	my ($what, $sql, $teardown, $create_retry, $gone) = @$w;
	for my $fault ('cancel', 'terminate')
	{
		if ($create_retry)
		{
			# fill the pipe table, whatever it holds now
			$ctl->query_safe("SELECT dbms_pipe.create_pipe('wf_slot' || i, NULL, false) FROM generate_series(1, 30 - (SELECT count(*) FROM dbms_pipe.list_pipes())) i");
		}
		my ($s, $pid) = blocked_session($sql, $create_retry);
		my $start = time;
		if ($fault eq 'cancel')
		{
			$ctl->query_safe("SELECT pg_cancel_backend($pid)");
			$s->{run}->pump() until $s->{stderr} =~ /ERROR/ || time - $start > 30;
			$elapsed = time - $start;
			like($s->{stderr}, qr/canceling statement due to user request/, "$what: cancel error");
		}
		else
		{
			$elapsed = terminate($pid);
			ok(defined $elapsed, "$what: terminated");
		}
		my $ended = time;
		push @times, sprintf('%s %s %.3f s', $what, $fault, $elapsed);
		note "$what ended $elapsed s after the $fault";
		cmp_ok($elapsed, '<', 1.1, "$what ends within 1.1 s of the $fault");
		is($ctl->query_safe("SELECT count(*) FROM dbms_pipe.list_pipes() WHERE name = '$gone'"), '0',
			"$what: its implicit pipe is gone after the $fault") if $gone;
		$ctl->query_safe($teardown) if $teardown;

		my ($answers, $took) = probe();
		is($answers, "\n0\n0\np\n\n\na0\n", "$what: another session uses pipes and alerts after the $fault");
		cmp_ok(time - $ended, '<', 1.0, "$what: within a second after the $fault");

		if ($fault eq 'cancel')
		{
			$s->{stderr} = '';
			$s->{stdout} = '';
			is($s->query('SELECT dbms_pipe.receive_message(\'wf_empty\', 0)'), '1',
				"$what: the cancelled session goes on");
			$s->quit;
		}
		else
		{
			eval { $s->{run}->finish };
		}
	}
}
note join("\n", 'wait end times:', @times);

is($node->safe_psql('postgres', 'SELECT count(*) FROM dbms_pipe.list_pipes()'), '0', 'no pipe left');
is($node->safe_psql('postgres', "SELECT dbms_alert.signal('wf_any', 'x'); SELECT velmic_fill_count()"), "\n$free0",
	'once the ended sessions are cleared the segment has all its room again');
$ctl->quit;
ok(slurp_file($node->logfile) !~ /PANIC|was terminated by signal/, 'no crash in the server log');
$node->stop;
done_testing();
