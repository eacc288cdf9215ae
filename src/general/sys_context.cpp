// sys_context('USERENV', ...) and userenv(...): the attributes of the
// session Oracle's USERENV namespace describes.

#include <cstdio>
#include <cstring>
#include <string_view>

#include <sys/socket.h>
#include <unistd.h>

#include "formats/settings.hpp"
#include "frame/text.hpp"
#include "frame/callconv.hpp"
#include "frame/connection.hpp"
#include "frame/settings.hpp"
#include "general/session_info.hpp"

extern "C" {
#include "access/xlog.h"
#include "catalog/namespace.h"
#include "commands/dbcommands.h"
#include "common/ip.h"
#include "mb/pg_wchar.h"
#include "utils/guc.h"
#include "utils/lsyscache.h"
}

namespace velmic::general {
namespace {

// The USERENV attributes this server can answer.
enum class Attr {
    session_user,
    current_user,
    current_schema,
    current_schemaid,
    session_userid,
    current_userid,
    db_name,
    sessionid,
    sid,
    host,
    ip_address,
    os_user,
    module,
    action,
    client_info,
    client_identifier,
    nls_date_format,
    lang,
    language,
    instance_name,
    instance,
    server_host,
    isdba,
    client_program_name,
    nls_date_language,
    service_name,
    database_role,
    network_protocol,
    fixed, // the same value in every session, or NULL: AttrName::fixed
};

struct AttrName {
    std::string_view name;
    Attr attr;
    bool in_userenv;             // also answered by the legacy userenv()
    const char *fixed = nullptr; // value of an Attr::fixed attribute; nullptr is NULL
};

constexpr AttrName attr_names[] = {
    {"SESSION_USER", Attr::session_user, false},
    {"CURRENT_USER", Attr::current_user, false},
    {"CURRENT_SCHEMA", Attr::current_schema, false},
    {"CURRENT_SCHEMAID", Attr::current_schemaid, false},
    {"SESSION_USERID", Attr::session_userid, false},
    {"CURRENT_USERID", Attr::current_userid, false},
    {"DB_NAME", Attr::db_name, false},
    {"SESSIONID", Attr::sessionid, true},
    {"SID", Attr::sid, true},
    {"HOST", Attr::host, false},
    {"IP_ADDRESS", Attr::ip_address, false},
    {"OS_USER", Attr::os_user, false},
    {"MODULE", Attr::module, false},
    {"ACTION", Attr::action, false},
    {"CLIENT_INFO", Attr::client_info, true},
    {"CLIENT_IDENTIFIER", Attr::client_identifier, false},
    {"NLS_DATE_FORMAT", Attr::nls_date_format, false},
    {"LANG", Attr::lang, true},
    {"LANGUAGE", Attr::language, true},
    {"INSTANCE_NAME", Attr::instance_name, false},
    {"INSTANCE", Attr::instance, true},
    {"SERVER_HOST", Attr::server_host, false},
    {"ISDBA", Attr::isdba, true},
    {"CLIENT_PROGRAM_NAME", Attr::client_program_name, false},
    {"SERVICE_NAME", Attr::service_name, false},
    {"DB_UNIQUE_NAME", Attr::db_name, false},
    {"CON_NAME", Attr::db_name, false},
    {"DATABASE_ROLE", Attr::database_role, false},
    {"NETWORK_PROTOCOL", Attr::network_protocol, false},
    {"AUTHENTICATED_IDENTITY", Attr::session_user, false},
    {"TERMINAL", Attr::fixed, true},
    // Oracle's settings where velmic keeps Oracle's defaults.
    {"NLS_TERRITORY", Attr::fixed, false, "AMERICA"},
    {"NLS_CALENDAR", Attr::fixed, false, "GREGORIAN"},
    {"NLS_CURRENCY", Attr::fixed, false, "$"},
    {"NLS_DATE_LANGUAGE", Attr::nls_date_language, false},
    {"NLS_SORT", Attr::fixed, false, "BINARY"},
    {"SESSION_DEFAULT_COLLATION", Attr::fixed, false, "USING_NLS_COMP"},
    {"PLATFORM_SLASH", Attr::fixed, false, "/"},
    {"CON_ID", Attr::fixed, false, "0"},
    {"IDENTIFICATION_TYPE", Attr::fixed, false, "LOCAL"},
    {"SCHEDULER_JOB", Attr::fixed, false, "N"},
    {"IS_APPLICATION_ROOT", Attr::fixed, false, "NO"},
    {"IS_APPLICATION_PDB", Attr::fixed, false, "NO"},
    {"IS_DG_ROLLING_UPGRADE", Attr::fixed, false, "FALSE"},
    {"DRAIN_STATUS", Attr::fixed, false, "NONE"},
    // Attributes Oracle documents that have no equivalent here: NULL, as
    // Oracle returns for an attribute without a value in the session.
    {"AUDITED_CURSORID", Attr::fixed, false},
    {"AUTHENTICATION_DATA", Attr::fixed, false},
    {"AUTHENTICATION_METHOD", Attr::fixed, false},
    {"AUTHENTICATION_TYPE", Attr::fixed, false},
    {"BG_JOB_ID", Attr::fixed, false},
    {"CDB_DOMAIN", Attr::fixed, false},
    {"CDB_NAME", Attr::fixed, false},
    {"CLOUD_SERVICE", Attr::fixed, false},
    {"CURRENT_BIND", Attr::fixed, false},
    {"CURRENT_EDITION_ID", Attr::fixed, false},
    {"CURRENT_EDITION_NAME", Attr::fixed, false},
    {"CURRENT_SQL", Attr::fixed, false},
    {"CURRENT_SQL1", Attr::fixed, false},
    {"CURRENT_SQL2", Attr::fixed, false},
    {"CURRENT_SQL3", Attr::fixed, false},
    {"CURRENT_SQL4", Attr::fixed, false},
    {"CURRENT_SQL5", Attr::fixed, false},
    {"CURRENT_SQL6", Attr::fixed, false},
    {"CURRENT_SQL7", Attr::fixed, false},
    {"CURRENT_SQL_LENGTH", Attr::fixed, false},
    {"DB_DOMAIN", Attr::fixed, false},
    {"DB_SUPPLEMENTAL_LOG_LEVEL", Attr::fixed, false},
    {"DBLINK_INFO", Attr::fixed, false},
    {"ENTERPRISE_IDENTITY", Attr::fixed, false},
    {"ENTRYID", Attr::fixed, true},
    {"EXTERNAL_NAME", Attr::fixed, false},
    {"FG_JOB_ID", Attr::fixed, false},
    {"GLOBAL_CONTEXT_MEMORY", Attr::fixed, false},
    {"GLOBAL_UID", Attr::fixed, false},
    {"LDAP_SERVER_TYPE", Attr::fixed, false},
    {"ORACLE_HOME", Attr::fixed, false},
    {"POLICY_INVOKER", Attr::fixed, false},
    {"PROXY_ENTERPRISE_IDENTITY", Attr::fixed, false},
    {"PROXY_USER", Attr::fixed, false},
    {"PROXY_USERID", Attr::fixed, false},
    {"SESSION_EDITION_ID", Attr::fixed, false},
    {"SESSION_EDITION_NAME", Attr::fixed, false},
    {"STATEMENTID", Attr::fixed, false},
    {"UNIFIED_AUDIT_SESSIONID", Attr::fixed, false},
};

[[noreturn]] void invalid_parameter(std::string_view given)
{
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid USERENV parameter"),
                    errdetail("\"%.*s\" is not a USERENV attribute this server provides.",
                              static_cast<int>(given.size()), given.data())));
}

