// The version functions: the server version velmic was built for, the
// pointer width and the release status of the build.

#include "frame/callconv.hpp"

namespace velmic::general {
namespace {

// Version texts fixed when the module is built.
constexpr int major_version = PG_VERSION_NUM / 10000;
constexpr int minor_version = PG_VERSION_NUM % 100;

} // namespace
} // namespace velmic::general

using namespace velmic::general;

// get_major_version(): "PostgreSQL" and the server version built for.
VELMIC_FUNCTION(ora_get_major_version)
{
    PG_RETURN_TEXT_P(cstring_to_text(psprintf("PostgreSQL %d.%d", major_version, minor_version)));
}

// get_major_version_num(): the major server version built for.
VELMIC_FUNCTION(ora_get_major_version_num)
{
    PG_RETURN_TEXT_P(cstring_to_text(psprintf("%d", major_version)));
}

// get_full_version_num(): major and minor server version built for.
VELMIC_FUNCTION(ora_get_full_version_num)
{
    PG_RETURN_TEXT_P(cstring_to_text(psprintf("%d.%d", major_version, minor_version)));
}

// get_platform(): the pointer width of the build.
VELMIC_FUNCTION(ora_get_platform)
{
    PG_RETURN_TEXT_P(cstring_to_text(sizeof(void *) == 8 ? "64bit" : "32bit"));
}

// get_status(): the release status of the build.
VELMIC_FUNCTION(ora_get_status)
{
    PG_RETURN_TEXT_P(cstring_to_text("Production"));
}
