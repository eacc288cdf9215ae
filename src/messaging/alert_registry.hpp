// What alert delivery (alert_delivery.cpp) uses of the registrations kept
// by alert_registry.cpp. Unless said otherwise, callers hold the segment
// lock exclusively.
#pragma once

#include "frame/pg.hpp"
#include "messaging/shared_structs.hpp"

namespace velmic::alert {

// True when a stored name has exactly the text's bytes (no lock needed).
[[nodiscard]] bool name_equals(const char *stored, const text *name);

// Takes away every queued alert of one event from a session's queue.
void drop_event_entries(messaging::AlertLock *lk, int event_id);

// Frees the slots of sessions whose backend has ended.
void cleanup_dead_sessions();

// The event slot of a name and its index, created on demand.
messaging::AlertEvent *find_event(const text *name, bool create, int *index);

// True while the session has not taken the item.
[[nodiscard]] bool item_pending_for(const messaging::AlertItem *item, int32 sid);

// The lock slot of a session id, if it has one.
[[nodiscard]] messaging::AlertLock *lock_of(int32 sid);

// The event name argument, folded as the segment keeps names; NULL is
// refused (no lock needed).
[[nodiscard]] text *event_name_arg(FunctionCallInfo fcinfo);

} // namespace velmic::alert
