// dbms_assert: quoting of literals and names, and checks that a text is a
// simple or qualified SQL name, an existing schema or an existing relation.

#include "frame/callconv.hpp"
#include "frame/settings.hpp"

extern "C" {
#include "catalog/namespace.h"
#include "lib/stringinfo.h"
#include "catalog/pg_namespace.h"
#include "nodes/primnodes.h"
#include "utils/acl.h"
#include "utils/regproc.h"
}

namespace velmic::dbms_assert {
namespace {

constexpr int ERRCODE_INVALID_SCHEMA_NAME_44 = MAKE_SQLSTATE('4', '4', '0', '0', '1');
constexpr int ERRCODE_INVALID_OBJECT_NAME_44 = MAKE_SQLSTATE('4', '4', '0', '0', '2');
constexpr int ERRCODE_NOT_SIMPLE_SQL_NAME = MAKE_SQLSTATE('4', '4', '0', '0', '3');
constexpr int ERRCODE_NOT_QUALIFIED_SQL_NAME = MAKE_SQLSTATE('4', '4', '0', '0', '4');

// White space as the C library's classification gives it in the C locale.
constexpr bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A byte that may appear in an unquoted name part: ASCII letters, digits and
// underscores, and bytes of multibyte characters, which the server's own
// scanner also takes as identifier characters.
constexpr bool is_name_byte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u >= 0x80;
}

[[noreturn]] void fail(int sqlstate, const char *message)
{
    ereport(ERROR, (errcode(sqlstate), errmsg("%s", message)));
    pg_unreachable();
}

// The argument of a check, refused with the check's error when NULL or empty.
text *checked_arg(FunctionCallInfo fcinfo, int sqlstate, const char *message)
{
    if (PG_ARGISNULL(0))
        fail(sqlstate, message);
    text *t = PG_GETARG_TEXT_PP(0);
    if (VARSIZE_ANY_EXHDR(t) == 0)
        fail(sqlstate, message);
    return t;
}

// True when the zero-terminated text is a chain of name parts separated by
// full stops, each part a quoted name or a run of name bytes.
bool is_qualified_name(const char *p)
{
    while (is_space(*p))
        p++;
    if (*p == '\0')
        return true;
    for (;;) {
        if (*p == '"') {
            p++;
            for (;;) {
                const char *q = strchr(p, '"');
                if (q == nullptr)
                    return false;
                if (q[1] == '"') {
                    p = q + 2;
                    continue;
                }
                p = q + 1;
                break;
            }
        } else {
            const char *start = p;
            while (is_name_byte(*p))
                p++;
            if (p == start)
                return false;
            if (*p != '\0' && *p != '.' && !is_space(*p))
                return false;
        }
        while (is_space(*p))
            p++;
        if (*p == '\0')
            return true;
        if (*p != '.')
            return false;
        p++;
        while (is_space(*p))
            p++;
    }
}

// True when the bytes form one name: a quoted name with every inner quote
// doubled, or a run of name bytes.
bool is_simple_name(std::string_view s)
{
    const std::size_t n = s.size();
    if (s[0] == '"') {
        if (n < 3 || s[n - 1] != '"')
            return false;
        for (std::size_t i = 1; i < n - 1; i++) {
            if (s[i] == '"') {
                if (i + 1 >= n - 1 || s[i + 1] != '"')
                    return false;
                i++;
            }
        }
        return true;
    }
    for (char c : s)
        if (!is_name_byte(c))
            return false;
    return true;
}

// Splits a text into the list of name parts, as the server reads names.
List *qualified_name_list(text *t)
{
    char *str = text_to_cstring(t);
#if PG_VERSION_NUM >= 160000
    return stringToQualifiedNameList(str, nullptr);
#else
    return stringToQualifiedNameList(str);
#endif
}

// True when the current user may use the schema.
bool has_schema_usage(Oid nsp)
{
#if PG_VERSION_NUM >= 160000
    return object_aclcheck(NamespaceRelationId, nsp, GetUserId(), ACL_USAGE) == ACLCHECK_OK;
#else
    return pg_namespace_aclcheck(nsp, GetUserId(), ACL_USAGE) == ACLCHECK_OK;
#endif
}

} // namespace
} // namespace velmic::dbms_assert

using namespace velmic::dbms_assert;

