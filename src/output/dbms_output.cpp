// dbms_output: the session's output buffer, read back with get_line and
// get_lines or sent to the client line by line with server output on.

#include "cluster/citus.hpp"
#include "frame/callconv.hpp"
#include "frame/subsystem.hpp"
#include "frame/settings.hpp"

extern "C" {
#include "catalog/pg_type.h"
#include "libpq/libpq.h"
#include "libpq/pqformat.h"
#include "tcop/tcopprot.h"
#include "utils/array.h"
#include "utils/timestamp.h"
}

namespace velmic::output {
namespace {

constexpr int default_size = 20000;
constexpr int max_size = 1000000;
constexpr int min_size = 2000;

// Under velmic.compatibility = oracle: the longest line, as Oracle allows,
// and the limit that stands for "unlimited" after enable(NULL), the most
// one allocation may hold with the line end and trailing zero.
constexpr int max_line = 32767;
constexpr int unlimited = static_cast<int>(MaxAllocSize) - 2;

// Lines are stored one after another, each ended by a zero byte; the byte
// after the last written one is always zero so an unfinished line reads as
// a string too. The allocation holds capacity + 2 bytes; capacity equals
// the limit except for an unlimited buffer, which grows as it fills.
char *buffer = nullptr;
int buffer_limit = 0;
int buffer_capacity = 0;
int buffer_len = 0;
int read_pos = 0;
// Where the unfinished line starts, for the line-length limit.
int line_start = 0;
bool server_output = false;

// The largest size any enabling call asked for in this session: under
// oracle a later call never makes the buffer smaller, even after disable.
int largest_size = 0;

// Server output waits in the connection's send buffer, which the server
// sends when it fills, with any error or notice and when the statement
// ends; a line still goes out at once when none went for this long, so
// that a long run shows its progress.
constexpr long flush_interval_ms = 1000;
TimestampTz last_flush = 0;

void reset_session();

// Sets the buffer's allocation to capacity + 2 bytes.
void allocate(int capacity)
{
    velmic::frame::on_discard_all(reset_session);
    if (buffer == nullptr)
        buffer = static_cast<char *>(MemoryContextAlloc(TopMemoryContext, capacity + 2));
    else
        buffer = static_cast<char *>(repalloc(buffer, capacity + 2));
    buffer_capacity = capacity;
}

// Gives the buffer room for n bytes; it never shrinks below what it holds.
// An unlimited buffer starts at the default size and grows on demand.
void size_buffer(int n)
{
    const int room = n == unlimited ? Max(default_size, buffer_capacity) : n;
    if (buffer == nullptr) {
        allocate(room);
        buffer[0] = '\0';
        buffer_limit = n;
        buffer_len = 0;
        read_pos = 0;
        line_start = 0;
    } else if (n > buffer_len) {
        if (room != buffer_capacity)
            allocate(room);
        buffer_limit = n;
    }
}

// Remembers the size an enabling call asked for and returns the size to
// give the buffer: under oracle the largest asked for so far.
int requested_size(int n)
{
    largest_size = Max(largest_size, n);
    return velmic::settings::oracle_mode() ? largest_size : n;
}

// Drops the buffer and everything in it.
void free_buffer()
{
    if (buffer != nullptr)
        pfree(buffer);
    buffer = nullptr;
    buffer_limit = buffer_capacity = buffer_len = read_pos = line_start = 0;
}

// After DISCARD ALL: no buffer, no server output, no size asked for, as in
// a new session.
void reset_session()
{
    free_buffer();
    server_output = false;
    largest_size = 0;
}

// Appends bytes; the first write after reading has started discards what
// was stored.
void add_str(const char *str, int n)
{
    Assert(buffer != nullptr && line_start <= buffer_len && buffer_len <= buffer_capacity &&
           buffer[buffer_len] == '\0');
    if (read_pos > 0) {
        read_pos = 0;
        buffer_len = 0;
        line_start = 0;
    }
    if (n > buffer_limit - buffer_len)
        ereport(ERROR, (errcode(ERRCODE_INSUFFICIENT_RESOURCES), errmsg("buffer overflow"),
                        errdetail("Buffer overflow, limit of %d bytes", buffer_limit),
                        errhint("Increase buffer size in dbms_output.enable() next time")));
    if (n > buffer_capacity - buffer_len) {
        // only an unlimited buffer gets here; it doubles to amortise growth
        const int64 want = Max(static_cast<int64>(buffer_capacity) * 2, static_cast<int64>(buffer_len) + n);
        allocate(static_cast<int>(Min(want, static_cast<int64>(buffer_limit))));
    }
    memcpy(buffer + buffer_len, str, n);
    buffer_len += n;
    buffer[buffer_len] = '\0';
}

// Appends text to the unfinished line; under oracle a line may hold at
// most max_line bytes, as Oracle's put and put_line enforce.
void add_text(std::string_view s)
{
    const int n = static_cast<int>(s.size());
    if (velmic::settings::oracle_mode()) {
        const int pending = read_pos > 0 ? 0 : buffer_len - line_start;
        if (n > max_line - pending)
            ereport(ERROR, (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED), errmsg("line length overflow"),
                            errdetail("Line length overflow, limit of %d bytes per line", max_line)));
    }
    add_str(s.data(), n);
}

// Sends everything stored, one notice per line, with the fields the
// protocol says every notice carries: severity (localized and not) and
// SQLSTATE, as the server's own NOTICE messages have them (NOTICE, the level
// a distributed coordinator such as Citus relays from its workers by
// default; the lines go out whatever client_min_messages says). Clients
// print them as "NOTICE:  line"; relaying servers and coordinators read the
// fields.
// The notices join the connection's send buffer rather than being flushed
// per line: a loop of many lines then costs one send per buffer, not one
// per line, and nothing is lost, since an error, the end of the statement
// and the end of the session all flush that buffer.
void send_buffer()
{
    const int end = buffer_len - 1;
    buffer_len = 0;
    line_start = 0;
    if (end < 0 || buffer[end] != '\0')
        ereport(ERROR, (errcode(ERRCODE_INTERNAL_ERROR), errmsg("internal error"),
                        errdetail("Wrong message format detected")));

    const char *severity = _("NOTICE");
    // memchr keeps this quick even for an unlimited buffer of lines stored
    // before server output was on
    for (const char *p = buffer, *stop = buffer + end + 1; p < stop;) {
        const char *nul = static_cast<const char *>(memchr(p, '\0', stop - p));
        Assert(nul != nullptr);
        StringInfoData msg;
        pq_beginmessage(&msg, 'N');
        pq_sendbyte(&msg, PG_DIAG_SEVERITY);
        pq_sendstring(&msg, severity);
        pq_sendbyte(&msg, PG_DIAG_SEVERITY_NONLOCALIZED);
        pq_sendstring(&msg, "NOTICE");
        pq_sendbyte(&msg, PG_DIAG_SQLSTATE);
        pq_sendstring(&msg, "00000");
        pq_sendbyte(&msg, PG_DIAG_MESSAGE_PRIMARY);
        pq_sendstring(&msg, p);
        pq_sendbyte(&msg, '\0');
        pq_endmessage(&msg);
        p = nul + 1;
    }
    buffer[0] = '\0';
    const TimestampTz now = GetCurrentTimestamp();
    if (TimestampDifferenceExceeds(last_flush, now, flush_interval_ms)) {
        pq_flush();
        last_flush = now;
    }
}

// Ends the current line; with server output on (and a client to send to)
// the stored text goes out at once.
void end_line()
{
    add_str("", 1);
    line_start = buffer_len;
    // Without a frontend connection (a background worker, single-user mode)
    // there is no one to send to: the lines stay for get_line.
    if (server_output && buffer_len > 0 && whereToSendOutput == DestRemote)
        send_buffer();
}

// Where the readable lines end: under oracle a line begun with put and not
// yet ended is not returned, as Oracle's get_line and get_lines document.
int readable_end()
{
    return velmic::settings::oracle_mode() ? line_start : buffer_len;
}

// Takes the next stored line, or returns false when none is left.
bool next_line(std::string_view *line)
{
    Assert(buffer != nullptr && buffer_len <= buffer_capacity && buffer[buffer_len] == '\0');
    if (read_pos >= readable_end())
        return false;
    const char *start = buffer + read_pos;
    const std::size_t len = strlen(start);
    *line = std::string_view(start, len);
    read_pos += static_cast<int>(len) + 1;
    return true;
}

} // namespace
} // namespace velmic::output

