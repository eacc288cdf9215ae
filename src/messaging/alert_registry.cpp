// Alert registrations: the event table (who is registered for what), each
// session's slot and its queue of delivered alerts, and taking alerts from
// that queue (waitany, waitone). The segment lock and alert_cv follow the
// protocol written at the top of messaging/segment.hpp.

#include <cmath>
#include <cstring>

#include "cluster/citus.hpp"
#include "frame/callconv.hpp"
#include "frame/subsystem.hpp"
#include "frame/pgversion.hpp"
#include "frame/settings.hpp"
#include "messaging/segment.hpp"
#include "messaging/alert_registry.hpp"
#include "messaging/shared_structs.hpp"

extern "C" {
#include "storage/ipc.h"
#include "catalog/pg_collation.h"
#include "commands/trigger.h"
#include "mb/pg_wchar.h"
#include "portability/instr_time.h"
#include "storage/proc.h"
#include "storage/procarray.h"
#include "utils/formatting.h"
#include "utils/wait_event.h"
}

namespace velmic::alert {

using namespace velmic::messaging;
using shmem::session;

namespace {

// This session's lock slot once found or made; forgotten by removeall.
AlertLock *session_lock = nullptr;

// Too many sessions for the session-lock table or one event.
void raise_lock_error()
{
    ereport(ERROR, (errcode(MAKE_SQLSTATE('3', '0', '0', '0', '1')), errmsg("lock request error"),
                    errdetail("Failed to create session lock."),
                    errhint("There are too many collaborating sessions. Increase velmic.max_alert_sessions (read at "
                            "server start when velmic is preloaded).")));
}

// Unlinks an item from its event and frees it.
void free_item(AlertItem *item)
{
    AlertEvent *ev = &session.events[item->event_id];
    if (item->prev != nullptr)
        item->prev->next = item->next;
    else
        ev->messages = item->next;
    if (item->next != nullptr)
        item->next->prev = item->prev;
    if (item->message != nullptr)
        shmem::ora_sfree(item->message);
    shmem::ora_sfree(item->receivers);
    shmem::ora_sfree(item);
}

// Takes one entry of a session's queue: the session leaves the item's
// receivers and the item goes once nobody still waits for it. The message
// is copied into the current memory context when wanted.
void take_entry(AlertLock *lk, AlertEcho *prev, AlertEcho *entry, char **message, int *encoding = nullptr)
{
    AlertItem *item = entry->item;
    bool others = false;
    bool removed = false;
    for (int i = 0; i < item->receivers_number; i++) {
        if (!removed && item->receivers[i] == lk->sid) {
            item->receivers[i] = -1;
            removed = true;
        } else if (item->receivers[i] != -1) {
            others = true;
        }
    }
    if (message != nullptr)
        *message = item->message != nullptr ? pstrdup(item->message) : nullptr;
    if (encoding != nullptr)
        *encoding = item->encoding;
    if (!others)
        free_item(item);
    if (prev != nullptr)
        prev->next = entry->next;
    else
        lk->echo = entry->next;
    shmem::ora_sfree(entry);
}

// Removes a session from an event's receivers, freeing the slot after the last.
void remove_receiver(int event_id, int32 sid)
{
    AlertEvent *ev = &session.events[event_id];
    for (unsigned i = 0; i < ev->max_receivers; i++) {
        if (ev->receivers[i] != sid)
            continue;
        ev->receivers[i] = -1;
        if (--ev->receivers_number <= 0) {
            shmem::ora_sfree(ev->receivers);
            shmem::ora_sfree(ev->name);
            ev->receivers = nullptr;
            ev->name = nullptr;
            ev->max_receivers = 0;
            ev->receivers_number = 0;
            ev->messages = nullptr;
        }
        return;
    }
}

// Forgets a session entirely: its queued alerts, registrations and slot.
void remove_session(AlertLock *lk)
{
    for (int i = 0; i < session.event_slots; i++) {
        if (session.events[i].name == nullptr)
            continue;
        drop_event_entries(lk, i);
        remove_receiver(i, lk->sid);
    }
    lk->sid = -1;
    lk->pid = 0;
    lk->echo = nullptr;
}

// The session's lock slot; created on demand.
AlertLock *find_lock(int32 sid, bool create)
{
    if (session_lock != nullptr)
        return session_lock;
    AlertLock *free_slot = nullptr;
    for (int i = 0; i < session.lock_slots; i++) {
        AlertLock *lk = &session.locks[i];
        if (lk->sid == sid)
            return lk;
        if (lk->sid == -1 && free_slot == nullptr)
            free_slot = lk;
    }
    if (!create)
        return nullptr;
    if (free_slot == nullptr) {
        cleanup_dead_sessions();
        for (int i = 0; i < session.lock_slots && free_slot == nullptr; i++)
            if (session.locks[i].sid == -1)
                free_slot = &session.locks[i];
        if (free_slot == nullptr)
            raise_lock_error();
    }
    free_slot->sid = sid;
    free_slot->pid = MyProcPid;
    free_slot->echo = nullptr;
    session_lock = free_slot;
    return free_slot;
}

// Adds the session to an event's receivers, growing the array by 16.
void register_event(const text *name)
{
    const int32 sid = session.sid;
    // Ended sessions may still hold event slots, receiver places and
    // queued alerts: give them back before asking for any.
    cleanup_dead_sessions();
    find_lock(sid, true);
    int index = 0;
    AlertEvent *ev = find_event(name, true, &index);
    int first_free = -1;
    for (unsigned i = 0; i < ev->max_receivers; i++) {
        if (ev->receivers[i] == sid)
            return;
        if (ev->receivers[i] == -1 && first_free == -1)
            first_free = static_cast<int>(i);
    }
    if (first_free != -1) {
        ev->receivers[first_free] = sid;
        ev->receivers_number++;
        return;
    }
    if (ev->max_receivers + 16 > static_cast<unsigned>(session.lock_slots))
        raise_lock_error();
    const std::size_t size = sizeof(int32) * (ev->max_receivers + 16);
    auto *grown = static_cast<int32 *>(shmem::try_reserve(size));
    if (grown == nullptr) {
        // An event created just now would keep its slot with no receiver,
        // and only the last receiver leaving frees a slot.
        if (ev->receivers_number <= 0) {
            shmem::ora_sfree(ev->name);
            ev->name = nullptr;
            ev->receivers = nullptr;
            ev->max_receivers = 0;
            ev->receivers_number = 0;
            ev->messages = nullptr;
        }
        shmem::out_of_shared_memory(size);
    }
    for (unsigned i = 0; i < ev->max_receivers + 16; i++)
        grown[i] = i < ev->max_receivers ? ev->receivers[i] : -1;
    if (ev->receivers != nullptr)
        shmem::ora_sfree(ev->receivers);
    grown[ev->max_receivers] = sid;
    ev->receivers = grown;
    ev->max_receivers += 16;
    ev->receivers_number++;
}

// An alert name as the segment keeps it: under Oracle's rule names are
// case-insensitive, so they are folded to upper case, as Oracle shows them.
[[nodiscard]] text *alert_name(text *name)
{
    if (!settings::oracle_mode())
        return name;
    char *upper = str_toupper(VARDATA_ANY(name), VARSIZE_ANY_EXHDR(name), DEFAULT_COLLATION_OID);
    return cstring_to_text(upper);
}

// Time-out in whole seconds: NULL is the maximum; NaN, negative and too
// large values are refused.
int32 timeout_arg(FunctionCallInfo fcinfo, int n)
{
    if (!frame::has_arg(fcinfo, n))
        return MAXWAIT;
    const double t = PG_GETARG_FLOAT8(n);
    if (t < 0)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("negative timeout is not allowed")));
    if (!(t <= MAXWAIT))
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("timeout is too large (maximum: %d)", MAXWAIT)));
    return static_cast<int32>(std::trunc(t));
}

