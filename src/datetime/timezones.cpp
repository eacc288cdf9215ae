// Oracle's time zone functions: systimestamp, from_tz, new_time with
// Oracle's zone abbreviations, tz_offset and sys_extract_utc.

#include <string_view>

#include "datetime/settings.hpp"
#include "formats/format_model.hpp"
#include "frame/text.hpp"
#include "frame/callconv.hpp"
#include "frame/settings.hpp"

extern "C" {
#include "access/xact.h"
#include "pgtime.h"
#include "utils/timestamp.h"
#if PG_VERSION_NUM >= 160000
#include "utils/guc_hooks.h"
#else
#include "commands/variable.h"
#endif
}

namespace velmic::timezones {
namespace {

// The zones of Oracle's new_time, with their offsets in minutes east of
// UTC. BST and BDT are Bering time, not British Summer Time.
struct NewTimeZone {
    std::string_view name;
    int minutes;
};

constexpr NewTimeZone new_time_zones[] = {
    {"AST", -240}, {"ADT", -180}, {"BST", -660}, {"BDT", -600}, {"CST", -360}, {"CDT", -300},
    {"EST", -300}, {"EDT", -240}, {"GMT", 0},    {"HST", -600}, {"HDT", -540}, {"MST", -420},
    {"MDT", -360}, {"NST", -210}, {"PST", -480}, {"PDT", -420}, {"YST", -540}, {"YDT", -480},
};

[[nodiscard]] int new_time_offset(std::string_view given)
{
    while (!given.empty() && given.front() == ' ')
        given.remove_prefix(1);
    while (!given.empty() && given.back() == ' ')
        given.remove_suffix(1);
    for (const NewTimeZone &z : new_time_zones) {
        if (z.name.size() != given.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < given.size() && same; i++)
            same = (given[i] & ~0x20) == z.name[i];
        if (same)
            return z.minutes;
    }
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("not a valid time zone"),
                    errdetail("new_time knows AST, ADT, BST, BDT, CST, CDT, EST, EDT, GMT, HST, HDT, MST, MDT, NST, "
                              "PST, PDT, YST and YDT, not \"%.*s\".",
                              static_cast<int>(given.size()), given.data())));
    pg_unreachable();
}

} // namespace
} // namespace velmic::timezones

using namespace velmic::timezones;

// systimestamp(): the current time with its time zone, as Oracle's
// SYSTIMESTAMP (the start of the statement, as sysdate).
VELMIC_FUNCTION(velmic_systimestamp)
{
    PG_RETURN_TIMESTAMPTZ(GetCurrentStatementStartTimestamp());
}

// from_tz(timestamp_value, time_zone_value): the timestamp read in the
// zone named by an offset '[+|-]hh:mi' or a region.
VELMIC_FUNCTION(velmic_from_tz)
{
    PG_RETURN_TIMESTAMPTZ(velmic::formats::instant_in_zone(PG_GETARG_TIMESTAMP(0), velmic::frame::text_arg(fcinfo, 1)));
}

// new_time(date, zone1, zone2): the date and time seen in zone1 as seen in
// zone2, for Oracle's fixed list of North American zones and GMT.
VELMIC_FUNCTION(velmic_new_time)
{
    const int from = new_time_offset(velmic::frame::text_arg(fcinfo, 1));
    const int to = new_time_offset(velmic::frame::text_arg(fcinfo, 2));
    const Timestamp ts = PG_GETARG_TIMESTAMP(0);
    if (TIMESTAMP_NOT_FINITE(ts))
        PG_RETURN_TIMESTAMP(ts);
    const Timestamp r = ts + static_cast<int64>(to - from) * USECS_PER_MINUTE;
    if (!IS_VALID_TIMESTAMP(r))
        ereport(ERROR, (errcode(ERRCODE_DATETIME_VALUE_OUT_OF_RANGE), errmsg("timestamp out of range")));
    PG_RETURN_TIMESTAMP(r);
}

// tz_offset(zone): '+hh:mi' or '-hh:mi', the offset from UTC that a region,
// an offset, SESSIONTIMEZONE or DBTIMEZONE has at the start of the
// statement (daylight saving time included).
VELMIC_FUNCTION(velmic_tz_offset)
{
    std::string_view zone = velmic::frame::text_arg(fcinfo, 0);
    const char *name;
    if (velmic::frame::names_match(zone, "SESSIONTIMEZONE"))
        name = show_timezone();
    else if (velmic::frame::names_match(zone, "DBTIMEZONE"))
        name = velmic::datetime::timezone;
    else
        name = pnstrdup(zone.data(), zone.size());
    const TimestampTz now = GetCurrentStatementStartTimestamp();
    int seconds;
    if (!velmic::formats::read_offset(name, &seconds)) {
        // The instant now names as local time there, against now.
        pg_tz *tz = pg_tzset(name);
        if (tz == nullptr)
            ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("not a valid time zone"),
                            errdetail("\"%s\" is neither an offset nor a time zone region the server knows.", name)));
        const pg_time_t t = timestamptz_to_time_t(now);
        const struct pg_tm *tm = pg_localtime(&t, tz);
        if (tm == nullptr)
            ereport(ERROR, (errcode(ERRCODE_DATETIME_VALUE_OUT_OF_RANGE), errmsg("timestamp out of range")));
        seconds = static_cast<int>(tm->tm_gmtoff);
    }
    const int minutes = (seconds < 0 ? -seconds : seconds) / 60;
    PG_RETURN_TEXT_P(cstring_to_text(psprintf("%c%02d:%02d", seconds < 0 ? '-' : '+', minutes / 60, minutes % 60)));
}

// sys_extract_utc(datetime_with_tz): the UTC date and time of the value; a
// timestamp without zone is taken in the session's time zone.
VELMIC_FUNCTION(velmic_sys_extract_utc)
{
    const TimestampTz t = PG_GETARG_TIMESTAMPTZ(0);
    PG_RETURN_TIMESTAMP(static_cast<Timestamp>(t));
}