using namespace velmic::output;
using velmic::frame::text_arg;

// dbms_output.enable(): enables output with the default buffer size.
VELMIC_FUNCTION(dbms_output_enable_default)
{
    size_buffer(requested_size(default_size));
    PG_RETURN_VOID();
}

// dbms_output.enable(buffer_size): enables output, keeping the size within
// the allowed range; NULL asks for the largest buffer, which under oracle
// has no limit.
VELMIC_FUNCTION(dbms_output_enable)
{
    int n = velmic::settings::oracle_mode() ? unlimited : max_size;
    if (!PG_ARGISNULL(0)) {
        n = PG_GETARG_INT32(0);
        if (n > max_size) {
            n = max_size;
            elog(WARNING, "Limit decreased to %d bytes.", max_size);
        } else if (n < min_size) {
            n = min_size;
            elog(WARNING, "Limit increased to %d bytes.", min_size);
        }
    }
    size_buffer(requested_size(n));
    PG_RETURN_VOID();
}

// dbms_output.disable(): drops the buffer and its contents.
VELMIC_FUNCTION(dbms_output_disable)
{
    free_buffer();
    PG_RETURN_VOID();
}

// dbms_output.serveroutput(on): switches sending lines to the client;
// switching it off also disables the buffer.
VELMIC_FUNCTION(dbms_output_serveroutput)
{
    server_output = PG_GETARG_BOOL(0);
    if (server_output && buffer == nullptr)
        size_buffer(requested_size(default_size));
    else if (!server_output && buffer != nullptr)
        free_buffer();
    PG_RETURN_VOID();
}

