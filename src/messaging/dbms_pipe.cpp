// dbms_pipe: typed messages packed into a session buffer and sent whole to
// named pipes in the shared segment, received oldest first. The locks,
// condition variables and waiter counts follow the protocol written at the
// top of messaging/segment.hpp.

#include <cmath>
#include <cstring>

#include "cluster/citus.hpp"
#include "frame/callconv.hpp"
#include "frame/subsystem.hpp"
#include "frame/settings.hpp"
#include "messaging/pipe_message.hpp"
#include "messaging/segment.hpp"
#include "messaging/shared_structs.hpp"

extern "C" {
#include "catalog/pg_type.h"
#include "miscadmin.h"
#include "storage/ipc.h"
#include "portability/instr_time.h"
#include "utils/wait_event.h"
}

namespace velmic::messaging {
namespace {

using shmem::session;

// The pipe limit as stored: 16 bits, so anything outside is refused.
int16 pipe_limit(int32 limit)
{
    if (limit < 0 || limit > PG_INT16_MAX)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("pipe limit %d is out of range", limit),
                        errdetail("A pipe limit must be between 0 and %d.", PG_INT16_MAX)));
    return static_cast<int16>(limit);
}

// The pipe name argument; NULL is refused.
[[nodiscard]] text *pipe_name_arg(FunctionCallInfo fcinfo)
{
    if (PG_ARGISNULL(0))
        ereport(ERROR, (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED), errmsg("pipe name is NULL"),
                        errdetail("Pipename may not be NULL.")));
    return PG_GETARG_TEXT_PP(0);
}

// Time-out argument n: NULL is the maximum; negative or too large refused.
// The double precision overloads (reached by numeric arguments too) round
// to whole seconds, as Oracle's INTEGER parameter does; NaN is too large.
int32 timeout_arg(FunctionCallInfo fcinfo, int n, bool fractional = false)
{
    if (!frame::has_arg(fcinfo, n))
        return MAXWAIT;
    double t = 0;
    if (fractional) {
        t = std::round(PG_GETARG_FLOAT8(n));
    } else {
        t = PG_GETARG_INT32(n);
    }
    if (t < 0)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("negative timeout is not allowed")));
    if (!(t <= MAXWAIT))
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("timeout is too large (maximum: %d)", MAXWAIT)));
    return static_cast<int32>(t);
}

// True when a stored name has exactly the text's bytes.
[[nodiscard]] bool name_equals(const char *stored, const text *name)
{
    const std::size_t len = VARSIZE_ANY_EXHDR(name);
    return std::strlen(stored) == len && std::memcmp(stored, VARDATA_ANY(name), len) == 0;
}

// The queue part of a pipe's slot: its lock, condition variable, messages
// and kept blocks.
[[nodiscard]] PipeQueue &queue_of(const Pipe *p)
{
    return session.queues[p - session.pipes];
}

// Raises when the pipe is private to another user; superusers may pass
// where asked (removing and purging).
void check_owner(const Pipe *p, bool superuser_passes)
{
    if (p->creator != nullptr && p->uid != GetUserId() && !(superuser_passes && superuser()))
        ereport(ERROR, (errcode(ERRCODE_INSUFFICIENT_PRIVILEGE), errmsg("insufficient privilege"),
                        errdetail("Insufficient privilege to access pipe")));
}

// Looks the name up (valid slots, in order) and checks ownership.
Pipe *lookup_pipe(const text *name, bool superuser_passes)
{
    for (int i = 0; i < session.pipe_slots; i++) {
        Pipe *p = &session.pipes[i];
        if (p->is_valid && name_equals(p->name, name)) {
            check_owner(p, superuser_passes);
            return p;
        }
    }
    return nullptr;
}

