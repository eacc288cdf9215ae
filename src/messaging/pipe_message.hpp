// dbms_pipe's session message buffers, shared by the packing functions
// (pipe_message.cpp) and the pipes that send and receive them
// (dbms_pipe.cpp).
#pragma once

#include "frame/pg.hpp"
#include "messaging/shared_structs.hpp"

namespace velmic::messaging {

// The message being packed, or nullptr before the first pack.
extern Message *output_buffer;
// The received message being unpacked, or nullptr; it lives in
// input_storage, allocated once, so that a receive allocates nothing while
// it holds the segment lock.
extern Message *input_buffer;
extern Message *input_storage;

// The first item of a message.
[[nodiscard]] inline MessageItem *first_item(Message *msg)
{
    return reinterpret_cast<MessageItem *>(reinterpret_cast<char *>(msg) + sizeof(Message));
}

// Empties the output buffer without freeing it.
void init_buffer(Message *buf);

// After DISCARD ALL: neither a packed nor a received message is left.
void reset_buffers();

// The output buffer, created on first use.
Message *check_buffer();

} // namespace velmic::messaging
