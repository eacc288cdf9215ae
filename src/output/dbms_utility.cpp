// dbms_utility: the current call stack of procedural frames as text,
// clocks in hundredths of a second, name lists and hashing.

#include <cstring>
#include <string_view>

#include <sys/resource.h>
#include <sys/time.h>

#include "frame/callconv.hpp"
#include "frame/settings.hpp"

extern "C" {
#include "catalog/pg_proc.h"
#include "catalog/pg_type.h"
#include "common/hashfn.h"
#include "common/keywords.h"
#include "mb/pg_wchar.h"
#include "parser/scanner.h"
#include "utils/builtins.h"
#include "utils/lsyscache.h"
#include "utils/array.h"
#include "utils/guc.h"
#include "utils/regproc.h"
}

namespace velmic::utility {
namespace {

enum class Layout : char { o = 'o', p = 'p', s = 's' };

// Runs the server's error-context callbacks into a report that is opened
// but never raised, and returns the context lines they produced (innermost
// first), or nullptr when there are none.
char *collect_context()
{
    MemoryContext caller = CurrentMemoryContext;
    if (!errstart(ERROR, TEXTDOMAIN))
        return nullptr;
    MemoryContextSwitchTo(caller);
    for (ErrorContextCallback *cb = error_context_stack; cb != nullptr; cb = cb->previous)
        cb->callback(cb->arg);
    ErrorData *edata = CopyErrorData();
    FlushErrorState();
    return edata->context;
}

// Appends one call-stack line in the chosen layout.
void append_frame(StringInfo out, Layout layout, Oid handle, const char *lineno, const char *name)
{
    switch (layout) {
    case Layout::o:
        appendStringInfo(out, "%8x    %5s  function %s", handle, lineno, name);
        break;
    case Layout::p:
        appendStringInfo(out, "%8d    %5s  function %s", static_cast<int>(handle), lineno, name);
        break;
    case Layout::s:
        appendStringInfo(out, "%d,%s,%s", static_cast<int>(handle), lineno, name);
        break;
    }
}

// Oracle cuts the texts of format_call_stack and format_error_stack to
// this many bytes.
constexpr int oracle_stack_limit = 2000;

// The length of the function signature at the start of s as the server
// writes it in a context line (names quoted where needed, then the argument
// types in parentheses), or 0 when s does not start with one. Quoted names
// may hold anything, parentheses and blanks included.
[[nodiscard]] std::size_t signature_length(std::string_view s)
{
    int depth = 0;
    for (std::size_t i = 0; i < s.size(); i++) {
        const char c = s[i];
        if (c == '"') {
            for (i++; i < s.size(); i++) {
                if (s[i] != '"')
                    continue;
                if (i + 1 < s.size() && s[i + 1] == '"')
                    i++;
                else
                    break;
            }
            if (i >= s.size())
                return 0;
        } else if (c == '(') {
            depth++;
        } else if (c == ')') {
            if (--depth == 0)
                return i + 1;
            if (depth < 0)
                return 0;
        } else if (c == ' ' && depth == 0) {
            return 0;
        }
    }
    return 0;
}

// The function a signature names, or InvalidOid when none does (it may
// have been dropped while it runs); never an error.
[[nodiscard]] Oid function_oid(const char *signature)
{
    LOCAL_FCINFO(call, 1);
    InitFunctionCallInfoData(*call, nullptr, 1, InvalidOid, nullptr, nullptr);
    call->args[0].value = PointerGetDatum(cstring_to_text(signature));
    call->args[0].isnull = false;
    const Datum result = to_regprocedure(call);
    return call->isnull ? InvalidOid : DatumGetObjectId(result);
}

// One frame of the call stack as read from a context line.
struct Frame {
    bool plpgsql;
    Oid handle;
    char *lineno;
    char *name;
};

// Reads one context line: the function it names (its signature and
// identifier) and its line number.
Frame parse_frame(std::string_view line, bool oracle)
{
    constexpr std::string_view plpgsql = "PL/pgSQL function ";
    constexpr std::string_view line_word = " line ";

    Frame f = {false, InvalidOid, pstrdup(""), pstrdup("anonymous object")};
    if (!line.starts_with(plpgsql))
        return f;
    f.plpgsql = true;
    const std::string_view rest(line.data() + plpgsql.size(), line.size() - plpgsql.size());
    std::size_t scan = 0;
    if (const std::size_t n = signature_length(rest); n > 0) {
        f.name = pnstrdup(rest.data(), n);
        f.handle = function_oid(f.name);
        scan = n;
        // velmic's layouts show a name that starts quoted as the text
        // inside its first quotes, without a handle
        if (!oracle && rest[0] == '"') {
            f.name = pnstrdup(rest.data() + 1, rest.find('"', 1) - 1);
            f.handle = InvalidOid;
        }
    }
    if (std::size_t l = rest.find(line_word, scan); l != std::string_view::npos) {
        const std::size_t start = l + line_word.size();
        std::size_t end = start;
        while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9')
            end++;
        f.lineno = pnstrdup(rest.data() + start, end - start);
    }
    return f;
}

// Appends a frame as Oracle prints it: handle, line number in a field of
// ten, and the kind and name of the unit.
void append_oracle_frame(StringInfo out, const Frame &f)
{
    appendStringInfo(out, "0x%x%10s  ", f.handle, f.lineno);
    if (!OidIsValid(f.handle)) {
        appendStringInfoString(out, "anonymous block\n");
        return;
    }
    const char *nsp = get_namespace_name(get_func_namespace(f.handle));
    const char *name = get_func_name(f.handle);
    appendStringInfo(out, "%s %s.%s\n", get_func_prokind(f.handle) == PROKIND_PROCEDURE ? "procedure" : "function",
                     nsp != nullptr ? nsp : "", name != nullptr ? name : "");
}

// Formats the current call stack in the chosen layout. Under
// velmic.compatibility = oracle the default layout is Oracle's: its header,
// PL/pgSQL frames only, each line ended, at most 2000 bytes.
text *format_call_stack(Layout layout)
{
    const bool oracle = layout == Layout::o && velmic::settings::oracle_mode();
    StringInfoData out;
    initStringInfo(&out);
    if (oracle)
        appendStringInfoString(&out, "----- PL/SQL Call Stack -----\n"
                                     "  object      line  object\n"
                                     "  handle    number  name\n");
    else if (layout == Layout::o)
        appendStringInfoString(&out, "----- PL/pgSQL Call Stack -----\n"
                                     "  object     line  object\n"
                                     "  handle   number  name\n");

    const char *context = collect_context();
    if (context != nullptr && context[0] != '\0') {
        std::string_view rest(context);
        for (bool first = true;; first = false) {
            CHECK_FOR_INTERRUPTS();
            const std::size_t nl = rest.find('\n');
            std::string_view line(rest.data(), nl == std::string_view::npos ? rest.size() : nl);
            const Frame f = parse_frame(line, oracle);
            if (oracle) {
                if (f.plpgsql)
                    append_oracle_frame(&out, f);
            } else {
                if (!first)
                    appendStringInfoChar(&out, '\n');
                append_frame(&out, layout, f.handle, f.lineno, f.name);
            }
            if (nl == std::string_view::npos)
                break;
            rest.remove_prefix(nl + 1);
            if (rest.empty())
                break;
        }
    }
    if (oracle && out.len > oracle_stack_limit)
        out.len = pg_mbcliplen(out.data, out.len, oracle_stack_limit);
    return velmic::frame::make_text({out.data, static_cast<std::size_t>(out.len)});
}

// True for a byte that may start an unquoted name (letters, and every
// byte of a multi-byte character, as the server's scanner allows).
[[nodiscard]] bool name_start(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}

[[nodiscard]] bool name_part(unsigned char c)
{
    return name_start(c) || (c >= '0' && c <= '9') || c == '$' || c == '#';
}

[[noreturn]] void list_invalid(const char *list, std::size_t near)
{
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                    list[near] == '\0' ? errmsg("comma-separated list invalid at its end")
                                       : errmsg("comma-separated list invalid near %s", list + near)));
}