struct Taken {
    bool found;
    char *name;
    char *message;
    int encoding;
};

// One attempt to take an alert: of any event, or of the named one only
// (leaving the others queued).
Taken try_take(const text *name)
{
    Taken r = {false, nullptr, nullptr, GetDatabaseEncoding()};
    shmem::lock_shmem();
    AlertLock *lk = find_lock(session.sid, false);
    if (lk != nullptr && lk->echo != nullptr) {
        if (name == nullptr) {
            AlertEcho *e = lk->echo;
            r.name = pstrdup(session.events[e->event_id].name);
            take_entry(lk, nullptr, e, &r.message, &r.encoding);
            r.found = true;
        } else {
            int index = 0;
            if (find_event(name, false, &index) != nullptr) {
                AlertEcho *prev = nullptr;
                for (AlertEcho *e = lk->echo; e != nullptr; prev = e, e = e->next) {
                    if (e->event_id != index)
                        continue;
                    take_entry(lk, prev, e, &r.message, &r.encoding);
                    r.found = true;
                    break;
                }
            }
        }
    }
    shmem::unlock_shmem();
    // An alert signalled from a database of another encoding arrives in
    // this one's, or raises the server's conversion error.
    if (r.message != nullptr && r.encoding != GetDatabaseEncoding() && PG_VALID_BE_ENCODING(r.encoding))
        r.message = reinterpret_cast<char *>(pg_do_encoding_conversion(reinterpret_cast<unsigned char *>(r.message),
                                                                       static_cast<int>(std::strlen(r.message)),
                                                                       r.encoding, GetDatabaseEncoding()));
    return r;
}

