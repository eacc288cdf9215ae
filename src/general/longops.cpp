// dbms_application_info.set_session_longops and the rows it sets, shown by
// the view v$session_longops to every session, as Oracle's
// V$SESSION_LONGOPS and PostgreSQL's pg_stat_progress_* views show them.
// The rows live in a small table of plain structs in shared memory,
// created by the first session that sets one; a row belongs to its
// session and is reused once that session has ended, or by its session's
// fifth operation.

#include <cstring>
#include <string_view>

#include "frame/callconv.hpp"
#include "frame/subsystem.hpp"

extern "C" {
#include "catalog/pg_authid.h"
#include "mb/pg_wchar.h"
#include "storage/ipc.h"
#include "storage/lwlock.h"
#include "storage/procarray.h"
#include "storage/shmem.h"
#include "storage/spin.h"
#include "utils/acl.h"
#include "utils/timestamp.h"
}

namespace velmic::longops {
namespace {

// Rows the server holds at once, over all sessions, and rows one session
// holds at once.
constexpr int max_rows = 32;
constexpr int max_per_session = 4;

struct Row {
    int32 pid; // 0: free
    int32 serial;
    Oid userid;
    int32 target;
    int32 context;
    TimestampTz start_time;
    TimestampTz last_update;
    float8 sofar;
    float8 totalwork;
    char opname[65];
    char target_desc[33];
    char units[33];
};

struct Table {
    slock_t mutex;
    int32 serial_counter;
    Row rows[max_rows];
};

Table *table = nullptr;

// Attaches the table, creating it when this session is the first.
Table *attach()
{
    if (table != nullptr)
        return table;
    bool found;
    LWLockAcquire(AddinShmemInitLock, LW_EXCLUSIVE);
    auto *t = static_cast<Table *>(ShmemInitStruct("velmic session longops", sizeof(Table), &found));
    if (!found) {
        memset(t, 0, sizeof(Table));
        SpinLockInit(&t->mutex);
    }
    LWLockRelease(AddinShmemInitLock);
    table = t;
    return t;
}

// Copies text into a fixed field, cut at a character boundary.
template <std::size_t N>
void put(char (&field)[N], FunctionCallInfo fcinfo, int arg, const char *fallback)
{
    std::string_view s = fallback == nullptr ? std::string_view{} : std::string_view{fallback};
    if (!PG_ARGISNULL(arg))
        s = frame::text_arg(fcinfo, arg);
    const int len = s.size() < N ? static_cast<int>(s.size())
                                 : pg_mbcliplen(s.data(), static_cast<int>(s.size()), static_cast<int>(N - 1));
    if (len > 0)
        memcpy(field, s.data(), static_cast<std::size_t>(len));
    field[len] = '\0';
}

[[nodiscard]] float8 number_arg(FunctionCallInfo fcinfo, int arg)
{
    if (PG_ARGISNULL(arg))
        return 0;
    return DatumGetFloat8(DirectFunctionCall1(numeric_float8, PG_GETARG_DATUM(arg)));
}

// The row a new long operation of this session takes: its own oldest once
// it holds max_per_session rows (so that no session fills the table, and a
// long session that starts operation after operation keeps working), else
// a free row or one whose session has ended, else its own oldest; -1 when
// every row belongs to other live sessions.
[[nodiscard]] int claim(Table *t)
{
    int own = 0, oldest = -1;
    SpinLockAcquire(&t->mutex);
    for (int i = 0; i < max_rows; i++)
        if (t->rows[i].pid == MyProcPid) {
            own++;
            if (oldest < 0 || t->rows[i].serial < t->rows[oldest].serial)
                oldest = i;
        }
    if (own >= max_per_session) {
        SpinLockRelease(&t->mutex);
        return oldest;
    }
    for (int i = 0; i < max_rows; i++)
        if (t->rows[i].pid == 0) {
            t->rows[i].pid = MyProcPid;
            SpinLockRelease(&t->mutex);
            return i;
        }
    SpinLockRelease(&t->mutex);
    // Rows of sessions that have ended; the check runs without the
    // spinlock, so claim only when the row still names that process.
    for (int i = 0; i < max_rows; i++) {
        SpinLockAcquire(&t->mutex);
        const int32 pid = t->rows[i].pid;
        SpinLockRelease(&t->mutex);
        if (pid == MyProcPid || BackendPidGetProc(pid) != nullptr)
            continue;
        SpinLockAcquire(&t->mutex);
        const bool same = t->rows[i].pid == pid;
        if (same)
            t->rows[i].pid = MyProcPid;
        SpinLockRelease(&t->mutex);
        if (same)
            return i;
    }
    return oldest;
}

// Frees the rows of this session, so that the next client of a pooled
// connection starts without its predecessor's long operations.
void release_own()
{
    if (table == nullptr)
        return;
    SpinLockAcquire(&table->mutex);
    for (int i = 0; i < max_rows; i++)
        if (table->rows[i].pid == MyProcPid)
            table->rows[i].pid = 0;
    SpinLockRelease(&table->mutex);
}

} // namespace
} // namespace velmic::longops

