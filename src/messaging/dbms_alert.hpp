// The transaction callback registered at load time; alerts deliver through it.
#pragma once

#include "frame/pg.hpp"

extern "C" {
#include "access/xact.h"
}

namespace velmic::alert {

// Called by the server at every transaction event.
void xact_callback(XactEvent event, void *arg);

} // namespace velmic::alert
