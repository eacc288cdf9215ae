// utl_file: server-side text files reached only inside the directories
// listed in utl_file.utl_file_dir. Files are opened by location and name,
// referred to by integer handles and read and written line by line; a few
// operations (remove, rename, copy, attributes) work on names directly.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <sys/stat.h>

#include "frame/callconv.hpp"

extern "C" {
#include "catalog/pg_type.h"
#include "executor/spi.h"
#include "mb/pg_wchar.h"
#include "storage/fd.h"
}

namespace velmic::files {
namespace {

constexpr int MAX_SLOTS = 50;
constexpr int MAX_LINESIZE = 32767;
constexpr int MAX_TMPDIR = 1024;
// fcopy reads lines in chunks through this buffer.
constexpr int COPY_BUFSIZE = 32767;

// One open file of the session; id 0 marks a free entry.
struct FileHandleEntry {
    FILE *stream;
    int32 max_linesize;
    int32 encoding;
    int32 id;
};

FileHandleEntry file_handle_table[MAX_SLOTS];
int32 last_handle_id = 0;

// Both statements are written with every function and operator qualified,
// so that objects a user puts ahead of pg_catalog in search_path cannot
// change which paths pass.
constexpr const char *alias_sql =
    "SELECT dir FROM utl_file.utl_file_dir WHERE dirname OPERATOR(pg_catalog.=) $1";
constexpr const char *locality_sql =
    "SELECT 1 FROM utl_file.utl_file_dir WHERE "
    "CASE WHEN (pg_catalog.substring(dir, '.$') OPERATOR(pg_catalog.=) '/') "
    "THEN (pg_catalog.substring($1, 1, pg_catalog.length(dir)) OPERATOR(pg_catalog.=) dir) "
    "ELSE (pg_catalog.substring($1, 1, (pg_catalog.length(dir) OPERATOR(pg_catalog.+) 1)) "
    "OPERATOR(pg_catalog.=) (dir OPERATOR(pg_catalog.||) '/')) END";

SPIPlanPtr alias_plan = nullptr;
SPIPlanPtr locality_plan = nullptr;

} // namespace
} // namespace velmic::files

// Raises one of the package's named exceptions: SQLSTATE P0001, the name as
// the message and the cause as the detail. A macro, so that the report names
// the routine that failed.
#define UTL_FILE_ERROR(name, detail)                                            \
    ereport(ERROR, (errcode(ERRCODE_RAISE_EXCEPTION), errmsg("%s", name), errdetail("%s", detail)))

// Reports a failed close of an entry's stream, after the entry was freed.
#define RAISE_CLOSE_ERROR(err)                                                  \
    do {                                                                        \
        if ((err) == EBADF)                                                     \
            UTL_FILE_ERROR("UTL_FILE_INVALID_FILEHANDLE", "File is not an opened"); \
        UTL_FILE_ERROR("UTL_FILE_WRITE_ERROR", strerror(err));                  \
    } while (0)

namespace velmic::files {
namespace {

using frame::text_arg;

// Refuses a NULL in argument k (counted from 0).
void check_not_null(FunctionCallInfo fcinfo, int k)
{
    if (PG_ARGISNULL(k))
        ereport(ERROR,
                (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED),
                 errmsg("null value not allowed"),
                 errhint("%dth argument is NULL.", k)));
}

// Refuses a line size outside 1..32767.
void check_linesize(int n)
{
    if (n < 1 || n > MAX_LINESIZE)
        UTL_FILE_ERROR("UTL_FILE_INVALID_MAXLINESIZE", "maxlinesize is out of range");
}

// Refuses an empty location, file name or open mode.
void check_not_empty(std::string_view s)
{
    if (s.empty())
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                 errmsg("invalid parameter"),
                 errdetail("Empty string isn't allowed.")));
}

// Raises the exception that matches errno: a path that cannot be reached
// is an invalid path, anything else an invalid operation.
[[noreturn]] void io_exception(int err)
{
    switch (err) {
    case ENOENT:
    case EACCES:
    case ENOTDIR:
    case ENAMETOOLONG:
        UTL_FILE_ERROR("UTL_FILE_INVALID_PATH", strerror(err));
        break;
    default:
        UTL_FILE_ERROR("UTL_FILE_INVALID_OPERATION", strerror(err));
        break;
    }
    pg_unreachable();
}

