// Module entry: the compatibility block, _PG_init and the settings it defines.

#include <cstring>

#include "frame/pg.hpp"
#include "frame/settings.hpp"
#include "messaging/segment_size.hpp"
#include "messaging/segment.hpp"
#include "messaging/dbms_alert.hpp"

extern "C" {
#include "miscadmin.h"
#include "storage/ipc.h"
#include "storage/shmem.h"
#include "utils/guc.h"
#include "utils/plancache.h"
#if PG_VERSION_NUM >= 160000
#include "utils/guc_hooks.h"
#else
#include "commands/variable.h"
#endif

PG_MODULE_MAGIC;

VELMIC_EXPORT void _PG_init(void);
}

namespace velmic::settings {

char *nls_date_format = nullptr;
char *timezone = nullptr;
bool varchar2_null_safe_concat = false;
char *sys_guid_source = nullptr;
int using_substring_zero_width_in_substr = static_cast<int>(SubstrZeroWidth::warning_oracle);
int compatibility = static_cast<int>(Compatibility::velmic);
bool varchar2_null_safe_concat_explicit = false;
bool substr_zero_width_explicit = false;
bool test_fail_alert_delivery = false;
int shared_memory_size = static_cast<int>(velmic::shmem::SHMEMMSGSZ);
int max_pipes = velmic::shmem::DEFAULT_PIPES;
int max_alert_events = velmic::shmem::DEFAULT_EVENTS;
int max_alert_sessions = velmic::shmem::DEFAULT_SESSIONS;

} // namespace velmic::settings

namespace {

shmem_request_hook_type prev_shmem_request_hook = nullptr;

constexpr const char *guid_sources[] = {
    "uuid_generate_v1",
    "uuid_generate_v1mc",
    "uuid_generate_v4",
    "gen_random_uuid",
};

constexpr std::size_t guid_source_alloc = 32;

const struct config_enum_entry compatibility_options[] = {
    {"velmic", static_cast<int>(velmic::settings::Compatibility::velmic), false},
    {"oracle", static_cast<int>(velmic::settings::Compatibility::oracle), false},
    {nullptr, 0, false},
};

const struct config_enum_entry substr_zero_width_options[] = {
    {"warning_oracle", static_cast<int>(velmic::settings::SubstrZeroWidth::warning_oracle), false},
    {"warning_velmic", static_cast<int>(velmic::settings::SubstrZeroWidth::warning_velmic), false},
    {"oracle", static_cast<int>(velmic::settings::SubstrZeroWidth::oracle), false},
    {"velmic", static_cast<int>(velmic::settings::SubstrZeroWidth::velmic), false},
    {nullptr, 0, false},
};

// Reserves the shared segment when the library is preloaded; the hook that
// was installed before ours asks first.
void velmic_shmem_request()
{
    if (prev_shmem_request_hook)
        prev_shmem_request_hook();
    RequestAddinShmemSpace(velmic::shmem::geometry().size);
}

// Accepts the four generator names in any case and stores the canonical
// lower-case spelling, so readers can compare with plain strcmp.
bool check_sys_guid_source(char **newval, [[maybe_unused]] void **extra, [[maybe_unused]] GucSource source)
{
    if (*newval == nullptr)
        return false;
    for (const char *name : guid_sources) {
        if (pg_strcasecmp(*newval, name) != 0)
            continue;
#if PG_VERSION_NUM >= 160000
        char *canonical = static_cast<char *>(guc_malloc(LOG, guid_source_alloc));
#else
        char *canonical = static_cast<char *>(malloc(guid_source_alloc));
#endif
        if (canonical == nullptr)
            return false;
        strlcpy(canonical, name, guid_source_alloc);
#if PG_VERSION_NUM >= 160000
        guc_free(*newval);
#else
        free(*newval);
#endif
        *newval = canonical;
        return true;
    }
    return false;
}

// Memory for a setting's extra data, as the server's setting code frees it.
void *guc_extra_alloc(std::size_t size)
{
#if PG_VERSION_NUM >= 160000
    return guc_malloc(LOG, size);
#else
    return malloc(size);
#endif
}

// Records in the setting's extra data whether this value comes from anything
// but the built-in default. The extra data travels with the value through
// SET LOCAL, RESET and rollback, so the assign hook always sees the flag of
// the value in force.
bool note_explicit(void **extra, GucSource source)
{
    bool *flag = static_cast<bool *>(guc_extra_alloc(sizeof(bool)));
    if (flag == nullptr)
        return false;
    *flag = source > PGC_S_DYNAMIC_DEFAULT;
    *extra = flag;
    return true;
}

bool check_null_safe_concat([[maybe_unused]] bool *newval, void **extra, GucSource source)
{
    return note_explicit(extra, source);
}

void assign_null_safe_concat([[maybe_unused]] bool newval, void *extra)
{
    velmic::settings::varchar2_null_safe_concat_explicit = extra != nullptr && *static_cast<bool *>(extra);
}

bool check_substr_zero_width([[maybe_unused]] int *newval, void **extra, GucSource source)
{
    return note_explicit(extra, source);
}

void assign_substr_zero_width([[maybe_unused]] int newval, void *extra)
{
    velmic::settings::substr_zero_width_explicit = extra != nullptr && *static_cast<bool *>(extra);
}

// Plans made under one value may hold rewrites that only the other allows
// (oracle.substr as pg_catalog.substr): a change drops the session's cached
// plans, so the next call follows the new value.
void assign_compatibility(int newval, [[maybe_unused]] void *extra)
{
    if (newval != velmic::settings::compatibility)
        ResetPlanCache();
}

} // namespace

