// Session-local application information (module, action, client info and
// client identifier) set by dbms_application_info and dbms_session and read
// by sys_context.
#pragma once

namespace velmic::session_info {

// The current value of each item, or nullptr when it is not set.
[[nodiscard]] const char *module();
[[nodiscard]] const char *action();
[[nodiscard]] const char *client_info();
[[nodiscard]] const char *client_identifier();

} // namespace velmic::session_info
