// The subsystems that set something up when the library loads, in the order
// _PG_init calls them: a subsystem with settings, shared memory, callbacks
// or hooks adds its init function here and nowhere else.

#include "cluster/citus.hpp"
#include "datetime/settings.hpp"
#include "formats/settings.hpp"
#include "frame/subsystem.hpp"
#include "general/settings.hpp"
#include "general/simplify.hpp"
#include "messaging/init.hpp"
#include "strings/settings.hpp"

namespace {

constexpr velmic::frame::Init inits[] = {
    velmic::formats::init,          velmic::datetime::init,  velmic::strings::init, velmic::general::init,
    velmic::general::init_rewrites, velmic::messaging::init, velmic::cluster::init,
};

} // namespace

constinit const std::span<const velmic::frame::Init> velmic::frame::subsystem_inits = inits;
