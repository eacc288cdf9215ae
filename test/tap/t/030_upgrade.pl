# Updates: a database created at any release and brought up with ALTER
# EXTENSION velmic UPDATE, step by step or in one statement, holds exactly
# what a fresh install of the current version holds; the released scripts
# are the bytes that shipped; and today's library still serves every C
# function 1.0 declared.
use strict;
use warnings;
use File::Basename;
use PostgreSQL::Test::Utils;
use Test::More;
use VelmicNode;

my $here = dirname(__FILE__);
my $snapshot_sql = slurp_file("$here/../../upgrade/snapshot.sql");

my $node = VelmicNode::new_node('upgrade');
$node->start;

# pg_available_extensions does not list a staged extension on every major:
# the staged control file and scripts say what is installed.
my ($current) = slurp_file(locate_script('velmic.control')) =~ /^default_version\s*=\s*'([^']+)'/m;
my $extdir = dirname(locate_script('velmic.control'));
my @installed = sort { version_cmp($a, $b) } map { m{/velmic--([^-]+)\.sql$} ? $1 : () } glob("$extdir/velmic--*.sql");
ok(@installed >= 3 && $installed[0] eq '1.0' && $installed[-1] eq $current,
	'the install scripts of 1.0 and the earlier releases are installed next to the current one')
  or diag("installed: @installed");
