// dbms_utility: the current call stack of procedural frames as text,
// clocks in hundredths of a second, name lists and hashing.

#include <cstring>
#include <string_view>

#include <sys/resource.h>
#include <sys/time.h>

#include "frame/callconv.hpp"

extern "C" {
#include "catalog/pg_type.h"
#include "common/hashfn.h"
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

// Reads one context line: the function it names (signature and identifier,
// or a quoted name) and its line number.
void parse_frame(std::string_view line, Oid *handle, char **lineno, char **name)
{
    constexpr std::string_view plpgsql = "PL/pgSQL function ";
    constexpr std::string_view quoted = "function \"";
    constexpr std::string_view function = "function ";
    constexpr std::string_view line_word = "line ";

    *handle = InvalidOid;
    *lineno = pstrdup("");
    *name = pstrdup("anonymous object");
    if (!line.starts_with(plpgsql))
        return;

    std::size_t scan = 0;
    if (std::size_t q = line.find(quoted); q != std::string_view::npos) {
        const std::size_t start = q + quoted.size();
        const std::size_t end = line.find('"', start);
        if (end != std::string_view::npos) {
            *name = pnstrdup(line.data() + start, end - start);
            scan = end + 1;
        }
    } else if (std::size_t f = line.find(function); f != std::string_view::npos) {
        const std::size_t start = f + function.size();
        const std::size_t close = line.find(')', start);
        if (close != std::string_view::npos) {
            *name = pnstrdup(line.data() + start, close + 1 - start);
            *handle = DatumGetObjectId(DirectFunctionCall1(regprocedurein, CStringGetDatum(*name)));
            scan = close + 1;
        }
    }

    if (std::size_t l = line.find(line_word, scan); l != std::string_view::npos) {
        const std::size_t start = l + line_word.size();
        std::size_t end = start;
        while (end < line.size() && line[end] >= '0' && line[end] <= '9')
            end++;
        *lineno = pnstrdup(line.data() + start, end - start);
    }
}

// Formats the current call stack in the chosen layout.
text *format_call_stack(Layout layout)
{
    StringInfoData out;
    initStringInfo(&out);
    if (layout == Layout::o)
        appendStringInfoString(&out, "----- PL/pgSQL Call Stack -----\n"
                                     "  object     line  object\n"
                                     "  handle   number  name\n");

    const char *context = collect_context();
    if (context == nullptr || context[0] == '\0')
        return velmic::frame::make_text({out.data, static_cast<std::size_t>(out.len)});

    std::string_view rest(context);
    for (;;) {
        const std::size_t nl = rest.find('\n');
        std::string_view line(rest.data(), nl == std::string_view::npos ? rest.size() : nl);
        Oid handle;
        char *lineno;
        char *name;
        parse_frame(line, &handle, &lineno, &name);
        append_frame(&out, layout, handle, lineno, name);
        if (nl == std::string_view::npos)
            break;
        appendStringInfoChar(&out, '\n');
        rest.remove_prefix(nl + 1);
        if (rest.empty())
            break;
    }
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

// Checks one entry of a name list: blanks, then one to three names joined
// by full stops, optionally @ and a database link name, then blanks; a
// name is unquoted or in double quotes. Returns the position after the
// entry (at a comma or the end).
[[nodiscard]] std::size_t check_entry(const char *list, std::size_t len, std::size_t pos)
{
    auto skip_blanks = [&] {
        while (pos < len && (list[pos] == ' ' || list[pos] == '\t' || list[pos] == '\n' || list[pos] == '\r'))
            pos++;
    };
    auto one_name = [&] {
        if (pos < len && list[pos] == '"') {
            const std::size_t start = ++pos;
            while (pos < len && list[pos] != '"')
                pos++;
            if (pos >= len || pos == start)
                list_invalid(list, start - 1);
            pos++;
            return;
        }
        if (pos >= len || !name_start(static_cast<unsigned char>(list[pos])))
            list_invalid(list, pos);
        while (pos < len && name_part(static_cast<unsigned char>(list[pos])))
            pos++;
    };
    skip_blanks();
    one_name();
    for (int parts = 1; pos < len && list[pos] == '.'; parts++) {
        if (parts == 3)
            list_invalid(list, pos);
        pos++;
        one_name();
    }
    if (pos < len && list[pos] == '@') {
        pos++;
        one_name();
        while (pos < len && list[pos] == '.') {
            pos++;
            one_name();
        }
    }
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