// Canonicalises a path lexically: collapses repeated separators, drops "."
// components, resolves every ".." against the component before it (".." at
// the root stays at the root) and removes a trailing separator. The server's
// own routine resolves ".." only at the end of a path on some versions, so
// the directory check relies on this one everywhere.
char *canonical_path(std::string_view in)
{
    const bool absolute = !in.empty() && in[0] == '/';
    const std::size_t max_parts = in.size() / 2 + 1;
    auto *parts = static_cast<std::string_view *>(palloc(sizeof(std::string_view) * max_parts));
    std::size_t n = 0;

    std::size_t pos = 0;
    while (pos <= in.size()) {
        std::size_t end = in.find('/', pos);
        if (end == std::string_view::npos)
            end = in.size();
        const std::string_view part(in.data() + pos, end - pos);
        pos = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (n > 0 && parts[n - 1] != "..")
                n--;
            else if (!absolute)
                parts[n++] = part;
            continue;
        }
        parts[n++] = part;
    }

    auto *out = static_cast<char *>(palloc(in.size() + 2));
    std::size_t len = 0;
    if (absolute)
        out[len++] = '/';
    for (std::size_t i = 0; i < n; i++) {
        if (i > 0)
            out[len++] = '/';
        memcpy(out + len, parts[i].data(), parts[i].size());
        len += parts[i].size();
    }
    if (len == 0)
        out[len++] = '.';
    out[len] = '\0';
    pfree(parts);
    return out;
}

// Prepares one of the two statements on first use and keeps it for the
// life of the backend.
SPIPlanPtr saved_plan(SPIPlanPtr *slot, const char *sql)
{
    if (*slot == nullptr) {
        Oid argtype = TEXTOID;
        SPIPlanPtr plan = SPI_prepare(sql, 1, &argtype);
        if (plan == nullptr || SPI_keepplan(plan) != 0)
            elog(ERROR, "SPI_prepare_failed");
        *slot = plan;
    }
    return *slot;
}

// Runs a saved statement with one text parameter and at most one row.
void run_plan(SPIPlanPtr plan, const char *arg)
{
    Datum value = CStringGetTextDatum(arg);
    if (SPI_execute_plan(plan, &value, nullptr, false, 1) != SPI_OK_SELECT)
        elog(ERROR, "can't execute sql");
}

// Returns the directory listed under the alias, in the caller's memory
// context, or nullptr when the location is no alias.
char *safe_named_location(const char *location)
{
    MemoryContext caller = CurrentMemoryContext;
    if (SPI_connect() < 0)
        elog(ERROR, "SPI_connect failed");
    run_plan(saved_plan(&alias_plan, alias_sql), location);
    char *result = nullptr;
    if (SPI_processed > 0) {
        char *dir = SPI_getvalue(SPI_tuptable->vals[0], SPI_tuptable->tupdesc, 1);
        if (dir != nullptr)
            result = MemoryContextStrdup(caller, dir);
    }
    SPI_finish();
    MemoryContextSwitchTo(caller);
    return result;
}

// Returns when the canonical path lies inside a listed directory.
void check_secure_locality(const char *path)
{
    MemoryContext caller = CurrentMemoryContext;
    if (SPI_connect() < 0)
        elog(ERROR, "SPI_connect failed");
    run_plan(saved_plan(&locality_plan, locality_sql), path);
    const bool found = SPI_processed > 0;
    SPI_finish();
    MemoryContextSwitchTo(caller);
    if (!found)
        ereport(ERROR,
                (errcode(ERRCODE_RAISE_EXCEPTION),
                 errmsg("UTL_FILE_INVALID_PATH"),
                 errdetail("you cannot access locality"),
                 errhint("locality is not found in utl_file_dir table")));
}

// Turns a location (an alias or a directory path) and a file name into a
// canonical path inside a listed directory, or raises.
char *get_safe_path(std::string_view location, std::string_view filename)
{
    check_not_empty(location);
    check_not_empty(filename);

    char *loc = frame::to_cstring(location);
    char *dir = safe_named_location(loc);
    const std::string_view base = dir != nullptr ? std::string_view(dir) : location;

    StringInfoData joined;
    initStringInfo(&joined);
    appendBinaryStringInfo(&joined, base.data(), static_cast<int>(base.size()));
    appendStringInfoChar(&joined, '/');
    appendBinaryStringInfo(&joined, filename.data(), static_cast<int>(filename.size()));
    char *path = canonical_path(std::string_view(joined.data, joined.len));

    check_secure_locality(path);
    pfree(joined.data);
    pfree(loc);
    if (dir != nullptr)
        pfree(dir);
    return path;
}