// Looks up an attribute name; userenv() accepts only its own short list.
[[nodiscard]] const AttrName &find_attr(std::string_view given, bool legacy)
{
    for (const AttrName &a : attr_names)
        if ((!legacy || a.in_userenv) && velmic::frame::names_match(given, a.name))
            return a;
    invalid_parameter(given);
}

// The server's host name up to its first dot, or nullptr.
[[nodiscard]] char *short_host_name()
{
    char buf[256];
    if (gethostname(buf, sizeof(buf)) != 0)
        return nullptr;
    buf[sizeof(buf) - 1] = '\0';
    if (char *dot = strchr(buf, '.'))
        *dot = '\0';
    return pstrdup(buf);
}

// True when the session came over a network socket (not a Unix socket,
// not a background process).
[[nodiscard]] bool network_client()
{
    return MyProcPort != nullptr && MyProcPort->raddr.addr.ss_family != AF_UNIX &&
           MyProcPort->raddr.addr.ss_family != 0;
}

// The client's address in numeric form, or nullptr for local sessions.
[[nodiscard]] char *client_ip()
{
    if (!network_client())
        return nullptr;
    char host[NI_MAXHOST];
    if (pg_getnameinfo_all(&MyProcPort->raddr.addr, MyProcPort->raddr.salen, host, sizeof(host), nullptr, 0,
                           NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return nullptr;
    clean_ipv6_addr(MyProcPort->raddr.addr.ss_family, host);
    return pstrdup(host);
}

// Oracle's name for the database's character set where one corresponds.
[[nodiscard]] const char *charset_name()
{
    switch (GetDatabaseEncoding()) {
    case PG_UTF8:
        return "AL32UTF8";
    case PG_LATIN1:
        return "WE8ISO8859P1";
    case PG_LATIN9:
        return "WE8ISO8859P15";
    case PG_SQL_ASCII:
        return "US7ASCII";
    case PG_WIN1252:
        return "WE8MSWIN1252";
    case PG_EUC_JP:
        return "JA16EUC";
    default:
        return GetDatabaseEncodingName();
    }
}

[[nodiscard]] char *oid_text(Oid oid)
{
    return psprintf("%u", oid);
}

// The value of one attribute for this session, or nullptr (NULL).
[[nodiscard]] char *attr_value(const AttrName &entry)
{
    const Attr attr = entry.attr;
    switch (attr) {
    case Attr::fixed:
        return entry.fixed == nullptr ? nullptr : pstrdup(entry.fixed);
    case Attr::nls_date_language: {
        const char *v = GetConfigOption("velmic.nls_date_language", true, false);
        char *upper = pstrdup(v == nullptr ? "american" : v);
        for (char *c = upper; *c != '\0'; c++)
            *c = pg_ascii_toupper(static_cast<unsigned char>(*c));
        return upper;
    }
    case Attr::client_program_name:
        return application_name == nullptr || application_name[0] == '\0' ? nullptr : pstrdup(application_name);
    case Attr::service_name:
        return get_database_name(MyDatabaseId);
    case Attr::database_role:
        return pstrdup(RecoveryInProgress() ? "PHYSICAL STANDBY" : "PRIMARY");
    case Attr::network_protocol:
        return network_client() ? pstrdup("tcp") : nullptr;
    case Attr::session_user:
        return GetUserNameFromId(GetSessionUserId(), false);
    case Attr::current_user:
        return GetUserNameFromId(GetUserId(), false);
    case Attr::current_schema:
    case Attr::current_schemaid: {
        List *path = fetch_search_path(false);
        if (path == NIL)
            return nullptr;
        const Oid nsp = linitial_oid(path);
        return attr == Attr::current_schema ? get_namespace_name(nsp) : oid_text(nsp);
    }
    case Attr::session_userid:
        return oid_text(GetSessionUserId());
    case Attr::current_userid:
        return oid_text(GetUserId());
    case Attr::db_name:
        return get_database_name(MyDatabaseId);
    case Attr::sessionid:
        // Start time and process id together name the session uniquely
        // over the server's life; process ids stay below 2^22.
        return psprintf(INT64_FORMAT, static_cast<int64>(MyStartTime) * 4194304 + MyProcPid);
    case Attr::sid:
        return psprintf("%d", MyProcPid);
    case Attr::host:
        if (!network_client())
            return short_host_name();
        return pstrdup(MyProcPort->remote_hostname != nullptr ? MyProcPort->remote_hostname : MyProcPort->remote_host);
    case Attr::ip_address:
        return client_ip();
    case Attr::os_user: {
        const char *user = velmic::frame::client_os_user();
        return user == nullptr ? nullptr : pstrdup(user);
    }
    case Attr::module:
    case Attr::action:
    case Attr::client_info:
    case Attr::client_identifier: {
        const char *v = attr == Attr::module        ? velmic::session_info::module()
                        : attr == Attr::action      ? velmic::session_info::action()
                        : attr == Attr::client_info ? velmic::session_info::client_info()
                                                    : velmic::session_info::client_identifier();
        return v == nullptr ? nullptr : pstrdup(v);
    }
    case Attr::nls_date_format: {
        const char *fmt = velmic::formats::nls_date_format;
        return fmt == nullptr || fmt[0] == '\0' ? nullptr : pstrdup(fmt);
    }
    case Attr::lang:
        return pstrdup("US");
    case Attr::language:
        return psprintf("AMERICAN_AMERICA.%s", charset_name());
    case Attr::instance_name: {
        const char *name = GetConfigOption("cluster_name", true, false);
        return name == nullptr || name[0] == '\0' ? nullptr : pstrdup(name);
    }
    case Attr::instance:
        return pstrdup("1");
    case Attr::server_host:
        return short_host_name();
    case Attr::isdba:
        return pstrdup(superuser() ? "TRUE" : "FALSE");
    }
    return nullptr;
}

// Returns an attribute value cut to at most max_bytes whole characters.
Datum return_attr(FunctionCallInfo fcinfo, const AttrName &attr, int max_bytes)
{
    char *value = attr_value(attr);
    if (value == nullptr)
        PG_RETURN_NULL();
    const int len = static_cast<int>(strlen(value));
    const int keep = len <= max_bytes ? len : pg_mbcliplen(value, len, max_bytes);
    PG_RETURN_TEXT_P(cstring_to_text_with_len(value, keep));
}

// sys_context(namespace, parameter [, length]).
Datum sys_context_call(FunctionCallInfo fcinfo)
{
    constexpr int default_length = 256;
    constexpr int max_length = 4000;
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        PG_RETURN_NULL();
    const std::string_view ns = velmic::frame::text_arg(fcinfo, 0);
    const std::string_view param = velmic::frame::text_arg(fcinfo, 1);
    if (!velmic::frame::names_match(ns, "USERENV"))
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                        errmsg("context namespace \"%.*s\" is not supported", static_cast<int>(ns.size()), ns.data()),
                        errhint("Only the namespace USERENV is provided.")));
    int length = default_length;
    // Oracle ignores a length outside 1..4000 and keeps the default.
    if (PG_NARGS() > 2 && !PG_ARGISNULL(2)) {
        const int32 asked = PG_GETARG_INT32(2);
        if (asked >= 1 && asked <= max_length)
            length = asked;
    }
    return return_attr(fcinfo, find_attr(param, false), length);
}

} // namespace
} // namespace velmic::general

using namespace velmic::general;

// sys_context(namespace, parameter [, length]).
VELMIC_ALIAS(ora_sys_context, sys_context_call)
VELMIC_ALIAS(ora_sys_context_len, sys_context_call)

// userenv(parameter): the legacy form with its shorter attribute list.
VELMIC_FUNCTION(ora_userenv)
{
    return return_attr(fcinfo, find_attr(velmic::frame::text_arg(fcinfo, 0), true), 256);
}