// Registers the request hook, the settings, the reserved prefix and the
// transaction callback; everything else is set up lazily on first use.
void _PG_init(void)
{
    prev_shmem_request_hook = shmem_request_hook;
    shmem_request_hook = velmic_shmem_request;

    DefineCustomStringVariable("velmic.nls_date_format",
                               "Specify date format for the date output functions.",
                               nullptr, &velmic::settings::nls_date_format, nullptr,
                               PGC_USERSET, 0, nullptr, nullptr, nullptr);

    DefineCustomStringVariable("velmic.timezone",
                               "Specify timezone used for sysdate function.",
                               nullptr, &velmic::settings::timezone, "GMT",
                               PGC_USERSET, 0, check_timezone, nullptr, nullptr);

    DefineCustomBoolVariable("velmic.varchar2_null_safe_concat",
                             "Concatenation of varchar2 values treats NULL as an empty string.",
                             nullptr, &velmic::settings::varchar2_null_safe_concat, false,
                             PGC_USERSET, 0, check_null_safe_concat, assign_null_safe_concat, nullptr);

    DefineCustomStringVariable("velmic.sys_guid_source",
                               "Specify function from uuid-ossp extension used for making result.",
                               nullptr, &velmic::settings::sys_guid_source, "uuid_generate_v1",
                               PGC_USERSET, 0, check_sys_guid_source, nullptr, nullptr);

    DefineCustomEnumVariable("velmic.using_substring_zero_width_in_substr",
                             "behaviour of substr function when substring_length argument is zero",
                             nullptr, &velmic::settings::using_substring_zero_width_in_substr,
                             static_cast<int>(velmic::settings::SubstrZeroWidth::warning_oracle),
                             substr_zero_width_options,
                             PGC_USERSET, 0, check_substr_zero_width, assign_substr_zero_width, nullptr);

    DefineCustomEnumVariable("velmic.compatibility",
                             "Where velmic's documented behaviour and Oracle's differ, which one functions follow.",
                             "velmic keeps velmic's behaviour; oracle follows Oracle's documentation.",
                             &velmic::settings::compatibility,
                             static_cast<int>(velmic::settings::Compatibility::velmic), compatibility_options,
                             PGC_USERSET, 0, nullptr, assign_compatibility, nullptr);

    DefineCustomBoolVariable("velmic.test_fail_alert_delivery",
                             "Test hook: alert delivery at commit fails with an error.",
                             "For the test suite only.",
                             &velmic::settings::test_fail_alert_delivery, false,
                             PGC_SUSET, GUC_NO_SHOW_ALL | GUC_NOT_IN_SAMPLE,
                             nullptr, nullptr, nullptr);

    // The segment's figures are fixed at server start, so they exist only
    // when the server preloads the library.
    if (process_shared_preload_libraries_in_progress) {
        DefineCustomIntVariable("velmic.shared_memory_size",
                                "Size of the shared segment of pipes and alerts.",
                                "Read at server start; without preloading the segment has 30720 bytes.",
                                &velmic::settings::shared_memory_size,
                                static_cast<int>(velmic::shmem::SHMEMMSGSZ),
                                static_cast<int>(velmic::shmem::SHMEMMSGSZ), velmic::shmem::MAX_SEGMENT_SIZE,
                                PGC_POSTMASTER, GUC_UNIT_BYTE, nullptr, nullptr, nullptr);

        DefineCustomIntVariable("velmic.max_pipes",
                                "Number of pipes that can exist at once.",
                                "Read at server start; without preloading there are 30.",
                                &velmic::settings::max_pipes, velmic::shmem::DEFAULT_PIPES,
                                1, velmic::shmem::MAX_SLOTS,
                                PGC_POSTMASTER, 0, nullptr, nullptr, nullptr);

        DefineCustomIntVariable("velmic.max_alert_events",
                                "Number of alert names that can be registered at once.",
                                "Read at server start; without preloading there are 30.",
                                &velmic::settings::max_alert_events, velmic::shmem::DEFAULT_EVENTS,
                                1, velmic::shmem::MAX_SLOTS,
                                PGC_POSTMASTER, 0, nullptr, nullptr, nullptr);

        DefineCustomIntVariable("velmic.max_alert_sessions",
                                "Number of sessions that can be registered for alerts at once.",
                                "Read at server start; without preloading there are 256.",
                                &velmic::settings::max_alert_sessions, velmic::shmem::DEFAULT_SESSIONS,
                                16, velmic::shmem::MAX_SLOTS,
                                PGC_POSTMASTER, 0, nullptr, nullptr, nullptr);

        velmic::shmem::set_preloaded();
        const velmic::shmem::Geometry g = velmic::shmem::geometry();
        // Leave at least the default segment's room for messages.
        const std::size_t fixed = velmic::shmem::fixed_size(g);
        if (fixed + velmic::shmem::MIN_ARENA > g.size)
            ereport(ERROR,
                    (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                     errmsg("velmic.shared_memory_size is too small for the slots asked for"),
                     errdetail("The tables take %zu bytes; the segment needs at least %zu bytes.",
                               fixed, fixed + velmic::shmem::MIN_ARENA)));
    }

    MarkGUCPrefixReserved("velmic");

    RegisterXactCallback(velmic::alert::xact_callback, nullptr);
}
