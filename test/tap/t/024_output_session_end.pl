# Server output still waiting in the send buffer reaches the client when the
# session is terminated in the middle of a statement.
use strict;
use warnings;
use PostgreSQL::Test::Utils;
use Test::More;
use VelmicNode;

my $node = VelmicNode::new_node('output_end', '');
$node->start;
$node->safe_psql('postgres', 'CREATE EXTENSION velmic');

my ($stdout, $stderr) = ('', '');
$node->psql('postgres', q{
SELECT dbms_output.serveroutput(true);
DO $$
BEGIN
    FOR i IN 1 .. 3 LOOP
        PERFORM dbms_output.put_line('line ' || i || ' before the end');
    END LOOP;
    PERFORM pg_terminate_backend(pg_backend_pid());
    PERFORM pg_sleep(10);
END
$$;
}, stdout => \$stdout, stderr => \$stderr);

my @lines = $stderr =~ /(line \d before the end)$/mg;
diag($stderr) unless @lines == 3;
is_deeply(\@lines, [ 'line 1 before the end', 'line 2 before the end', 'line 3 before the end' ],
	'every buffered line reached the client before the connection ended');
like($stderr, qr/terminating connection due to administrator command/, 'the session was terminated');

$node->stop;
done_testing();
