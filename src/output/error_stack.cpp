// dbms_utility.format_error_stack and format_error_backtrace: the error a
// PL/pgSQL exception handler is handling, found through the error-context
// entries PL/pgSQL pushes for each running function.
//
// PL/pgSQL does not export its error-context callback, but it hands it to
// the plugin registered under the rendezvous variable "PLpgSQL_plugin" each
// time a function starts. So a plugin without hooks is registered (unless
// another one is), and when no function has started since, one empty DO
// block is run to have the pointer filled in.

#include <cstring>
#include <string_view>

#include "frame/callconv.hpp"
#include "frame/settings.hpp"

extern "C" {
#include "executor/spi.h"
#include "mb/pg_wchar.h"
#include "plpgsql.h"
}

namespace velmic::error_stack {
namespace {

PLpgSQL_plugin own_plugin;

// A piece of a view, clamped to its end (string_view::substr may throw).
[[nodiscard]] std::string_view slice(std::string_view s, std::size_t pos, std::size_t len = std::string_view::npos)
{
    if (pos > s.size())
        pos = s.size();
    if (len > s.size() - pos)
        len = s.size() - pos;
    return {s.data() + pos, len};
}

// PL/pgSQL's error-context callback, or nullptr when it cannot be learnt.
[[nodiscard]] void (*plpgsql_callback())(void *)
{
    auto **slot = reinterpret_cast<PLpgSQL_plugin **>(find_rendezvous_variable("PLpgSQL_plugin"));
    if (*slot == nullptr)
        *slot = &own_plugin;
    if ((*slot)->error_callback == nullptr) {
        if (SPI_connect() != SPI_OK_CONNECT)
            elog(ERROR, "SPI_connect failed");
        SPI_execute("DO LANGUAGE plpgsql 'BEGIN END'", false, 0);
        SPI_finish();
    }
    return (*slot)->error_callback;
}

// The error being handled by the innermost PL/pgSQL exception handler that
// is running, and how many PL/pgSQL frames lie outside that handler's
// function; nullptr when no handler is running.
[[nodiscard]] ErrorData *handled_error(int *outer_frames)
{
    *outer_frames = 0;
    if (error_context_stack == nullptr)
        return nullptr;
    void (*callback)(void *) = plpgsql_callback();
    if (callback == nullptr)
        ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED), errmsg("the error being handled cannot be found"),
                        errdetail("PL/pgSQL did not make its frames known to velmic.")));
    ErrorData *found = nullptr;
    for (ErrorContextCallback *cb = error_context_stack; cb != nullptr; cb = cb->previous) {
        if (cb->callback != callback)
            continue;
        if (found != nullptr) {
            (*outer_frames)++;
            continue;
        }
        auto *estate = static_cast<PLpgSQL_execstate *>(cb->arg);
        if (estate != nullptr && estate->cur_error != nullptr)
            found = estate->cur_error;
    }
    return found;
}

// How PL/pgSQL words a frame in the error context, in the language of
// lc_messages: what comes before the function's name, and what separates
// the name from the line number.
struct FrameWording {
    std::string_view prefix;
    std::string_view line_word;
};

[[nodiscard]] FrameWording frame_wording()
{
    constexpr std::string_view english = "PL/pgSQL function %s line %d at %s";
    std::string_view t = dgettext("plpgsql-" PG_MAJORVERSION, english.data());
    const std::size_t name_at = t.find("%s");
    const std::size_t line_at = t.find("%d");
    // A translation that reorders its arguments is read as English.
    if (name_at == std::string_view::npos || line_at == std::string_view::npos || line_at < name_at ||
        t.find('$') != std::string_view::npos)
        t = english;
    const std::size_t n = t.find("%s");
    const std::size_t l = t.find("%d");
    return {slice(t, 0, n), slice(t, n + 2, l - n - 2)};
}

