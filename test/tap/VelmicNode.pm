# A PostgreSQL::Test::Cluster node that loads velmic from the test staging
# directory instead of a system-wide installation.
package VelmicNode;

use strict;
use warnings;
use PostgreSQL::Test::Cluster;
use PostgreSQL::Test::Utils;

# 16's BackgroundPsql::query leaves the result's trailing newline in place,
# where 15's harness and 17's remove it; results are compared without it.
# The release's own code is recognised by the banner pattern it strips.
if (eval { require PostgreSQL::Test::BackgroundPsql; 1 })
{
	my $file = $INC{'PostgreSQL/Test/BackgroundPsql.pm'};
	open(my $fh, '<', $file) or die "cannot read $file: $!";
	local $/;
	my $code = <$fh>;
	close($fh);
	if (index($code, '$output =~ s/\n$banner$//s;') >= 0)
	{
		no warnings 'redefine';
		my $query = \&PostgreSQL::Test::BackgroundPsql::query;
		*PostgreSQL::Test::BackgroundPsql::query = sub {
			my ($output, $ret) = $query->(@_);
			$output =~ s/\n\z//;
			return wantarray ? ($output, $ret) : $output;
		};
	}
}

# Creates and initialises a node whose configuration points at the staged
# extension of tools/dev, if any; extra configuration lines are appended.
sub new_node
{
	my ($name, @conf) = @_;
	my $node = PostgreSQL::Test::Cluster->new($name);
	$node->init(extra => [ '--encoding=UTF8', '--no-locale' ]);
	# tools/dev names its staging; make check runs the installed extension
	if (defined $ENV{VELMIC_STAGE_CONF})
	{
		open(my $fh, '<', $ENV{VELMIC_STAGE_CONF}) or die "no staging config: $!";
		local $/;
		my $stage = <$fh>;
		close($fh);
		$node->append_conf('postgresql.conf', $stage);
	}
	$node->append_conf('postgresql.conf', join("\n", @conf)) if @conf;
	return $node;
}


# Creates velmic_fill_count() in the node's postgres database: the free
# room of the shared segment in 32-byte blocks, a measure that shows leaks
# when taken before and after. Small messages fill it, then empty ones (32
# bytes with their queue node) take the holes between other blocks, so that
# how the free room is split does not change the figure.
sub create_fill_count
{
	my ($node) = @_;
	$node->safe_psql('postgres', <<'EOF');
CREATE FUNCTION velmic_fill_count() RETURNS int LANGUAGE plpgsql AS $$
DECLARE
    n int := 0;
    sent boolean;
BEGIN
    PERFORM dbms_pipe.create_pipe('velmic_fill', 30000, false);
    FOR round IN 1 .. 2 LOOP
        LOOP
            IF round = 1 THEN
                PERFORM dbms_pipe.pack_message('0123456789');
            END IF;
            BEGIN
                sent := dbms_pipe.send_message('velmic_fill', 0) = 0;
            EXCEPTION WHEN out_of_memory THEN
                sent := false;
            END;
            EXIT WHEN NOT sent;
            n := n + CASE round WHEN 1 THEN 2 ELSE 1 END;
        END LOOP;
    END LOOP;
    PERFORM dbms_pipe.remove_pipe('velmic_fill');
    RETURN n;
END $$;
EOF
	return;
}

1;