// dbms_assert.enquote_literal(str): the text quoted as a string literal.
// Under velmic.compatibility = oracle it is Oracle's: the quotes inside must
// already be doubled (an unpaired one is a value error), and a value already
// between quotes gets no more.
VELMIC_FUNCTION(dbms_assert_enquote_literal)
{
    if (!velmic::settings::oracle_mode())
        return DirectFunctionCall1(quote_literal, PG_GETARG_DATUM(0));
    std::string_view s = velmic::frame::text_arg(fcinfo, 0);
    const bool quoted = s.size() >= 2 && s.front() == '\'' && s.back() == '\'';
    const std::string_view inner = quoted ? std::string_view(s.data() + 1, s.size() - 2) : s;
    for (std::size_t i = 0; i < inner.size(); i++) {
        if (inner[i] != '\'')
            continue;
        if (i + 1 == inner.size() || inner[i + 1] != '\'')
            ereport(ERROR, (errcode(ERRCODE_DATA_EXCEPTION), errmsg("numeric or value error"),
                            errdetail("The literal has a single quote that is not doubled."),
                            errhint("Double every quote inside the value: REPLACE(v, '''', '''''').")));
        i++;
    }
    StringInfoData out;
    initStringInfo(&out);
    appendStringInfoChar(&out, '\'');
    appendBinaryStringInfo(&out, inner.data(), static_cast<int>(inner.size()));
    appendStringInfoChar(&out, '\'');
    PG_RETURN_TEXT_P(cstring_to_text_with_len(out.data, out.len));
}

// dbms_assert.enquote_name(str, capitalize): the text quoted as a name and,
// when asked, folded to lower case as the server folds unquoted names.
VELMIC_FUNCTION(dbms_assert_enquote_name)
{
    Datum quoted = DirectFunctionCall1(quote_ident, PG_GETARG_DATUM(0));
    if (PG_GETARG_BOOL(1))
        quoted = DirectFunctionCall1Coll(lower, PG_GET_COLLATION(), quoted);
    return quoted;
}

// dbms_assert.noop(str): the text unchanged.
VELMIC_FUNCTION(dbms_assert_noop)
{
    PG_RETURN_TEXT_P(PG_GETARG_TEXT_P_COPY(0));
}

// dbms_assert.qualified_sql_name(str): the text when it is a qualified SQL name.
VELMIC_FUNCTION(dbms_assert_qualified_sql_name)
{
    constexpr const char *message = "string is not qualified SQL name";
    text *t = checked_arg(fcinfo, ERRCODE_NOT_QUALIFIED_SQL_NAME, message);
    if (!is_qualified_name(text_to_cstring(t)))
        fail(ERRCODE_NOT_QUALIFIED_SQL_NAME, message);
    PG_RETURN_TEXT_P(t);
}

// dbms_assert.simple_sql_name(str): the text when it is a simple SQL name.
VELMIC_FUNCTION(dbms_assert_simple_sql_name)
{
    constexpr const char *message = "string is not simple SQL name";
    text *t = checked_arg(fcinfo, ERRCODE_NOT_SIMPLE_SQL_NAME, message);
    if (!is_simple_name(velmic::frame::text_view(reinterpret_cast<varlena *>(t))))
        fail(ERRCODE_NOT_SIMPLE_SQL_NAME, message);
    PG_RETURN_TEXT_P(t);
}

// dbms_assert.schema_name(str): the text when it names a schema the current
// user may use.
VELMIC_FUNCTION(dbms_assert_schema_name)
{
    constexpr const char *message = "invalid schema name";
    text *t = checked_arg(fcinfo, ERRCODE_INVALID_SCHEMA_NAME_44, message);
    List *names = qualified_name_list(t);
    if (list_length(names) != 1)
        fail(ERRCODE_INVALID_SCHEMA_NAME_44, message);
    const Oid nsp = get_namespace_oid(strVal(linitial(names)), true);
    if (!OidIsValid(nsp) || !has_schema_usage(nsp))
        fail(ERRCODE_INVALID_SCHEMA_NAME_44, message);
    PG_RETURN_TEXT_P(t);
}

// dbms_assert.object_name(str): the text when it names an existing relation,
// found through the search path when unqualified.
VELMIC_FUNCTION(dbms_assert_object_name)
{
    constexpr const char *message = "invalid object name";
    text *t = checked_arg(fcinfo, ERRCODE_INVALID_OBJECT_NAME_44, message);
    RangeVar *rv = makeRangeVarFromNameList(qualified_name_list(t));
    if (!OidIsValid(RangeVarGetRelidExtended(rv, NoLock, RVR_MISSING_OK, nullptr, nullptr)))
        fail(ERRCODE_INVALID_OBJECT_NAME_44, message);
    PG_RETURN_TEXT_P(t);
}