// The path named by two text arguments, after the NULL checks of both.
char *path_from_args(FunctionCallInfo fcinfo, int loc_arg, int name_arg)
{
    return get_safe_path(text_arg(fcinfo, loc_arg), text_arg(fcinfo, name_arg));
}

// The open entry with the handle of argument 0, or raises.
FileHandleEntry *get_stream(FunctionCallInfo fcinfo)
{
    if (PG_ARGISNULL(0))
        UTL_FILE_ERROR("UTL_FILE_INVALID_FILEHANDLE", "Used file handle isn't valid.");
    const int32 id = PG_GETARG_INT32(0);
    if (id != 0)
        for (auto &e : file_handle_table)
            if (e.id == id)
                return &e;
    UTL_FILE_ERROR("UTL_FILE_INVALID_FILEHANDLE", "Used file handle isn't valid.");
    pg_unreachable();
}

// Reads one line of at most limit bytes, without its terminator (LF, CR LF
// or CR), converted to the database encoding; nullptr at end of file.
text *get_line(FILE *f, int limit, int encoding)
{
    auto *buf = static_cast<char *>(palloc(limit + 2));
    int n = 0;
    bool read_any = false;
    errno = 0;
    while (n < limit) {
        int c = getc(f);
        if (c == EOF)
            break;
        read_any = true;
        if (c == '\n')
            break;
        if (c == '\r') {
            c = getc(f);
            if (c != '\n' && c != EOF)
                ungetc(c, f);
            break;
        }
        buf[n++] = static_cast<char>(c);
    }
    // A line of exactly limit bytes: its terminator belongs to it, not to an
    // empty line after it.
    if (n == limit) {
        int c = getc(f);
        if (c == '\r') {
            c = getc(f);
            if (c != '\n' && c != EOF)
                ungetc(c, f);
        } else if (c != '\n' && c != EOF) {
            ungetc(c, f);
        }
    }
    if (!read_any) {
        const int err = errno;
        if (!ferror(f)) {
            pfree(buf);
            return nullptr;
        }
        if (err == EBADF)
            UTL_FILE_ERROR("UTL_FILE_INVALID_OPERATION", "file descriptor isn't valid for reading");
        UTL_FILE_ERROR("UTL_FILE_READ_ERROR", strerror(err));
    }
    buf[n] = '\0';
    pg_verify_mbstr(encoding, buf, n, false);
    char *conv = reinterpret_cast<char *>(
        pg_do_encoding_conversion(reinterpret_cast<unsigned char *>(buf), n, encoding, GetDatabaseEncoding()));
    const int len = conv == buf ? n : static_cast<int>(strlen(conv));
    return cstring_to_text_with_len(conv, len);
}

// Reports a failed write to a stream.
[[noreturn]] void write_failed(int err)
{
    if (err == EBADF)
        UTL_FILE_ERROR("UTL_FILE_INVALID_OPERATION", "file descriptor isn't valid for writing");
    UTL_FILE_ERROR("UTL_FILE_WRITE_ERROR", strerror(err));
    pg_unreachable();
}

// Writes bytes, raising on a short write.
void write_bytes(FILE *f, const char *p, std::size_t n)
{
    errno = 0;
    if (fwrite(p, 1, n, f) != n)
        write_failed(errno);
}

// Converts a text to the file's encoding and writes it without terminator;
// text longer than limit bytes after conversion is refused. Returns the
// number of bytes written.
int do_write(std::string_view s, FILE *f, int limit, int encoding)
{
    auto *src = reinterpret_cast<unsigned char *>(const_cast<char *>(s.data()));
    auto *conv = reinterpret_cast<char *>(
        pg_do_encoding_conversion(src, static_cast<int>(s.size()), GetDatabaseEncoding(), encoding));
    const std::size_t len = conv == s.data() ? s.size() : strlen(conv);
    if (len > static_cast<std::size_t>(limit < 0 ? 0 : limit))
        UTL_FILE_ERROR("UTL_FILE_VALUE_ERROR", "buffer is too short");
    write_bytes(f, conv, len);
    return static_cast<int>(len);
}