// Fills the first free slot with an empty public, unregistered pipe that
// has a new id.
Pipe *new_pipe(const text *name)
{
    for (int i = 0; i < session.pipe_slots; i++) {
        Pipe *p = &session.pipes[i];
        if (p->is_valid)
            continue;
        p->name = shmem::ora_scstring(name);
        p->is_valid = true;
        p->registered = false;
        p->creator = nullptr;
        p->uid = static_cast<Oid>(-1);
        queue_of(p).first = queue_of(p).last = nullptr;
        queue_of(p).count = 0;
        queue_of(p).size = 0;
        queue_of(p).limit = -1;
        queue_of(p).waiters = 0;
        queue_of(p).stash = nullptr;
        queue_of(p).stash_count = 0;
        p->pipe_id = (*session.pipe_id_counter)++;
        return p;
    }
    return nullptr;
}

// Most blocks a pipe keeps for its next sends.
constexpr int STASH_MAX = 16;

// Returns a pipe's kept blocks to the arena (segment lock held exclusively).
void flush_stash(Pipe *p)
{
    while (queue_of(p).stash != nullptr) {
        StashedBlock *b = queue_of(p).stash;
        queue_of(p).stash = b->next;
        shmem::ora_sfree(b);
    }
    queue_of(p).stash_count = 0;
}

// A kept block of at least size bytes, or nullptr.
void *stash_take(Pipe *p, std::size_t size)
{
    for (StashedBlock **b = &queue_of(p).stash; *b != nullptr; b = &(*b)->next) {
        if ((*b)->size < size)
            continue;
        StashedBlock *found = *b;
        *b = found->next;
        queue_of(p).stash_count--;
        return found;
    }
    return nullptr;
}

// Keeps the block of a received message of msg_size bytes; false when the
// pipe keeps enough already.
bool stash_put(Pipe *p, void *block, int32 msg_size)
{
    if (queue_of(p).stash_count >= STASH_MAX)
        return false;
    auto *b = static_cast<StashedBlock *>(block);
    b->size = shmem::align_size(sizeof(QueueNode) + msg_size);
    b->next = queue_of(p).stash;
    queue_of(p).stash = b;
    queue_of(p).stash_count++;
    return true;
}

// Frees a pipe's strings, kept blocks and its slot; whoever waits for a
// free slot or on this pipe is woken (after the lock is released, by the
// broadcasts).
void drop_pipe(Pipe *p)
{
    flush_stash(p);
    shmem::ora_sfree(p->name);
    if (p->creator != nullptr)
        shmem::ora_sfree(p->creator);
    p->name = nullptr;
    p->creator = nullptr;
    p->is_valid = false;
}

// The condition variable of a pipe's slot.
[[nodiscard]] ConditionVariable *pipe_cv_of(const Pipe *p)
{
    return &queue_of(p).cv;
}

// Finds the pipe a send or receive works on, creating it when missing. A
// caller that already used a pipe of this name (pipe_id >= 0) learns through
// replaced when that pipe has gone or was made anew.
Pipe *find_pipe(const text *name, bool *created, int32 *pipe_id, bool *replaced)
{
    *created = false;
    *replaced = false;
    for (int i = 0; i < session.pipe_slots; i++) {
        Pipe *p = &session.pipes[i];
        if (!p->is_valid || !name_equals(p->name, name))
            continue;
        if (*pipe_id >= 0 && *pipe_id != p->pipe_id) {
            *replaced = true;
            return nullptr;
        }
        check_owner(p, false);
        *pipe_id = p->pipe_id;
        return p;
    }
    if (*pipe_id >= 0) {
        *replaced = true;
        return nullptr;
    }
    Pipe *p = new_pipe(name);
    if (p == nullptr)
        return nullptr;
    *created = true;
    *pipe_id = p->pipe_id;
    return p;
}

// Frees every queued message of a pipe, and the blocks it keeps.
void empty_pipe(Pipe *p)
{
    shmem::begin_free_batch();
    QueueNode *n = queue_of(p).first;
    while (n != nullptr) {
        QueueNode *next = n->next;
        shmem::ora_sfree(n);
        n = next;
    }
    flush_stash(p);
    shmem::end_free_batch();
    queue_of(p).first = queue_of(p).last = nullptr;
    queue_of(p).count = 0;
    queue_of(p).size = 0;
}

// The pipe a waiting send or receive of this session counts itself on.
struct Joined {
    int slot;
    int32 pipe_id;
    bool active;
};

