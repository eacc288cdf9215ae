// Messaging's part of loading the library: the settings of the shared
// segment, its request for shared memory and the alerts' transaction
// callback.

#include "frame/pg.hpp"
#include "frame/subsystem.hpp"
#include "messaging/dbms_alert.hpp"
#include "messaging/init.hpp"
#include "messaging/segment_size.hpp"

extern "C" {
#include "miscadmin.h"
#include "utils/guc.h"
}

namespace velmic::messaging {

int shared_memory_size = static_cast<int>(velmic::shmem::SHMEMMSGSZ);
int max_pipes = velmic::shmem::DEFAULT_PIPES;
int max_alert_events = velmic::shmem::DEFAULT_EVENTS;
int max_alert_sessions = velmic::shmem::DEFAULT_SESSIONS;
bool test_fail_alert_delivery = false;

namespace {

// The segment's size for the figures of this server start.
std::size_t segment_request()
{
    return shmem::geometry().size;
}

} // namespace

// Defines the alerts' test hook and, when preloaded, the segment's settings
// (its figures are fixed at server start, so they exist only then), checks
// that they leave room for messages, and registers the request and the
// callback.
void init()
{
    DefineCustomBoolVariable("velmic.test_fail_alert_delivery",
                             "Test hook: alert delivery at commit fails with an error.", "For the test suite only.",
                             &test_fail_alert_delivery, false, PGC_SUSET, GUC_NO_SHOW_ALL | GUC_NOT_IN_SAMPLE, nullptr,
                             nullptr, nullptr);

    if (process_shared_preload_libraries_in_progress) {
        DefineCustomIntVariable("velmic.shared_memory_size", "Size of the shared segment of pipes and alerts.",
                                "Read at server start; without preloading the segment has 30720 bytes.",
                                &shared_memory_size, static_cast<int>(shmem::SHMEMMSGSZ),
                                static_cast<int>(shmem::SHMEMMSGSZ), shmem::MAX_SEGMENT_SIZE, PGC_POSTMASTER,
                                GUC_UNIT_BYTE, nullptr, nullptr, nullptr);

        DefineCustomIntVariable("velmic.max_pipes", "Number of pipes that can exist at once.",
                                "Read at server start; without preloading there are 30.", &max_pipes,
                                shmem::DEFAULT_PIPES, 1, shmem::MAX_SLOTS, PGC_POSTMASTER, 0, nullptr, nullptr,
                                nullptr);

        DefineCustomIntVariable("velmic.max_alert_events", "Number of alert names that can be registered at once.",
                                "Read at server start; without preloading there are 30.", &max_alert_events,
                                shmem::DEFAULT_EVENTS, 1, shmem::MAX_SLOTS, PGC_POSTMASTER, 0, nullptr, nullptr,
                                nullptr);

        DefineCustomIntVariable(
            "velmic.max_alert_sessions", "Number of sessions that can be registered for alerts at once.",
            "Read at server start; without preloading there are 256.", &max_alert_sessions, shmem::DEFAULT_SESSIONS, 16,
            shmem::MAX_SLOTS, PGC_POSTMASTER, 0, nullptr, nullptr, nullptr);

        shmem::set_preloaded();
        const shmem::Geometry g = shmem::geometry();
        // Leave at least the default segment's room for messages.
        const std::size_t fixed = shmem::fixed_size(g);
        if (fixed + shmem::MIN_ARENA > g.size)
            ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                            errmsg("velmic.shared_memory_size is too small for the slots asked for"),
                            errdetail("The tables take %zu bytes; the segment needs at least %zu bytes.", fixed,
                                      fixed + shmem::MIN_ARENA)));
    }

    frame::request_shared_memory(segment_request);
    frame::on_transaction(alert::xact_callback);
}

} // namespace velmic::messaging