// True when the bytes are one of the server's reserved words, which
// Oracle's name lists refuse as names.
[[nodiscard]] bool is_reserved_word(const char *start, std::size_t len)
{
    char *word = pnstrdup(start, len);
    const int kw = ScanKeywordLookup(word, &ScanKeywords);
    pfree(word);
    return kw >= 0 && ScanKeywordCategories[kw] == RESERVED_KEYWORD;
}

// Checks one entry of a name list: blanks, then one to three names joined
// by full stops, optionally @ and a database link name, then blanks; a
// name is unquoted or in double quotes. Under velmic.compatibility =
// oracle, as Oracle's name lists: unquoted names of ASCII characters only,
// and an entry that is only a reserved word is refused. Returns the
// position after the entry (at a comma or the end).
[[nodiscard]] std::size_t check_entry(const char *list, std::size_t len, std::size_t pos)
{
    const bool oracle = velmic::settings::oracle_mode();
    auto skip_blanks = [&] {
        while (pos < len && (list[pos] == ' ' || list[pos] == '\t' || list[pos] == '\n' || list[pos] == '\r'))
            pos++;
    };
    // returns whether the name was unquoted
    auto one_name = [&] {
        if (pos < len && list[pos] == '"') {
            const std::size_t start = ++pos;
            while (pos < len && list[pos] != '"')
                pos++;
            if (pos >= len || pos == start)
                list_invalid(list, start - 1);
            pos++;
            return false;
        }
        if (pos >= len || !name_start(static_cast<unsigned char>(list[pos])))
            list_invalid(list, pos);
        while (pos < len && name_part(static_cast<unsigned char>(list[pos]))) {
            if (oracle && static_cast<unsigned char>(list[pos]) >= 0x80)
                list_invalid(list, pos);
            pos++;
        }
        return true;
    };
    skip_blanks();
    const std::size_t first = pos;
    const bool unquoted = one_name();
    const std::size_t first_end = pos;
    bool single = true;
    for (int parts = 1; pos < len && list[pos] == '.'; parts++) {
        if (parts == 3)
            list_invalid(list, pos);
        pos++;
        one_name();
        single = false;
    }
    if (pos < len && list[pos] == '@') {
        pos++;
        one_name();
        while (pos < len && list[pos] == '.') {
            pos++;
            one_name();
        }
        single = false;
    }
    if (oracle && single && unquoted && is_reserved_word(list + first, first_end - first))
        list_invalid(list, first);
    skip_blanks();
    if (pos < len && list[pos] != ',')
        list_invalid(list, pos);
    return pos;
}

} // namespace
} // namespace velmic::utility

