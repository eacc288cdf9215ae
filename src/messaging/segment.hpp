// The shared segment of pipes and alerts: attachment, its one lock, its
// condition variables and the block allocator over the rest of it.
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