Joined joined = {-1, -1, false};

// What one attempt of a send or receive did, and what to wait for if it
// failed: the pipe's own condition variable (messages, room) or the
// general one (a free slot, room in the segment).
struct Attempt {
    bool done;
    bool replaced;
    // A slot or a block went back to the segment.
    bool freed;
    ConditionVariable *wait_on;
    // The pipe took the message but the segment had no block for it:
    // bytes asked for, else 0.
    std::size_t no_room;
};

// Counts the session as a waiter of the pipe, once per call.
void join_pipe(Pipe *p)
{
    if (joined.active)
        return;
    queue_of(p).waiters++;
    joined = {static_cast<int>(p - session.pipes), p->pipe_id, true};
}

// Stops counting the session as a waiter (lock held); an empty
// unregistered pipe goes with its last waiter. True when a slot was freed.
bool leave_locked()
{
    if (!joined.active)
        return false;
    joined.active = false;
    Pipe *p = &session.pipes[joined.slot];
    if (!p->is_valid || p->pipe_id != joined.pipe_id)
        return false;
    if (queue_of(p).waiters > 0)
        queue_of(p).waiters--;
    if (queue_of(p).waiters == 0 && !p->registered && queue_of(p).first == nullptr) {
        drop_pipe(p);
        return true;
    }
    return false;
}

// Leaves the joined pipe under the segment lock; wakes who waits for a slot
// if one was freed.
void leave_pipe()
{
    if (!joined.active)
        return;
    shmem::lock_shmem();
    const bool freed = leave_locked();
    shmem::unlock_shmem();
    if (freed)
        ConditionVariableBroadcast(session.pipe_cv);
}

// Error and exit cleanup of a waiting send or receive: locks an error left
// held are let go first.
void leave_pipe_on_error([[maybe_unused]] int code, [[maybe_unused]] Datum arg)
{
    if (!joined.active || session.pipes == nullptr)
        return;
    shmem::release_after_error(&session.queues[joined.slot].lock);
    shmem::release_after_error(session.lock);
    leave_pipe();
}

// Stops counting the session as a waiter of a pipe that stays, as it does
// after a fast send or receive: the pipe holds a message or is kept for
// others, so it is not dropped here (pipe lock held).
void leave_kept_pipe(Pipe *p)
{
    if (!joined.active)
        return;
    joined.active = false;
    Assert(queue_of(p).waiters > 0);
    queue_of(p).waiters--;
}

// Finds an existing pipe for a fast path (segment lock shared): nullptr
// when it does not exist; raises for another role's private pipe.
Pipe *find_existing(const text *name, int32 *pipe_id, bool *replaced)
{
    *replaced = false;
    for (int i = 0; i < session.pipe_slots; i++) {
        Pipe *p = &session.pipes[i];
        if (!p->is_valid || !name_equals(p->name, name))
            continue;
        if (*pipe_id >= 0 && *pipe_id != p->pipe_id) {
            *replaced = true;
            return nullptr;
        }
        check_owner(p, false);
        *pipe_id = p->pipe_id;
        return p;
    }
    if (*pipe_id >= 0)
        *replaced = true;
    return nullptr;
}

// True when the pipe takes the message by its limits.
[[nodiscard]] bool accepts(const Pipe *p, const Message *msg)
{
    return queue_of(p).limit != -1 ? queue_of(p).count < queue_of(p).limit
                                   : (queue_of(p).count <= 0 || queue_of(p).size + msg->size + 16 <= PIPE_BYTE_LIMIT);
}

// Appends a message in its block to a pipe's queue.
void enqueue(Pipe *p, void *block, const Message *msg)
{
    auto *node = static_cast<QueueNode *>(block);
    node->message = reinterpret_cast<Message *>(node + 1);
    node->next = nullptr;
    std::memcpy(node->message, msg, msg->size);
    if (queue_of(p).last != nullptr)
        queue_of(p).last->next = node;
    else
        queue_of(p).first = node;
    queue_of(p).last = node;
    queue_of(p).count++;
    queue_of(p).size += msg->size;
}

