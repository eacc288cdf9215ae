// dbms_session.unique_session_id and dbms_session.set_nls.

#include <string_view>

#include "frame/text.hpp"
#include "frame/callconv.hpp"

extern "C" {
#include "utils/guc.h"
}

namespace velmic::sessions {
namespace {

[[nodiscard]] std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The value as ALTER SESSION would read it: a quoted literal loses its
// quotes (and '' inside it becomes '); anything else is taken as written.
[[nodiscard]] char *literal_value(std::string_view v)
{
    v = trimmed(v);
    if (v.size() < 2 || v.front() != '\'' || v.back() != '\'')
        return pnstrdup(v.data(), v.size());
    v = std::string_view(v.data() + 1, v.size() - 2);
    StringInfoData buf;
    initStringInfo(&buf);
    for (std::size_t i = 0; i < v.size(); i++) {
        if (v[i] == '\'') {
            if (i + 1 >= v.size() || v[i + 1] != '\'')
                ereport(ERROR, (errcode(ERRCODE_SYNTAX_ERROR), errmsg("quoted string not properly terminated")));
            i++;
        }
        appendStringInfoChar(&buf, v[i]);
    }
    return buf.data;
}

// Oracle's session NLS parameters that velmic has no setting for.
constexpr std::string_view unsupported_nls[] = {
    "NLS_TERRITORY",
    "NLS_CALENDAR",
    "NLS_CURRENCY",
    "NLS_ISO_CURRENCY",
    "NLS_DUAL_CURRENCY",
    "NLS_NUMERIC_CHARACTERS",
    "NLS_SORT",
    "NLS_COMP",
    "NLS_LENGTH_SEMANTICS",
    "NLS_NCHAR_CONV_EXCP",
    "NLS_TIMESTAMP_FORMAT",
    "NLS_TIMESTAMP_TZ_FORMAT",
    "NLS_TIME_FORMAT",
    "NLS_TIME_TZ_FORMAT",
};

} // namespace
} // namespace velmic::sessions

using namespace velmic::sessions;

// dbms_session.unique_session_id(): a name of the session that no other
// session connected at the same time has (process id and start time in
// hex), the same for every call in the session.
VELMIC_FUNCTION(dbms_session_unique_session_id)
{
    PG_RETURN_TEXT_P(cstring_to_text(
        psprintf("%06X%08X", static_cast<unsigned>(MyProcPid) & 0xFFFFFFu, static_cast<uint32>(MyStartTime))));
}

// dbms_session.set_nls(param, value): ALTER SESSION SET param = value for
// the NLS parameters velmic has (NLS_DATE_FORMAT, kept in
// velmic.nls_date_format; NLS_DATE_LANGUAGE and NLS_LANGUAGE, kept in
// velmic.nls_date_language); the value is written as in the statement, a
// text value with its own quotes ('''DD-MON-YY''').
VELMIC_FUNCTION(dbms_session_set_nls)
{
    if (PG_ARGISNULL(0))
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid option for ALTER SESSION"),
                        errdetail("The parameter name is NULL.")));
    const std::string_view param = trimmed(velmic::frame::text_arg(fcinfo, 0));
    if (param.size() < 3 || !velmic::frame::equals_name(std::string_view(param.data(), 3), "NLS"))
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid option for ALTER SESSION"),
                        errdetail("dbms_session.set_nls sets only parameters whose names begin with NLS.")));
    if (velmic::frame::equals_name(param, "NLS_DATE_FORMAT")) {
        const char *value = PG_ARGISNULL(1) ? "" : literal_value(velmic::frame::text_arg(fcinfo, 1));
        (void) set_config_option("velmic.nls_date_format", value, PGC_USERSET, PGC_S_SESSION, GUC_ACTION_SET, true, 0,
                                 false);
        PG_RETURN_VOID();
    }
    if (velmic::frame::equals_name(param, "NLS_DATE_LANGUAGE") || velmic::frame::equals_name(param, "NLS_LANGUAGE")) {
        // The language part of NLS_LANGUAGE is the date language too.
        const char *value = PG_ARGISNULL(1) ? "" : literal_value(velmic::frame::text_arg(fcinfo, 1));
        (void) set_config_option("velmic.nls_date_language", value, PGC_USERSET, PGC_S_SESSION, GUC_ACTION_SET, true, 0,
                                 false);
        PG_RETURN_VOID();
    }
    for (std::string_view known : unsupported_nls)
        if (velmic::frame::equals_name(param, known))
            ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
                            errmsg("NLS parameter %.*s is not supported", static_cast<int>(param.size()), param.data()),
                            errhint("velmic keeps NLS_DATE_FORMAT, NLS_DATE_LANGUAGE and NLS_LANGUAGE.")));
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid option for ALTER SESSION"),
                    errdetail("\"%.*s\" is not an NLS parameter.", static_cast<int>(param.size()), param.data())));
    PG_RETURN_VOID();
}
