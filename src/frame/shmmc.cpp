// The "dbms_pipe" shared segment: created by the first session that needs
// it, attached by every later one, guarded by one LWLock; the rest of it is
// a block allocator with fixed size classes, best fit and lazy freeing.

#include <cstring>

#include "frame/shmmc.hpp"
#include "frame/shmem_size.hpp"

extern "C" {
#include "storage/shmem.h"
}

namespace velmic::shmem {

Session session = {};

namespace {

using namespace velmic::messaging;

struct Block {
    std::size_t size;
    char *first_byte;
    bool available;
};

struct AllocRegion {
    int32 list_c;
    std::size_t max_size;
    Block list[MAX_BLOCKS];
    char data[FLEXIBLE_ARRAY_MEMBER];
};

struct Header {
    int32 tranche_id;
    LWLock lock;
    Pipe *pipes;
    AlertEvent *events;
    AlertLock *locks;
    ConditionVariable pipe_cv;
    ConditionVariable alert_cv;
    std::size_t size;
    int32 last_sid;
    int32 pipe_id_counter;
};

constexpr std::size_t header_size = MAXALIGN(sizeof(Header));
static_assert(header_size + offsetof(AllocRegion, data) < SHMEMMSGSZ);

constexpr std::size_t a_size[SIZE_CLASSES] = {
    32, 64, 96, 160, 256, 416, 672, 1088, 1760, 2848,
    4608, 7456, 12064, 19520, 31584, 51104, 82688,
};
static_assert(a_size[SIZE_CLASSES - 1] == MAX_SIZE);

Block *list = nullptr;
int32 *list_c = nullptr;
std::size_t max_size = 0;

constexpr const char *segment_name = "dbms_pipe";
constexpr const char *tranche_name = "velmic";

// Orders blocks by address for defragmentation.
int compare_blocks(const void *a, const void *b)
{
    const char *pa = static_cast<const Block *>(a)->first_byte;
    const char *pb = static_cast<const Block *>(b)->first_byte;
    return pa < pb ? -1 : (pa > pb ? 1 : 0);
}

// Merges neighbouring free blocks so that larger requests can be met.
void defragmentation()
{
    pg_qsort(list, *list_c, sizeof(Block), compare_blocks);
    int src = 0;
    int target = 0;
    while (src < *list_c) {
        if (target > 0 && list[target - 1].available && list[src].available) {
            list[target - 1].size += list[src].size;
        } else {
            if (src != target)
                list[target] = list[src];
            target++;
        }
        src++;
    }
    *list_c = target;
}

// Points the session's allocator at the region after the header.
void attach_allocator(Header *hdr, bool create)
{
    auto *region = reinterpret_cast<AllocRegion *>(reinterpret_cast<char *>(hdr) + header_size);
    if (create) {
        region->list_c = 1;
        region->max_size = hdr->size;
        region->list[0].size = hdr->size - offsetof(AllocRegion, data);
        region->list[0].first_byte = region->data;
        region->list[0].available = true;
    }
    list = region->list;
    list_c = &region->list_c;
    max_size = region->max_size;
}

// Allocates one of the fixed tables; they are never freed.
void *table(std::size_t size)
{
    void *p = ora_sreserve(size);
    if (p == nullptr)
        elog(ERROR, "shared segment too small for its tables");
    return p;
}

// Creates the segment or attaches to it; AddinShmemInitLock serialises it
// and the session id is taken under it.
void attach()
{
    LWLockAcquire(AddinShmemInitLock, LW_EXCLUSIVE);
    bool found = false;
    auto *hdr = static_cast<Header *>(ShmemInitStruct(segment_name, SHMEMMSGSZ, &found));
    if (!found) {
        hdr->tranche_id = LWLockNewTrancheId();
        LWLockInitialize(&hdr->lock, hdr->tranche_id);
        LWLockRegisterTranche(hdr->tranche_id, tranche_name);
        hdr->pipe_id_counter = 0;
        hdr->size = SHMEMMSGSZ - header_size;
        attach_allocator(hdr, true);

        hdr->pipes = static_cast<Pipe *>(table(sizeof(Pipe) * MAX_PIPES));
        for (int i = 0; i < MAX_PIPES; i++) {
            std::memset(&hdr->pipes[i], 0, sizeof(Pipe));
            hdr->pipes[i].is_valid = false;
        }
        hdr->last_sid = 1;
        session.sid = 1;

        hdr->events = static_cast<AlertEvent *>(table(sizeof(AlertEvent) * MAX_EVENTS));
        for (int i = 0; i < MAX_EVENTS; i++) {
            hdr->events[i].name = nullptr;
            hdr->events[i].max_receivers = 0;
            hdr->events[i].receivers = nullptr;
            hdr->events[i].receivers_number = 0;
            hdr->events[i].messages = nullptr;
        }
        hdr->locks = static_cast<AlertLock *>(table(sizeof(AlertLock) * MAX_LOCKS));
        for (int i = 0; i < MAX_LOCKS; i++) {
            hdr->locks[i].sid = -1;
            hdr->locks[i].pid = 0;
            hdr->locks[i].echo = nullptr;
        }
        ConditionVariableInit(&hdr->pipe_cv);
        ConditionVariableInit(&hdr->alert_cv);
    } else {
        LWLockRegisterTranche(hdr->tranche_id, tranche_name);
        attach_allocator(hdr, false);
        session.sid = ++hdr->last_sid;
    }
    session.lock = &hdr->lock;
    session.events = hdr->events;
    session.locks = hdr->locks;
    session.pipe_cv = &hdr->pipe_cv;
    session.alert_cv = &hdr->alert_cv;
    session.pipe_id_counter = &hdr->pipe_id_counter;
    // Set last: a non-null pipe table means attached.
    session.pipes = hdr->pipes;
    LWLockRelease(AddinShmemInitLock);
}

} // namespace

// Attaches on first use, then takes the segment lock exclusively.
bool lock_shmem()
{
    if (session.pipes == nullptr)
        attach();
    LWLockAcquire(session.lock, LW_EXCLUSIVE);
    return true;
}

// Releases the segment lock.
void unlock_shmem()
{
    LWLockRelease(session.lock);
}

// Rounds a request up to its size class.
std::size_t align_size(std::size_t size)
{
    for (std::size_t s : a_size)
        if (s >= size)
            return s;
    ereport(ERROR,
            (errcode(ERRCODE_OUT_OF_MEMORY),
             errmsg("too much large memory block request"),
             errdetail("Failed while allocation block %lu bytes in shared memory.",
                       static_cast<unsigned long>(size)),
             errhint("Increase MAX_SIZE constant, fill table a_size and recompile package.")));
    return 0;
}

// Best fit over the block table: an exact fit first, else the smallest
// larger free block split in two; defragments and retries once.
void *ora_sreserve(std::size_t size)
{
    const std::size_t aligned = align_size(size);
    for (int repeat = 0; repeat < 2; repeat++) {
        std::size_t best_size = max_size;
        int best = -1;
        for (int i = 0; i < *list_c; i++) {
            if (!list[i].available)
                continue;
            if (list[i].size == aligned) {
                list[i].available = false;
                return list[i].first_byte;
            }
            if (list[i].size > aligned && list[i].size < best_size) {
                best_size = list[i].size;
                best = i;
            }
        }
        if (best != -1 && *list_c < MAX_BLOCKS) {
            Block &rest = list[*list_c];
            rest.size = list[best].size - aligned;
            rest.first_byte = list[best].first_byte + aligned;
            rest.available = true;
            list[best].size = aligned;
            list[best].available = false;
            (*list_c)++;
            return list[best].first_byte;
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
            (errcode(ERRCODE_OUT_OF_MEMORY),
             errmsg("out of memory"),
             errdetail("Failed while allocation block %lu bytes in shared memory.",
                       static_cast<unsigned long>(size)),
             errhint("Increase SHMEMMSGSZ and recompile package.")));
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

// Marks the block free; neighbours are merged only by defragmentation.
void ora_sfree(void *ptr)
{
    for (int i = 0; i < *list_c; i++) {
        if (list[i].first_byte == ptr) {
            list[i].available = true;
            std::memset(list[i].first_byte, '#', list[i].size);
            return;
        }
    }
    ereport(ERROR,
            (errcode(ERRCODE_INTERNAL_ERROR),
             errmsg("corrupted pointer"),
             errdetail("Failed while reallocating memory block in shared memory."),
             errhint("Please report this bug to the package authors.")));
}

namespace {

// Copies len bytes and a terminator into a new block, or raises.
char *copy_string(const char *str, std::size_t len)
{
    auto *p = static_cast<char *>(salloc(len + 1));
    std::memcpy(p, str, len);
    p[len] = '\0';
    return p;
}

} // namespace

// Copies a zero-terminated string into the segment.
char *ora_sstrcpy(const char *str)
{
    return copy_string(str, std::strlen(str));
}

// Copies a text value's payload into the segment as a string.
char *ora_scstring(const text *str)
{
    return copy_string(VARDATA_ANY(str), VARSIZE_ANY_EXHDR(str));
}

} // namespace velmic::shmem
