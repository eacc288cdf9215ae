// dbms_utility: the current call stack of procedural frames as text, and a
// clock in hundredths of a second for measuring elapsed time.

#include <cstring>
#include <string_view>

#include <sys/time.h>

#include "frame/callconv.hpp"

extern "C" {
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
        appendStringInfoString(&out,
                               "----- PL/pgSQL Call Stack -----\n"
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
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                 errmsg("invalid parameter"),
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
