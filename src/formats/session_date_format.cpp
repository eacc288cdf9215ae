// velmic.nls_date_format: the checks of the setting, and dates written
// and read by it as Oracle's implicit conversions between dates and text
// do, with the compiled setting kept per call site.

#include <cstring>

#include "formats/date_languages.hpp"
#include "formats/format_model.hpp"

extern "C" {
#include "utils/datetime.h"
#include "utils/timestamp.h"
}

namespace velmic::formats {

namespace {

// The velmic.nls_date_format last met at a call site, kept in fn_extra:
// compiled for the Oracle reading, or only checked for the server's.
struct SessionFormat {
    MemoryContext cxt;
    bool valid;
    bool engine;
    std::size_t len;
    char *text;
    const DtModel *model;
};

// The memo of this call site for the setting's text and reading,
// compiled (and so checked) again only when one of them changed.
const SessionFormat &session_format(FunctionCallInfo fcinfo, const char *format, bool engine)
{
    auto *memo = static_cast<SessionFormat *>(fcinfo->flinfo->fn_extra);
    if (memo == nullptr) {
        memo = static_cast<SessionFormat *>(MemoryContextAllocZero(fcinfo->flinfo->fn_mcxt, sizeof(SessionFormat)));
        memo->cxt = AllocSetContextCreate(fcinfo->flinfo->fn_mcxt, "velmic session date format", ALLOCSET_SMALL_SIZES);
        fcinfo->flinfo->fn_extra = memo;
    }
    const std::size_t len = strlen(format);
    if (memo->valid && memo->engine == engine && memo->len == len && memcmp(memo->text, format, len) == 0)
        return *memo;
    memo->valid = false;
    MemoryContextReset(memo->cxt);
    MemoryContext old = MemoryContextSwitchTo(memo->cxt);
    // A setting written for the server's to_char may hold its TM prefix.
    memo->model = compile_datetime(format, engine ? DtUse::input_date : DtUse::input_timestamp, true);
    memo->text = static_cast<char *>(palloc(len + 1));
    MemoryContextSwitchTo(old);
    if (!engine) {
        const std::string_view element = server_unread_element(format);
        if (!element.empty())
            ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
                            errmsg("velmic.nls_date_format element \"%.*s\" is not read by the server's to_timestamp",
                                   static_cast<int>(element.size()), element.data()),
                            errhint("With velmic.compatibility = 'oracle', oracle.to_date(text) reads the setting as "
                                    "Oracle does, as oracle.to_date(text, format) always does.")));
    }
    memcpy(memo->text, format, len + 1);
    memo->len = len;
    memo->engine = engine;
    memo->valid = true;
    return *memo;
}

} // namespace

// Refuses a velmic.nls_date_format setting with an element Oracle does not
// know, or one that the server's to_timestamp would take for text.
void check_session_date_format(FunctionCallInfo fcinfo, const char *format)
{
    (void) session_format(fcinfo, format, false);
}

// A timestamp written by a compiled model; an infinite one as the
// server writes it.
char *write_by_model(Timestamp ts, const DtModel &model)
{
    if (TIMESTAMP_NOT_FINITE(ts))
        return DatumGetCString(DirectFunctionCall1(timestamp_out, TimestampGetDatum(ts)));
    struct pg_tm tm;
    fsec_t fsec;
    if (timestamp2tm(ts, nullptr, &tm, &fsec, nullptr, nullptr) != 0)
        ereport(ERROR, (errcode(ERRCODE_DATETIME_VALUE_OUT_OF_RANGE), errmsg("timestamp out of range")));
    Fields f{tm.tm_year, tm.tm_mon, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, fsec, 0, nullptr};
    StringInfoData buf;
    initStringInfo(&buf);
    format_datetime(&buf, model, f, session_date_language());
    return buf.data;
}

// The velmic.nls_date_format last met by a call site that writes dates
// with it, compiled for output and kept in fn_extra.
struct OutputFormat {
    MemoryContext cxt;
    bool valid;
    std::size_t len;
    char *text;
    const DtModel *model;
};

// Writes a timestamp by velmic.nls_date_format with this engine, as
// Oracle's implicit conversion of a date to text does (RR, RRRR and
// every other element as to_char(date, fmt) writes them); the setting is
// compiled again only when it changed.
text *char_by_session_format(FunctionCallInfo fcinfo, Timestamp ts, const char *format)
{
    auto *memo = static_cast<OutputFormat *>(fcinfo->flinfo->fn_extra);
    if (memo == nullptr) {
        memo = static_cast<OutputFormat *>(MemoryContextAllocZero(fcinfo->flinfo->fn_mcxt, sizeof(OutputFormat)));
        memo->cxt =
            AllocSetContextCreate(fcinfo->flinfo->fn_mcxt, "velmic session output format", ALLOCSET_SMALL_SIZES);
        fcinfo->flinfo->fn_extra = memo;
    }
    const std::size_t len = strlen(format);
    if (!memo->valid || memo->len != len || memcmp(memo->text, format, len) != 0) {
        memo->valid = false;
        MemoryContextReset(memo->cxt);
        MemoryContext old = MemoryContextSwitchTo(memo->cxt);
        memo->model = compile_datetime(format, DtUse::char_timestamp, true);
        memo->text = static_cast<char *>(palloc(len + 1));
        memcpy(memo->text, format, len + 1);
        MemoryContextSwitchTo(old);
        memo->len = len;
        memo->valid = true;
    }
    const char *out = write_by_model(ts, *memo->model);
    return cstring_to_text(out);
}

// The same without a call site to keep the compiled setting in.
char *cstring_by_session_format(Timestamp ts, const char *format)
{
    return write_by_model(ts, *compile_datetime(format, DtUse::char_timestamp, true));
}

// Reads text by velmic.nls_date_format with this engine, as
// to_date(text, fmt) reads it.
Timestamp read_by_session_format(FunctionCallInfo fcinfo, std::string_view in, const char *format)
{
    return read_datetime(in, *session_format(fcinfo, format, true).model, session_date_language());
}

} // namespace velmic::formats