// Milliseconds left of a time-out that started at start.
int64 remaining_ms(int32 timeout, instr_time start)
{
    instr_time now;
    INSTR_TIME_SET_CURRENT(now);
    INSTR_TIME_SUBTRACT(now, start);
    return static_cast<int64>(timeout) * 1000 - static_cast<int64>(INSTR_TIME_GET_MILLISEC(now));
}

// Waits for an alert, sleeping without the lock in steps of at most a second.
Taken wait_alert(const text *name, int32 timeout)
{
    instr_time start;
    INSTR_TIME_SET_CURRENT(start);
    Taken r;
    for (;;) {
        r = try_take(name);
        if (r.found || timeout <= 0)
            break;
        CHECK_FOR_INTERRUPTS();
        const int64 left = remaining_ms(timeout, start);
        if (left <= 0)
            break;
        ConditionVariableTimedSleep(session.alert_cv, static_cast<long>(Min(left, 1000)), PG_WAIT_EXTENSION);
        CHECK_FOR_INTERRUPTS();
        if (remaining_ms(timeout, start) <= 0) {
            r = try_take(name);
            break;
        }
    }
    ConditionVariableCancelSleep();
    return r;
}

// The (name, message, status) row of waitany.
Datum waitany_row(FunctionCallInfo fcinfo, const Taken &r)
{
    Datum values[3] = {0, 0, Int32GetDatum(r.found ? 0 : 1)};
    bool nulls[3] = {r.name == nullptr, r.message == nullptr, false};
    if (r.name != nullptr)
        values[0] = PointerGetDatum(cstring_to_text(r.name));
    if (r.message != nullptr)
        values[1] = PointerGetDatum(cstring_to_text(r.message));
    return frame::return_row(fcinfo, values, nulls);
}

// The (message, status) row of waitone.
Datum waitone_row(FunctionCallInfo fcinfo, const Taken &r)
{
    Datum values[2] = {0, Int32GetDatum(r.found ? 0 : 1)};
    bool nulls[2] = {r.message == nullptr, false};
    if (r.message != nullptr)
        values[0] = PointerGetDatum(cstring_to_text(r.message));
    return frame::return_row(fcinfo, values, nulls);
}

