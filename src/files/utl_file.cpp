// utl_file: server-side text files reached only inside the directories
// listed in utl_file.utl_file_dir. Files are opened by location and name,
// referred to by integer handles and read and written line by line; the
// directory checks are in utl_file_paths.cpp, the operations on names
// (remove, rename, copy, attributes) in utl_file_operations.cpp.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/utl_file.hpp"
#include "frame/subsystem.hpp"
#include "frame/settings.hpp"

extern "C" {
#include "mb/pg_wchar.h"
#include "storage/fd.h"
}

namespace velmic::files {
namespace {

constexpr int MAX_SLOTS = 50;
constexpr int MAX_LINESIZE = 32767;

// One open file of the session; id 0 marks a free entry.
struct FileHandleEntry {
    FILE *stream;
    int32 max_linesize;
    int32 encoding;
    int32 id;
    bool nchar; // opened by fopen_nchar: text goes through the _nchar calls only
};

FileHandleEntry file_handle_table[MAX_SLOTS];
int32 last_handle_id = 0;

} // namespace
} // namespace velmic::files

// Reports a failed close of an entry's stream, after the entry was freed.
#define RAISE_CLOSE_ERROR(err)                                                      \
    do {                                                                            \
        if ((err) == EBADF)                                                         \
            UTL_FILE_ERROR("UTL_FILE_INVALID_FILEHANDLE", "File is not an opened"); \
        UTL_FILE_ERROR("UTL_FILE_WRITE_ERROR", strerror(err));                      \
    } while (0)

namespace velmic::files {
namespace {

using frame::text_arg;

// Refuses a line size outside 1..32767.
void check_linesize(int n)
{
    if (n < 1 || n > MAX_LINESIZE)
        UTL_FILE_ERROR("UTL_FILE_INVALID_MAXLINESIZE", "maxlinesize is out of range");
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

// The line end put_line and new_line write: CR LF by default, LF under
// velmic.compatibility = oracle, as Oracle writes on Unix.
[[nodiscard]] std::string_view line_end()
{
    return velmic::settings::oracle_mode() ? std::string_view("\n", 1) : std::string_view("\r\n", 2);
}

// Writes n line terminators; a count in the billions takes long, so the
// loop answers cancellation.
void do_new_line(FILE *f, int n)
{
    const std::string_view end = line_end();
    for (int i = 0; i < n; i++) {
        write_bytes(f, end.data(), end.size());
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

// The open entry of argument 0 for a text call of one character mode: a
// file opened by fopen takes the plain calls, one opened by fopen_nchar
// the _nchar ones.
FileHandleEntry *get_text_stream(FunctionCallInfo fcinfo, bool nchar)
{
    FileHandleEntry *e = get_stream(fcinfo);
    if (e->nchar != nchar)
        UTL_FILE_ERROR("UTL_FILE_CHARSETMISMATCH",
                       nchar ? "File was opened by fopen, not fopen_nchar" : "File was opened by fopen_nchar");
    return e;
}

// Writes the text of argument 1 to the file of argument 0.
FileHandleEntry *do_put(FunctionCallInfo fcinfo, bool nchar)
{
    FileHandleEntry *e = get_text_stream(fcinfo, nchar);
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
    e->nchar = false;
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

// After DISCARD ALL every file of the session is closed; a file whose
// last writes fail to reach the disk is reported once all are closed.
void close_all_files()
{
    int first_err = 0;
    for (auto &e : file_handle_table)
        if (e.id != 0) {
            const int err = close_entry(&e);
            if (first_err == 0)
                first_err = err;
        }
    if (first_err != 0)
        RAISE_CLOSE_ERROR(first_err);
}

} // namespace
} // namespace velmic::files

using namespace velmic::files;
using velmic::frame::has_arg;
using velmic::frame::text_arg;

// Opens a file in a listed directory and returns its handle: fopen with
// its optional encoding, or fopen_nchar, whose files are UTF-8.
static Datum open_file(FunctionCallInfo fcinfo, bool nchar)
{
    for (int k = 0; k < 4; k++)
        check_not_null(fcinfo, k);

    const std::string_view mode = text_arg(fcinfo, 2);
    check_not_empty(mode);
    const int32 max_linesize = PG_GETARG_INT32(3);
    check_linesize(max_linesize);

    int encoding = nchar ? PG_UTF8 : GetDatabaseEncoding();
    if (!nchar && has_arg(fcinfo, 4)) {
        char *name = velmic::frame::to_cstring(text_arg(fcinfo, 4));
        encoding = pg_char_to_encoding(name);
        if (encoding < 0)
            ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid encoding name \"%s\"", name)));
    }

