// Definition of velmic.sys_guid_source.

#include "general/settings.hpp"

#include "frame/pg.hpp"

extern "C" {
#include "utils/guc.h"
}

namespace velmic::general {

char *sys_guid_source = nullptr;
bool sys_guid_source_explicit = false;

namespace {

constexpr const char *guid_sources[] = {
    "uuid_generate_v1",
    "uuid_generate_v1mc",
    "uuid_generate_v4",
    "gen_random_uuid",
};

constexpr std::size_t guid_source_alloc = 32;

// Accepts the four generator names in any case and stores the canonical
// lower-case spelling, so readers can compare with plain strcmp; notes
// whether the value is the built-in default.
bool check_sys_guid_source(char **newval, void **extra, GucSource source)
{
    if (*newval == nullptr)
        return false;
    for (const char *name : guid_sources) {
        if (pg_strcasecmp(*newval, name) != 0)
            continue;
        char *canonical = static_cast<char *>(settings::guc_alloc(guid_source_alloc));
        if (canonical == nullptr)
            return false;
        strlcpy(canonical, name, guid_source_alloc);
        settings::guc_release(*newval);
        *newval = canonical;
        return settings::note_explicit(extra, source);
    }
    return false;
}

} // namespace

// Defines the setting with its explicitness tracked.
void init()
{
    DefineCustomStringVariable("velmic.sys_guid_source",
                               "Specify function from uuid-ossp extension used for making result.",
                               "Left at its default, sys_guid uses gen_random_uuid when uuid-ossp is not installed.",
                               &sys_guid_source, "uuid_generate_v1", PGC_USERSET, 0, check_sys_guid_source,
                               settings::assign_explicit<const char *, &sys_guid_source_explicit>, nullptr);
}

} // namespace velmic::general
