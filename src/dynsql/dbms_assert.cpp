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

// Under velmic.compatibility = oracle, Oracle's unquoted names: a letter
// first (multibyte characters count as letters), then letters, digits, _
// and $. Oracle also allows # after the first character, but the server
// reads # as an operator, so a name holding it would not read back as one
// name in the SQL it is spliced into; it must be quoted.
constexpr bool is_oracle_name_start(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0x80;
}

constexpr bool is_oracle_name_byte(char c)
{
    return is_oracle_name_start(c) || (c >= '0' && c <= '9') || c == '_' || c == '$';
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

// Under oracle: the length of the Oracle simple name at the start of s (a
// quoted name with inner quotes doubled, or an unquoted one), or 0 when s
// does not start with one.
std::size_t oracle_name_length(std::string_view s)
{
    if (s.empty())
        return 0;
    if (s[0] == '"') {
        for (std::size_t i = 1; i < s.size(); i++) {
            if (s[i] != '"')
                continue;
            if (i + 1 < s.size() && s[i + 1] == '"') {
                i++;
                continue;
            }
            return i >= 2 ? i + 1 : 0;
        }
        return 0;
    }
    if (!is_oracle_name_start(s[0]))
        return 0;
    std::size_t i = 1;
    while (i < s.size() && is_oracle_name_byte(s[i]))
        i++;
    return i;
}

// The part of s from position i on (i at most its size).
std::string_view rest(std::string_view s, std::size_t i)
{
    return {s.data() + i, s.size() - i};
}

// Skips white space from position i of s.
std::size_t skip_space(std::string_view s, std::size_t i)
{
    while (i < s.size() && is_space(s[i]))
        i++;
    return i;
}

// Under oracle: one simple name with any white space around it.
bool is_oracle_simple_name(std::string_view s)
{
    const std::size_t start = skip_space(s, 0);
    const std::size_t n = oracle_name_length(rest(s, start));
    return n > 0 && skip_space(s, start + n) == s.size();
}

// Under oracle, Oracle's grammar: local names joined by full stops, then
// optionally @ and a database link (itself such a chain, optionally
// followed by @ and a connection name); white space around the parts.
bool is_oracle_qualified_name(std::string_view s)
{
    std::size_t i = skip_space(s, 0);
    int links = 0;
    for (;;) {
        const std::size_t n = oracle_name_length(rest(s, i));
        if (n == 0)
            return false;
        i = skip_space(s, i + n);
        if (i == s.size())
            return true;
        if (s[i] == '@') {
            if (++links > 2)
                return false;
        } else if (s[i] != '.' || links == 2) {
            return false;
        }
        i = skip_space(s, i + 1);
    }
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

// The server splits a name list more loosely than its SQL scanner reads
// names: an unquoted part runs to the next blank or full stop, so a schema
// or relation named "t;drop" would pass the catalog checks and return text
// that is not a name in SQL. The checks that return their input for SQL
// first require the shape of a qualified SQL name.
void refuse_unless_sql_name(text *t, int sqlstate, const char *message)
{
    const char *str = text_to_cstring(t);
    if (!is_qualified_name(str))
        fail(sqlstate, message);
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
// between quotes gets no more. Oracle has no backslash escapes, so a value
// holding a backslash gets the escape-string form with every backslash
// doubled, as quote_literal does: the server then reads the backslashes as
// written whatever standard_conforming_strings says.
VELMIC_FUNCTION(dbms_assert_enquote_literal)
{
    if (!velmic::settings::oracle_mode())
        return DirectFunctionCall1(quote_literal, PG_GETARG_DATUM(0));
    std::string_view s = velmic::frame::text_arg(fcinfo, 0);
    const bool quoted = s.size() >= 2 && s.front() == '\'' && s.back() == '\'';
    const std::string_view inner = quoted ? std::string_view(s.data() + 1, s.size() - 2) : s;
    bool backslash = false;
    for (std::size_t i = 0; i < inner.size(); i++) {
        if (inner[i] == '\\')
            backslash = true;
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
    if (backslash)
        appendStringInfoChar(&out, 'E');
    appendStringInfoChar(&out, '\'');
    for (char c : inner) {
        if (c == '\\')
            appendStringInfoChar(&out, '\\');
        appendStringInfoChar(&out, c);
    }
    appendStringInfoChar(&out, '\'');
    PG_RETURN_TEXT_P(cstring_to_text_with_len(out.data, out.len));
}

// dbms_assert.enquote_name(str, capitalize): the text quoted as a name and,
// when asked, folded to lower case as the server folds unquoted names.
// Under oracle it is Oracle's: a name already in double quotes is kept as
// it is, any other is upper-cased when asked and put in double quotes; a
// quote inside that is not doubled is refused, so the result is always one
// quoted name.
VELMIC_FUNCTION(dbms_assert_enquote_name)
{
    if (!velmic::settings::oracle_mode()) {
        Datum quoted = DirectFunctionCall1(quote_ident, PG_GETARG_DATUM(0));
        if (PG_GETARG_BOOL(1))
            quoted = DirectFunctionCall1Coll(lower, PG_GET_COLLATION(), quoted);
        return quoted;
    }
    constexpr const char *message = "string is not simple SQL name";
    std::string_view s = velmic::frame::text_arg(fcinfo, 0);
    const bool quoted = s.size() >= 2 && s.front() == '"' && s.back() == '"';
    const std::string_view inner = quoted ? std::string_view(s.data() + 1, s.size() - 2) : s;
    for (std::size_t i = 0; i < inner.size(); i++) {
        if (inner[i] != '"')
            continue;
        if (i + 1 == inner.size() || inner[i + 1] != '"')
            fail(ERRCODE_NOT_SIMPLE_SQL_NAME, message);
        i++;
    }
    if (quoted)
        PG_RETURN_TEXT_P(PG_GETARG_TEXT_P_COPY(0));
    Datum name = PointerGetDatum(velmic::frame::make_text(inner));
    if (PG_GETARG_BOOL(1))
        name = DirectFunctionCall1Coll(upper, PG_GET_COLLATION(), name);
    const std::string_view folded = velmic::frame::text_view(reinterpret_cast<varlena *>(DatumGetPointer(name)));
    // the case mapping never makes a quote, but the result must be one name
    for (std::size_t i = 0; i < folded.size(); i++)
        if (folded[i] == '"')
            fail(ERRCODE_NOT_SIMPLE_SQL_NAME, message);
    StringInfoData out;
    initStringInfo(&out);
    appendStringInfoChar(&out, '"');
    appendBinaryStringInfo(&out, folded.data(), static_cast<int>(folded.size()));
    appendStringInfoChar(&out, '"');
    PG_RETURN_TEXT_P(cstring_to_text_with_len(out.data, out.len));
}

// dbms_assert.noop(str): the text unchanged.
VELMIC_FUNCTION(dbms_assert_noop)
{
    PG_RETURN_TEXT_P(PG_GETARG_TEXT_P_COPY(0));
}

// dbms_assert.qualified_sql_name(str): the text when it is a qualified SQL
// name; under oracle by Oracle's grammar, database links included.
VELMIC_FUNCTION(dbms_assert_qualified_sql_name)
{
    constexpr const char *message = "string is not qualified SQL name";
    text *t = checked_arg(fcinfo, ERRCODE_NOT_QUALIFIED_SQL_NAME, message);
    const bool ok = velmic::settings::oracle_mode()
                        ? is_oracle_qualified_name(velmic::frame::text_view(reinterpret_cast<varlena *>(t)))
                        : is_qualified_name(text_to_cstring(t));
    if (!ok)
        fail(ERRCODE_NOT_QUALIFIED_SQL_NAME, message);
    PG_RETURN_TEXT_P(t);
}

// dbms_assert.simple_sql_name(str): the text when it is a simple SQL name;
// under oracle by Oracle's rules (white space around it allowed, a letter
// first).
VELMIC_FUNCTION(dbms_assert_simple_sql_name)
{
    constexpr const char *message = "string is not simple SQL name";
    text *t = checked_arg(fcinfo, ERRCODE_NOT_SIMPLE_SQL_NAME, message);
    const std::string_view s = velmic::frame::text_view(reinterpret_cast<varlena *>(t));
    if (!(velmic::settings::oracle_mode() ? is_oracle_simple_name(s) : is_simple_name(s)))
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
    refuse_unless_sql_name(t, ERRCODE_INVALID_SCHEMA_NAME_44, message);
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
    refuse_unless_sql_name(t, ERRCODE_INVALID_OBJECT_NAME_44, message);
    if (!OidIsValid(RangeVarGetRelidExtended(rv, NoLock, RVR_MISSING_OK, nullptr, nullptr)))
        fail(ERRCODE_INVALID_OBJECT_NAME_44, message);
    PG_RETURN_TEXT_P(t);
}