// Appends one backtrace line for a context line of a PL/pgSQL frame
// ("PL/pgSQL function f(integer) line 5 at RAISE"); frames without a line
// number (errors while a function ends) give no line. Returns false for
// context lines that are not PL/pgSQL frames.
bool append_frame(StringInfo out, const FrameWording &w, std::string_view line)
{
    constexpr std::string_view inline_block = "inline_code_block";
    if (w.prefix.empty() || slice(line, 0, w.prefix.size()) != w.prefix)
        return false;
    std::string_view rest = slice(line, w.prefix.size());
    const std::size_t at = rest.rfind(w.line_word);
    if (at == std::string_view::npos || w.line_word.empty())
        return true;
    const std::string_view name = slice(rest, 0, at);
    std::string_view number = slice(rest, at + w.line_word.size());
    std::size_t digits = 0;
    while (digits < number.size() && number[digits] >= '0' && number[digits] <= '9')
        digits++;
    if (digits == 0)
        return true;
    number = slice(number, 0, digits);
    appendStringInfoString(out, "ORA-06512: at ");
    if (name != inline_block)
        appendStringInfo(out, "\"%.*s\", ", static_cast<int>(name.size()), name.data());
    appendStringInfo(out, "line %.*s\n", static_cast<int>(number.size()), number.data());
    return true;
}

// Calls visit on each line of text, without its line feed, until visit
// returns false.
template <typename Visit>
void for_each_line(std::string_view text, Visit visit)
{
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos)
            nl = text.size();
        if (!visit(slice(text, pos, nl - pos)))
            return;
        pos = nl + 1;
    }
}

// Counts the PL/pgSQL frame lines of an error context.
[[nodiscard]] int count_frames(const FrameWording &w, std::string_view context)
{
    int n = 0;
    for_each_line(context, [&](std::string_view line) {
        if (!w.prefix.empty() && slice(line, 0, w.prefix.size()) == w.prefix)
            n++;
        return true;
    });
    return n;
}

// Formats the error being handled into a text with format(out, error,
// frames outside the handler); NULL outside an exception handler.
template <typename Format>
Datum format_handled(FunctionCallInfo fcinfo, Format format)
{
    int outer;
    ErrorData *edata = handled_error(&outer);
    if (edata == nullptr)
        PG_RETURN_NULL();
    StringInfoData out;
    initStringInfo(&out);
    format(&out, edata, outer);
    PG_RETURN_TEXT_P(cstring_to_text_with_len(out.data, out.len));
}

} // namespace
} // namespace velmic::error_stack

using namespace velmic::error_stack;

// dbms_utility.format_error_stack(): "SQLSTATE: message" of the handled
// error, ending in a line feed; NULL outside an exception handler.
// Under velmic.compatibility = oracle it is cut to 2000 bytes, as Oracle's.
VELMIC_FUNCTION(dbms_utility_format_error_stack)
{
    return format_handled(fcinfo, [](StringInfo out, const ErrorData *edata, int) {
        constexpr int oracle_limit = 2000;
        appendStringInfo(out, "%s: %s\n", unpack_sql_state(edata->sqlerrcode),
                         edata->message != nullptr ? edata->message : "");
        if (edata->detail != nullptr)
            appendStringInfo(out, "DETAIL: %s\n", edata->detail);
        if (velmic::settings::oracle_mode() && out->len > oracle_limit)
            out->len = pg_mbcliplen(out->data, out->len, oracle_limit);
    });
}

// dbms_utility.format_error_backtrace(): one line per PL/pgSQL frame from
// where the handled error was raised out to the function handling it,
// newest first; NULL outside an exception handler.
VELMIC_FUNCTION(dbms_utility_format_error_backtrace)
{
    return format_handled(fcinfo, [](StringInfo out, const ErrorData *edata, int outer) {
        if (edata->context == nullptr)
            return;
        const std::string_view context(edata->context);
        const FrameWording wording = frame_wording();
        // Frames outside the handling function were on the stack when the
        // error was raised too; they are not part of its way out.
        int keep = count_frames(wording, context) - outer;
        for_each_line(context, [&](std::string_view line) {
            if (keep > 0 && append_frame(out, wording, line))
                keep--;
            return keep > 0;
        });
    });
}