// Writes n line terminators; a count in the billions takes long, so the
// loop answers cancellation.
void do_new_line(FILE *f, int n)
{
    for (int i = 0; i < n; i++) {
        write_bytes(f, "\r\n", 2);
        if ((i & 0xffff) == 0xffff)
            CHECK_FOR_INTERRUPTS();
    }
}

// Flushes the stream's buffer to the file.
void do_flush(FILE *f)
{
    errno = 0;
    if (fflush(f) != 0) {
        const int err = errno;
        if (err == EBADF)
            UTL_FILE_ERROR("UTL_FILE_INVALID_OPERATION", "File is not an opened, or is not open for writing");
        UTL_FILE_ERROR("UTL_FILE_WRITE_ERROR", strerror(err));
    }
}

// Writes the text of argument 1 to the file of argument 0.
FileHandleEntry *do_put(FunctionCallInfo fcinfo)
{
    FileHandleEntry *e = get_stream(fcinfo);
    check_not_null(fcinfo, 1);
    do_write(text_arg(fcinfo, 1), e->stream, e->max_linesize, e->encoding);
    return e;
}

// Marks an entry free.
void free_entry(FileHandleEntry *e)
{
    e->stream = nullptr;
    e->id = 0;
    e->max_linesize = 0;
    e->encoding = 0;
}

// Closes an entry's stream, hands its descriptor back to the server's
// accounting and frees the entry; returns the errno of a failed close, or 0.
// The stream is gone even when the close fails, so the entry never keeps it.
int close_entry(FileHandleEntry *e)
{
    int err = 0;
    if (e->stream != nullptr) {
        errno = 0;
        if (fclose(e->stream) != 0)
            err = errno != 0 ? errno : EIO;
        ReleaseExternalFD();
    }
    free_entry(e);
    return err;
}

// Copies the lines start_line..end_line (counted from 1) of one stream to
// another, checking for cancel between lines. Returns false when a read or
// write failed, with errno telling why.
bool copy_text_lines(FILE *in, FILE *out, int64 start_line, int64 end_line)
{
    auto *buf = static_cast<char *>(palloc(COPY_BUFSIZE));
    int64 line = 1;
    errno = 0;

    while (line < start_line) {
        CHECK_FOR_INTERRUPTS();
        for (;;) {
            if (fgets(buf, COPY_BUFSIZE, in) == nullptr)
                goto done;
            const std::size_t len = strlen(buf);
            if (len > 0 && buf[len - 1] == '\n')
                break;
        }
        line++;
    }

    while (line <= end_line) {
        CHECK_FOR_INTERRUPTS();
        for (;;) {
            if (fgets(buf, COPY_BUFSIZE, in) == nullptr)
                goto done;
            if (fputs(buf, out) == EOF) {
                pfree(buf);
                return false;
            }
            const std::size_t len = strlen(buf);
            if (len > 0 && buf[len - 1] == '\n')
                break;
        }
        line++;
    }

done:
    pfree(buf);
    return !ferror(in);
}

} // namespace
} // namespace velmic::files

using namespace velmic::files;
using velmic::frame::has_arg;
using velmic::frame::text_arg;

