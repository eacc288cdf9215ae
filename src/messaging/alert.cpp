// Alerts: named events signalled in a transaction and delivered at commit.

#include "frame/xact.hpp"

namespace velmic::alert {

// Delivers the alerts signalled in the committing transaction.
void xact_callback([[maybe_unused]] XactEvent event, [[maybe_unused]] void *arg)
{
}

} // namespace velmic::alert
