// Definition of velmic.timezone.

#include "datetime/settings.hpp"

#include "frame/pg.hpp"

extern "C" {
#include "utils/guc.h"
#if PG_VERSION_NUM >= 160000
#include "utils/guc_hooks.h"
#else
#include "commands/variable.h"
#endif
}

namespace velmic::datetime {

char *timezone = nullptr;

// Defines the setting; the server's own check accepts the names its
// TimeZone setting accepts.
void init()
{
    DefineCustomStringVariable("velmic.timezone", "Specify timezone used for sysdate function.", nullptr, &timezone,
                               "GMT", PGC_USERSET, 0, check_timezone, nullptr, nullptr);
}

} // namespace velmic::datetime