// utl_file.fopen(location, filename, open_mode, max_linesize[, encoding]):
// opens a file in a listed directory and returns its handle.
VELMIC_FUNCTION(utl_file_fopen)
{
    for (int k = 0; k < 4; k++)
        check_not_null(fcinfo, k);

    const std::string_view mode = text_arg(fcinfo, 2);
    check_not_empty(mode);
    const int32 max_linesize = PG_GETARG_INT32(3);
    check_linesize(max_linesize);

    int encoding = GetDatabaseEncoding();
    if (has_arg(fcinfo, 4)) {
        char *name = velmic::frame::to_cstring(text_arg(fcinfo, 4));
        encoding = pg_char_to_encoding(name);
        if (encoding < 0)
            ereport(ERROR,
                    (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                     errmsg("invalid encoding name \"%s\"", name)));
    }

    const char *fmode = nullptr;
    if (mode.size() == 1) {
        switch (mode[0]) {
        case 'r': case 'R': fmode = "r"; break;
        case 'w': case 'W': fmode = "w"; break;
        case 'a': case 'A': fmode = "a"; break;
        default: break;
        }
    }
    if (fmode == nullptr)
        UTL_FILE_ERROR("UTL_FILE_INVALID_MODE", "open mode is different than [R,W,A]");

    char *path = path_from_args(fcinfo, 0, 1);

    // Look for a free entry before opening: opening for writing truncates
    // the file, which must not happen for an open that is then refused.
    FileHandleEntry *slot = nullptr;
    for (auto &e : file_handle_table)
        if (e.id == 0) {
            slot = &e;
            break;
        }
    if (slot == nullptr)
        ereport(ERROR,
                (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED),
                 errmsg("program limit exceeded"),
                 errdetail("Too many files opened concurrently")));

    // The file stays open across transactions, so it is a descriptor the
    // server's own file cache must make room for.
    ReserveExternalFD();
    errno = 0;
    FILE *f = fopen(path, fmode);
    if (f == nullptr) {
        const int err = errno;
        ReleaseExternalFD();
        io_exception(err);
    }

    uint32 next = static_cast<uint32>(last_handle_id) + 1;
    if (next == 0)
        next = 1;
    last_handle_id = static_cast<int32>(next);

    slot->stream = f;
    slot->max_linesize = max_linesize;
    slot->encoding = encoding;
    slot->id = last_handle_id;
    PG_RETURN_INT32(last_handle_id);
}

// utl_file.is_open(file): true when the handle names an open file.
VELMIC_FUNCTION(utl_file_is_open)
{
    if (!PG_ARGISNULL(0)) {
        const int32 id = PG_GETARG_INT32(0);
        for (const auto &e : file_handle_table)
            if (e.id == id && e.stream != nullptr)
                PG_RETURN_BOOL(true);
    }
    PG_RETURN_BOOL(false);
}

// utl_file.get_line(file[, len]): the next line; "no data found" at the end.
VELMIC_FUNCTION(utl_file_get_line)
{
    FileHandleEntry *e = get_stream(fcinfo);
    int limit = e->max_linesize;
    if (has_arg(fcinfo, 1)) {
        const int32 len = PG_GETARG_INT32(1);
        check_linesize(len);
        if (len < limit)
            limit = len;
    }
    text *line = get_line(e->stream, limit, e->encoding);
    if (line == nullptr)
        ereport(ERROR, (errcode(ERRCODE_NO_DATA_FOUND), errmsg("no data found")));
    PG_RETURN_TEXT_P(line);
}

// utl_file.get_nextline(file): the next line, or NULL at the end.
VELMIC_FUNCTION(utl_file_get_nextline)
{
    FileHandleEntry *e = get_stream(fcinfo);
    text *line = get_line(e->stream, e->max_linesize, e->encoding);
    if (line == nullptr)
        PG_RETURN_NULL();
    PG_RETURN_TEXT_P(line);
}

// utl_file.put(file, buffer): writes text without a line end.
VELMIC_FUNCTION(utl_file_put)
{
    do_put(fcinfo);
    PG_RETURN_BOOL(true);
}

// utl_file.put_line(file, buffer[, autoflush]): writes text and a line end.
VELMIC_FUNCTION(utl_file_put_line)
{
    FileHandleEntry *e = do_put(fcinfo);
    do_new_line(e->stream, 1);
    if (has_arg(fcinfo, 2) && PG_GETARG_BOOL(2))
        do_flush(e->stream);
    PG_RETURN_BOOL(true);
}

// utl_file.new_line(file[, lines]): writes line ends (one by default).
VELMIC_FUNCTION(utl_file_new_line)
{
    FileHandleEntry *e = get_stream(fcinfo);
    const int lines = has_arg(fcinfo, 1) ? PG_GETARG_INT32(1) : 1;
    do_new_line(e->stream, lines);
    PG_RETURN_BOOL(true);
}