    const char *fmode = nullptr;
    int flags = 0;
    // Oracle's byte modes rb, wb and ab are the same on this platform.
    if (mode.size() == 1 || (mode.size() == 2 && (mode[1] == 'b' || mode[1] == 'B'))) {
        switch (mode[0]) {
        case 'r':
        case 'R':
            fmode = "r";
            flags = O_RDONLY;
            break;
        case 'w':
        case 'W':
            fmode = "w";
            flags = O_WRONLY | O_CREAT;
            break;
        case 'a':
        case 'A':
            fmode = "a";
            flags = O_WRONLY | O_CREAT | O_APPEND;
            break;
        default:
            break;
        }
    }
    if (fmode == nullptr)
        UTL_FILE_ERROR("UTL_FILE_INVALID_MODE", "open mode is different than [R,W,A]");

    char *path = path_from_args(fcinfo, 0, 1);
    const RealDirs dirs = listed_real_dirs();

    // Look for a free entry before opening: opening for writing truncates
    // the file, which must not happen for an open that is then refused.
    FileHandleEntry *slot = nullptr;
    for (auto &e : file_handle_table)
        if (e.id == 0) {
            slot = &e;
            break;
        }
    if (slot == nullptr)
        ereport(ERROR, (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED), errmsg("program limit exceeded"),
                        errdetail("Too many files opened concurrently")));

    // The file stays open across transactions, so its descriptor stays
    // counted by the server's file cache until it is closed. Mode w
    // truncates only once the file is known to be a regular one.
    int fd = -1;
    const Outcome o = open_checked(dirs, path, flags, &fd);
    if (o.fail != Fail::none)
        raise_outcome(o);
    FILE *f = nullptr;
    errno = 0;
    // An appending file is positioned at its end, as fgetpos shows.
    if ((fmode[0] != 'w' || ftruncate(fd, 0) == 0) && (fmode[0] != 'a' || lseek(fd, 0, SEEK_END) >= 0))
        f = fdopen(fd, fmode);
    if (f == nullptr) {
        const int err = errno != 0 ? errno : EIO;
        sys_close(fd);
        io_exception(err);
    }

    uint32 next = static_cast<uint32>(last_handle_id) + 1;
    if (next == 0)
        next = 1;
    last_handle_id = static_cast<int32>(next);

    velmic::frame::on_discard_all(close_all_files);
    slot->stream = f;
    slot->max_linesize = max_linesize;
    slot->encoding = encoding;
    slot->id = last_handle_id;
    slot->nchar = nchar;
    PG_RETURN_INT32(last_handle_id);
}

// Reads the next line; at the end "no data found", or NULL when or_null.
// An empty line is NULL for get_line under velmic.compatibility = oracle.
static Datum read_line(FunctionCallInfo fcinfo, bool nchar, bool or_null)
{
    FileHandleEntry *e = get_text_stream(fcinfo, nchar);
    int limit = e->max_linesize;
    if (!or_null && has_arg(fcinfo, 1)) {
        const int32 len = PG_GETARG_INT32(1);
        check_linesize(len);
        if (len < limit)
            limit = len;
    }
    text *line = get_line(e->stream, limit, e->encoding);
    if (line == nullptr) {
        if (or_null)
            PG_RETURN_NULL();
        ereport(ERROR, (errcode(ERRCODE_NO_DATA_FOUND), errmsg("no data found")));
    }
    // Oracle has no empty string: its GET_LINE gives NULL for an empty line.
    // get_nextline keeps '', since its NULL means the end of the file.
    if (!or_null && VARSIZE_ANY_EXHDR(line) == 0 && velmic::settings::oracle_mode())
        PG_RETURN_NULL();
    PG_RETURN_TEXT_P(line);
}

