// velmic in a Citus cluster: what a worker's internal session must not do
// silently, and the coordinator's check that its session settings reach the
// workers. Citus is not linked: it is recognised by what it leaves in the
// session (its internal connections' application_name, its settings).
#pragma once

namespace velmic::cluster {

// Installs the executor hook; called when the library loads.
void init();

// The packages whose state lives in one server's sessions or shared memory.
enum class NodeLocal : int {
    dbms_output = 0,
    dbms_pipe = 1,
    dbms_alert = 2,
};

// Warns, once per transaction and package, when the package is used in a
// session that a Citus coordinator opened on this worker: its lines,
// messages and alerts stay on this node and nobody on the coordinator sees
// them.
void warn_in_worker_session(NodeLocal package);

// True in a session that a Citus coordinator opened on this node.
[[nodiscard]] bool in_worker_session();

} // namespace velmic::cluster
