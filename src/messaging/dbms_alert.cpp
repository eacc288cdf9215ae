// Alerts: named events signalled in a transaction and delivered at commit
// to every session registered for them; receivers wait for any or one.
// The segment lock and alert_cv follow the protocol written at the top of
// messaging/segment.hpp.

#include <cmath>
#include <cstring>

#include "cluster/citus.hpp"
#include "frame/callconv.hpp"
#include "frame/subsystem.hpp"
#include "frame/pgversion.hpp"
#include "frame/settings.hpp"
#include "messaging/segment.hpp"
#include "messaging/dbms_alert.hpp"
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
namespace {

using namespace velmic::messaging;
using shmem::session;

// What delivering one alert takes in the segment, reserved before the
// commit; echoes (in transaction memory) has one place per lock slot.
struct Reservation {
    char *message;
    AlertItem *item;
    int32 *receivers;
    AlertEcho **echoes;
    int count;
    bool held;
};

// An alert signalled in the current transaction and not yet delivered.
struct Pending {
    text *name;
    text *message;
    Pending *next;
    SubTransactionId subid;
    Reservation res;
    // Signalled under Oracle's rule: it replaces the occurrences of its
    // alert that receivers have not taken yet.
    bool latest_only;
};

AlertLock *session_lock = nullptr;
Pending *pending_head = nullptr;
Pending *pending_tail = nullptr;
MemoryContext pending_context = nullptr;
LocalTransactionId pending_lxid = InvalidLocalTransactionId;
bool subxact_callback_registered = false;

// True when a stored name has exactly the text's bytes.
[[nodiscard]] bool name_equals(const char *stored, const text *name)
{
    const std::size_t len = VARSIZE_ANY_EXHDR(name);
    return std::strlen(stored) == len && std::memcmp(stored, VARDATA_ANY(name), len) == 0;
}

// Messages are equal when both are absent or have the same bytes.
[[nodiscard]] bool same_message(const char *stored, const text *message)
{
    if (stored == nullptr || message == nullptr)
        return stored == nullptr && message == nullptr;
    return name_equals(stored, message);
}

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

// Gives back the blocks of a reservation (under the segment lock).
void release(Reservation *r)
{
    for (int i = 0; r->echoes != nullptr && i < r->count; i++)
        if (r->echoes[i] != nullptr)
            shmem::ora_sfree(r->echoes[i]);
    if (r->receivers != nullptr)
        shmem::ora_sfree(r->receivers);
    if (r->item != nullptr)
        shmem::ora_sfree(r->item);
    if (r->message != nullptr)
        shmem::ora_sfree(r->message);
    AlertEcho **echoes = r->echoes;
    *r = {};
    r->echoes = echoes;
}

// Reserves, before the commit, what delivering one alert needs: the
// message, the item, the receivers registered now and an echo for each of
// them that has a lock slot. Without raising: false when the segment has
// no room, with nothing kept. A session that registers after this point
// counts as registered after the commit.
bool reserve(Pending *a)
{
    Assert(LWLockHeldByMeInMode(session.lock, LW_EXCLUSIVE));
    AlertEcho **echoes = a->res.echoes;
    a->res = {};
    a->res.echoes = echoes;
    int index = 0;
    AlertEvent *ev = find_event(a->name, false, &index);
    if (ev == nullptr || ev->receivers_number <= 0)
        return true;
    Reservation &r = a->res;
    r.count = static_cast<int>(ev->receivers_number);
    bool ok = true;
    if (a->message != nullptr) {
        const std::size_t len = VARSIZE_ANY_EXHDR(a->message);
        r.message = static_cast<char *>(shmem::try_reserve(len + 1));
        if (r.message != nullptr) {
            std::memcpy(r.message, VARDATA_ANY(a->message), len);
            r.message[len] = '\0';
        }
        ok = r.message != nullptr;
    }
    if (ok)
        r.item = static_cast<AlertItem *>(shmem::try_reserve(sizeof(AlertItem)));
    if (r.item != nullptr)
        r.receivers = static_cast<int32 *>(shmem::try_reserve(sizeof(int32) * r.count));
    ok = r.receivers != nullptr;
    int n = 0;
    for (unsigned i = 0; ok && i < ev->max_receivers && n < r.count; i++) {
        if (ev->receivers[i] == -1)
            continue;
        r.receivers[n] = ev->receivers[i];
        r.echoes[n] = nullptr;
        if (lock_of(ev->receivers[i]) != nullptr) {
            r.echoes[n] = static_cast<AlertEcho *>(shmem::try_reserve(sizeof(AlertEcho)));
            ok = r.echoes[n] != nullptr;
        }
        n++;
    }
    if (ok) {
        for (int i = n; i < r.count; i++) {
            r.receivers[i] = -1;
            r.echoes[i] = nullptr;
        }
        r.held = true;
        return true;
    }
    r.count = n;
    release(&r);
    return false;
}

// True when the session is still among the event's receivers.
[[nodiscard]] bool still_registered(const AlertEvent *ev, int32 sid)
{
    for (unsigned i = 0; i < ev->max_receivers; i++)
        if (ev->receivers[i] == sid)
            return true;
    return false;
}

// Delivers one alert at commit from what was reserved for it; allocates
// nothing and cannot fail. Receivers that left since the reservation are
// skipped; the blocks no one needs go back to the segment.
void link(Pending *a)
{
    Assert(LWLockHeldByMeInMode(session.lock, LW_EXCLUSIVE));
    Reservation &r = a->res;
    if (!r.held)
        return;
    int index = 0;
    AlertEvent *ev = find_event(a->name, false, &index);
    if (ev == nullptr) {
        release(&r);
        return;
    }
    // Merge only with an alert that every present receiver still has
    // pending; otherwise a receiver that already took it would miss this one.
    for (AlertItem *item = a->latest_only ? nullptr : ev->messages; item != nullptr; item = item->next) {
        if (!same_message(item->message, a->message))
            continue;
        bool all = true;
        for (unsigned i = 0; i < ev->max_receivers && all; i++)
            if (ev->receivers[i] != -1 && !item_pending_for(item, ev->receivers[i]))
                all = false;
        if (all) {
            release(&r);
            return;
        }
    }
    AlertItem *item = r.item;
    item->message = r.message;
    item->encoding = GetDatabaseEncoding();
    item->event_id = index;
    item->receivers = r.receivers;
    item->receivers_number = r.count;
    item->next = nullptr;
    bool anyone = false;
    for (int i = 0; i < r.count; i++) {
        AlertEcho *e = r.echoes[i];
        AlertLock *lk =
            r.receivers[i] != -1 && still_registered(ev, r.receivers[i]) ? lock_of(r.receivers[i]) : nullptr;
        if (e == nullptr || lk == nullptr) {
            // A receiver without a lock slot can never take it.
            r.receivers[i] = -1;
            if (e != nullptr)
                shmem::ora_sfree(e);
            continue;
        }
        // Every receiver gets this occurrence, so the ones it has not
        // taken yet can go: it loses only their messages.
        if (a->latest_only)
            drop_event_entries(lk, index);
        e->item = item;
        e->event_id = index;
        e->next = nullptr;
        AlertEcho **tail = &lk->echo;
        while (*tail != nullptr)
            tail = &(*tail)->next;
        *tail = e;
        anyone = true;
    }
    r.held = false;
    if (!anyone) {
        if (item->message != nullptr)
            shmem::ora_sfree(item->message);
        shmem::ora_sfree(item->receivers);
        shmem::ora_sfree(item);
        return;
    }
    AlertItem **tail = &ev->messages;
    AlertItem *prev = nullptr;
    while (*tail != nullptr) {
        prev = *tail;
        tail = &(*tail)->next;
    }
    item->prev = prev;
    *tail = item;
}

// Reserves, before the commit, what delivering every pending alert needs,
// as the server's NOTIFY reserves its queue space: when the segment has no
// room the COMMIT fails, with nothing delivered and nothing kept, and the
// transaction rolls back.
void reserve_pending()
{
    shmem::attach_shmem();
    // Room for each alert's echoes, taken before the lock.
    for (Pending *a = pending_head; a != nullptr; a = a->next) {
        a->res = {};
        a->res.echoes = static_cast<AlertEcho **>(
            MemoryContextAlloc(pending_context, sizeof(AlertEcho *) * Max(session.lock_slots, 1)));
    }
    if (settings::test_fail_alert_delivery)
        ereport(ERROR, (errcode(ERRCODE_OUT_OF_MEMORY), errmsg("alert delivery failed"),
                        errdetail("Injected by velmic.test_fail_alert_delivery.")));
    shmem::lock_shmem();
    cleanup_dead_sessions();
    const Pending *failed = nullptr;
    for (Pending *a = pending_head; a != nullptr && failed == nullptr; a = a->next)
        if (!reserve(a))
            failed = a;
    if (failed != nullptr)
        for (Pending *a = pending_head; a != nullptr; a = a->next)
            release(&a->res);
    shmem::unlock_shmem();
    if (failed != nullptr)
        ereport(ERROR, (errcode(ERRCODE_OUT_OF_MEMORY),
                        errmsg("alert \"%s\" cannot be delivered", text_to_cstring(failed->name)),
                        errdetail("The shared memory segment has no room for it; the transaction is rolled back."),
                        errhint("Signal it again once receivers have taken their alerts.")));
}

// Delivers the pending alerts after the commit from their reservations.
// Nothing here can raise: everything was reserved before the commit.
void deliver_pending()
{
    shmem::lock_shmem();
    for (Pending *a = pending_head; a != nullptr; a = a->next)
        link(a);
    shmem::unlock_shmem();
    if (session.alert_cv != nullptr)
        ConditionVariableBroadcast(session.alert_cv);
}

// Gives back the reservations of a transaction that aborted after them.
void release_pending()
{
    bool any = false;
    for (const Pending *a = pending_head; a != nullptr && !any; a = a->next)
        any = a->res.held;
    if (!any)
        return;
    shmem::lock_shmem();
    for (Pending *a = pending_head; a != nullptr; a = a->next)
        release(&a->res);
    shmem::unlock_shmem();
}

// Drops the pending list; its memory goes with the transaction.
void forget_pending()
{
    pending_head = pending_tail = nullptr;
    pending_context = nullptr;
    pending_lxid = InvalidLocalTransactionId;
}

// Keeps the pending list in step with subtransactions: alerts signalled in
// a subtransaction that rolls back are dropped with it, those of one that
// commits now belong to its parent.
void subxact_callback(SubXactEvent event, SubTransactionId my_subid, SubTransactionId parent_subid,
                      [[maybe_unused]] void *arg)
{
    if (pending_head == nullptr || pending_lxid != velmic::pg::my_lxid())
        return;
    if (event == SUBXACT_EVENT_COMMIT_SUB) {
        for (Pending *a = pending_head; a != nullptr; a = a->next)
            if (a->subid == my_subid)
                a->subid = parent_subid;
    } else if (event == SUBXACT_EVENT_ABORT_SUB) {
        // Nested subtransactions have ended before this one, so every alert
        // they left behind is already marked with my_subid.
        Pending *prev = nullptr;
        for (Pending *a = pending_head; a != nullptr;) {
            Pending *next = a->next;
            if (a->subid == my_subid) {
                if (prev != nullptr)
                    prev->next = next;
                else
                    pending_head = next;
            } else {
                prev = a;
            }
            a = next;
        }
        pending_tail = prev;
    }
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

// The event name argument; NULL is refused.
[[nodiscard]] text *event_name_arg(FunctionCallInfo fcinfo)
{
    if (PG_ARGISNULL(0))
        ereport(ERROR, (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED), errmsg("event name is NULL"),
                        errdetail("Eventname may not be NULL.")));
    return alert_name(PG_GETARG_TEXT_P(0));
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

// Delivers the alerts signalled in the committing transaction.
void xact_callback(XactEvent event, [[maybe_unused]] void *arg)
{
    switch (event) {
    case XACT_EVENT_PRE_COMMIT:
        if (pending_lxid != velmic::pg::my_lxid())
            forget_pending();
        if (pending_head != nullptr)
            reserve_pending();
        break;
    case XACT_EVENT_PRE_PREPARE:
        // A prepared transaction has no commit callback to deliver from.
        if (pending_head != nullptr && pending_lxid == velmic::pg::my_lxid())
            ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
                            errmsg("cannot PREPARE a transaction that has signalled alerts")));
        break;
    case XACT_EVENT_COMMIT:
        // The commit holds interrupts once around its callbacks (once more
        // while the process exits); a velmic call that took a hold-off and
        // did not give it back (or gave back one it did not take) shows
        // here, and so does a segment lock left held, before cancel stops
        // working for the session.
        Assert(proc_exit_inprogress || (InterruptHoldoffCount == 1 && CritSectionCount == 0));
        Assert(session.lock == nullptr || !LWLockHeldByMe(session.lock));
        if (pending_head != nullptr)
            deliver_pending();
        forget_pending();
        break;
    case XACT_EVENT_ABORT:
        if (pending_head != nullptr && pending_lxid == velmic::pg::my_lxid())
            release_pending();
        forget_pending();
        break;
    case XACT_EVENT_PREPARE:
    case XACT_EVENT_PARALLEL_ABORT:
    case XACT_EVENT_PARALLEL_COMMIT:
        forget_pending();
        break;
    default:
        break;
    }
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

// dbms_alert.signal(name, message): remembers the alert until commit;
// repeats within the transaction are folded: equal ones by default, under
// Oracle's rule every earlier one of the name that shares its fate.
VELMIC_FUNCTION(dbms_alert_signal)
{
    velmic::cluster::warn_in_worker_session(velmic::cluster::NodeLocal::dbms_alert);
    text *name = event_name_arg(fcinfo);
    text *message = PG_ARGISNULL(1) ? nullptr : PG_GETARG_TEXT_P(1);
    if (!subxact_callback_registered) {
        RegisterSubXactCallback(subxact_callback, nullptr);
        subxact_callback_registered = true;
    }
    if (pending_lxid != velmic::pg::my_lxid() || pending_context == nullptr) {
        pending_context =
            AllocSetContextCreate(TopTransactionContext, "dbms_alert local buffer", 0, 1024, 8 * 1024 * 1024);
        pending_head = pending_tail = nullptr;
        pending_lxid = velmic::pg::my_lxid();
    }
    const bool latest_only = velmic::settings::oracle_mode();
    const SubTransactionId subid = GetCurrentSubTransactionId();
    uint32 seen = 0;
    Pending *prev = nullptr;
    for (Pending *a = pending_head; a != nullptr && latest_only;) {
        if ((++seen & 1023) == 0)
            CHECK_FOR_INTERRUPTS();
        Pending *next = a->next;
        // One signalled in this subtransaction commits or rolls back with
        // this one, which supersedes it; an older one must stay for the case
        // this subtransaction rolls back, and delivery lets this one win.
        if (a->subid == subid && VARSIZE(a->name) == VARSIZE(name) &&
            std::memcmp(VARDATA(a->name), VARDATA(name), VARSIZE(name) - VARHDRSZ) == 0) {
            if (prev != nullptr)
                prev->next = next;
            else
                pending_head = next;
            if (pending_tail == a)
                pending_tail = prev;
        } else {
            prev = a;
        }
        a = next;
    }
    for (Pending *a = latest_only ? nullptr : pending_head; a != nullptr; a = a->next) {
        // A transaction may signal very many alerts: stay cancellable.
        if ((++seen & 1023) == 0)
            CHECK_FOR_INTERRUPTS();
        const bool same_name = VARSIZE(a->name) == VARSIZE(name) &&
                               std::memcmp(VARDATA(a->name), VARDATA(name), VARSIZE(name) - VARHDRSZ) == 0;
        const bool same_msg = (a->message == nullptr && message == nullptr) ||
                              (a->message != nullptr && message != nullptr && VARSIZE(a->message) == VARSIZE(message) &&
                               std::memcmp(VARDATA(a->message), VARDATA(message), VARSIZE(message) - VARHDRSZ) == 0);
        if (same_name && same_msg)
            PG_RETURN_VOID();
    }
    MemoryContext old = MemoryContextSwitchTo(pending_context);
    auto *node = static_cast<Pending *>(palloc(sizeof(Pending)));
    node->name = static_cast<text *>(PG_DETOAST_DATUM_COPY(PointerGetDatum(name)));
    node->message = message != nullptr ? static_cast<text *>(PG_DETOAST_DATUM_COPY(PointerGetDatum(message))) : nullptr;
    node->next = nullptr;
    node->subid = subid;
    node->res = {};
    node->latest_only = latest_only;
    MemoryContextSwitchTo(old);
    if (pending_tail != nullptr)
        pending_tail->next = node;
    else
        pending_head = node;
    pending_tail = node;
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

// Trigger entry kept for scripts that install it; it does nothing.
VELMIC_FUNCTION(dbms_alert_defered_signal)
{
    return PointerGetDatum(nullptr);
}
