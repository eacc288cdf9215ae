# Server output reaches the client as notices with the fields the protocol
# says every notice carries (severity, its non-localized form and SQLSTATE,
# besides the message), read by a libpq client with PQresultErrorField,
# and through a second server that relays them (dblink).
use strict;
use warnings;
use PostgreSQL::Test::Utils;
use Test::More;
use VelmicNode;

my $node = VelmicNode::new_node('notices');
$node->start;
$node->safe_psql('postgres', 'CREATE EXTENSION velmic');

# a client that prints each notice's fields, one notice per line
my $dir = PostgreSQL::Test::Utils::tempdir;
open(my $fh, '>', "$dir/notices.c") or die $!;
print $fh <<'C';
#include <stdio.h>
#include <libpq-fe.h>

static void receiver(void *arg, const PGresult *res)
{
    const char codes[] = {PG_DIAG_SEVERITY, PG_DIAG_SEVERITY_NONLOCALIZED, PG_DIAG_SQLSTATE,
                          PG_DIAG_MESSAGE_PRIMARY};
    (void) arg;
    for (int i = 0; i < 4; i++) {
        const char *v = PQresultErrorField(res, codes[i]);
        printf("%s%s", i ? "|" : "", v ? v : "<null>");
    }
    printf("\n");
}

int main(int argc, char **argv)
{
    PGconn *conn = PQconnectdb(argv[1]);
    if (PQstatus(conn) != CONNECTION_OK) {
        fprintf(stderr, "%s", PQerrorMessage(conn));
        return 1;
    }
    PQsetNoticeReceiver(conn, receiver, NULL);
    for (int i = 2; i < argc; i++) {
        PGresult *res = PQexec(conn, argv[i]);
        if (PQresultStatus(res) != PGRES_TUPLES_OK && PQresultStatus(res) != PGRES_COMMAND_OK)
            printf("error: %s", PQresultErrorMessage(res));
        PQclear(res);
    }
    PQfinish(conn);
    return 0;
}
C
close($fh);
my $include = `pg_config --includedir`;
my $libdir = `pg_config --libdir`;
chomp($include, $libdir);
system('cc', '-o', "$dir/notices", "$dir/notices.c", "-I$include", "-L$libdir", "-Wl,-rpath,$libdir", '-lpq') == 0
	or BAIL_OUT('cannot build the libpq client');

my ($out, $err);
IPC::Run::run([ "$dir/notices", $node->connstr('postgres'), 'SELECT dbms_output.enable()',
	"SELECT dbms_output.put_line('stored first')",
	'SELECT dbms_output.serveroutput(true)',
	"SELECT dbms_output.put('a'), dbms_output.put_line('b')",
	"DO \$\$ BEGIN PERFORM dbms_output.put_line('one'); PERFORM dbms_output.put_line(''); END \$\$",
	"SET client_min_messages = error",
	"SELECT dbms_output.put_line('still sent')" ], '>', \$out, '2>', \$err);
is($out, join('', map { "NOTICE|NOTICE|00000|$_\n" } ('stored first', 'ab', 'one', '', 'still sent')),
	'every notice has severity, non-localized severity, SQLSTATE and one line as its message');

# relayed by a second server: dblink's connection prints what libpq makes of
# each notice, which starts with the severity only when the field is there
SKIP:
{
	my $relay = VelmicNode::new_node('relay');
	$relay->start;
	skip 'dblink is not installed', 1
	  unless $relay->safe_psql('postgres', "SELECT count(*) FROM pg_available_extensions WHERE name = 'dblink'");
	$relay->safe_psql('postgres', 'CREATE EXTENSION dblink');
	my $conn = $node->connstr('postgres');
	my $offset = -s $relay->logfile;
	$relay->safe_psql('postgres', qq{
SELECT dblink_connect('w', \$c\$$conn\$c\$);
SELECT * FROM dblink('w', 'SELECT dbms_output.serveroutput(true)') AS t(x text);
SELECT * FROM dblink('w', 'SELECT dbms_output.put_line(''relayed line'')') AS t(x text);
SELECT dblink_disconnect('w');
});
	my $log = slurp_file($relay->logfile, $offset);
	like($log, qr/NOTICE:  relayed line/, 'the relaying server reads the severity of the notice');
	$relay->stop;
}

$node->stop;
done_testing();