// Unregisters the session from every event, drops its queued alerts and
// frees its slot.
void remove_all()
{
    velmic::shmem::lock_shmem();
    velmic::shmem::begin_free_batch();
    AlertLock *lk = find_lock(session.sid, false);
    for (int i = 0; i < session.event_slots; i++) {
        if (session.events[i].name == nullptr)
            continue;
        if (lk != nullptr)
            drop_event_entries(lk, i);
        remove_receiver(i, session.sid);
    }
    if (lk != nullptr) {
        lk->sid = -1;
        lk->pid = 0;
        lk->echo = nullptr;
    }
    session_lock = nullptr;
    velmic::shmem::end_free_batch();
    velmic::shmem::unlock_shmem();
}

} // namespace

// True when a stored name has exactly the text's bytes.
[[nodiscard]] bool name_equals(const char *stored, const text *name)
{
    const std::size_t len = VARSIZE_ANY_EXHDR(name);
    return std::strlen(stored) == len && std::memcmp(stored, VARDATA_ANY(name), len) == 0;
}

// Takes away every queued alert of one event from a session's queue.
void drop_event_entries(AlertLock *lk, int event_id)
{
    AlertEcho *prev = nullptr;
    AlertEcho *e = lk->echo;
    while (e != nullptr) {
        AlertEcho *next = e->next;
        if (e->event_id == event_id)
            take_entry(lk, prev, e, nullptr);
        else
            prev = e;
        e = next;
    }
}

// Cleans up the slots of sessions whose backend has ended, a batch of slots
// at a time so that the process table is read under its lock only briefly.
void cleanup_dead_sessions()
{
    constexpr int batch = 256;
    for (int base = 0; base < session.lock_slots; base += batch) {
        const int n = Min(batch, session.lock_slots - base);
        bool dead[batch] = {};
        bool any = false;
        LWLockAcquire(ProcArrayLock, LW_SHARED);
        for (int i = 0; i < n; i++) {
            const AlertLock *lk = &session.locks[base + i];
            if (lk->sid != -1 && lk->pid != MyProcPid && BackendPidGetProcWithLock(lk->pid) == nullptr)
                dead[i] = any = true;
        }
        LWLockRelease(ProcArrayLock);
        if (!any)
            continue;
        shmem::begin_free_batch();
        for (int i = 0; i < n; i++)
            if (dead[i])
                remove_session(&session.locks[base + i]);
        shmem::end_free_batch();
    }
}

// The event slot of a name, created on demand.
AlertEvent *find_event(const text *name, bool create, int *index)
{
    for (int i = 0; i < session.event_slots; i++) {
        AlertEvent *ev = &session.events[i];
        if (ev->name != nullptr && name_equals(ev->name, name)) {
            *index = i;
            return ev;
        }
    }
    if (!create)
        return nullptr;
    for (int i = 0; i < session.event_slots; i++) {
        AlertEvent *ev = &session.events[i];
        if (ev->name != nullptr)
            continue;
        ev->name = shmem::ora_scstring(name);
        ev->max_receivers = 0;
        ev->receivers = nullptr;
        ev->receivers_number = 0;
        ev->messages = nullptr;
        *index = i;
        return ev;
    }
    ereport(ERROR, (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED), errmsg("event registration error"),
                    errdetail("Too many registered events."),
                    errhint("There are too many collaborating sessions. Increase velmic.max_alert_events (read at "
                            "server start when velmic is preloaded).")));
    return nullptr;
}

// True while the session has not taken the item.
[[nodiscard]] bool item_pending_for(const AlertItem *item, int32 sid)
{
    for (int i = 0; i < item->receivers_number; i++)
        if (item->receivers[i] == sid)
            return true;
    return false;
}

// The lock slot of a session id, if it has one.
[[nodiscard]] AlertLock *lock_of(int32 sid)
{
    for (int i = 0; i < session.lock_slots; i++)
        if (session.locks[i].sid == sid)
            return &session.locks[i];
    return nullptr;
}

