// velmic in a Citus cluster (see citus.hpp).

#include "cluster/citus.hpp"

#include <cstring>

#include "frame/pg.hpp"
#include "frame/pgversion.hpp"
#include "frame/subsystem.hpp"

extern "C" {
#include "access/xact.h"
#include "executor/executor.h"
#include "nodes/extensible.h"
#include "nodes/plannodes.h"
#include "storage/proc.h"
#include "utils/guc.h"
}

namespace velmic::cluster {
namespace {

// Citus names its internal connections "citus_internal gpid=N".
constexpr const char internal_prefix[] = "citus_internal gpid=";

// The velmic settings that change results: a session value of one of them
// that the workers do not share gives different answers on the workers.
constexpr const char *result_settings[] = {
    "velmic.compatibility",
    "velmic.nls_date_format",
    "velmic.timezone",
    "velmic.varchar2_null_safe_concat",
    "velmic.using_substring_zero_width_in_substr",
};

struct PackageNote {
    const char *name;
    const char *detail;
    const char *hint;
};

constexpr PackageNote package_notes[] = {
    {"dbms_output", "Its lines stay in this worker session's buffer; the client never reads them.",
     "Call dbms_output on the coordinator, or turn server output on in the same call "
     "(dbms_output.serveroutput(true)) so that the lines are sent as notices the coordinator relays."},
    {"dbms_pipe", "Its pipes live in this worker's shared memory; sessions on other nodes do not see them.",
     "Call dbms_pipe from code that runs on the coordinator."},
    {"dbms_alert", "Its alerts live in this worker's shared memory; sessions on other nodes do not see them.",
     "Call dbms_alert from code that runs on the coordinator."},
};

// The transaction in which each package last looked at the session.
LocalTransactionId checked_in[3] = {InvalidLocalTransactionId, InvalidLocalTransactionId, InvalidLocalTransactionId};

ExecutorStart_hook_type prev_executor_start = nullptr;

// The client statement that last warned (its transaction and start): the
// distributed statements a function runs for it warn no more.
LocalTransactionId warned_lxid = InvalidLocalTransactionId;
TimestampTz warned_statement = 0;

// True when the plan is one Citus distributes: its top node (under a
// possible Gather or Result) is one of Citus's custom scans.
bool distributed_plan(const Plan *plan)
{
    for (int depth = 0; plan != nullptr && depth < 4; depth++, plan = plan->lefttree) {
        if (IsA(plan, CustomScan)) {
            const auto *scan = reinterpret_cast<const CustomScan *>(plan);
            return scan->methods != nullptr && scan->methods->CustomName != nullptr &&
                   strncmp(scan->methods->CustomName, "Citus", 5) == 0;
        }
    }
    return false;
}

// Whether Citus forwards this transaction's SET LOCAL commands to the
// workers (citus.propagate_set_commands = local inside a transaction block).
bool set_local_forwarded()
{
    const char *mode = GetConfigOption("citus.propagate_set_commands", true, false);
    return mode != nullptr && strcmp(mode, "local") == 0 && IsTransactionBlock();
}

// Before a distributed statement (once per client statement), warns for each
// velmic setting whose value in this session differs from the one the session
// started with (the server's, the database's and the role's settings, which
// Citus's workers share): the workers run their part under the other one.
void check_distributed_settings(QueryDesc *desc)
{
    if (desc == nullptr || desc->plannedstmt == nullptr || !distributed_plan(desc->plannedstmt->planTree))
        return;
    if (set_local_forwarded())
        return;
    const LocalTransactionId lxid = pg::my_lxid();
    const TimestampTz statement = GetCurrentStatementStartTimestamp();
    if (lxid == warned_lxid && statement == warned_statement)
        return;
    bool warned = false;
    for (const char *name : result_settings) {
        // a string setting without a value reads as NULL
        const char *now = GetConfigOption(name, true, false);
        const char *start = GetConfigOptionResetString(name);
        now = now == nullptr ? "" : now;
        start = start == nullptr ? "" : start;
        if (strcmp(now, start) == 0)
            continue;
        ereport(WARNING,
                (errcode(ERRCODE_WARNING), errmsg("%s = '%s' applies on this node only", name, now),
                 errdetail("The Citus workers run their part of this statement under %s = '%s'.", name, start),
                 errhint("Set it with ALTER DATABASE or ALTER ROLE ... SET, which Citus sends to the workers, or "
                         "with SET LOCAL inside a transaction under citus.propagate_set_commands = 'local'.")));
        warned = true;
    }
    if (warned) {
        warned_lxid = lxid;
        warned_statement = statement;
    }
}

// ExecutorStart hook: the settings check, then the server's own start.
void velmic_executor_start(QueryDesc *desc, int eflags)
{
    if ((eflags & EXEC_FLAG_EXPLAIN_ONLY) == 0)
        check_distributed_settings(desc);
    if (prev_executor_start != nullptr)
        prev_executor_start(desc, eflags);
    else
        standard_ExecutorStart(desc, eflags);
}

} // namespace

// Citus's internal connections name themselves in application_name.
bool in_worker_session()
{
    const char *name = GetConfigOption("application_name", true, false);
    return name != nullptr && strncmp(name, internal_prefix, sizeof(internal_prefix) - 1) == 0;
}

// The session is looked at once per transaction and package, so a loop of
// calls pays one compare of the transaction id per call.
void warn_in_worker_session(NodeLocal package)
{
    const int i = static_cast<int>(package);
    if (!IsTransactionState())
        return;
    const LocalTransactionId lxid = pg::my_lxid();
    if (checked_in[i] == lxid)
        return;
    checked_in[i] = lxid;
    if (!in_worker_session())
        return;
    const PackageNote &note = package_notes[i];
    ereport(WARNING, (errcode(ERRCODE_WARNING), errmsg("%s is used in a Citus worker's internal session", note.name),
                      errdetail("%s", note.detail), errhint("%s", note.hint)));
}

// Installs the executor hook that checks distributed statements.
void init()
{
    prev_executor_start = ExecutorStart_hook;
    ExecutorStart_hook = velmic_executor_start;
}

} // namespace velmic::cluster
