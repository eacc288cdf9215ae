// The velmic.* settings; the server updates these variables and the
// subsystems read them directly.
#pragma once

namespace velmic::settings {

// Values of velmic.using_substring_zero_width_in_substr.
enum class SubstrZeroWidth : int {
    warning_oracle = 0,
    warning_velmic = 1,
    oracle = 2,
    velmic = 3,
};

extern char *nls_date_format;
extern char *timezone;
extern bool varchar2_null_safe_concat;
extern char *sys_guid_source;
extern int using_substring_zero_width_in_substr;

// Segment size and slot counts; read only when the library is preloaded.
extern int shared_memory_size;
extern int max_pipes;
extern int max_alert_events;
extern int max_alert_sessions;

// Test hook, superuser only and hidden: alert delivery at commit raises.
extern bool test_fail_alert_delivery;

[[nodiscard]] inline SubstrZeroWidth substr_zero_width()
{
    return static_cast<SubstrZeroWidth>(using_substring_zero_width_in_substr);
}

} // namespace velmic::settings