using namespace velmic::utility;

// dbms_utility.format_call_stack(): the call stack with its header.
VELMIC_FUNCTION(dbms_utility_format_call_stack0)
{
    PG_RETURN_TEXT_P(format_call_stack(Layout::o));
}

// dbms_utility.format_call_stack(option): the call stack in layout o, p or s.
VELMIC_FUNCTION(dbms_utility_format_call_stack1)
{
    std::string_view option = velmic::frame::text_arg(fcinfo, 0);
    if (option.size() != 1 || (option[0] != 'o' && option[0] != 'p' && option[0] != 's'))
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid parameter"),
                        errdetail("Allowed only chars [ops].")));
    PG_RETURN_TEXT_P(format_call_stack(static_cast<Layout>(option[0])));
}

// dbms_utility.get_time(): wall-clock hundredths of a second; it wraps
// around, so only differences between readings mean anything.
VELMIC_FUNCTION(dbms_utility_get_time)
{
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    const uint32 ticks = static_cast<uint32>(tv.tv_sec) * 100u + static_cast<uint32>(tv.tv_usec / 10000);
    PG_RETURN_INT32(static_cast<int32>(ticks));
}

// dbms_utility.get_cpu_time(): CPU time of the session's process (user and
// system) in hundredths of a second; it wraps around like get_time.
VELMIC_FUNCTION(dbms_utility_get_cpu_time)
{
    struct rusage usage;
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        ereport(ERROR, (errcode_for_file_access(), errmsg("could not read the CPU time: %m")));
    const uint64 hundredths =
        (static_cast<uint64>(usage.ru_utime.tv_sec) + static_cast<uint64>(usage.ru_stime.tv_sec)) * 100u +
        static_cast<uint64>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 10000u;
    PG_RETURN_INT32(static_cast<int32>(static_cast<uint32>(hundredths)));
}