// dbms_output.put(item): appends text to the current line.
VELMIC_FUNCTION(dbms_output_put)
{
    if (!server_output)
        velmic::cluster::warn_in_worker_session(velmic::cluster::NodeLocal::dbms_output);
    if (buffer != nullptr && !PG_ARGISNULL(0)) {
        add_text(text_arg(fcinfo, 0));
    }
    PG_RETURN_VOID();
}

// dbms_output.put_line(item): appends text and ends the line; a NULL item
// gives an empty line, as in Oracle.
VELMIC_FUNCTION(dbms_output_put_line)
{
    if (!server_output)
        velmic::cluster::warn_in_worker_session(velmic::cluster::NodeLocal::dbms_output);
    if (buffer != nullptr) {
        if (!PG_ARGISNULL(0))
            add_text(text_arg(fcinfo, 0));
        end_line();
    }
    PG_RETURN_VOID();
}

// dbms_output.new_line(): ends the current line.
VELMIC_FUNCTION(dbms_output_new_line)
{
    if (!server_output)
        velmic::cluster::warn_in_worker_session(velmic::cluster::NodeLocal::dbms_output);
    if (buffer != nullptr)
        end_line();
    PG_RETURN_VOID();
}

// dbms_output.get_line(): the next line and status 0, or NULL and status 1.
VELMIC_FUNCTION(dbms_output_get_line)
{
    TupleDesc desc = velmic::frame::row_result_desc(fcinfo);
    Datum values[2];
    bool nulls[2] = {false, false};
    std::string_view line;
    if (buffer != nullptr && next_line(&line)) {
        // Oracle has no empty string: under oracle an empty line reads as NULL
        if (line.empty() && velmic::settings::oracle_mode()) {
            values[0] = (Datum) 0;
            nulls[0] = true;
        } else {
            values[0] = PointerGetDatum(velmic::frame::make_text(line));
        }
        values[1] = Int32GetDatum(0);
    } else {
        values[0] = (Datum) 0;
        nulls[0] = true;
        values[1] = Int32GetDatum(1);
    }
    PG_RETURN_DATUM(HeapTupleGetDatum(heap_form_tuple(desc, values, nulls)));
}

