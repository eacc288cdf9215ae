// dbms_application_info, dbms_session and dbms_lock: the session's module,
// action, client info and client identifier, and a cancellable sleep.

#include <cstring>
#include <string_view>

#include "frame/callconv.hpp"
#include "frame/subsystem.hpp"
#include "general/session_info.hpp"

extern "C" {
#include "mb/pg_wchar.h"
#include "pgstat.h"
#include "storage/latch.h"
#include "utils/backend_status.h"
#include "utils/guc.h"
#include "utils/numeric.h"
#include "utils/timestamp.h"
}

namespace velmic::session_info {
namespace {

// One item with Oracle's byte limit; an empty value is NULL, as '' is in
// Oracle.
template <int Limit>
struct Item {
    char value[Limit + 1];
};

Item<48> module_item;
Item<32> action_item;
Item<64> client_info_item;
Item<64> client_identifier_item;

void forget_items();

// Stores argument n (NULL clears) cut to the item's limit at a character
// boundary.
template <int Limit>
void store(Item<Limit> &item, FunctionCallInfo fcinfo, int n)
{
    velmic::frame::on_discard_all(forget_items);
    item.value[0] = '\0';
    if (PG_ARGISNULL(n))
        return;
    const std::string_view v = velmic::frame::text_arg(fcinfo, n);
    const int len = static_cast<int>(v.size());
    const int keep = len <= Limit ? len : pg_mbcliplen(v.data(), len, Limit);
    memcpy(item.value, v.data(), keep);
    item.value[keep] = '\0';
}

template <int Limit>
const char *get(const Item<Limit> &item)
{
    return item.value[0] == '\0' ? nullptr : item.value;
}

// Replaces every byte but printable ASCII by '?', the server's own rule for
// application_name: what other sessions and databases read from
// pg_stat_activity is then never invalid in their encoding, nor a terminal
// escape.
void clean_ascii(char *s)
{
    for (; *s != '\0'; s++)
        if (*s < 32 || *s > 126)
            *s = '?';
}

// Shows module and action as the session's application name in
// pg_stat_activity; with neither set, the application_name setting again.
void report_application()
{
    const char *m = get(module_item);
    const char *a = get(action_item);
    if (m == nullptr && a == nullptr) {
        const char *setting = GetConfigOption("application_name", true, false);
        pgstat_report_appname(setting != nullptr ? setting : "");
        return;
    }
    char *shown = a == nullptr ? pstrdup(m) : psprintf("%s - %s", m != nullptr ? m : "", a);
    clean_ascii(shown);
    pgstat_report_appname(shown);
    pfree(shown);
}

// After DISCARD ALL: module, action, client info and identifier unset, and
// the application_name setting shown again.
void forget_items()
{
    module_item.value[0] = '\0';
    action_item.value[0] = '\0';
    client_info_item.value[0] = '\0';
    client_identifier_item.value[0] = '\0';
    report_application();
}

// Returns a text datum for an item, NULL when it is not set.
void set_text(const char *v, Datum *value, bool *isnull)
{
    *isnull = v == nullptr;
    *value = v == nullptr ? static_cast<Datum>(0) : PointerGetDatum(cstring_to_text(v));
}

// The longest sleep Oracle accepts, in seconds.
constexpr int64 max_sleep_seconds = 3153600;

// Sleeps for a number of seconds (hundredths count), waking at least every
// second and answering cancel and termination at once.
void sleep_seconds(FunctionCallInfo fcinfo)
{
    if (PG_ARGISNULL(0))
        ereport(ERROR, (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED), errmsg("sleep time must not be NULL")));
    Numeric seconds = PG_GETARG_NUMERIC(0);
    if (numeric_is_nan(seconds) || numeric_is_inf(seconds))
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("sleep time must be a number of seconds")));
    // Hundredths of a second, rounded.
    Datum hundredths = DirectFunctionCall2(numeric_round,
                                           DirectFunctionCall2(numeric_mul, NumericGetDatum(seconds),
                                                               DirectFunctionCall1(int4_numeric, Int32GetDatum(100))),
                                           Int32GetDatum(0));
    const Datum low = DirectFunctionCall1(int8_numeric, Int64GetDatum(0));
    const Datum high = DirectFunctionCall1(int8_numeric, Int64GetDatum(max_sleep_seconds * 100));
    if (DatumGetBool(DirectFunctionCall2(numeric_lt, hundredths, low)) ||
        DatumGetBool(DirectFunctionCall2(numeric_gt, hundredths, high)))
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                 errmsg("sleep time must be between 0 and %lld seconds", static_cast<long long>(max_sleep_seconds))));

    const int64 ticks = DatumGetInt64(DirectFunctionCall1(numeric_int8, hundredths));
    const TimestampTz end = GetCurrentTimestamp() + ticks * 10000;
    for (;;) {
        CHECK_FOR_INTERRUPTS();
        const TimestampTz now = GetCurrentTimestamp();
        if (now >= end)
            break;
        long remaining_ms = static_cast<long>((end - now + 999) / 1000);
        if (remaining_ms > 1000)
            remaining_ms = 1000;
        (void) WaitLatch(MyLatch, WL_LATCH_SET | WL_TIMEOUT | WL_EXIT_ON_PM_DEATH, remaining_ms, PG_WAIT_EXTENSION);
        ResetLatch(MyLatch);
    }
}

} // namespace

const char *module()
{
    return get(module_item);
}

const char *action()
{
    return get(action_item);
}

const char *client_info()
{
    return get(client_info_item);
}

const char *client_identifier()
{
    return get(client_identifier_item);
}

} // namespace velmic::session_info

using namespace velmic::session_info;

// dbms_application_info.set_module(module_name, action_name).
VELMIC_FUNCTION(dbms_application_info_set_module)
{
    store(module_item, fcinfo, 0);
    store(action_item, fcinfo, 1);
    report_application();
    PG_RETURN_VOID();
}

// dbms_application_info.set_action(action_name).
VELMIC_FUNCTION(dbms_application_info_set_action)
{
    store(action_item, fcinfo, 0);
    report_application();
    PG_RETURN_VOID();
}

// dbms_application_info.set_client_info(client_info).
VELMIC_FUNCTION(dbms_application_info_set_client_info)
{
    store(client_info_item, fcinfo, 0);
    PG_RETURN_VOID();
}

// dbms_application_info.read_module(): module_name and action_name.
VELMIC_FUNCTION(dbms_application_info_read_module)
{
    Datum values[2];
    bool nulls[2];
    set_text(module(), &values[0], &nulls[0]);
    set_text(action(), &values[1], &nulls[1]);
    return velmic::frame::return_row(fcinfo, values, nulls);
}

// dbms_application_info.read_client_info(): client_info.
VELMIC_FUNCTION(dbms_application_info_read_client_info)
{
    const char *v = client_info();
    if (v == nullptr)
        PG_RETURN_NULL();
    PG_RETURN_TEXT_P(cstring_to_text(v));
}

// dbms_session.set_identifier(client_id).
VELMIC_FUNCTION(dbms_session_set_identifier)
{
    store(client_identifier_item, fcinfo, 0);
    PG_RETURN_VOID();
}

// dbms_session.clear_identifier().
VELMIC_FUNCTION(dbms_session_clear_identifier)
{
    client_identifier_item.value[0] = '\0';
    PG_RETURN_VOID();
}

// dbms_lock.sleep(seconds) and dbms_session.sleep(seconds).
VELMIC_FUNCTION(velmic_sleep)
{
    sleep_seconds(fcinfo);
    PG_RETURN_VOID();
}
