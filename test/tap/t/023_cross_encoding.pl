# Pipes and alerts are shared by all databases of the server: text packed or
# signalled in a database of one encoding arrives converted in a database
# of another, and a character the receiver's encoding cannot hold raises the
# server's conversion error instead of storing invalid text; a row, whose
# type belongs to its database, is refused in another.
use strict;
use warnings;
use PostgreSQL::Test::Utils;
use Test::More;
use VelmicNode;

my $node = VelmicNode::new_node('encoding');
$node->start;
$node->safe_psql('postgres', q{
CREATE DATABASE enc_latin1 TEMPLATE template0 ENCODING 'LATIN1' LOCALE 'C';
CREATE DATABASE enc_ascii TEMPLATE template0 ENCODING 'SQL_ASCII' LOCALE 'C';
});
$node->safe_psql($_, 'CREATE EXTENSION velmic') for qw(postgres enc_latin1 enc_ascii);

# Sends one text item from a database.
sub send_text
{
	my ($db, $pipe, $expr) = @_;
	$node->safe_psql($db, "SELECT dbms_pipe.pack_message($expr); SELECT dbms_pipe.send_message('$pipe', 0)");
}

# LATIN1 to UTF8: the character arrives as its two UTF-8 bytes
send_text('enc_latin1', 'enc_p', "'caf' || chr(233)");
is($node->safe_psql('postgres',
	"SELECT dbms_pipe.receive_message('enc_p', 0); SELECT octet_length(t) || ' ' || (t = 'caf' || chr(233)) FROM (SELECT dbms_pipe.unpack_message_text() t) s"),
	"0\n5 true", 'LATIN1 text unpacks as valid UTF-8');

# UTF8 to LATIN1: the euro sign has no LATIN1 equivalent
send_text('postgres', 'enc_p', 'chr(8364)');
my ($ret, $out, $err) = $node->psql('enc_latin1',
	"SELECT dbms_pipe.receive_message('enc_p', 0); SELECT dbms_pipe.unpack_message_text()");
like($err, qr/ERROR:  character with byte sequence 0xe2 0x82 0xac in encoding "UTF8" has no equivalent in encoding "LATIN1"/,
	'an unconvertible character raises the conversion error');

# SQL_ASCII to UTF8: bytes that are not UTF-8 are refused
send_text('enc_ascii', 'enc_p', q{convert_from('\xe9'::bytea, 'SQL_ASCII')});
($ret, $out, $err) = $node->psql('postgres',
	"SELECT dbms_pipe.receive_message('enc_p', 0); SELECT dbms_pipe.unpack_message_text()");
like($err, qr/ERROR:  invalid byte sequence for encoding "UTF8": 0xe9/, 'invalid bytes from SQL_ASCII are refused');

# a row refers to a type of its own database: refused elsewhere, and the
# item stays for the right unpack
$node->safe_psql('enc_latin1',
	"CREATE TYPE enc_row AS (a int); SELECT dbms_pipe.pack_message(ROW(1)::enc_row); SELECT dbms_pipe.pack_message('after'); SELECT dbms_pipe.send_message('enc_p', 0)");
($ret, $out, $err) = $node->psql('postgres',
	"SELECT dbms_pipe.receive_message('enc_p', 0); SELECT * FROM dbms_pipe.unpack_message_record() AS r(a int); SELECT dbms_pipe.next_item_type()",
	on_error_stop => 0);
like($err, qr/ERROR:  a row can only be unpacked in the database it was packed in/, 'a row from another database is refused');
like($out, qr/\n24\z/, 'and stays in the message');

# alerts: a receiver in UTF8 gets a LATIN1 message converted
my $utf8 = $node->background_psql('postgres');
$utf8->query_safe("SELECT dbms_alert.register('enc_e')");
$node->safe_psql('enc_latin1', "SELECT dbms_alert.signal('enc_e', 'caf' || chr(233))");
is($utf8->query_safe("SELECT octet_length(message) || ' ' || (message = 'caf' || chr(233)) FROM dbms_alert.waitany(1)"),
	"5 true", 'an alert message from LATIN1 arrives as UTF-8');
$utf8->quit;

# and a receiver in LATIN1 refuses what it cannot hold
my $latin1 = $node->background_psql('enc_latin1', on_error_stop => 0);
$latin1->query_safe("SELECT dbms_alert.register('enc_e')");
$node->safe_psql('postgres', "SELECT dbms_alert.signal('enc_e', chr(8364))");
$latin1->query("SELECT message FROM dbms_alert.waitany(1)");
like($latin1->{stderr}, qr/has no equivalent in encoding "LATIN1"/, 'an unconvertible alert message raises the conversion error');
$latin1->quit;

ok(slurp_file($node->logfile) !~ /PANIC|was terminated by signal/, 'no crash in the server log');
$node->stop;
done_testing();