// The event name argument; NULL is refused.
[[nodiscard]] text *event_name_arg(FunctionCallInfo fcinfo)
{
    if (PG_ARGISNULL(0))
        ereport(ERROR, (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED), errmsg("event name is NULL"),
                        errdetail("Eventname may not be NULL.")));
    return alert_name(PG_GETARG_TEXT_P(0));
}

} // namespace velmic::alert

using namespace velmic::alert;
using velmic::shmem::session;

// dbms_alert.register(name): registers the session for an event; after
// DISCARD ALL the session is unregistered from everything, as removeall
// does.
VELMIC_FUNCTION(dbms_alert_register)
{
    velmic::cluster::warn_in_worker_session(velmic::cluster::NodeLocal::dbms_alert);
    text *name = alert_name(PG_GETARG_TEXT_P(0));
    velmic::frame::on_discard_all(remove_all);
    velmic::shmem::lock_shmem();
    register_event(name);
    velmic::shmem::unlock_shmem();
    PG_RETURN_VOID();
}

// dbms_alert.remove(name): unregisters and drops that event's queued alerts.
VELMIC_FUNCTION(dbms_alert_remove)
{
    velmic::cluster::warn_in_worker_session(velmic::cluster::NodeLocal::dbms_alert);
    text *name = alert_name(PG_GETARG_TEXT_P(0));
    velmic::shmem::lock_shmem();
    int index = 0;
    if (find_event(name, false, &index) != nullptr) {
        AlertLock *lk = find_lock(session.sid, false);
        if (lk != nullptr)
            drop_event_entries(lk, index);
        remove_receiver(index, session.sid);
    }
    velmic::shmem::unlock_shmem();
    PG_RETURN_VOID();
}

// dbms_alert.removeall(): unregisters from everything and frees the slot.
VELMIC_FUNCTION(dbms_alert_removeall)
{
    velmic::cluster::warn_in_worker_session(velmic::cluster::NodeLocal::dbms_alert);
    remove_all();
    PG_RETURN_VOID();
}

// dbms_alert.waitany(timeout): the oldest queued alert of any event.
VELMIC_FUNCTION(dbms_alert_waitany)
{
    velmic::cluster::warn_in_worker_session(velmic::cluster::NodeLocal::dbms_alert);
    const int32 timeout = timeout_arg(fcinfo, 0);
    return waitany_row(fcinfo, wait_alert(nullptr, timeout));
}

// dbms_alert.waitany(): waitany with the longest time-out.
VELMIC_FUNCTION(dbms_alert_waitany_maxwait)
{
    velmic::cluster::warn_in_worker_session(velmic::cluster::NodeLocal::dbms_alert);
    return waitany_row(fcinfo, wait_alert(nullptr, velmic::messaging::MAXWAIT));
}

// dbms_alert.waitone(name, timeout): the oldest queued alert of one event.
VELMIC_FUNCTION(dbms_alert_waitone)
{
    velmic::cluster::warn_in_worker_session(velmic::cluster::NodeLocal::dbms_alert);
    text *name = event_name_arg(fcinfo);
    const int32 timeout = timeout_arg(fcinfo, 1);
    return waitone_row(fcinfo, wait_alert(name, timeout));
}

// dbms_alert.waitone(name): waitone with the longest time-out.
VELMIC_FUNCTION(dbms_alert_waitone_maxwait)
{
    velmic::cluster::warn_in_worker_session(velmic::cluster::NodeLocal::dbms_alert);
    text *name = event_name_arg(fcinfo);
    return waitone_row(fcinfo, wait_alert(name, velmic::messaging::MAXWAIT));
}

// dbms_alert.set_defaults(sensitivity): polling sensitivity is not supported.
VELMIC_FUNCTION(dbms_alert_set_defaults)
{
    ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED), errmsg("feature not supported"),
                    errdetail("Sensitivity isn't supported.")));
    PG_RETURN_VOID();
}
