// The "dbms_pipe" shared segment: created by the first session that needs
// it, attached by every later one, guarded by one LWLock; after its tables
// the rest of it is a block allocator in 32-byte granules, best fit and
// lazy freeing. Its locking protocol is written at the top of segment.hpp.

#include <cstring>

#include "frame/settings.hpp"
#include "messaging/segment.hpp"
#include "messaging/segment_size.hpp"

extern "C" {
#include "storage/shmem.h"
}

namespace velmic::shmem {

Session session = {};

namespace {

using namespace velmic::messaging;

// One entry of the block table: eight bytes, so that the default segment's
// 512 entries leave most of it to messages. Offsets count from the arena;
// the segment is at most 64 MB, and blocks are multiples of 32 bytes.
struct Block {
    uint32 offset;
    uint32 size : 31;
    uint32 available : 1;
};
static_assert(sizeof(Block) == 8);

// The allocator's region: its fields, the block table, a bitmap with one
// bit per 32 bytes of arena (blocks always start on such a boundary) that
// marks blocks freed in a batch, then the arena.
struct AllocRegion {
    int32 block_count;
    int32 max_blocks;
    std::size_t max_size;
    std::size_t bitmap_offset;
    std::size_t arena_offset;
    Block blocks[FLEXIBLE_ARRAY_MEMBER];
};

constexpr std::size_t granule = 32;

// The fixed parts in segment order: this header, the pipe table, one
// condition variable per pipe slot, the event table, the session-lock
// table, then the allocator region (its block table, then the arena).
struct Header {
    int32 tranche_id;
    LWLock lock;
    Pipe *pipes;
    AlertEvent *events;
    AlertLock *locks;
    PipeQueue *queues;
    ConditionVariable pipe_cv;
    ConditionVariable alert_cv;
    std::size_t size;
    int32 last_sid;
    int32 pipe_id_counter;
    int32 pipe_slots;
    int32 event_slots;
    int32 lock_slots;
};

constexpr std::size_t header_size = MAXALIGN(sizeof(Header));

// Offsets of the fixed parts for the given figures.
struct Layout {
    std::size_t pipes;
    std::size_t queues;
    std::size_t events;
    std::size_t locks;
    std::size_t region;
    int blocks;
    std::size_t bitmap;
    std::size_t arena;
    std::size_t end;
};

// Where each part goes; the block table has one entry per 64 bytes of the
// segment beyond the default, and never fewer than the default's 512.
Layout layout_of(const Geometry &g)
{
    Layout l = {};
    l.pipes = header_size;
    l.queues = TYPEALIGN(alignof(PipeQueue), l.pipes + sizeof(Pipe) * g.pipes);
    l.events = l.queues + MAXALIGN(sizeof(PipeQueue) * g.pipes);
    l.locks = l.events + MAXALIGN(sizeof(AlertEvent) * g.events);
    l.region = l.locks + MAXALIGN(sizeof(AlertLock) * g.sessions);
    const std::size_t extra = g.size > SHMEMMSGSZ ? g.size - SHMEMMSGSZ : 0;
    l.blocks = MAX_BLOCKS + static_cast<int>(extra / 64);
    l.bitmap = l.region + MAXALIGN(offsetof(AllocRegion, blocks) + sizeof(Block) * l.blocks);
    l.arena = l.bitmap + MAXALIGN(g.size / granule / 8 + 1);
    l.end = g.size;
    return l;
}

bool preloaded = false;

static_assert(MAX_SIZE % granule == 0);

// The session's view of the allocator region: its block table and the
// number of entries in use, the batch bitmap and the arena.
Block *blocks = nullptr;
int32 *block_count = nullptr;
uint8 *bitmap = nullptr;
char *arena = nullptr;
char *arena_end = nullptr;
// Frees of the current batch not yet made, and whether a batch is open.
int batched = 0;
bool batching = false;
int32 max_blocks = 0;
std::size_t max_size = 0;

// The first byte of a block.
[[nodiscard]] char *address(const Block &b)
{
    return arena + b.offset;
}

constexpr const char *segment_name = "dbms_pipe";
constexpr const char *tranche_name = "velmic";

// Orders blocks by address for defragmentation.
int compare_blocks(const void *a, const void *b)
{
    const uint32 pa = static_cast<const Block *>(a)->offset;
    const uint32 pb = static_cast<const Block *>(b)->offset;
    return pa < pb ? -1 : (pa > pb ? 1 : 0);
}

// Merges neighbouring free blocks so that larger requests can be met.
void defragmentation()
{
    pg_qsort(blocks, *block_count, sizeof(Block), compare_blocks);
    int src = 0;
    int target = 0;
    while (src < *block_count) {
        if (target > 0 && blocks[target - 1].available && blocks[src].available) {
            blocks[target - 1].size += blocks[src].size;
        } else {
            if (src != target)
                blocks[target] = blocks[src];
            target++;
        }
        src++;
    }
    *block_count = target;
}

// Points the session's allocator at its region, setting it up first when
// the segment is new.
void attach_allocator(char *base, const Layout &l, bool create)
{
    auto *region = reinterpret_cast<AllocRegion *>(base + l.region);
    if (create) {
        region->block_count = 1;
        region->max_blocks = l.blocks;
        region->max_size = l.end - l.region;
        region->bitmap_offset = l.bitmap;
        region->arena_offset = l.arena;
        std::memset(base + l.bitmap, 0, l.arena - l.bitmap);
        region->blocks[0].size = static_cast<uint32>(l.end - l.arena);
        region->blocks[0].offset = 0;
        region->blocks[0].available = 1;
    }
    blocks = region->blocks;
    block_count = &region->block_count;
    bitmap = reinterpret_cast<uint8 *>(base + region->bitmap_offset);
    arena = base + region->arena_offset;
    arena_end = base + l.end;
    max_blocks = region->max_blocks;
    max_size = region->max_size;
}

// Creates the segment or attaches to it; AddinShmemInitLock serialises it
// and the session id is taken under it.
void attach()
{
    const Geometry g = geometry();
    const Layout l = layout_of(g);
    LWLockAcquire(AddinShmemInitLock, LW_EXCLUSIVE);
    bool found = false;
    auto *hdr = static_cast<Header *>(ShmemInitStruct(segment_name, g.size, &found));
    char *base = reinterpret_cast<char *>(hdr);
    if (!found) {
        hdr->tranche_id = LWLockNewTrancheId();
        LWLockInitialize(&hdr->lock, hdr->tranche_id);
        LWLockRegisterTranche(hdr->tranche_id, tranche_name);
        hdr->pipe_id_counter = 0;
        hdr->size = g.size - header_size;
        hdr->pipe_slots = g.pipes;
        hdr->event_slots = g.events;
        hdr->lock_slots = g.sessions;
        attach_allocator(base, l, true);

        hdr->pipes = reinterpret_cast<Pipe *>(base + l.pipes);
        hdr->queues = reinterpret_cast<PipeQueue *>(base + l.queues);
        for (int i = 0; i < g.pipes; i++) {
            std::memset(&hdr->pipes[i], 0, sizeof(Pipe));
            hdr->pipes[i].is_valid = false;
            std::memset(&hdr->queues[i], 0, sizeof(PipeQueue));
            LWLockInitialize(&hdr->queues[i].lock, hdr->tranche_id);
            ConditionVariableInit(&hdr->queues[i].cv);
        }
        hdr->last_sid = 1;
        session.sid = 1;

        hdr->events = reinterpret_cast<AlertEvent *>(base + l.events);
        for (int i = 0; i < g.events; i++) {
            hdr->events[i].name = nullptr;
            hdr->events[i].max_receivers = 0;
            hdr->events[i].receivers = nullptr;
            hdr->events[i].receivers_number = 0;
            hdr->events[i].messages = nullptr;
        }
        hdr->locks = reinterpret_cast<AlertLock *>(base + l.locks);
        for (int i = 0; i < g.sessions; i++) {
            hdr->locks[i].sid = -1;
            hdr->locks[i].pid = 0;
            hdr->locks[i].echo = nullptr;
        }
        ConditionVariableInit(&hdr->pipe_cv);
        ConditionVariableInit(&hdr->alert_cv);
    } else {
        LWLockRegisterTranche(hdr->tranche_id, tranche_name);
        attach_allocator(base, l, false);
        session.sid = ++hdr->last_sid;
    }
    session.lock = &hdr->lock;
    session.events = hdr->events;
    session.locks = hdr->locks;
    session.queues = hdr->queues;
    session.pipe_cv = &hdr->pipe_cv;
    session.alert_cv = &hdr->alert_cv;
    session.pipe_id_counter = &hdr->pipe_id_counter;
    session.pipe_slots = hdr->pipe_slots;
    session.event_slots = hdr->event_slots;
    session.lock_slots = hdr->lock_slots;
    // Set last: a non-null pipe table means attached.
    session.pipes = hdr->pipes;
    LWLockRelease(AddinShmemInitLock);
}

} // namespace

// Remembers that the settings decide the segment.
void set_preloaded()
{
    preloaded = true;
}

// The settings when preloaded; otherwise the defaults, which fit into the
// spare shared memory the server keeps for libraries loaded later.
Geometry geometry()
{
    if (!preloaded)
        return {SHMEMMSGSZ, DEFAULT_PIPES, DEFAULT_EVENTS, DEFAULT_SESSIONS};
    return {static_cast<std::size_t>(messaging::shared_memory_size), messaging::max_pipes, messaging::max_alert_events,
            messaging::max_alert_sessions};
}

// Bytes before the arena.
std::size_t fixed_size(const Geometry &g)
{
    return layout_of(g).arena;
}

// Attaches on first use.
void attach_shmem()
{
    if (session.pipes == nullptr)
        attach();
}

// Attaches on first use, then takes the segment lock exclusively.
void lock_shmem()
{
    if (session.pipes == nullptr)
        attach();
    LWLockAcquire(session.lock, LW_EXCLUSIVE);
    // A batch left open by an error is closed; its marks go with the next.
    batching = false;
}

// Attaches on first use, then takes the segment lock in shared mode.
void lock_shmem_shared()
{
    if (session.pipes == nullptr)
        attach();
    LWLockAcquire(session.lock, LW_SHARED);
}

// Releases a lock that an error raised while this process held it; the
// error machinery has cleared the interrupt holdoff the acquisition set,
// so it is set again for the release to undo (HOLD_INTERRUPTS, spelled out
// for C++20's volatile rules).
void release_after_error(LWLock *lock)
{
    if (lock == nullptr || !LWLockHeldByMe(lock))
        return;
    InterruptHoldoffCount = InterruptHoldoffCount + 1;
    LWLockRelease(lock);
}

// Releases the segment lock.
void unlock_shmem()
{
    LWLockRelease(session.lock);
}

// Rounds a request up to whole 32-byte granules: a message's block is its
// own size and its queue node's, wasting less than a granule.
std::size_t align_size(std::size_t size)
{
    if (size <= MAX_SIZE)
        return size == 0 ? granule : TYPEALIGN(granule, size);
    ereport(ERROR,
            (errcode(ERRCODE_OUT_OF_MEMORY), errmsg("too much large memory block request"),
             errdetail("Failed while allocation block %lu bytes in shared memory.", static_cast<unsigned long>(size)),
             errhint("Increase MAX_SIZE constant, fill table a_size and recompile package.")));
    return 0;
}

namespace {

// Gives the blocks that pipes keep for their next sends back to the arena;
// true when there were any. Segment lock held exclusively.
bool reclaim_stashes()
{
    bool any = false;
    begin_free_batch();
    for (int i = 0; i < session.pipe_slots; i++) {
        PipeQueue &queue = session.queues[i];
        while (queue.stash != nullptr) {
            StashedBlock *b = queue.stash;
            queue.stash = b->next;
            ora_sfree(b);
            any = true;
        }
        queue.stash_count = 0;
    }
    end_free_batch();
    return any;
}

} // namespace

// Best fit over the block table: an exact fit first, else the smallest
// larger free block split in two; defragments and retries once, and once
// more after taking back the blocks pipes keep.
void *ora_sreserve(std::size_t size)
{
    Assert(LWLockHeldByMeInMode(session.lock, LW_EXCLUSIVE));
    const std::size_t aligned = align_size(size);
    for (int repeat = 0; repeat < 3; repeat++) {
        if (repeat == 2 && !reclaim_stashes())
            break;
        std::size_t best_size = max_size;
        int best = -1;
        for (int i = 0; i < *block_count; i++) {
            if (!blocks[i].available)
                continue;
            if (blocks[i].size == aligned) {
                blocks[i].available = 0;
                return address(blocks[i]);
            }
            if (blocks[i].size > aligned && blocks[i].size < best_size) {
                best_size = blocks[i].size;
                best = i;
            }
        }
        if (best != -1 && *block_count < max_blocks) {
            Block &rest = blocks[*block_count];
            rest.size = static_cast<uint32>(blocks[best].size - aligned);
            rest.offset = static_cast<uint32>(blocks[best].offset + aligned);
            rest.available = 1;
            blocks[best].size = static_cast<uint32>(aligned);
            blocks[best].available = 0;
            (*block_count)++;
            return address(blocks[best]);
        }
        defragmentation();
    }
    return nullptr;
}

// Reserves without ever raising.
void *try_reserve(std::size_t size)
{
    if (size > MAX_SIZE)
        return nullptr;
    return ora_sreserve(size);
}

// Raises the error of a failed shared allocation of size bytes.
void out_of_shared_memory(std::size_t size)
{
    ereport(ERROR,
            (errcode(ERRCODE_OUT_OF_MEMORY), errmsg("out of memory"),
             errdetail("Failed while allocation block %lu bytes in shared memory.", static_cast<unsigned long>(size)),
             errhint("Increase velmic.shared_memory_size (read at server start when velmic is preloaded).")));
    pg_unreachable();
}

// Reserves or raises "out of memory".
void *salloc(std::size_t size)
{
    void *p = ora_sreserve(size);
    if (p == nullptr)
        out_of_shared_memory(size);
    return p;
}

// Opens a batch of frees: ora_sfree only marks each block in the bitmap and
// end_free_batch frees them all in one pass over the block table, so that
// freeing many blocks costs one pass instead of one per block.
void begin_free_batch()
{
    batching = true;
    batched = 0;
}

// Frees the blocks marked since begin_free_batch.
void end_free_batch()
{
    batching = false;
    if (batched == 0)
        return;
    int found = 0;
    for (int i = 0; i < *block_count && found < batched; i++) {
        if (blocks[i].available)
            continue;
        const std::size_t g = blocks[i].offset / granule;
        const uint8 bit = static_cast<uint8>(1u << (g % 8));
        if ((bitmap[g / 8] & bit) == 0)
            continue;
        bitmap[g / 8] &= static_cast<uint8>(~bit);
        blocks[i].available = 1;
        std::memset(address(blocks[i]), '#', blocks[i].size);
        found++;
    }
    const int expected = batched;
    batched = 0;
    if (found != expected) {
        std::memset(bitmap, 0, static_cast<std::size_t>(arena - reinterpret_cast<char *>(bitmap)));
        ereport(ERROR, (errcode(ERRCODE_INTERNAL_ERROR), errmsg("corrupted pointer"),
                        errdetail("Failed while reallocating memory block in shared memory."),
                        errhint("Please report this bug to the package authors.")));
    }
}

// Marks the block free; neighbours are merged only by defragmentation.
void ora_sfree(void *ptr)
{
    Assert(LWLockHeldByMeInMode(session.lock, LW_EXCLUSIVE));
    auto *p = static_cast<char *>(ptr);
    if (batching && p >= arena && p < arena_end && (p - arena) % granule == 0) {
        const std::size_t g = static_cast<std::size_t>(p - arena) / granule;
        const uint8 bit = static_cast<uint8>(1u << (g % 8));
        if ((bitmap[g / 8] & bit) == 0) {
            bitmap[g / 8] |= bit;
            batched++;
            return;
        }
    }
    if (p >= arena && p < arena_end) {
        const auto offset = static_cast<uint32>(p - arena);
        for (int i = 0; i < *block_count; i++) {
            if (blocks[i].offset == offset) {
                blocks[i].available = 1;
                std::memset(p, '#', blocks[i].size);
                return;
            }
        }
    }
    ereport(ERROR, (errcode(ERRCODE_INTERNAL_ERROR), errmsg("corrupted pointer"),
                    errdetail("Failed while reallocating memory block in shared memory."),
                    errhint("Please report this bug to the package authors.")));
}

// Copies a text value's payload into the segment as a string.
char *ora_scstring(const text *str)
{
    const std::size_t len = VARSIZE_ANY_EXHDR(str);
    auto *p = static_cast<char *>(salloc(len + 1));
    std::memcpy(p, VARDATA_ANY(str), len);
    p[len] = '\0';
    return p;
}

} // namespace velmic::shmem
