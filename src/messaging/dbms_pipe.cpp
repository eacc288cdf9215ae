// dbms_pipe: typed messages packed into a session buffer and sent whole to
// named pipes in the shared segment, received oldest first.

#include <cmath>
#include <cstring>

#include "cluster/citus.hpp"
#include "frame/callconv.hpp"
#include "frame/subsystem.hpp"
#include "frame/settings.hpp"
#include "messaging/segment.hpp"
#include "messaging/shared_structs.hpp"

extern "C" {
#include "catalog/pg_type.h"
#include "mb/pg_wchar.h"
#include "miscadmin.h"
#include "storage/ipc.h"
#include "lib/stringinfo.h"
#include "portability/instr_time.h"
#include "utils/date.h"
#include "utils/fmgrprotos.h"
#include "utils/numeric.h"
#include "utils/timestamp.h"
#include "utils/wait_event.h"
}

namespace velmic::messaging {
namespace {

using shmem::session;

Message *output_buffer = nullptr;
// The received message being unpacked, or nullptr; it lives in
// input_storage, allocated once, so that a receive allocates nothing while
// it holds the segment lock.
Message *input_buffer = nullptr;
Message *input_storage = nullptr;

// Padded payload length of an item.
[[nodiscard]] constexpr int32 padded(int32 size)
{
    return size > 0 ? static_cast<int32>(TYPEALIGN(8, size)) : 0;
}

// Where an item's payload begins.
[[nodiscard]] char *item_payload(MessageItem *item)
{
    return reinterpret_cast<char *>(item) + sizeof(MessageItem);
}

// The first item of a message.
[[nodiscard]] MessageItem *first_item(Message *msg)
{
    return reinterpret_cast<MessageItem *>(reinterpret_cast<char *>(msg) + sizeof(Message));
}

// The item after this one.
[[nodiscard]] MessageItem *next_item(MessageItem *item)
{
    return reinterpret_cast<MessageItem *>(item_payload(item) + padded(item->size));
}

// Empties the output buffer without freeing it.
void init_buffer(Message *buf)
{
    std::memset(reinterpret_cast<char *>(buf) + sizeof(Message), 0, LOCALMSGSZ - sizeof(Message));
    buf->size = sizeof(Message);
    buf->items_count = 0;
    buf->next = first_item(buf);
}

// After DISCARD ALL: neither a packed nor a received message is left.
void reset_buffers()
{
    if (output_buffer != nullptr)
        pfree(output_buffer);
    output_buffer = nullptr;
    input_buffer = nullptr;
}

// The output buffer, created on first use.
Message *check_buffer()
{
    if (output_buffer != nullptr)
        return output_buffer;
    frame::on_discard_all(reset_buffers);
    auto *buf = static_cast<Message *>(MemoryContextAllocExtended(TopMemoryContext, LOCALMSGSZ, MCXT_ALLOC_NO_OOM));
    if (buf == nullptr)
        ereport(ERROR, (errcode(ERRCODE_OUT_OF_MEMORY), errmsg("out of memory"),
                        errdetail("Failed while allocation block %d bytes in memory.", LOCALMSGSZ)));
    init_buffer(buf);
    output_buffer = buf;
    return buf;
}

// Appends one item; size -1 packs a NULL of that type.
void pack_field(Message *buf, ItemType type, int32 size, const void *data, Oid tuple_type)
{
    const int32 len = static_cast<int32>(sizeof(MessageItem)) + padded(size);
    if (static_cast<int64>(TYPEALIGN(8, buf->size)) + len > MAX_MESSAGE_SIZE)
        ereport(ERROR, (errcode(ERRCODE_OUT_OF_MEMORY), errmsg("out of memory"),
                        errdetail("Packed message is bigger than local buffer."),
                        errhint("Increase LOCALMSGSZ in 'pipe' and recompile library.")));
    MessageItem *item = buf->next != nullptr ? buf->next : first_item(buf);
    item->size = size;
    item->type = static_cast<int32>(type);
    item->tuple_type = tuple_type;
    item->origin = type == ItemType::text     ? GetDatabaseEncoding()
                   : type == ItemType::record ? static_cast<int32>(MyDatabaseId)
                                              : 0;
    if (size > 0)
        std::memcpy(item_payload(item), data, size);
    buf->size += len;
    buf->items_count++;
    buf->next = next_item(item);
}

// Packs a value of a by-reference type from its payload bytes.
void pack_varlena(FunctionCallInfo fcinfo, ItemType type)
{
    Message *buf = check_buffer();
    if (PG_ARGISNULL(0)) {
        pack_field(buf, type, -1, nullptr, InvalidOid);
        return;
    }
    std::string_view v = frame::text_arg(fcinfo, 0);
    pack_field(buf, type, static_cast<int32>(v.size()), v.data(), InvalidOid);
}

// Packs a numeric, read fully de-toasted.
void pack_numeric(Datum value, bool isnull)
{
    Message *buf = check_buffer();
    if (isnull) {
        pack_field(buf, ItemType::number, -1, nullptr, InvalidOid);
        return;
    }
    struct varlena *v = PG_DETOAST_DATUM(value);
    pack_field(buf, ItemType::number, static_cast<int32>(VARSIZE(v) - VARHDRSZ), VARDATA(v), InvalidOid);
}

// Packs argument 0, an integer, as a number item made by to_numeric.
void pack_as_numeric(FunctionCallInfo fcinfo, PGFunction to_numeric)
{
    if (PG_ARGISNULL(0))
        pack_numeric(0, true);
    else
        pack_numeric(DirectFunctionCall1(to_numeric, PG_GETARG_DATUM(0)), false);
}

// Packs argument 0 as an item of a fixed-size type; value is read by the
// caller, and only used when the argument is not NULL.
template <typename T>
void pack_fixed(FunctionCallInfo fcinfo, ItemType type, T value)
{
    Message *buf = check_buffer();
    if (PG_ARGISNULL(0))
        pack_field(buf, type, -1, nullptr, InvalidOid);
    else
        pack_field(buf, type, sizeof(value), &value, InvalidOid);
}

// A text item's bytes in this database's encoding; raises the server's
// conversion error when a character has no equivalent here.
Datum text_in_database_encoding(const char *data, int32 size, int encoding)
{
    const int here = GetDatabaseEncoding();
    if (encoding == here || !PG_VALID_BE_ENCODING(encoding))
        return PointerGetDatum(cstring_to_text_with_len(data, size));
    auto *src = reinterpret_cast<unsigned char *>(const_cast<char *>(data));
    auto *conv = reinterpret_cast<char *>(pg_do_encoding_conversion(src, size, encoding, here));
    if (conv == data)
        return PointerGetDatum(cstring_to_text_with_len(data, size));
    return PointerGetDatum(cstring_to_text(conv));
}

// A date payload as a datum.
[[nodiscard]] Datum data_date(const char *data)
{
    DateADT d;
    std::memcpy(&d, data, sizeof(d));
    return DateADTGetDatum(d);
}

// A timestamp payload as a datum.
[[nodiscard]] Datum data_timestamp(const char *data)
{
    Timestamp t;
    std::memcpy(&t, data, sizeof(t));
    return TimestampGetDatum(t);
}

// Takes the next item of the expected type from the input buffer; the item
// stays when the type does not match or its value cannot be made.
Datum unpack(FunctionCallInfo fcinfo, ItemType expected)
{
    Message *buf = input_buffer;
    if (buf == nullptr || buf->items_count <= 0 || buf->next == nullptr ||
        buf->next->type == static_cast<int32>(ItemType::none))
        PG_RETURN_NULL();
    MessageItem *item = buf->next;
    // A date item unpacks as a timestamp and the other way round, converted
    // as a cast would: a migrated DATE is packed as one and unpacked as the other.
    const auto type = static_cast<ItemType>(item->type);
    const bool datetime = (expected == ItemType::date || expected == ItemType::timestamp) &&
                          (type == ItemType::date || type == ItemType::timestamp);
    if (type != expected && !datetime)
        ereport(ERROR, (errcode(ERRCODE_DATATYPE_MISMATCH), errmsg("datatype mismatch"),
                        errdetail("unpack unexpected type: %d", item->type)));

    Datum result = 0;
    const bool isnull = item->size < 0;
    if (!isnull) {
        char *data = item_payload(item);
        switch (expected) {
        case ItemType::text:
            result = text_in_database_encoding(data, item->size, item->origin);
            break;
        case ItemType::number:
        case ItemType::bytea:
            result = PointerGetDatum(cstring_to_text_with_len(data, item->size));
            break;
        case ItemType::date:
            result =
                type == ItemType::date ? data_date(data) : DirectFunctionCall1(timestamp_date, data_timestamp(data));
            break;
        case ItemType::timestamp:
            result = type == ItemType::timestamp ? data_timestamp(data)
                                                 : DirectFunctionCall1(date_timestamp, data_date(data));
            break;
        case ItemType::record: {
            if (static_cast<Oid>(item->origin) != MyDatabaseId)
                ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
                                errmsg("a row can only be unpacked in the database it was packed in"),
                                errdetail("Its composite type belongs to that database.")));
            // record_recv writes a terminating zero after each column it
            // reads, the last one just past the payload: give it a copy
            // with room for that byte.
            char *copy = static_cast<char *>(palloc(item->size + 1));
            std::memcpy(copy, data, item->size);
            copy[item->size] = '\0';
            StringInfoData si;
            si.data = copy;
            si.len = item->size;
            si.maxlen = item->size + 1;
            si.cursor = 0;
            LOCAL_FCINFO(locfcinfo, 3);
            InitFunctionCallInfoData(*locfcinfo, fcinfo->flinfo, 3, InvalidOid, nullptr, nullptr);
            locfcinfo->args[0].value = PointerGetDatum(&si);
            locfcinfo->args[0].isnull = false;
            locfcinfo->args[1].value = ObjectIdGetDatum(item->tuple_type);
            locfcinfo->args[1].isnull = false;
            locfcinfo->args[2].value = Int32GetDatum(-1);
            locfcinfo->args[2].isnull = false;
            result = record_recv(locfcinfo);
            break;
        }
        default:
            elog(ERROR, "unexpected type: %d", item->type);
        }
    }
    buf->items_count--;
    buf->next = buf->items_count > 0 ? next_item(item) : nullptr;
    if (buf->items_count == 0)
        input_buffer = nullptr;
    if (isnull)
        PG_RETURN_NULL();
    return result;
}

