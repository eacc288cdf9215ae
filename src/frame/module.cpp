// Module entry: the compatibility block, _PG_init, velmic.compatibility and
// the registry through which the subsystems set themselves up.

#include "frame/pg.hpp"
#include "frame/settings.hpp"
#include "frame/subsystem.hpp"

extern "C" {
#include "miscadmin.h"
#include "nodes/parsenodes.h"
#include "parser/analyze.h"
#include "storage/ipc.h"
#include "tcop/utility.h"
#include "storage/shmem.h"
#include "utils/guc.h"
#include "utils/plancache.h"

PG_MODULE_MAGIC;

VELMIC_EXPORT void _PG_init(void);
}

namespace velmic::settings {

int compatibility = static_cast<int>(Compatibility::velmic);
bool compatibility_dependent_plans = false;

} // namespace velmic::settings

namespace {

shmem_request_hook_type prev_shmem_request_hook = nullptr;

// The subsystems' shared-memory requests; there is one subsystem with a
// segment today, and room for a few more.
constexpr int max_shmem_requests = 4;
velmic::frame::ShmemRequest shmem_requests[max_shmem_requests] = {};
int shmem_request_count = 0;

ProcessUtility_hook_type prev_process_utility_hook = nullptr;
post_parse_analyze_hook_type prev_post_parse_analyze_hook = nullptr;

// The subsystems' looks at analysed queries; one today.
constexpr int max_query_analysed = 2;
velmic::frame::QueryAnalysed query_analysed[max_query_analysed] = {};
int query_analysed_count = 0;

// True while a CREATE VIEW runs: the query it analyses is the view's
// definition, stored as analysed.
bool defining_view = false;

// The subsystems' DISCARD ALL resets, in the order they registered; each
// subsystem has at most a few.
constexpr int max_session_resets = 24;
velmic::frame::SessionReset session_resets[max_session_resets] = {};
int session_reset_count = 0;

const struct config_enum_entry compatibility_options[] = {
    {"velmic", static_cast<int>(velmic::settings::Compatibility::velmic), false},
    {"oracle", static_cast<int>(velmic::settings::Compatibility::oracle), false},
    {nullptr, 0, false},
};

// Reserves the subsystems' shared memory when the library is preloaded;
// the hook that was installed before ours asks first.
void velmic_shmem_request()
{
    if (prev_shmem_request_hook)
        prev_shmem_request_hook();
    for (int i = 0; i < shmem_request_count; i++)
        RequestAddinShmemSpace(shmem_requests[i]());
}

// Plans made under one value may hold rewrites that only it allows (a
// call of velmic's function planned as the server's own): a change drops
// the session's cached plans, so the next call follows the new value, but
// only when such a rewrite was planned since the last drop. A function-level SET of the
// setting then costs nothing in a loop whose plans hold none.
void assign_compatibility(int newval, [[maybe_unused]] void *extra)
{
    if (newval != velmic::settings::compatibility && velmic::settings::compatibility_dependent_plans) {
        velmic::settings::compatibility_dependent_plans = false;
        ResetPlanCache();
    }
}

// Runs the statement as the server would, then, after DISCARD ALL, every
// subsystem's reset: the server has by then dropped its own session state
// (portals, prepared statements, settings, temporary tables), and velmic's
// follows. The other kinds of DISCARD concern nothing velmic keeps: the
// plans velmic saves are in the server's plan cache, which DISCARD PLANS
// resets.
void velmic_process_utility(PlannedStmt *pstmt, const char *query_string, bool read_only_tree,
                            ProcessUtilityContext context, ParamListInfo params, QueryEnvironment *query_env,
                            DestReceiver *dest, QueryCompletion *qc)
{
    const Node *stmt = pstmt->utilityStmt;
    const bool discard_all =
        stmt != nullptr && IsA(stmt, DiscardStmt) && reinterpret_cast<const DiscardStmt *>(stmt)->target == DISCARD_ALL;
    const bool was_defining_view = defining_view;
    if (stmt != nullptr && IsA(stmt, ViewStmt))
        defining_view = true;
    PG_TRY();
    {
        if (prev_process_utility_hook != nullptr)
            prev_process_utility_hook(pstmt, query_string, read_only_tree, context, params, query_env, dest, qc);
        else
            standard_ProcessUtility(pstmt, query_string, read_only_tree, context, params, query_env, dest, qc);
    }
    PG_FINALLY();
    {
        defining_view = was_defining_view;
    }
    PG_END_TRY();
    if (discard_all) {
        for (int i = 0; i < session_reset_count; i++)
            session_resets[i]();
    }
}

// Lets the subsystems look at a statement's analysed query, after the hook
// that was installed before ours, unless it is a view's definition.
void velmic_post_parse_analyze(ParseState *pstate, Query *query, JumbleState *jstate)
{
    if (prev_post_parse_analyze_hook != nullptr)
        prev_post_parse_analyze_hook(pstate, query, jstate);
    if (defining_view)
        return;
    for (int i = 0; i < query_analysed_count; i++)
        query_analysed[i](query);
}

} // namespace

