# velmic in shared_preload_libraries next to another library with its own
# shared-memory request hook, and velmic loaded on demand.
use strict;
use warnings;
use PostgreSQL::Test::Utils;
use Test::More;
use VelmicNode;

my $node = VelmicNode::new_node('preload',
	"shared_preload_libraries = 'pg_stat_statements,velmic'");
$node->start;

$node->safe_psql('postgres', 'CREATE EXTENSION velmic; CREATE EXTENSION pg_stat_statements;');

is($node->safe_psql('postgres', 'SHOW velmic.timezone'), 'GMT',
	'settings are defined at server start');

# both libraries' shared memory is there: velmic's 30720 bytes are part of
# the reservation and pg_stat_statements keeps counting
is($node->safe_psql('postgres',
	"SELECT dbms_output.enable(); SELECT dbms_output.put_line('hi'); SELECT line || ',' || status FROM dbms_output.get_line()"),
	"\n\nhi,0", 'dbms_output works preloaded');
ok($node->safe_psql('postgres',
	"SELECT count(*) > 0 FROM pg_stat_statements WHERE query LIKE '%dbms_output%'") eq 't',
	'pg_stat_statements works next to velmic');

# pipes and alerts work the same whether preloaded or not
my $has_pipes = $node->safe_psql('postgres',
	"SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = 'dbms_pipe' AND p.proname = 'send_message'");
SKIP:
{
	skip 'no dbms_pipe package', 2 unless $has_pipes > 0;
	is($node->safe_psql('postgres',
		"SELECT dbms_pipe.pack_message('hello'); SELECT dbms_pipe.send_message('tap_pipe', 5); SELECT dbms_pipe.receive_message('tap_pipe', 5); SELECT dbms_pipe.unpack_message_text()"),
		"\n0\n0\nhello", 'pipe round trip, preloaded');

	$node->append_conf('postgresql.conf', "shared_preload_libraries = ''");
	$node->restart;
	is($node->safe_psql('postgres',
		"SELECT dbms_pipe.pack_message('hello'); SELECT dbms_pipe.send_message('tap_pipe', 5); SELECT dbms_pipe.receive_message('tap_pipe', 5); SELECT dbms_pipe.unpack_message_text()"),
		"\n0\n0\nhello", 'pipe round trip, loaded on demand');
}

$node->stop;
done_testing();
