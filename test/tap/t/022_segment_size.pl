# The shared segment sized at server start: with velmic preloaded, the
# velmic.* size and slot settings decide how many pipes, alert names and
# messages fit; too small a size for the slots stops the start with a
# clear message; without preloading the defaults hold whatever the
# configuration says.
use strict;
use warnings;
use PostgreSQL::Test::Utils;
use Test::More;
use VelmicNode;

my @sized = (
	"shared_preload_libraries = 'velmic'",
	"velmic.shared_memory_size = '1MB'",
	'velmic.max_pipes = 200',
	'velmic.max_alert_events = 100',
	'velmic.max_alert_sessions = 512');
my $node = VelmicNode::new_node('sized', @sized);
$node->start;
$node->safe_psql('postgres', 'CREATE EXTENSION velmic');
VelmicNode::create_fill_count($node);

is($node->safe_psql('postgres',
	"SELECT string_agg(name || '=' || setting, ',' ORDER BY name) FROM pg_settings WHERE name IN ('velmic.shared_memory_size', 'velmic.max_pipes', 'velmic.max_alert_events', 'velmic.max_alert_sessions')"),
	'velmic.max_alert_events=100,velmic.max_alert_sessions=512,velmic.max_pipes=200,velmic.shared_memory_size=1048576',
	'the settings are read at start');

# pipes: 200 exist at once, the next send to a new name finds no slot
is($node->safe_psql('postgres', q{
SELECT count(*) FILTER (WHERE dbms_pipe.create_pipe('sz_p' || i, NULL, false) = 0) FROM generate_series(1, 200) i;
SELECT dbms_pipe.send_message('sz_one_more', 0);
SELECT count(dbms_pipe.remove_pipe('sz_p' || i)) FROM generate_series(1, 200) i;
}), "200\n1\n200", '200 pipe slots');

# messages: the segment holds far more than the default's hundred or so,
# and a message of the largest size fits
my $fill = $node->safe_psql('postgres', 'SELECT velmic_fill_count()');
cmp_ok($fill, '>', 5000, 'a 1 MB segment holds thousands of small messages');
# the probe removes its pipe of thousands of messages in one pass over the
# block table; all of them are free again
is($node->safe_psql('postgres', 'SELECT velmic_fill_count()'), $fill, 'removing a large pipe frees all of it');
is($node->safe_psql('postgres', q{
SELECT dbms_pipe.pack_message(repeat('z', 8144));
SELECT dbms_pipe.send_message('sz_big', 0);
SELECT dbms_pipe.receive_message('sz_big', 0);
SELECT length(dbms_pipe.unpack_message_text());
}), "\n0\n0\n8144", 'a message of the largest size fits');

# alert names: 100, the next is refused
my ($ret, $out, $err) = $node->psql('postgres', q{
SELECT count(dbms_alert.register('sz_e' || i)) FROM generate_series(1, 100) i;
SELECT dbms_alert.register('sz_e101');
});
is($out, '100', '100 alert names register');
like($err, qr/event registration error/, 'the 101st is refused');

# too small a segment for the slots: the server does not start
$node->stop;
$node->append_conf('postgresql.conf', "velmic.shared_memory_size = 30720\nvelmic.max_alert_sessions = 10000");
ok(!$node->start(fail_ok => 1), 'a segment too small for its tables stops the start');
like(slurp_file($node->logfile), qr/velmic.shared_memory_size is too small for the slots asked for/,
	'and says why');

# without preloading, the defaults: 30 pipe slots
$node->append_conf('postgresql.conf', "shared_preload_libraries = ''\nvelmic.max_pipes = 200");
$node->start;
is($node->safe_psql('postgres', q{
SELECT count(*) FILTER (WHERE dbms_pipe.create_pipe('sz_d' || i, NULL, false) = 0) FROM generate_series(1, 30) i;
SELECT dbms_pipe.send_message('sz_one_more', 0);
}), "30\n1", 'loaded on demand the segment keeps its 30 pipe slots');

ok(slurp_file($node->logfile) !~ /PANIC|was terminated by signal/, 'no crash in the server log');
$node->stop;
done_testing();
