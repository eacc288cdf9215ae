// Size and slot counts of the shared segment that pipes and alerts live in:
// the defaults, and the figures of this server start (the velmic.* settings
// when the library is preloaded, the defaults otherwise).
#pragma once

#include <cstddef>

namespace velmic::shmem {

inline constexpr std::size_t SHMEMMSGSZ = 30720;
inline constexpr int DEFAULT_PIPES = 30;
inline constexpr int DEFAULT_EVENTS = 30;
inline constexpr int DEFAULT_SESSIONS = 256;

// Upper bounds of the settings.
// Allocation scans the block table, one entry per 64 bytes: at this size a
// scan stays around a millisecond.
inline constexpr int MAX_SEGMENT_SIZE = 64 * 1024 * 1024;
inline constexpr int MAX_SLOTS = 10000;

// Least room for messages and alerts a preloaded segment must keep.
inline constexpr std::size_t MIN_ARENA = 8192;

struct Geometry {
    std::size_t size;
    int pipes;
    int events;
    int sessions;
};

// Called by _PG_init while the server preloads libraries: the settings
// decide the segment from now on.
void set_preloaded();

// The figures this process creates or attaches the segment with.
[[nodiscard]] Geometry geometry();

// Bytes the segment's fixed parts take for these figures; the arena gets
// the rest, and must keep at least one largest message's room.
[[nodiscard]] std::size_t fixed_size(const Geometry &g);

} // namespace velmic::shmem

namespace velmic::messaging {

// Segment size and slot counts; read only when the library is preloaded.
extern int shared_memory_size;
extern int max_pipes;
extern int max_alert_events;
extern int max_alert_sessions;

} // namespace velmic::messaging