// dbms_output.get_lines(numlines): up to numlines lines and how many. The
// array is laid out directly from the buffer in one allocation.
VELMIC_FUNCTION(dbms_output_get_lines)
{
    TupleDesc desc = velmic::frame::row_result_desc(fcinfo);
    const int max_lines = PG_GETARG_INT32(0);

    // The lines to take and the room their elements need: each a 4-byte
    // header and its bytes, padded to text's int alignment.
    int count = 0;
    int empty_lines = 0;
    Size data_size = 0;
    int end = read_pos;
    if (buffer != nullptr) {
        const int stop = readable_end();
        while (count < max_lines && end < stop) {
            if ((count & 0xFFFF) == 0)
                CHECK_FOR_INTERRUPTS();
            const Size len = strlen(buffer + end);
            if (len == 0)
                empty_lines++;
            data_size += INTALIGN(VARHDRSZ + len);
            end += static_cast<int>(len) + 1;
            count++;
        }
    }

    Datum values[2];
    bool nulls[2] = {false, false};
    if (count == 0) {
        values[0] = PointerGetDatum(construct_empty_array(TEXTOID));
    } else if (empty_lines > 0 && velmic::settings::oracle_mode()) {
        // empty lines are NULL elements under oracle, which needs the
        // array's null bitmap: built element by element
        Datum *elems = static_cast<Datum *>(palloc(sizeof(Datum) * count));
        bool *elem_nulls = static_cast<bool *>(palloc(sizeof(bool) * count));
        for (int i = 0; i < count; i++) {
            if ((i & 0xFFFF) == 0)
                CHECK_FOR_INTERRUPTS();
            const char *line = buffer + read_pos;
            const Size len = strlen(line);
            elem_nulls[i] = len == 0;
            elems[i] = len == 0 ? (Datum) 0 : PointerGetDatum(velmic::frame::make_text(std::string_view(line, len)));
            read_pos += static_cast<int>(len) + 1;
        }
        int dims[1] = {count};
        int lbs[1] = {1};
        values[0] =
            PointerGetDatum(construct_md_array(elems, elem_nulls, 1, dims, lbs, TEXTOID, -1, false, TYPALIGN_INT));
    } else {
        const Size overhead = ARR_OVERHEAD_NONULLS(1);
        ArrayType *array = static_cast<ArrayType *>(palloc(overhead + data_size));
        SET_VARSIZE(array, overhead + data_size);
        array->ndim = 1;
        array->dataoffset = 0;
        array->elemtype = TEXTOID;
        ARR_DIMS(array)[0] = count;
        ARR_LBOUND(array)[0] = 1;
        char *out = ARR_DATA_PTR(array);
        for (int i = 0; i < count; i++) {
            const char *line = buffer + read_pos;
            const Size len = strlen(line);
            SET_VARSIZE(out, VARHDRSZ + len);
            memcpy(VARDATA(out), line, len);
            const Size room = INTALIGN(VARHDRSZ + len);
            // padding bytes are zeroed so equal arrays are equal bytes
            memset(VARDATA(out) + len, 0, room - VARHDRSZ - len);
            out += room;
            read_pos += static_cast<int>(len) + 1;
        }
        values[0] = PointerGetDatum(array);
    }
    values[1] = Int32GetDatum(count);
    PG_RETURN_DATUM(HeapTupleGetDatum(heap_form_tuple(desc, values, nulls)));
}