// Oracle's next_item_type code of an item type: a timestamp is Oracle's
// DATE; a row, which Oracle cannot pack, keeps its own code.
[[nodiscard]] constexpr int32 oracle_item_type(int32 type)
{
    switch (static_cast<ItemType>(type)) {
    case ItemType::number:
        return 6;
    case ItemType::text:
        return 9;
    case ItemType::date:
    case ItemType::timestamp:
        return 12;
    case ItemType::bytea:
        return 23;
    default:
        return type;
    }
}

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
        if (joined.active) {
            // With a message queued the pipe stays.
            joined.active = false;
            Assert(queue_of(p).waiters > 0);
            queue_of(p).waiters--;
        }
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
        if (joined.active) {
            joined.active = false;
            Assert(queue_of(p).waiters > 0);
            queue_of(p).waiters--;
        }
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
                if (!a.freed && p->is_valid && queue_of(p).first == nullptr && !p->registered && queue_of(p).waiters == 0) {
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

// dbms_pipe.pack_message(text): appends a text item.
VELMIC_FUNCTION(dbms_pipe_pack_message_text)
{
    pack_varlena(fcinfo, ItemType::text);
    PG_RETURN_VOID();
}

// dbms_pipe.pack_message(bytea): appends a bytea item.
VELMIC_FUNCTION(dbms_pipe_pack_message_bytea)
{
    pack_varlena(fcinfo, ItemType::bytea);
    PG_RETURN_VOID();
}

// dbms_pipe.pack_message(numeric): appends a number item.
VELMIC_FUNCTION(dbms_pipe_pack_message_number)
{
    pack_numeric(PG_ARGISNULL(0) ? 0 : PG_GETARG_DATUM(0), PG_ARGISNULL(0));
    PG_RETURN_VOID();
}

// dbms_pipe.pack_message(integer): appends the value as a number item.
VELMIC_FUNCTION(dbms_pipe_pack_message_integer)
{
    pack_as_numeric(fcinfo, int4_numeric);
    PG_RETURN_VOID();
}

// dbms_pipe.pack_message(bigint): appends the value as a number item.
VELMIC_FUNCTION(dbms_pipe_pack_message_bigint)
{
    pack_as_numeric(fcinfo, int8_numeric);
    PG_RETURN_VOID();
}

// dbms_pipe.pack_message(date): appends a date item.
VELMIC_FUNCTION(dbms_pipe_pack_message_date)
{
    pack_fixed<DateADT>(fcinfo, ItemType::date, PG_ARGISNULL(0) ? 0 : PG_GETARG_DATEADT(0));
    PG_RETURN_VOID();
}

// dbms_pipe.pack_message(timestamp): appends a timestamp item.
VELMIC_FUNCTION(dbms_pipe_pack_message_timestamp)
{
    pack_fixed<Timestamp>(fcinfo, ItemType::timestamp, PG_ARGISNULL(0) ? 0 : PG_GETARG_TIMESTAMP(0));
    PG_RETURN_VOID();
}

// dbms_pipe.pack_message(record): appends a row in its binary send form;
// record_send caches its column lookups in our call site.
VELMIC_FUNCTION(dbms_pipe_pack_message_record)
{
    Message *buf = check_buffer();
    if (PG_ARGISNULL(0)) {
        pack_field(buf, ItemType::record, -1, nullptr, InvalidOid);
        PG_RETURN_VOID();
    }
    HeapTupleHeader rec = PG_GETARG_HEAPTUPLEHEADER(0);
    const Oid tup_type = HeapTupleHeaderGetTypeId(rec);
    LOCAL_FCINFO(locfcinfo, 3);
    InitFunctionCallInfoData(*locfcinfo, fcinfo->flinfo, 3, InvalidOid, nullptr, nullptr);
    locfcinfo->args[0].value = PointerGetDatum(rec);
    locfcinfo->args[0].isnull = false;
    locfcinfo->args[1].value = ObjectIdGetDatum(tup_type);
    locfcinfo->args[1].isnull = false;
    locfcinfo->args[2].value = Int32GetDatum(-1);
    locfcinfo->args[2].isnull = false;
    bytea *data = DatumGetByteaP(record_send(locfcinfo));
    pack_field(buf, ItemType::record, static_cast<int32>(VARSIZE(data) - VARHDRSZ), VARDATA(data), tup_type);
    PG_RETURN_VOID();
}

// dbms_pipe.unpack_message_text(): the next item, which must be text.
VELMIC_FUNCTION(dbms_pipe_unpack_message_text)
{
    return unpack(fcinfo, ItemType::text);
}

// dbms_pipe.unpack_message_number(): the next item, which must be a number.
VELMIC_FUNCTION(dbms_pipe_unpack_message_number)
{
    return unpack(fcinfo, ItemType::number);
}

// dbms_pipe.unpack_message_date(): the next item, which must be a date.
VELMIC_FUNCTION(dbms_pipe_unpack_message_date)
{
    return unpack(fcinfo, ItemType::date);
}

// dbms_pipe.unpack_message_timestamp(): the next item, a timestamp.
VELMIC_FUNCTION(dbms_pipe_unpack_message_timestamp)
{
    return unpack(fcinfo, ItemType::timestamp);
}

// dbms_pipe.unpack_message_bytea(): the next item, which must be bytea.
VELMIC_FUNCTION(dbms_pipe_unpack_message_bytea)
{
    return unpack(fcinfo, ItemType::bytea);
}

// dbms_pipe.unpack_message_record(): the next item, which must be a row.
VELMIC_FUNCTION(dbms_pipe_unpack_message_record)
{
    return unpack(fcinfo, ItemType::record);
}

// dbms_pipe.next_item_type(): type code of the next item, 0 when none.
VELMIC_FUNCTION(dbms_pipe_next_item_type)
{
    if (input_buffer == nullptr || input_buffer->items_count <= 0 || input_buffer->next == nullptr)
        PG_RETURN_INT32(0);
    const int32 type = input_buffer->next->type;
    PG_RETURN_INT32(velmic::settings::oracle_mode() ? oracle_item_type(type) : type);
}

// dbms_pipe.reset_buffer(): drops both message buffers.
VELMIC_FUNCTION(dbms_pipe_reset_buffer)
{
    if (output_buffer != nullptr) {
        pfree(output_buffer);
        output_buffer = nullptr;
    }
    input_buffer = nullptr;
    PG_RETURN_VOID();
}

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

// create_pipe(name, limit): a public registered pipe.
VELMIC_FUNCTION(dbms_pipe_create_pipe_2)
{
    velmic::cluster::warn_in_worker_session(velmic::cluster::NodeLocal::dbms_pipe);
    text *name = pipe_name_arg(fcinfo);
    const int32 limit = frame::has_arg(fcinfo, 1) ? pipe_limit(PG_GETARG_INT32(1)) : -1;
    create_pipe(name, limit, false);
    PG_RETURN_VOID();
}

// create_pipe(name): a public registered pipe without count limit.
VELMIC_FUNCTION(dbms_pipe_create_pipe_1)
{
    velmic::cluster::warn_in_worker_session(velmic::cluster::NodeLocal::dbms_pipe);
    text *name = pipe_name_arg(fcinfo);
    create_pipe(name, -1, false);
    PG_RETURN_VOID();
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
