// The shared segment of pipes and alerts: attachment, its one lock, its
// condition variables and the block allocator over the rest of it.
//
// Locking protocol of the segment (dbms_pipe.cpp, alert_registry.cpp,
// alert_delivery.cpp and segment.cpp follow it; read it before changing any
// of them):
//
// Locks, always taken in this order, never the other way round:
//  1. AddinShmemInitLock, exclusive, only in attach(), before the segment
//     lock and never while it is held: it serialises creating or attaching
//     the segment and handing out session ids.
//  2. The segment lock (Session::lock, tranche "velmic"), in one of two
//     modes:
//     - exclusive (lock_shmem): every change to the pipe table (making,
//       dropping, registering a pipe, setting its owner), the event and
//       session-lock tables, every call into the allocator (ora_sreserve
//       and ora_sfree assert it), and the slow paths of send and receive. Whoever holds it exclusively owns every pipe
//       queue without taking the pipe locks.
//     - shared (lock_shmem_shared): only the send and receive fast paths on
//       a pipe that exists. Under it the pipe table is read-only, and a
//       queue is read or changed only under its pipe lock.
//  3. A pipe lock (PipeQueue::lock), exclusive, only under the segment lock
//     held shared, one pipe at a time. It guards that pipe's queue, counts,
//     limit, waiter count and kept blocks (stash). The fast paths never
//     allocate or free: a send takes a block the pipe kept, a receive keeps
//     the message's block only while the stash has room; anything else goes
//     to the slow path under the exclusive lock.
//  4. ProcArrayLock, shared, briefly under the segment lock held
//     exclusively, to find the alert sessions of ended backends.
//
// Condition variables: each pipe's (PipeQueue::cv) wakes calls waiting for a
// message or for room in that pipe; pipe_cv wakes calls waiting for a free
// pipe slot or for room in the segment; alert_cv wakes waitany and waitone.
// Broadcasts come after the lock is released. Nobody sleeps holding any of
// the locks above: a waiting call releases them, sleeps at most a second,
// checks for interrupts and tries again; its first sleep on a variable only
// prepares it, so that the next attempt cannot miss a wake-up.
//
// Waiters: a send or receive that waits counts itself once in its pipe's
// waiters (under the pipe lock or the exclusive lock), and an empty
// unregistered pipe lives while that count is above zero; the call leaves
// it when done, and on error or exit through its cleanup callback, which
// first releases the locks the error left held.
//
// Interrupts: LWLockAcquire holds off interrupts until the release, so
// cancel acts only between attempts; nothing under a lock waits, and its
// loops run over the segment's tables, one pipe's queue or, at commit, the
// transaction's pending alerts. Under the lock only small pallocs are
// made (rows of list_pipes, taken alerts); catalog look-ups, the receive
// copy buffer and the echo arrays of an alert delivery are made before it.
// An ERROR under the lock leaves through abort processing, which releases
// it. At COMMIT the alert
// callback takes the lock and allocates nothing: delivery was reserved in
// PRE_COMMIT, so it cannot fail.
#pragma once

#include <cstddef>

#include "frame/pg.hpp"
#include "messaging/shared_structs.hpp"

extern "C" {
#include "storage/condition_variable.h"
#include "storage/lwlock.h"
}

namespace velmic::shmem {

// The largest block the allocator hands out.
inline constexpr std::size_t MAX_SIZE = 82688;
// Block-table entries of the default segment; larger segments get one
// entry per 64 bytes of arena.
inline constexpr int MAX_BLOCKS = 512;

// The session's view of the segment, valid once lock_shmem has attached it.
struct Session {
    LWLock *lock;
    messaging::Pipe *pipes;
    messaging::AlertEvent *events;
    messaging::AlertLock *locks;
    // One per pipe slot. Its lock guards the queue, counters and block
    // stash while the segment lock is held in shared mode; whoever holds
    // the segment lock exclusively owns every pipe without it. Its
    // condition variable is where that pipe's waiters sleep.
    messaging::PipeQueue *queues;
    // Waiters for a free pipe slot or for room in the segment.
    ConditionVariable *pipe_cv;
    ConditionVariable *alert_cv;
    int32 *pipe_id_counter;
    int32 sid;
    int pipe_slots;
    int event_slots;
    int lock_slots;
};

extern Session session;

// Attaches the session (creating the segment when it is the first) and takes
// the segment lock exclusively; release it with unlock_shmem.
void lock_shmem();

// Attaches the session without taking the lock.
void attach_shmem();

// Attaches on first use and takes the segment lock in shared mode, as the
// fast paths of send and receive do on an existing pipe.
void lock_shmem_shared();

// Releases the segment lock.
void unlock_shmem();

// Releases a lock that an error left held by this process, if it is.
void release_after_error(LWLock *lock);

// The block size that holds size; raises above MAX_SIZE.
[[nodiscard]] std::size_t align_size(std::size_t size);

// A block of at least size bytes, or nullptr when the arena has no room.
[[nodiscard]] void *ora_sreserve(std::size_t size);

// As ora_sreserve, but nullptr too (instead of an error) above MAX_SIZE;
// for callers that must not raise.
[[nodiscard]] void *try_reserve(std::size_t size);

// A block of at least size bytes; raises "out of memory" when there is none.
[[nodiscard]] void *salloc(std::size_t size);

// Raises the error of a failed shared allocation of size bytes.
[[noreturn]] void out_of_shared_memory(std::size_t size);

// Returns a block to the arena, filling it with '#'.
void ora_sfree(void *ptr);

// Between these two, ora_sfree only marks blocks and end_free_batch frees
// them in one pass; for callers that free many blocks under one lock.
void begin_free_batch();
void end_free_batch();

// Copies a text value's bytes into the segment, zero-terminated.
[[nodiscard]] char *ora_scstring(const text *str);

} // namespace velmic::shmem
