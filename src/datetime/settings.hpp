// velmic.timezone: the time zone of sysdate.
#pragma once

namespace velmic::datetime {

extern char *timezone;

// Defines the setting; called when the library loads.
void init();

} // namespace velmic::datetime
