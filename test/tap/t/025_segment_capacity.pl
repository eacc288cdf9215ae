# What the default 30,720-byte segment holds (the library loaded on demand,
# not preloaded): at least what the layout of one header, a 512-entry block
# table and the pipe, event and session tables leaves to messages, for
# messages of several sizes; and a send that finds no room in the segment
# says so instead of timing out.
use strict;
use warnings;
use PostgreSQL::Test::Utils;
use Test::More;
use VelmicNode;

my $node = VelmicNode::new_node('capacity');
$node->start;
$node->safe_psql('postgres', 'CREATE EXTENSION velmic');
$node->safe_psql('postgres', <<'EOF');
-- How many messages of sz bytes of text an otherwise empty segment holds.
CREATE FUNCTION cap_fill(sz int) RETURNS int LANGUAGE plpgsql AS $$
DECLARE
    n int := 0;
BEGIN
    PERFORM dbms_pipe.create_pipe('cap_fill', 30000, false);
    LOOP
        PERFORM dbms_pipe.pack_message(repeat('f', sz));
        BEGIN
            EXIT WHEN dbms_pipe.send_message('cap_fill', 0) <> 0;
        EXCEPTION WHEN out_of_memory THEN
            EXIT;
        END;
        n := n + 1;
    END LOOP;
    PERFORM dbms_pipe.remove_pipe('cap_fill');
    RETURN n;
END $$;
EOF

# a pipe without a count limit takes a 4,608-byte message and then a
# 2,848-byte one (7,472 bytes with the second's 16, under its 8,192)
is($node->safe_psql('postgres', q{
SELECT dbms_pipe.pack_message(repeat('x', 4576));
SELECT dbms_pipe.send_message('cap_bytes', 0);
SELECT dbms_pipe.pack_message(repeat('y', 2816));
SELECT dbms_pipe.send_message('cap_bytes', 0);
SELECT items || ' ' || size FROM dbms_pipe.list_pipes() WHERE name = 'cap_bytes';
SELECT dbms_pipe.remove_pipe('cap_bytes');
}), "\n0\n\n0\n2 7456\n0", 'an unlimited pipe fills up to its byte limit');

# text bytes per message => the least count that must fit: what the
# specified layout holds (about 10 KB of arena after its tables, blocks in
# size classes plus a separate queue node), where the largest message does
# not fit at all
my @sizes = ([10, 106], [200, 36], [1000, 9], [4000, 2], [8144, 1]);
for my $c (@sizes) {
	my ($sz, $least) = @$c;
	my $n = $node->safe_psql('postgres', "SELECT cap_fill($sz)");
	note "$sz bytes: $n messages";
	cmp_ok($n, '>=', $least, "messages of $sz bytes: at least $least fit");
}
# the same again: nothing was lost by filling and emptying
is($node->safe_psql('postgres', 'SELECT cap_fill(10)'), $node->safe_psql('postgres', 'SELECT cap_fill(10)'),
	'filling and emptying leaks nothing');

# a full segment: a send to a pipe with room fails with "out of memory"
# once its time-out has passed; a full pipe still just times out
my ($ret, $out, $err) = $node->psql('postgres', q{
SELECT dbms_pipe.create_pipe('cap_full', 30000, false);
DO $$
BEGIN
    LOOP
        PERFORM dbms_pipe.pack_message(repeat('h', 1000));
        EXIT WHEN dbms_pipe.send_message('cap_full', 0) <> 0;
    END LOOP;
END $$;
});
like($err, qr/ERROR:  out of memory\nDETAIL:  Failed while allocation block \d+ bytes in shared memory\./,
	'a segment without room is reported as such');
($ret, $out, $err) = $node->psql('postgres', q{
SELECT dbms_pipe.pack_message(repeat('h', 1000));
SELECT dbms_pipe.send_message('cap_full', 1);
});
like($err, qr/ERROR:  out of memory/, 'also after waiting');
is($node->safe_psql('postgres', q{
SELECT dbms_pipe.remove_pipe('cap_full');
SELECT dbms_pipe.create_pipe('cap_two', 1, false);
SELECT dbms_pipe.send_message('cap_two', 0);
SELECT dbms_pipe.send_message('cap_two', 0);
SELECT dbms_pipe.remove_pipe('cap_two');
}), "0\n0\n0\n1\n0", 'a pipe at its limit times out');

$node->stop;
done_testing();
