// What a subsystem may ask of the server when the library loads: its
// velmic.* settings (frame/settings.hpp), room in the shared memory reserved
// at server start, a transaction callback and a reset after DISCARD ALL.
// The frame owns the server's hooks and calls the subsystems' init functions
// from _PG_init, in the order of the list in src/subsystems.cpp; it knows
// none of them by name.
#pragma once

#include <cstddef>
#include <span>

#include "frame/pg.hpp"

extern "C" {
#include "access/xact.h"
#include "nodes/parsenodes.h"
}

namespace velmic::frame {

// What a subsystem sets up when the library loads.
using Init = void (*)();

// The subsystems' init functions, called by _PG_init in this order before
// the velmic prefix is reserved, so that they may define velmic.* settings;
// listed in src/subsystems.cpp.
extern const std::span<const Init> subsystem_inits;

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
