// What a subsystem may ask of the server when the library loads: room in
// the shared memory reserved at server start, and a transaction callback.
// The frame owns the server's hooks and calls each subsystem's init
// function from _PG_init; it knows the subsystems only by these functions.
#pragma once

#include <cstddef>

#include "frame/pg.hpp"

extern "C" {
#include "access/xact.h"
#include "nodes/parsenodes.h"
}

namespace velmic::frame {

// Bytes a subsystem needs in the shared memory the server reserves at start.
using ShmemRequest = std::size_t (*)();

// Adds a request to those the shared-memory request hook makes; it matters
// only while the server preloads the library.
void request_shared_memory(ShmemRequest request);

// Registers a callback the server calls at every transaction event.
void on_transaction(XactCallback callback);

// Returns a subsystem's session state to what a new session has.
using SessionReset = void (*)();

// Has reset run after each DISCARD ALL of this session (which connection
// poolers send before they hand the connection to another client). A
// subsystem registers when it first makes session state; registering the
// same function again does nothing, so callers need not remember.
void on_discard_all(SessionReset reset);

// Looks at (and may change) the analysed query of a statement before the
// server rewrites and plans it.
using QueryAnalysed = void (*)(Query *query);

// Has analysed run on the query of each statement the session analyses to
// run now, the queries of cached plans included when they are analysed
// again; never on the query of a view being defined, which is kept and
// run later under other settings.
void on_query_analysed(QueryAnalysed analysed);

} // namespace velmic::frame

// The init functions of the subsystems that set something up at load time,
// defined by each subsystem and called by _PG_init before the velmic prefix
// is reserved, so that they may define velmic.* settings.
namespace velmic::messaging {
void init();
} // namespace velmic::messaging
namespace velmic::cluster {
void init();
} // namespace velmic::cluster
namespace velmic::general {
void init();
} // namespace velmic::general