// utl_file.putf(file, format, arg1..arg5): writes a format in which %s takes
// the next argument, %% is a percent sign and \n a line feed.
VELMIC_FUNCTION(utl_file_putf)
{
    FileHandleEntry *e = get_stream(fcinfo);
    check_not_null(fcinfo, 1);

    const std::string_view fmt_db = text_arg(fcinfo, 1);
    auto *src = reinterpret_cast<unsigned char *>(const_cast<char *>(fmt_db.data()));
    auto *fmt = reinterpret_cast<const char *>(
        pg_do_encoding_conversion(src, static_cast<int>(fmt_db.size()), GetDatabaseEncoding(), e->encoding));
    std::size_t remaining = fmt == fmt_db.data() ? fmt_db.size() : strlen(fmt);

    int written = 0;
    int substituted = 0;
    FILE *f = e->stream;
    auto put_byte = [&](char c) {
        if (++written > e->max_linesize)
            UTL_FILE_ERROR("UTL_FILE_VALUE_ERROR", "buffer is too short");
        write_bytes(f, &c, 1);
    };

    const char *p = fmt;
    while (remaining > 0) {
        if (remaining == 1) {
            put_byte(*p);
            break;
        }
        if (p[0] == '\\' && p[1] == 'n') {
            put_byte('\n');
        } else if (p[0] == '%' && p[1] == '%') {
            put_byte('%');
        } else if (p[0] == '%' && p[1] == 's') {
            substituted++;
            if (substituted <= 5 && has_arg(fcinfo, substituted + 1))
                written += do_write(text_arg(fcinfo, substituted + 1), f, e->max_linesize - written, e->encoding);
        } else if (p[0] == '%') {
            // an unknown directive writes nothing
        } else {
            put_byte(*p);
            p++;
            remaining--;
            continue;
        }
        p += 2;
        remaining -= 2;
    }
    PG_RETURN_BOOL(true);
}

// utl_file.fflush(file): writes buffered data to the file.
VELMIC_FUNCTION(utl_file_fflush)
{
    FileHandleEntry *e = get_stream(fcinfo);
    do_flush(e->stream);
    PG_RETURN_VOID();
}

// utl_file.fclose(file): closes the file and returns a NULL handle.
VELMIC_FUNCTION(utl_file_fclose)
{
    // A NULL handle names no file; nothing is closed.
    if (PG_ARGISNULL(0))
        UTL_FILE_ERROR("UTL_FILE_INVALID_FILEHANDLE", "Used file handle isn't valid.");
    const int32 id = PG_GETARG_INT32(0);
    for (auto &e : file_handle_table)
        if (e.id == id) {
            const int err = close_entry(&e);
            if (err != 0)
                RAISE_CLOSE_ERROR(err);
            PG_RETURN_NULL();
        }
    UTL_FILE_ERROR("UTL_FILE_INVALID_FILEHANDLE", "Used file handle isn't valid.");
    PG_RETURN_NULL();
}

// utl_file.fclose_all(): closes every file of the session.
VELMIC_FUNCTION(utl_file_fclose_all)
{
    for (auto &e : file_handle_table)
        if (e.id != 0) {
            const int err = close_entry(&e);
            if (err != 0)
                RAISE_CLOSE_ERROR(err);
        }
    PG_RETURN_VOID();
}

// utl_file.fremove(location, filename): deletes a file.
VELMIC_FUNCTION(utl_file_fremove)
{
    check_not_null(fcinfo, 0);
    check_not_null(fcinfo, 1);
    char *path = path_from_args(fcinfo, 0, 1);
    if (unlink(path) != 0)
        io_exception(errno);
    PG_RETURN_VOID();
}

// utl_file.frename(src_location, src_filename, dest_location, dest_filename
// [, overwrite]): renames a file; an existing target is replaced only with
// overwrite.
VELMIC_FUNCTION(utl_file_frename)
{
    for (int k = 0; k < 4; k++)
        check_not_null(fcinfo, k);
    const bool overwrite = has_arg(fcinfo, 4) && PG_GETARG_BOOL(4);
    char *src = path_from_args(fcinfo, 0, 1);
    char *dst = path_from_args(fcinfo, 2, 3);

    if (!overwrite) {
        struct stat st;
        if (stat(dst, &st) == 0)
            UTL_FILE_ERROR("UTL_FILE_WRITE_ERROR", "File exists");
        if (errno != ENOENT)
            io_exception(errno);
    }
    if (rename(src, dst) != 0)
        io_exception(errno);
    PG_RETURN_VOID();
}