my @released = @installed[ 0 .. $#installed - 1 ];
my $old = '1.0';

# Released scripts never change: each installed script but the current
# version's own two has the sha256 committed when its release was frozen.
my %sums = map { my ($sum, $file) = split ' '; ($file =~ s{.*/}{}r) => $sum }
  grep { /\S/ } split /\n/, slurp_file("$here/../../upgrade/released.sha256");
my $previous = $released[-1];
my @frozen = sort grep { $_ ne "velmic--$current.sql" && $_ ne "velmic--$previous--$current.sql" }
  map { basename($_) } glob("$extdir/velmic--*.sql");
is_deeply(\@frozen, [ sort keys %sums ], 'every released script has a committed checksum, and only those');
for my $file (@frozen)
{
	my ($sum) = split ' ', `sha256sum '$extdir/$file'`;
	is($sum, $sums{$file} // '', "$file is byte for byte as it was released");
}

sub version_cmp
{
	my ($a, $b) = @_;
	my @a = split /\./, $a;
	my @b = split /\./, $b;
	return ($a[0] <=> $b[0]) || ($a[1] <=> $b[1]);
}

sub extversion
{
	my ($db) = @_;
	return $node->safe_psql($db, "SELECT extversion FROM pg_extension WHERE extname = 'velmic'");
}

# Every path to the current version: from each release in one statement,
# and from the first release one version at a time.
my @paths;
for my $from (@released)
{
	push @paths, [ "direct_" . ($from =~ tr/./_/r), $from, [$current] ];
}
push @paths, [ 'stepwise', $released[0], [ @released[ 1 .. $#released ], $current ] ]
  if @released > 1;
$node->safe_psql('postgres', 'CREATE DATABASE fresh');
$node->safe_psql('fresh', 'CREATE EXTENSION velmic');
for my $path (@paths)
{
	my ($db, $from, $steps) = @$path;
	$node->safe_psql('postgres', "CREATE DATABASE $db");
	$node->safe_psql($db, "CREATE EXTENSION velmic VERSION '$from'");
	for my $to (@$steps)
	{
		$node->safe_psql($db, "ALTER EXTENSION velmic UPDATE TO '$to'");
	}
	is(extversion($db), $current, "$db: $from updated to $current through @$steps");
}

# Stored expressions on functions that follow velmic.compatibility: made at
# 1.0, when those were immutable, they stop the update with each object
# named, and once they are dropped the update goes through and the
# functions of fixed meaning take their place.
$node->safe_psql('postgres', 'CREATE DATABASE stored');
$node->safe_psql('stored', <<"SQL");
CREATE EXTENSION velmic VERSION '$old';
CREATE TABLE t (name text, padded text GENERATED ALWAYS AS (oracle.lpad(name, 6, '.')) STORED,
    CHECK (oracle.regexp_instr(name, 'x') = 0));
CREATE INDEX t_head ON t (oracle.substr(name, 2));
CREATE INDEX t_plain ON t (instr(name, 'a'));
INSERT INTO t (name) VALUES ('Ada'), ('Grace');
SQL
my ($rc, $out, $err) = $node->psql('stored', 'ALTER EXTENSION velmic UPDATE');
like($err, qr/velmic cannot be updated: 3 stored expressions/, 'the update stops on stored expressions that follow the setting');
like($err, qr/constraint t_name_check on table public\.t \(calls oracle\.regexp_instr\(text,text\)\)/, 'it names the constraint');
like($err, qr/generated column public\.t\.padded \(calls oracle\.lpad\(text,integer,text\)\)/, 'it names the generated column');
like($err, qr/index public\.t_head \(calls oracle\.substr\(text,integer\)\)/, 'it names the index');
unlike($err, qr/t_plain/, 'an index on an immutable function passes');
is(extversion('stored'), $old, 'the update changes nothing');
$node->safe_psql('stored', <<"SQL");
DROP INDEX t_head;
ALTER TABLE t DROP COLUMN padded, DROP CONSTRAINT t_name_check;
ALTER EXTENSION velmic UPDATE;
ALTER TABLE t ADD COLUMN padded text GENERATED ALWAYS AS (oracle.lpad_velmic(name, 6, '.')) STORED,
    ADD CHECK (oracle.regexp_instr_velmic(name, 'x') = 0);
CREATE INDEX t_head ON t (oracle.substr_velmic(name, 2));
SQL
is($node->safe_psql('stored', 'SELECT padded FROM t ORDER BY name'), "...Ada\n.Grace", 'recreated on the functions of fixed meaning');

# Lines of a snapshot, and what one list has that the other has not.
sub snapshot
{
	my ($db, $before) = @_;
	my $sql = $before ? "BEGIN; $before; $snapshot_sql ROLLBACK;" : $snapshot_sql;
	return [ split /\n/, $node->safe_psql($db, $sql) ];
}

sub only_in
{
	my ($a, $b) = @_;
	my %count;
	$count{$_}++ for @$b;
	return grep { !($count{$_}-- > 0) } @$a;
}

my $fresh = snapshot('fresh');
ok(scalar(grep { /^function dbms_output\.put_line\(text\) :: definition CREATE OR REPLACE/ } @$fresh) == 1
	  && scalar(grep { /^schema dbms_pipe :: schema owner .* acl / } @$fresh) == 1,
	'the snapshot shows function definitions and schema rights');
for my $path (@paths)
{
	my $db = $path->[0];
	my $updated = snapshot($db);
	my @lost = only_in($fresh, $updated);
	my @extra = only_in($updated, $fresh);
	ok(!@lost && !@extra, "$db matches a fresh install, object by object")
	  or diag(join("\n", (map { "missing after update: $_" } @lost), (map { "left over after update: $_" } @extra)));
}

# The comparison sees each kind of difference an update script can leave.
my $fn = 'dbms_output.put_line(text)';
for my $change (
	[ "COMMENT ON FUNCTION $fn IS 'changed'", 'a comment' ],
	[ "REVOKE EXECUTE ON FUNCTION $fn FROM PUBLIC", 'a right' ],
	[ "ALTER FUNCTION $fn STABLE", 'a volatility' ],
	[ "ALTER FUNCTION $fn PARALLEL RESTRICTED", 'a parallel safety' ],
	[ "ALTER FUNCTION $fn COST 7", 'a cost' ],
	[ "ALTER FUNCTION $fn SET search_path = pg_catalog", 'a setting' ],
	[ "ALTER EXTENSION velmic DROP FUNCTION $fn", 'a membership' ],
	[ "CREATE FUNCTION dbms_output.extra() RETURNS int LANGUAGE sql AS 'SELECT 1'", 'an extra function' ],
	[ "CREATE OR REPLACE FUNCTION oracle.substr(text, numeric) RETURNS text LANGUAGE sql STRICT IMMUTABLE PARALLEL SAFE AS 'SELECT \$1'", 'a body' ],
	[ 'ALTER TABLE utl_file.utl_file_dir ADD COLUMN x int', 'a column' ],
	[ 'GRANT ALL ON SCHEMA utl_file TO PUBLIC', 'a schema right' ],
  )
{
	my ($sql, $what) = @$change;
	my $changed = snapshot('fresh', $sql);
	ok(only_in($changed, $fresh) || only_in($fresh, $changed), "the comparison notices $what");
}

# Every C symbol the 1.0 script names is exported by today's library.
my $script = slurp_file(locate_script("velmic--$old.sql"));
my %wanted = map { $_ => 1 } $script =~ /'MODULE_PATHNAME',\s*'(\w+)'/g;
ok(keys %wanted > 100, 'the 1.0 script names its C functions');
my $lib = locate_library();
my %have = map { (split)[2] => 1 } grep { /^\S+ [TW] / } split /\n/, `nm -D --defined-only '$lib'`;
my @gone = sort grep { !$have{$_} } keys %wanted;
is_deeply(\@gone, [], 'no C entry point of 1.0 is missing from the library')
  or diag("missing: @gone");

# The staged extension directory and library, as the node's configuration names them.
sub stage_conf
{
	return defined $ENV{VELMIC_STAGE_CONF} ? slurp_file($ENV{VELMIC_STAGE_CONF}) : '';
}

sub locate_script
{
	my ($name) = @_;
	my $conf = stage_conf();
	my @dirs;
	push @dirs, "$1/extension" while $conf =~ /^extension_control_path\s*=\s*'([^':]+)/mg;
	push @dirs, $1 . $node->config_data('--sharedir') . '/extension'
	  while $conf =~ /^extension_destdir\s*=\s*'([^']+)'/mg;
	push @dirs, $node->config_data('--sharedir') . '/extension';
	for my $d (@dirs)
	{
		return "$d/$name" if -f "$d/$name";
	}
	die "no $name in @dirs";
}

sub locate_library
{
	my $conf = stage_conf();
	my @dirs;
	push @dirs, $1 while $conf =~ /^dynamic_library_path\s*=\s*'([^':]+)/mg;
	push @dirs, $node->config_data('--pkglibdir');
	for my $d (@dirs)
	{
		return "$d/velmic.so" if -f "$d/velmic.so";
	}
	die "no velmic.so in @dirs";
}

done_testing();