// dbms_utility.comma_to_table(list): the entries of a comma-separated list
// of names, each cut from the list as written (blanks kept), and their
// count. Commas inside double quotes do not separate.
VELMIC_FUNCTION(dbms_utility_comma_to_table)
{
    if (PG_ARGISNULL(0) || VARSIZE_ANY_EXHDR(PG_GETARG_TEXT_PP(0)) == 0)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("comma-separated list is empty")));
    const char *list = text_to_cstring(PG_GETARG_TEXT_PP(0));
    const std::size_t len = strlen(list);
    ArrayBuildState *entries = initArrayResult(TEXTOID, CurrentMemoryContext, false);
    int count = 0;
    for (std::size_t pos = 0;;) {
        CHECK_FOR_INTERRUPTS();
        const std::size_t end = check_entry(list, len, pos);
        accumArrayResult(entries, PointerGetDatum(cstring_to_text_with_len(list + pos, static_cast<int>(end - pos))),
                         false, TEXTOID, CurrentMemoryContext);
        count++;
        if (end >= len)
            break;
        pos = end + 1;
    }
    Datum values[2] = {Int32GetDatum(count), makeArrayResult(entries, CurrentMemoryContext)};
    bool nulls[2] = {false, false};
    return velmic::frame::return_row(fcinfo, values, nulls);
}

// dbms_utility.table_to_comma(tab): the entries of an array up to the
// first NULL joined by commas, and their count.
VELMIC_FUNCTION(dbms_utility_table_to_comma)
{
    Datum values[2] = {Int32GetDatum(0), static_cast<Datum>(0)};
    bool nulls[2] = {false, true};
    if (!PG_ARGISNULL(0)) {
        ArrayType *arr = PG_GETARG_ARRAYTYPE_P(0);
        if (ARR_NDIM(arr) > 1)
            ereport(ERROR, (errcode(ERRCODE_ARRAY_SUBSCRIPT_ERROR), errmsg("the name table must be one-dimensional")));
        Datum *elems;
        bool *elem_nulls;
        int n;
        deconstruct_array(arr, TEXTOID, -1, false, TYPALIGN_INT, &elems, &elem_nulls, &n);
        StringInfoData out;
        initStringInfo(&out);
        int count = 0;
        while (count < n && !elem_nulls[count]) {
            CHECK_FOR_INTERRUPTS();
            if (count > 0)
                appendStringInfoChar(&out, ',');
            const text *t = DatumGetTextPP(elems[count]);
            appendBinaryStringInfo(&out, VARDATA_ANY(t), static_cast<int>(VARSIZE_ANY_EXHDR(t)));
            count++;
        }
        values[0] = Int32GetDatum(count);
        if (count > 0) {
            values[1] = PointerGetDatum(cstring_to_text_with_len(out.data, out.len));
            nulls[1] = false;
        }
    }
    return velmic::frame::return_row(fcinfo, values, nulls);
}

// dbms_utility.db_version(): the running server's version ("15.10") and
// its major version as the compatibility level.
VELMIC_FUNCTION(dbms_utility_db_version)
{
    const int num = atoi(GetConfigOption("server_version_num", false, false));
    Datum values[2] = {PointerGetDatum(cstring_to_text(psprintf("%d.%d", num / 10000, num % 10000))),
                       PointerGetDatum(cstring_to_text(psprintf("%d", num / 10000)))};
    bool nulls[2] = {false, false};
    return velmic::frame::return_row(fcinfo, values, nulls);
}

// dbms_utility.get_hash_value(name, base, hash_size): base plus the hash
// of name's bytes modulo hash_size.
VELMIC_FUNCTION(dbms_utility_get_hash_value)
{
    const std::string_view name = velmic::frame::text_arg(fcinfo, 0);
    const int32 base = PG_GETARG_INT32(1);
    const int32 size = PG_GETARG_INT32(2);
    if (size < 1)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("hash_size must be at least 1")));
    const uint32 hash = hash_bytes(reinterpret_cast<const unsigned char *>(name.data()), static_cast<int>(name.size()));
    const int64 result = static_cast<int64>(base) + static_cast<int64>(hash % static_cast<uint32>(size));
    if (result > PG_INT32_MAX)
        ereport(ERROR, (errcode(ERRCODE_NUMERIC_VALUE_OUT_OF_RANGE), errmsg("hash value is out of range for integer")));
    PG_RETURN_INT32(static_cast<int32>(result));
}
