# A PostgreSQL::Test::Cluster node that loads velmic from the test staging
# directory instead of a system-wide installation.
package VelmicNode;

use strict;
use warnings;
use PostgreSQL::Test::Cluster;
use PostgreSQL::Test::Utils;

# Creates and initialises a node whose configuration points at the staged
# extension; extra configuration lines are appended.
sub new_node
{
	my ($name, @conf) = @_;
	my $node = PostgreSQL::Test::Cluster->new($name);
	$node->init(extra => [ '--encoding=UTF8', '--no-locale' ]);
	open(my $fh, '<', $ENV{VELMIC_STAGE_CONF}) or die "no staging config: $!";
	local $/;
	my $stage = <$fh>;
	close($fh);
	$node->append_conf('postgresql.conf', $stage);
	$node->append_conf('postgresql.conf', join("\n", @conf)) if @conf;
	return $node;
}

1;