// utl_file.fcopy(src_location, src_filename, dest_location, dest_filename
// [, start_line[, end_line]]): copies a range of lines into a new file.
VELMIC_FUNCTION(utl_file_fcopy)
{
    for (int k = 0; k < 4; k++)
        check_not_null(fcinfo, k);
    char *src = path_from_args(fcinfo, 0, 1);
    char *dst = path_from_args(fcinfo, 2, 3);

    int32 start_line = 1;
    int32 end_line = PG_INT32_MAX;
    if (has_arg(fcinfo, 4)) {
        start_line = PG_GETARG_INT32(4);
        if (start_line < 1)
            ereport(ERROR,
                    (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                     errmsg("start_line must be positive (%d passed)", start_line)));
    }
    if (has_arg(fcinfo, 5)) {
        end_line = PG_GETARG_INT32(5);
        if (end_line < 1)
            ereport(ERROR,
                    (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                     errmsg("end_line must be positive (%d passed)", end_line)));
    }

    // Both files are allocated through the server, so an error or a cancel
    // in the middle of the copy closes them with the transaction.
    FILE *in = AllocateFile(src, "rt");
    if (in == nullptr)
        io_exception(errno);

    // Copying a file onto itself would truncate it before the first line
    // is read.
    struct stat sst, dst_st;
    if (fstat(fileno(in), &sst) == 0 && stat(dst, &dst_st) == 0 &&
        sst.st_dev == dst_st.st_dev && sst.st_ino == dst_st.st_ino) {
        FreeFile(in);
        UTL_FILE_ERROR("UTL_FILE_INVALID_OPERATION", "Source and destination are the same file");
    }

    FILE *out = AllocateFile(dst, "wt");
    if (out == nullptr) {
        const int err = errno;
        FreeFile(in);
        io_exception(err);
    }

    const bool ok = copy_text_lines(in, out, start_line, end_line);
    int err = errno;
    FreeFile(in);
    if (!ok) {
        FreeFile(out);
        if (err != 0)
            io_exception(err);
        UTL_FILE_ERROR("UTL_FILE_WRITE_ERROR", "short write");
    }

    // Buffered data reaches the file only here; a full disk shows at the
    // flush or the close and must not pass for a finished copy.
    errno = 0;
    if (fflush(out) != 0 || ferror(out)) {
        err = errno != 0 ? errno : EIO;
        FreeFile(out);
        UTL_FILE_ERROR("UTL_FILE_WRITE_ERROR", strerror(err));
    }
    errno = 0;
    if (FreeFile(out) != 0) {
        err = errno != 0 ? errno : EIO;
        UTL_FILE_ERROR("UTL_FILE_WRITE_ERROR", strerror(err));
    }
    PG_RETURN_VOID();
}

// utl_file.fgetattr(location, filename): whether the file exists, its size
// in bytes and the block size.
VELMIC_FUNCTION(utl_file_fgetattr)
{
    check_not_null(fcinfo, 0);
    check_not_null(fcinfo, 1);
    TupleDesc desc = velmic::frame::row_result_desc(fcinfo);
    char *path = path_from_args(fcinfo, 0, 1);

    Datum values[3] = {0, 0, 0};
    bool nulls[3] = {false, false, false};
    struct stat st;
    if (stat(path, &st) == 0) {
        values[0] = BoolGetDatum(true);
        values[1] = Int64GetDatum(static_cast<int64>(st.st_size));
        values[2] = Int32GetDatum(512);
    } else {
        values[0] = BoolGetDatum(false);
        nulls[1] = nulls[2] = true;
    }
    HeapTuple tuple = heap_form_tuple(desc, values, nulls);
    PG_RETURN_DATUM(HeapTupleGetDatum(tuple));
}

// utl_file.tmpdir(): the system's directory for temporary files.
VELMIC_FUNCTION(utl_file_tmpdir)
{
    const char *dir = getenv("TMPDIR");
    if (dir == nullptr || dir[0] == '\0')
        dir = P_tmpdir;
    if (strlen(dir) >= MAX_TMPDIR)
        UTL_FILE_ERROR("UTL_FILE_INVALID_PATH", strerror(ENAMETOOLONG));
    PG_RETURN_TEXT_P(cstring_to_text(canonical_path(dir)));
}