// Takes the oldest message, node, off a pipe's queue into the session's
// receive storage and keeps its block for the pipe's next send; false when
// the stash is full and the caller must free the block. Both receive paths
// use it: the fast one under the pipe's lock (segment lock shared), the
// slow one under the segment lock held exclusively.
[[nodiscard]] bool dequeue(Pipe *p, QueueNode *node)
{
    PipeQueue &queue = queue_of(p);
    const Message *shared = node->message;
    std::memcpy(input_storage, shared, Min(shared->size, LOCALMSGSZ));
    queue.first = node->next;
    if (queue.first == nullptr)
        queue.last = nullptr;
    queue.count--;
    queue.size -= shared->size;
    return stash_put(p, node, shared->size);
}

// The send fast path: an existing pipe, a block from its stash, the
// segment lock shared and the pipe's own lock. False when the slow path
// must decide.
bool fast_send(const text *name, const Message *msg, bool has_limit, int16 limit, int32 *pipe_id, bool join, Attempt *a)
{
    shmem::lock_shmem_shared();
    Pipe *p = find_existing(name, pipe_id, &a->replaced);
    if (p == nullptr) {
        shmem::unlock_shmem();
        return a->replaced;
    }
    LWLock *pipe_lock = &queue_of(p).lock;
    LWLockAcquire(pipe_lock, LW_EXCLUSIVE);
    bool decided = true;
    a->wait_on = pipe_cv_of(p);
    if (has_limit && queue_of(p).limit < limit)
        queue_of(p).limit = limit;
    if (!accepts(p, msg)) {
        if (join)
            join_pipe(p);
    } else if (void *block = stash_take(p, sizeof(QueueNode) + msg->size); block != nullptr) {
        enqueue(p, block, msg);
        a->done = true;
        leave_kept_pipe(p);
    } else {
        decided = false;
    }
    LWLockRelease(pipe_lock);
    shmem::unlock_shmem();
    return decided;
}

// The receive fast path: an existing pipe that stays after the receive and
// has room in its stash for the message's block.
bool fast_receive(const text *name, int32 *pipe_id, bool join, Attempt *a)
{
    shmem::lock_shmem_shared();
    Pipe *p = find_existing(name, pipe_id, &a->replaced);
    if (p == nullptr) {
        shmem::unlock_shmem();
        return a->replaced;
    }
    LWLock *pipe_lock = &queue_of(p).lock;
    LWLockAcquire(pipe_lock, LW_EXCLUSIVE);
    bool decided = true;
    a->wait_on = pipe_cv_of(p);
    QueueNode *node = queue_of(p).first;
    const int32 others = queue_of(p).waiters - (joined.active ? 1 : 0);
    if (node == nullptr) {
        if (join)
            join_pipe(p);
        else
            decided = p->registered || others > 0;
    } else if ((p->registered || node->next != nullptr || others > 0) && queue_of(p).stash_count < STASH_MAX) {
        // The stash has room, checked above: the block is always kept.
        [[maybe_unused]] const bool kept = dequeue(p, node);
        Assert(kept);
        a->done = true;
        leave_kept_pipe(p);
    } else {
        decided = false;
    }
    LWLockRelease(pipe_lock);
    shmem::unlock_shmem();
    return decided;
}

// One send attempt: the fast path when it can decide, else under the
// segment lock held exclusively; join makes a waiting call keep a pipe it
// created while it waits.
Attempt try_send(const text *name, Message *msg, bool has_limit, int16 limit, int32 *pipe_id, bool join)
{
    Attempt a = {false, false, false, session.pipe_cv, 0};
    if (session.pipes != nullptr && fast_send(name, msg, has_limit, limit, pipe_id, join, &a))
        return a;
    bool created = false;
    shmem::lock_shmem();
    // Only now is a new session attached and its condition variables known.
    a = {false, false, false, session.pipe_cv, 0};
    Pipe *p = find_pipe(name, &created, pipe_id, &a.replaced);
    if (p != nullptr) {
        if (has_limit && (created || queue_of(p).limit < limit))
            queue_of(p).limit = limit;
        if (!accepts(p, msg)) {
            a.wait_on = pipe_cv_of(p);
        } else {
            const std::size_t need = sizeof(QueueNode) + msg->size;
            void *block = stash_take(p, need);
            if (block == nullptr)
                block = shmem::ora_sreserve(need);
            if (block != nullptr) {
                enqueue(p, block, msg);
                a.done = true;
                a.wait_on = pipe_cv_of(p);
            } else {
                a.no_room = need;
            }
        }
        if (a.done) {
            leave_locked();
        } else if (join) {
            join_pipe(p);
        } else if (created) {
            drop_pipe(p);
        }
    }
    shmem::unlock_shmem();
    return a;
}