// Registers the hooks and velmic.compatibility, lets each subsystem set up
// what it needs at load time (its settings among it), and reserves the
// prefix; everything else is set up lazily on first use.
void _PG_init(void)
{
    prev_shmem_request_hook = shmem_request_hook;
    shmem_request_hook = velmic_shmem_request;
    prev_process_utility_hook = ProcessUtility_hook;
    ProcessUtility_hook = velmic_process_utility;
    prev_post_parse_analyze_hook = post_parse_analyze_hook;
    post_parse_analyze_hook = velmic_post_parse_analyze;

    DefineCustomEnumVariable(
        "velmic.compatibility", "Where velmic's documented behaviour and Oracle's differ, which one functions follow.",
        "velmic keeps velmic's behaviour; oracle follows Oracle's documentation.", &velmic::settings::compatibility,
        static_cast<int>(velmic::settings::Compatibility::velmic), compatibility_options, PGC_USERSET, 0, nullptr,
        assign_compatibility, nullptr);

    for (const velmic::frame::Init init : velmic::frame::subsystem_inits)
        init();

    MarkGUCPrefixReserved("velmic");
}

namespace velmic::frame {

// Keeps the request for the hook; more requests than there is room for is
// a fault of this library, found at its first load.
void request_shared_memory(ShmemRequest request)
{
    if (shmem_request_count == max_shmem_requests)
        elog(ERROR, "too many shared-memory requests");
    shmem_requests[shmem_request_count++] = request;
}

// Keeps the reset for the utility hook; more resets than there is room for
// is a fault of this library.
void on_discard_all(SessionReset reset)
{
    for (int i = 0; i < session_reset_count; i++)
        if (session_resets[i] == reset)
            return;
    if (session_reset_count == max_session_resets)
        elog(ERROR, "too many session resets");
    session_resets[session_reset_count++] = reset;
}

// Keeps the look for the analyse hook; more than there is room for is a
// fault of this library.
void on_query_analysed(QueryAnalysed analysed)
{
    if (query_analysed_count == max_query_analysed)
        elog(ERROR, "too many query hooks");
    query_analysed[query_analysed_count++] = analysed;
}

// The server keeps the list of transaction callbacks.
void on_transaction(XactCallback callback)
{
    RegisterXactCallback(callback, nullptr);
}

} // namespace velmic::frame

namespace velmic::settings {

// The server's setting code frees values and extra data with its own
// allocator, which 16 exposes as guc_malloc.
void *guc_alloc(std::size_t size)
{
#if PG_VERSION_NUM >= 160000
    return guc_malloc(LOG, size);
#else
    return malloc(size);
#endif
}

// Frees with the allocator of guc_alloc.
void guc_release(void *value)
{
#if PG_VERSION_NUM >= 160000
    guc_free(value);
#else
    free(value);
#endif
}

// The flag is the value's: a value from a default source is not explicit.
bool note_explicit(void **extra, GucSource source)
{
    bool *flag = static_cast<bool *>(guc_alloc(sizeof(bool)));
    if (flag == nullptr)
        return false;
    *flag = source > PGC_S_DYNAMIC_DEFAULT;
    *extra = flag;
    return true;
}

} // namespace velmic::settings