// Writes the text of argument 1, then with_line_end a line end, flushed
// when argument 2 is true.
static Datum put_text(FunctionCallInfo fcinfo, bool nchar, bool with_line_end)
{
    FileHandleEntry *e = do_put(fcinfo, nchar);
    if (with_line_end) {
        do_new_line(e->stream, 1);
        if (has_arg(fcinfo, 2) && PG_GETARG_BOOL(2))
            do_flush(e->stream);
    }
    PG_RETURN_BOOL(true);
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

// utl_file.new_line(file[, lines]): writes line ends (one by default).
VELMIC_FUNCTION(utl_file_new_line)
{
    FileHandleEntry *e = get_stream(fcinfo);
    const int lines = has_arg(fcinfo, 1) ? PG_GETARG_INT32(1) : 1;
    do_new_line(e->stream, lines);
    PG_RETURN_BOOL(true);
}

// Writes a format in which %s takes the next argument, %% is a percent
// sign and \n a line feed.
static Datum put_format(FunctionCallInfo fcinfo, bool nchar)
{
    FileHandleEntry *e = get_text_stream(fcinfo, nchar);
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

// utl_file.fopen(location, filename, open_mode, max_linesize[, encoding]).
VELMIC_FUNCTION(utl_file_fopen)
{
    return open_file(fcinfo, false);
}

// utl_file.fopen_nchar(location, filename, open_mode, max_linesize): a file
// of UTF-8 text, used through the _nchar calls.
VELMIC_FUNCTION(utl_file_fopen_nchar)
{
    return open_file(fcinfo, true);
}

// utl_file.get_line(file[, len]): the next line; "no data found" at the end.
VELMIC_FUNCTION(utl_file_get_line)
{
    return read_line(fcinfo, false, false);
}

// utl_file.get_line_nchar(file[, len]): get_line of an fopen_nchar file.
VELMIC_FUNCTION(utl_file_get_line_nchar)
{
    return read_line(fcinfo, true, false);
}

// utl_file.get_nextline(file): the next line, or NULL at the end.
VELMIC_FUNCTION(utl_file_get_nextline)
{
    return read_line(fcinfo, false, true);
}

// utl_file.put(file, buffer): writes text without a line end.
VELMIC_FUNCTION(utl_file_put)
{
    return put_text(fcinfo, false, false);
}

// utl_file.put_nchar(file, buffer): put to an fopen_nchar file.
VELMIC_FUNCTION(utl_file_put_nchar)
{
    return put_text(fcinfo, true, false);
}

// utl_file.put_line(file, buffer[, autoflush]): writes text and a line end.
VELMIC_FUNCTION(utl_file_put_line)
{
    return put_text(fcinfo, false, true);
}

// utl_file.put_line_nchar(file, buffer[, autoflush]): put_line to an
// fopen_nchar file.
VELMIC_FUNCTION(utl_file_put_line_nchar)
{
    return put_text(fcinfo, true, true);
}

// utl_file.putf(file, format, arg1..arg5).
VELMIC_FUNCTION(utl_file_putf)
{
    return put_format(fcinfo, false);
}

// utl_file.putf_nchar(file, format, arg1..arg5): putf to an fopen_nchar file.
VELMIC_FUNCTION(utl_file_putf_nchar)
{
    return put_format(fcinfo, true);
}

// utl_file.get_raw(file[, len]): the next len bytes (at most 32767, the
// default), line ends included; "no data found" at the end of the file.
VELMIC_FUNCTION(utl_file_get_raw)
{
    FileHandleEntry *e = get_stream(fcinfo);
    int32 len = MAX_LINESIZE;
    if (has_arg(fcinfo, 1)) {
        len = PG_GETARG_INT32(1);
        if (len < 1 || len > MAX_LINESIZE)
            UTL_FILE_ERROR("UTL_FILE_VALUE_ERROR", "len is out of range");
    }
    bytea *result = static_cast<bytea *>(palloc(VARHDRSZ + len));
    errno = 0;
    const std::size_t n = fread(VARDATA(result), 1, static_cast<std::size_t>(len), e->stream);
    if (n == 0) {
        const int err = errno;
        if (!ferror(e->stream))
            ereport(ERROR, (errcode(ERRCODE_NO_DATA_FOUND), errmsg("no data found")));
        clearerr(e->stream);
        if (err == EBADF)
            UTL_FILE_ERROR("UTL_FILE_INVALID_OPERATION", "file descriptor isn't valid for reading");
        UTL_FILE_ERROR("UTL_FILE_READ_ERROR", strerror(err));
    }
    SET_VARSIZE(result, VARHDRSZ + n);
    PG_RETURN_BYTEA_P(result);
}

// utl_file.put_raw(file, buffer[, autoflush]): writes bytes as they are,
// at most max_linesize of them.
VELMIC_FUNCTION(utl_file_put_raw)
{
    FileHandleEntry *e = get_stream(fcinfo);
    check_not_null(fcinfo, 1);
    const std::string_view bytes = text_arg(fcinfo, 1);
    if (bytes.size() > static_cast<std::size_t>(e->max_linesize))
        UTL_FILE_ERROR("UTL_FILE_VALUE_ERROR", "buffer is too short");
    write_bytes(e->stream, bytes.data(), bytes.size());
    if (has_arg(fcinfo, 2) && PG_GETARG_BOOL(2))
        do_flush(e->stream);
    PG_RETURN_BOOL(true);
}

// utl_file.fgetpos(file): the byte offset of the next read or write.
VELMIC_FUNCTION(utl_file_fgetpos)
{
    FileHandleEntry *e = get_stream(fcinfo);
    errno = 0;
    const off_t pos = ftello(e->stream);
    if (pos < 0) {
        const int err = errno;
        UTL_FILE_ERROR("UTL_FILE_INVALID_OPERATION", strerror(err));
    }
    if (pos > PG_INT32_MAX)
        UTL_FILE_ERROR("UTL_FILE_INVALID_OFFSET", "position does not fit an integer");
    PG_RETURN_INT32(static_cast<int32>(pos));
}

// utl_file.fseek(file, absolute_offset, relative_offset): moves to a byte
// offset from the start, or else by a number of bytes from the current
// one; a move back before the start stops at the start, one past the end
// of the file raises "UTL_FILE_INVALID_OFFSET".
VELMIC_FUNCTION(utl_file_fseek)
{
    FileHandleEntry *e = get_stream(fcinfo);
    const bool absolute = has_arg(fcinfo, 1);
    if (!absolute && !has_arg(fcinfo, 2))
        PG_RETURN_VOID();
    // Written data still in the buffer counts for the size of the file.
    do_flush(e->stream);
    struct stat st;
    errno = 0;
    const off_t here = ftello(e->stream);
    if (here < 0 || fstat(fileno(e->stream), &st) != 0) {
        const int err = errno;
        UTL_FILE_ERROR("UTL_FILE_INVALID_OPERATION", strerror(err));
    }
    int64 target;
    if (absolute) {
        target = PG_GETARG_INT32(1);
        if (target < 0)
            UTL_FILE_ERROR("UTL_FILE_INVALID_OFFSET", "absolute_offset is negative");
    } else {
        target = static_cast<int64>(here) + PG_GETARG_INT32(2);
        if (target < 0)
            target = 0;
    }
    if (target > static_cast<int64>(st.st_size))
        UTL_FILE_ERROR("UTL_FILE_INVALID_OFFSET", "offset is past the end of the file");
    if (fseeko(e->stream, static_cast<off_t>(target), SEEK_SET) != 0) {
        const int err = errno;
        UTL_FILE_ERROR("UTL_FILE_INVALID_OPERATION", strerror(err));
    }
    PG_RETURN_VOID();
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