// One receive attempt, by the fast path when it can decide; on success the
// message becomes the input buffer.
Attempt try_receive(const text *name, int32 *pipe_id, bool join)
{
    Attempt a = {false, false, false, session.pipe_cv, 0};
    if (input_storage == nullptr) {
        frame::on_discard_all(reset_buffers);
        input_storage = static_cast<Message *>(MemoryContextAlloc(TopMemoryContext, LOCALMSGSZ));
    }
    if (session.pipes == nullptr || !fast_receive(name, pipe_id, join, &a)) {
        bool created = false;
        shmem::lock_shmem();
        a = {false, false, false, session.pipe_cv, 0};
        Pipe *p = find_pipe(name, &created, pipe_id, &a.replaced);
        if (p != nullptr) {
            a.wait_on = pipe_cv_of(p);
            QueueNode *node = queue_of(p).first;
            if (node == nullptr) {
                if (join) {
                    join_pipe(p);
                } else if (queue_of(p).waiters == 0 && !p->registered) {
                    // Nobody waits on it: an empty implicit pipe goes with
                    // the call that gives up on it.
                    drop_pipe(p);
                    a.freed = true;
                }
            } else {
                const bool kept = dequeue(p, node);
                if (!kept)
                    shmem::ora_sfree(node);
                a.done = true;
                a.freed = leave_locked() || !kept;
                if (!a.freed && p->is_valid && queue_of(p).first == nullptr && !p->registered &&
                    queue_of(p).waiters == 0) {
                    drop_pipe(p);
                    a.freed = true;
                }
            }
        }
        shmem::unlock_shmem();
    }
    if (a.done) {
        input_storage->next = input_storage->items_count > 0 ? first_item(input_storage) : nullptr;
        input_buffer = input_storage;
    }
    return a;
}

// Milliseconds left of a time-out that started at start.
int64 remaining_ms(int32 timeout, instr_time start)
{
    instr_time now;
    INSTR_TIME_SET_CURRENT(now);
    INSTR_TIME_SUBTRACT(now, start);
    return static_cast<int64>(timeout) * 1000 - static_cast<int64>(INSTR_TIME_GET_MILLISEC(now));
}

// Sleeps on a condition variable for at most a second of what is left;
// false when the time-out has passed. Never called with the lock held. A
// first sleep on a new variable only prepares it and returns at once, so
// that the next attempt cannot miss a wake-up.
bool wait_pipe(int32 timeout, instr_time start, ConditionVariable *cv)
{
    CHECK_FOR_INTERRUPTS();
    const int64 left = remaining_ms(timeout, start);
    if (left <= 0)
        return false;
    ConditionVariableTimedSleep(cv, static_cast<long>(Min(left, 1000)), PG_WAIT_EXTENSION);
    CHECK_FOR_INTERRUPTS();
    return remaining_ms(timeout, start) > 0;
}

