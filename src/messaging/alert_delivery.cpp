// Alert delivery: alerts signalled in a transaction are kept until it
// ends, the segment room to deliver them is reserved before the commit, and
// at commit they are linked into the queues of every session registered for
// them. The segment lock and alert_cv follow the protocol written at the
// top of messaging/segment.hpp.

#include <cmath>
#include <cstring>

#include "cluster/citus.hpp"
#include "frame/callconv.hpp"
#include "frame/subsystem.hpp"
#include "frame/pgversion.hpp"
#include "frame/settings.hpp"
#include "messaging/segment.hpp"
#include "messaging/alert_registry.hpp"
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

Pending *pending_head = nullptr;
Pending *pending_tail = nullptr;
MemoryContext pending_context = nullptr;
LocalTransactionId pending_lxid = InvalidLocalTransactionId;
bool subxact_callback_registered = false;

// Messages are equal when both are absent or have the same bytes.
[[nodiscard]] bool same_message(const char *stored, const text *message)
{
    if (stored == nullptr || message == nullptr)
        return stored == nullptr && message == nullptr;
    return name_equals(stored, message);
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
    if (messaging::test_fail_alert_delivery)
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

// Trigger entry kept for scripts that install it; it does nothing.
VELMIC_FUNCTION(dbms_alert_defered_signal)
{
    return PointerGetDatum(nullptr);
}
