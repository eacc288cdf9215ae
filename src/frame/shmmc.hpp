// The shared segment of pipes and alerts: attachment, its one lock, its
// condition variables and the block allocator over the rest of it.
#pragma once

#include <cstddef>

#include "frame/pg.hpp"
#include "messaging/pipe.hpp"

extern "C" {
#include "storage/condition_variable.h"
#include "storage/lwlock.h"
}

namespace velmic::shmem {

// Number of size classes and the largest block the allocator hands out.
inline constexpr int SIZE_CLASSES = 17;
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
    // One per pipe slot: waiters on that pipe's messages or room.
    ConditionVariable *pipe_cvs;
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
bool lock_shmem();

// Attaches the session without taking the lock.
void attach_shmem();

// Releases the segment lock.
void unlock_shmem();

// The size class that holds size; raises above MAX_SIZE.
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

// Copies a zero-terminated string into the segment.
[[nodiscard]] char *ora_sstrcpy(const char *str);

// Copies a text value's bytes into the segment, zero-terminated.
[[nodiscard]] char *ora_scstring(const text *str);

} // namespace velmic::shmem