// Creates a registered pipe, waiting up to 10 seconds for a free slot.
int32 create_pipe(const text *name, int32 limit, bool is_private)
{
    // The owner's name is looked up before the segment lock is taken, so
    // that a catalog error cannot leave a half-made pipe behind.
    const Oid uid = is_private ? GetUserId() : InvalidOid;
    const char *owner = is_private ? GetUserNameFromId(uid, false) : nullptr;
    instr_time start;
    INSTR_TIME_SET_CURRENT(start);
    for (;;) {
        shmem::lock_shmem();
        const bool oracle = settings::oracle_mode();
        if (Pipe *old = lookup_pipe(name, oracle); old != nullptr) {
            if (!oracle)
                ereport(ERROR, (errcode(ERRCODE_DUPLICATE_OBJECT), errmsg("pipe creation error"),
                                errdetail("Pipe is registered.")));
            // Oracle keeps a pipe the caller may use, messages and owner
            // included, as long as it is public or private as asked.
            if ((old->creator != nullptr) != is_private)
                ereport(ERROR,
                        (errcode(ERRCODE_INSUFFICIENT_PRIVILEGE), errmsg("insufficient privilege"),
                         errdetail(is_private ? "Pipe exists as a public pipe." : "Pipe exists as a private pipe.")));
            // An implicit pipe becomes explicit, so that it no longer goes
            // away when it is empty.
            old->registered = true;
            shmem::unlock_shmem();
            return 0;
        }
        Pipe *p = new_pipe(name);
        if (p != nullptr) {
            if (is_private) {
                // No room for the owner's name: take the slot back, so that
                // no public pipe stands where a private one was asked for.
                char *creator = static_cast<char *>(shmem::ora_sreserve(std::strlen(owner) + 1));
                if (creator == nullptr) {
                    drop_pipe(p);
                    shmem::out_of_shared_memory(std::strlen(owner) + 1);
                }
                std::strcpy(creator, owner);
                p->uid = uid;
                p->creator = creator;
            }
            queue_of(p).limit = static_cast<int16>(limit);
            p->registered = true;
            shmem::unlock_shmem();
            return 0;
        }
        shmem::unlock_shmem();
        CHECK_FOR_INTERRUPTS();
        if (remaining_ms(10, start) <= 0)
            return 1;
        pg_usleep(10000);
    }
}

// A row of list_pipes, copied out of the segment.
struct PipeRow {
    char *name;
    int32 items;
    int32 size;
    int32 limit;
    bool is_private;
    char *owner;
};

struct PipeListing {
    PipeRow *rows;
    int count;
};

// Sends the packed message, waiting up to timeout seconds for room; the
// buffer is emptied whether or not it was sent.
Datum send_message(FunctionCallInfo fcinfo, bool fractional)
{
    text *name = pipe_name_arg(fcinfo);
    Message *msg = check_buffer();
    const int32 timeout = timeout_arg(fcinfo, 1, fractional);
    const bool has_limit = frame::has_arg(fcinfo, 2);
    const int16 limit = has_limit ? pipe_limit(PG_GETARG_INT32(2)) : -1;

    int32 pipe_id = -1;
    instr_time start;
    INSTR_TIME_SET_CURRENT(start);
    Attempt a = try_send(name, msg, has_limit, limit, &pipe_id, timeout > 0);
    if (!a.done && !a.replaced && timeout > 0) {
        PG_ENSURE_ERROR_CLEANUP(leave_pipe_on_error, 0);
        {
            while (wait_pipe(timeout, start, a.wait_on)) {
                a = try_send(name, msg, has_limit, limit, &pipe_id, true);
                if (a.done || a.replaced)
                    break;
            }
        }
        PG_END_ENSURE_ERROR_CLEANUP(leave_pipe_on_error, 0);
    }
    ConditionVariableCancelSleep();
    leave_pipe();
    if (a.done)
        ConditionVariableBroadcast(a.wait_on);
    init_buffer(msg);
    // The pipe had room but the segment had none until the end: that is
    // not the pipe being full, and the caller learns so.
    if (a.no_room != 0)
        shmem::out_of_shared_memory(a.no_room);
    PG_RETURN_INT32(a.done ? 0 : 1);
}

