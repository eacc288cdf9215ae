// The alerts' transaction callback, registered at load time, and their
// test hook.
#pragma once

#include "frame/pg.hpp"

extern "C" {
#include "access/xact.h"
}

namespace velmic::alert {

// Called by the server at every transaction event.
void xact_callback(XactEvent event, void *arg);

} // namespace velmic::alert

namespace velmic::messaging {

// Test hook, superuser only and hidden: alert delivery at commit raises.
extern bool test_fail_alert_delivery;

} // namespace velmic::messaging
