// Calendar helpers shared by the date functions and the business-day
// calendar: weekday names and checked conversions between Julian days and
// date values.
#pragma once

#include <cstdint>

#include "frame/pg.hpp"

extern "C" {
#include "datatype/timestamp.h"
#include "utils/date.h"
#include "utils/datetime.h"
}

namespace velmic::datetime {

// English weekday names in weekday order, 0 = Sunday.
inline constexpr const char *weekday_names[7] = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
};

// The Julian day of a finite date value.
[[nodiscard]] inline int to_julian(DateADT d)
{
    return static_cast<int>(d) + POSTGRES_EPOCH_JDATE;
}

// Raises "date out of range" for a Julian day outside the date type's range.
[[nodiscard]] inline DateADT checked_date(std::int64_t julian)
{
    std::int64_t d = julian - POSTGRES_EPOCH_JDATE;
    if (!IS_VALID_DATE(d))
        ereport(ERROR, (errcode(ERRCODE_DATETIME_VALUE_OUT_OF_RANGE), errmsg("date out of range")));
    return static_cast<DateADT>(d);
}

// Raises "invalid value for <what>" (22007) on behalf of the named routine,
// so the report names the routine whose argument was refused.
[[noreturn]] inline void invalid_value(const char *what, const char *funcname)
{
    if (errstart(ERROR, TEXTDOMAIN)) {
        errcode(ERRCODE_INVALID_DATETIME_FORMAT);
        errmsg("invalid value for %s", what);
        errfinish(__FILE__, __LINE__, funcname);
    }
    pg_unreachable();
}

inline constexpr const char weekday_what[] = "DAY/Day/day";

} // namespace velmic::datetime