using namespace velmic::longops;

// dbms_application_info.set_session_longops(rindex, slno, op_name, target,
// context, sofar, totalwork, target_desc, units): rindex -1
// (set_session_longops_nohint) starts a row and returns its index; the
// index passed back updates that row of the session.
VELMIC_FUNCTION(dbms_application_info_set_session_longops)
{
    Table *t = attach();
    velmic::frame::on_discard_all(release_own);
    const int32 rindex = PG_ARGISNULL(0) ? -1 : PG_GETARG_INT32(0);
    int slot;
    if (rindex == -1) {
        slot = claim(t);
        if (slot < 0)
            ereport(ERROR,
                    (errcode(ERRCODE_CONFIGURATION_LIMIT_EXCEEDED), errmsg("too many long operations"),
                     errdetail("The server holds %d rows of v$session_longops, all of live sessions.", max_rows)));
    } else {
        slot = rindex - 1;
        bool mine = false;
        if (slot >= 0 && slot < max_rows) {
            SpinLockAcquire(&t->mutex);
            mine = t->rows[slot].pid == MyProcPid;
            SpinLockRelease(&t->mutex);
        }
        if (!mine)
            ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid long operation index"),
                            errdetail("%d is not a row this session started; pass -1 to start one.", rindex),
                            errhint("Pass back the rindex the previous call returned.")));
    }
    // Build the row outside the spinlock, then copy it in.
    Row r{};
    r.pid = MyProcPid;
    r.userid = GetUserId();
    r.target = PG_ARGISNULL(3) ? 0 : PG_GETARG_INT32(3);
    r.context = PG_ARGISNULL(4) ? 0 : PG_GETARG_INT32(4);
    r.sofar = number_arg(fcinfo, 5);
    r.totalwork = number_arg(fcinfo, 6);
    put(r.opname, fcinfo, 2, nullptr);
    put(r.target_desc, fcinfo, 7, "unknown target");
    put(r.units, fcinfo, 8, nullptr);
    r.last_update = GetCurrentTimestamp();
    SpinLockAcquire(&t->mutex);
    if (rindex == -1) {
        r.serial = ++t->serial_counter;
        r.start_time = r.last_update;
    } else {
        r.serial = t->rows[slot].serial;
        r.start_time = t->rows[slot].start_time;
    }
    t->rows[slot] = r;
    SpinLockRelease(&t->mutex);
    Datum values[2] = {Int32GetDatum(slot + 1), Int32GetDatum(r.serial)};
    bool nulls[2] = {false, false};
    return velmic::frame::return_row(fcinfo, values, nulls);
}

// dbms_application_info.set_session_longops_nohint(): -1, the rindex that
// starts a new row.
VELMIC_FUNCTION(dbms_application_info_set_session_longops_nohint)
{
    PG_RETURN_INT32(-1);
}

// The rows of v$session_longops: those of live sessions whose role the
// caller has the privileges of (every row for pg_read_all_stats).
VELMIC_FUNCTION(dbms_application_info_session_longops)
{
    ReturnSetInfo *rsinfo = reinterpret_cast<ReturnSetInfo *>(fcinfo->resultinfo);
    InitMaterializedSRF(fcinfo, 0);
    Table *t = attach();
    Row *rows = static_cast<Row *>(palloc(sizeof(Row) * max_rows));
    SpinLockAcquire(&t->mutex);
    memcpy(rows, t->rows, sizeof(Row) * max_rows);
    SpinLockRelease(&t->mutex);
    const bool all = has_privs_of_role(GetUserId(), ROLE_PG_READ_ALL_STATS);
    for (int i = 0; i < max_rows; i++) {
        const Row &r = rows[i];
        if (r.pid == 0 || BackendPidGetProc(r.pid) == nullptr)
            continue;
        if (!all && !has_privs_of_role(GetUserId(), r.userid))
            continue;
        Datum values[12];
        bool nulls[12] = {};
        values[0] = Int32GetDatum(r.pid);
        values[1] = Int32GetDatum(r.serial);
        values[2] = CStringGetTextDatum(r.opname);
        nulls[2] = r.opname[0] == '\0';
        values[3] = Int32GetDatum(r.target);
        values[4] = CStringGetTextDatum(r.target_desc);
        values[5] = Float8GetDatum(r.sofar);
        values[6] = Float8GetDatum(r.totalwork);
        values[7] = CStringGetTextDatum(r.units);
        nulls[7] = r.units[0] == '\0';
        values[8] = TimestampTzGetDatum(r.start_time);
        values[9] = TimestampTzGetDatum(r.last_update);
        values[10] = Int32GetDatum(r.context);
        values[11] = ObjectIdGetDatum(r.userid);
        tuplestore_putvalues(rsinfo->setResult, rsinfo->setDesc, values, nulls);
    }
    return static_cast<Datum>(0);
}