// Takes the oldest message of the pipe into the input buffer, waiting up to
// timeout seconds for one to arrive.
Datum receive_message(FunctionCallInfo fcinfo, bool fractional)
{
    text *name = pipe_name_arg(fcinfo);
    const int32 timeout = timeout_arg(fcinfo, 1, fractional);
    input_buffer = nullptr;
    int32 pipe_id = -1;
    instr_time start;
    INSTR_TIME_SET_CURRENT(start);
    Attempt a = try_receive(name, &pipe_id, timeout > 0);
    if (!a.done && !a.replaced && timeout > 0) {
        PG_ENSURE_ERROR_CLEANUP(leave_pipe_on_error, 0);
        {
            while (wait_pipe(timeout, start, a.wait_on)) {
                a = try_receive(name, &pipe_id, true);
                if (a.done || a.replaced)
                    break;
            }
        }
        PG_END_ENSURE_ERROR_CLEANUP(leave_pipe_on_error, 0);
    }
    ConditionVariableCancelSleep();
    leave_pipe();
    // Room was made in the pipe; in the segment only when a block or a
    // slot went back to it.
    if (a.done)
        ConditionVariableBroadcast(a.wait_on);
    if (a.freed)
        ConditionVariableBroadcast(session.pipe_cv);
    PG_RETURN_INT32(a.done ? 0 : 1);
}

} // namespace
} // namespace velmic::messaging

using namespace velmic::messaging;
using velmic::shmem::session;
namespace frame = velmic::frame;

// dbms_pipe.send_message(name, timeout, limit): sends the packed message.
VELMIC_FUNCTION(dbms_pipe_send_message)
{
    velmic::cluster::warn_in_worker_session(velmic::cluster::NodeLocal::dbms_pipe);
    return send_message(fcinfo, false);
}

// send_message with a time-out of double precision (or numeric).
VELMIC_FUNCTION(dbms_pipe_send_message_float)
{
    velmic::cluster::warn_in_worker_session(velmic::cluster::NodeLocal::dbms_pipe);
    return send_message(fcinfo, true);
}

// dbms_pipe.receive_message(name, timeout): receives the oldest message.
VELMIC_FUNCTION(dbms_pipe_receive_message)
{
    velmic::cluster::warn_in_worker_session(velmic::cluster::NodeLocal::dbms_pipe);
    return receive_message(fcinfo, false);
}

// receive_message with a time-out of double precision (or numeric).
VELMIC_FUNCTION(dbms_pipe_receive_message_float)
{
    velmic::cluster::warn_in_worker_session(velmic::cluster::NodeLocal::dbms_pipe);
    return receive_message(fcinfo, true);
}

// dbms_pipe.create_pipe(name, limit, private): creates a registered pipe.
VELMIC_FUNCTION(dbms_pipe_create_pipe)
{
    velmic::cluster::warn_in_worker_session(velmic::cluster::NodeLocal::dbms_pipe);
    text *name = pipe_name_arg(fcinfo);
    const int32 limit = frame::has_arg(fcinfo, 1) ? pipe_limit(PG_GETARG_INT32(1)) : -1;
    const bool is_private = frame::has_arg(fcinfo, 2) && PG_GETARG_BOOL(2);
    PG_RETURN_INT32(create_pipe(name, limit, is_private));
}

// dbms_pipe.remove_pipe(name): removes a pipe and its messages; 0 as
// Oracle returns. Its waiters give up at their next attempt.
VELMIC_FUNCTION(dbms_pipe_remove_pipe)
{
    velmic::cluster::warn_in_worker_session(velmic::cluster::NodeLocal::dbms_pipe);
    text *name = PG_GETARG_TEXT_PP(0);
    velmic::shmem::lock_shmem();
    Pipe *p = lookup_pipe(name, true);
    ConditionVariable *cv = nullptr;
    if (p != nullptr) {
        cv = pipe_cv_of(p);
        empty_pipe(p);
        drop_pipe(p);
    }
    velmic::shmem::unlock_shmem();
    if (cv != nullptr) {
        ConditionVariableBroadcast(cv);
        ConditionVariableBroadcast(session.pipe_cv);
    }
    PG_RETURN_INT32(0);
}

