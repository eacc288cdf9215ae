// Messaging limits and the plain structs that pipes and alerts keep in the
// shared segment, plus the message layout a pipe carries byte for byte.
#pragma once

#include <cstddef>

#include "frame/pg.hpp"

extern "C" {
#include "storage/condition_variable.h"
#include "storage/lwlock.h"
}

namespace velmic::messaging {

// Size of a session's output message buffer; a message may use all of it
// but its own 16-byte header.
inline constexpr int LOCALMSGSZ = 8192;
inline constexpr int MAX_MESSAGE_SIZE = LOCALMSGSZ - 16;

// Byte limit of a pipe that has no count limit.
inline constexpr int PIPE_BYTE_LIMIT = 8192;

// Largest time-out of a send, receive or wait, in seconds.
inline constexpr int MAXWAIT = 86400000;

// Item type codes, also the results of next_item_type.
enum class ItemType : int32 {
    none = 0,
    number = 9,
    text = 11,
    date = 12,
    timestamp = 13,
    bytea = 23,
    record = 24,
};

// One typed item; its payload begins 16 bytes after the item and is padded
// with zeros to a multiple of 8. A payload size of -1 marks a NULL item.
// Where an item comes from: a text item records the encoding of the
// database it was packed in, a row the database (its type is that
// database's).
struct MessageItem {
    int32 size;
    int32 type;
    Oid tuple_type;
    int32 origin;
};
static_assert(sizeof(MessageItem) == 16);

// A message: header, then its items. In a pipe the position is meaningless.
struct Message {
    int32 size;
    int32 items_count;
    MessageItem *next;
};
static_assert(sizeof(Message) == 16);

// A queued message: the node and the message copy share one block.
struct QueueNode {
    Message *message;
    QueueNode *next;
};
static_assert(sizeof(QueueNode) == 16);

// A block a pipe keeps from a received message for its next send, linked
// through the block itself.
struct StashedBlock {
    StashedBlock *next;
    std::size_t size;
};

// One slot of the pipe table: what a lookup by name reads, written only
// when a pipe is made or dropped. Every pipe gets a new id, so that a
// waiter tells its own pipe from a later one in the same slot.
struct Pipe {
    int32 pipe_id;
    bool is_valid;
    bool registered;
    char *name;
    char *creator;
    Oid uid;
};

// What sends and receives change, one cache line per pipe slot so that
// pairs on different pipes do not share lines: the pipe's lock and
// condition variable, its queue and counters, and the blocks it keeps for
// its next sends. waiters counts the calls sleeping on the pipe: an empty
// unregistered pipe lives while any call waits on it.
struct alignas(64) PipeQueue {
    LWLock lock;
    ConditionVariable cv;
    int16 count;
    int16 limit;
    QueueNode *first;
    QueueNode *last;
    StashedBlock *stash;
    int32 size;
    int16 waiters;
    int16 stash_count;
};
static_assert(sizeof(PipeQueue) == 64);

struct AlertItem;

// One slot of the event table; a free slot has no name.
struct AlertEvent {
    char *name;
    unsigned max_receivers;
    int32 *receivers;
    int32 receivers_number;
    AlertItem *messages;
};

// An alert delivered and not yet taken by all of its receivers.
struct AlertItem {
    char *message;
    AlertItem *next;
    AlertItem *prev;
    int32 event_id;
    int32 *receivers;
    int32 receivers_number;
    // Encoding of the database of the session that signalled it.
    int32 encoding;
};

// One entry in a session's queue of delivered alerts.
struct AlertEcho {
    AlertItem *item;
    int32 event_id;
    AlertEcho *next;
};

// One slot of the session-lock table; sid -1 marks a free slot.
struct AlertLock {
    int32 sid;
    int32 pid;
    AlertEcho *echo;
};

} // namespace velmic::messaging