// dbms_pipe.purge(name): empties a pipe; an unregistered one goes too,
// unless a call waits on it.
VELMIC_FUNCTION(dbms_pipe_purge)
{
    velmic::cluster::warn_in_worker_session(velmic::cluster::NodeLocal::dbms_pipe);
    text *name = PG_GETARG_TEXT_PP(0);
    velmic::shmem::lock_shmem();
    Pipe *p = lookup_pipe(name, true);
    ConditionVariable *cv = nullptr;
    if (p != nullptr) {
        cv = pipe_cv_of(p);
        empty_pipe(p);
        if (!p->registered && queue_of(p).waiters == 0)
            drop_pipe(p);
    }
    velmic::shmem::unlock_shmem();
    if (cv != nullptr) {
        ConditionVariableBroadcast(cv);
        ConditionVariableBroadcast(session.pipe_cv);
    }
    PG_RETURN_VOID();
}

// Lists the pipes; the rows are copied on the first call so that the lock
// is never held between calls, whether or not the caller reads them all.
VELMIC_FUNCTION(dbms_pipe_list_pipes)
{
    velmic::cluster::warn_in_worker_session(velmic::cluster::NodeLocal::dbms_pipe);
    FuncCallContext *fctx;
    if (SRF_IS_FIRSTCALL()) {
        fctx = SRF_FIRSTCALL_INIT();
        MemoryContext old = MemoryContextSwitchTo(fctx->multi_call_memory_ctx);
        TupleDesc desc = CreateTemplateTupleDesc(6);
        TupleDescInitEntry(desc, 1, "name", VARCHAROID, -1, 0);
        TupleDescInitEntry(desc, 2, "items", INT4OID, -1, 0);
        TupleDescInitEntry(desc, 3, "size", INT4OID, -1, 0);
        TupleDescInitEntry(desc, 4, "limit", INT4OID, -1, 0);
        TupleDescInitEntry(desc, 5, "private", BOOLOID, -1, 0);
        TupleDescInitEntry(desc, 6, "owner", VARCHAROID, -1, 0);
        fctx->attinmeta = TupleDescGetAttInMetadata(desc);
        auto *listing = static_cast<PipeListing *>(palloc0(sizeof(PipeListing)));
        velmic::shmem::attach_shmem();
        listing->rows = static_cast<PipeRow *>(palloc0(sizeof(PipeRow) * session.pipe_slots));
        velmic::shmem::lock_shmem();
        for (int i = 0; i < session.pipe_slots; i++) {
            const Pipe *p = &session.pipes[i];
            if (!p->is_valid)
                continue;
            PipeRow &r = listing->rows[listing->count++];
            // palloc of small strings; an out-of-memory error here leaves
            // through abort processing, which releases the lock.
            r.name = pstrdup(p->name);
            r.items = queue_of(p).count;
            r.size = queue_of(p).size;
            r.limit = queue_of(p).limit;
            r.is_private = p->creator != nullptr;
            r.owner = p->creator != nullptr ? pstrdup(p->creator) : nullptr;
        }
        velmic::shmem::unlock_shmem();
        fctx->user_fctx = listing;
        MemoryContextSwitchTo(old);
    }
    fctx = SRF_PERCALL_SETUP();
    auto *listing = static_cast<PipeListing *>(fctx->user_fctx);
    if (fctx->call_cntr >= static_cast<uint64>(listing->count))
        SRF_RETURN_DONE(fctx);
    const PipeRow &r = listing->rows[fctx->call_cntr];
    char items[16];
    char size[16];
    char limit[16];
    snprintf(items, sizeof(items), "%d", r.items);
    snprintf(size, sizeof(size), "%d", r.size);
    snprintf(limit, sizeof(limit), "%d", r.limit);
    char *values[6] = {
        r.name,  items, size, r.limit == -1 ? nullptr : limit, const_cast<char *>(r.is_private ? "true" : "false"),
        r.owner,
    };
    HeapTuple tuple = BuildTupleFromCStrings(fctx->attinmeta, values);
    SRF_RETURN_NEXT(fctx, HeapTupleGetDatum(tuple));
}

// dbms_pipe.unique_session_name(): a name built from the session id and pid.
VELMIC_FUNCTION(dbms_pipe_unique_session_name)
{
    velmic::shmem::lock_shmem();
    const int32 sid = session.sid;
    velmic::shmem::unlock_shmem();
    PG_RETURN_TEXT_P(cstring_to_text(psprintf("PG$PIPE$%d$%d", sid, MyProcPid)));
}
