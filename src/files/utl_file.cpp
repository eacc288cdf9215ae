// utl_file: server-side text files reached only inside the directories
// listed in utl_file.utl_file_dir. Files are opened by location and name,
// referred to by integer handles and read and written line by line; a few
// operations (remove, rename, copy, attributes) work on names directly.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "frame/callconv.hpp"
#include "frame/subsystem.hpp"
#include "frame/settings.hpp"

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
// fcopy moves the file through this buffer, one chunk per read.
constexpr int COPY_BUFSIZE = 65536;
// Symbolic links followed for one name before the call gives up (ELOOP).
constexpr int MAX_LINK_HOPS = 16;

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

// Both statements are written with every function and operator qualified,
// so that objects a user puts ahead of pg_catalog in search_path cannot
// change which paths pass.
constexpr const char *alias_sql = "SELECT dir FROM utl_file.utl_file_dir WHERE dirname OPERATOR(pg_catalog.=) $1";
constexpr const char *dirs_sql = "SELECT dir FROM utl_file.utl_file_dir WHERE dir IS NOT NULL";
constexpr const char *locality_sql =
    "SELECT 1 FROM utl_file.utl_file_dir WHERE "
    "CASE WHEN (pg_catalog.substring(dir, '.$') OPERATOR(pg_catalog.=) '/') "
    "THEN (pg_catalog.substring($1, 1, pg_catalog.length(dir)) OPERATOR(pg_catalog.=) dir) "
    "ELSE (pg_catalog.substring($1, 1, (pg_catalog.length(dir) OPERATOR(pg_catalog.+) 1)) "
    "OPERATOR(pg_catalog.=) (dir OPERATOR(pg_catalog.||) '/')) END";

SPIPlanPtr alias_plan = nullptr;
SPIPlanPtr locality_plan = nullptr;
SPIPlanPtr dirs_plan = nullptr;

} // namespace
} // namespace velmic::files

// Raises one of the package's named exceptions: SQLSTATE P0001, the name as
// the message and the cause as the detail. A macro, so that the report names
// the routine that failed.
#define UTL_FILE_ERROR(name, detail) \
    ereport(ERROR, (errcode(ERRCODE_RAISE_EXCEPTION), errmsg("%s", name), errdetail("%s", detail)))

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

// Refuses a NULL in argument k (counted from 0).
void check_not_null(FunctionCallInfo fcinfo, int k)
{
    if (PG_ARGISNULL(k))
        ereport(ERROR, (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED), errmsg("null value not allowed"),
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
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid parameter"),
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

// Prepares one of the statements on first use and keeps it for the life of
// the backend; nargs is 0 or 1 (a text parameter).
SPIPlanPtr saved_plan(SPIPlanPtr *slot, const char *sql, int nargs = 1)
{
    if (*slot == nullptr) {
        Oid argtype = TEXTOID;
        SPIPlanPtr plan = SPI_prepare(sql, nargs, &argtype);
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
                (errcode(ERRCODE_RAISE_EXCEPTION), errmsg("UTL_FILE_INVALID_PATH"),
                 errdetail("you cannot access locality"), errhint("locality is not found in utl_file_dir table")));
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

// The real paths (links resolved by the system) of the listed directories
// that exist; a file is reached only through a directory lying in one.
struct RealDirs {
    int n;
    char **paths;
};

// Reads the directory list and resolves every entry; entries that do not
// exist are left out, since nothing can be reached through them.
RealDirs listed_real_dirs()
{
    MemoryContext caller = CurrentMemoryContext;
    if (SPI_connect() < 0)
        elog(ERROR, "SPI_connect failed");
    if (SPI_execute_plan(saved_plan(&dirs_plan, dirs_sql, 0), nullptr, nullptr, true, 0) != SPI_OK_SELECT)
        elog(ERROR, "can't execute sql");
    const uint64 rows = SPI_processed;
    RealDirs dirs{0, static_cast<char **>(MemoryContextAlloc(caller, sizeof(char *) * (rows + 1)))};
    char *resolved = static_cast<char *>(MemoryContextAlloc(caller, PATH_MAX));
    for (uint64 i = 0; i < rows; i++) {
        const char *dir = SPI_getvalue(SPI_tuptable->vals[i], SPI_tuptable->tupdesc, 1);
        if (dir == nullptr || realpath(dir, resolved) == nullptr)
            continue;
        dirs.paths[dirs.n++] = MemoryContextStrdup(caller, resolved);
    }
    SPI_finish();
    MemoryContextSwitchTo(caller);
    pfree(resolved);
    return dirs;
}

// True when a real directory path is a listed directory or lies below one.
bool inside_listed(const RealDirs &dirs, const char *real)
{
    for (int i = 0; i < dirs.n; i++) {
        const char *d = dirs.paths[i];
        const std::size_t len = strlen(d);
        if (len == 1 && d[0] == '/')
            return true;
        if (strncmp(real, d, len) == 0 && (real[len] == '\0' || real[len] == '/'))
            return true;
    }
    return false;
}

// Why a file could not be reached: a system error (err holds errno), a
// place outside the listed directories, or something that is no regular file.
enum class Fail { none, sys, outside, not_regular };

struct Outcome {
    Fail fail;
    int err;
};

// A directory held open whose real path was checked, and the last
// component of the file's name in it. Every operation goes through the
// descriptor, so what was checked is what is used.
struct Place {
    int dirfd;
    char dir[PATH_MAX];
    char base[NAME_MAX + 1];
};

// open(2) and openat(2) of descriptors the server's own file cache must
// make room for; none of these raise, so a caller can close what it opened
// before reporting.
int sys_openat(int dirfd, const char *name, int flags, mode_t mode = 0)
{
    ReserveExternalFD();
    const int fd = openat(dirfd, name, flags | O_CLOEXEC, mode);
    if (fd < 0) {
        const int err = errno;
        ReleaseExternalFD();
        errno = err;
    }
    return fd;
}

void sys_close(int fd)
{
    close(fd);
    ReleaseExternalFD();
}

// The real path of an open directory: the system's own record of it, or,
// without /proc, the resolved name if it is still the directory held.
// False with errno 0 when the name no longer leads to that directory.
bool real_path_of(int fd, const char *name, char *out)
{
    char link[64];
    snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, out, PATH_MAX - 1);
    if (n > 0 && n < PATH_MAX - 1 && out[0] == '/') {
        out[n] = '\0';
        return true;
    }
    if (realpath(name, out) == nullptr)
        return false;
    struct stat held, named;
    if (fstat(fd, &held) != 0 || stat(out, &named) != 0)
        return false;
    if (held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
        errno = 0;
        return false;
    }
    return true;
}

// Opens the directory part of an absolute path and checks where it really
// lies; the last component is kept for the operation to apply in it.
Outcome locate(const RealDirs &dirs, const char *path, Place *p)
{
    p->dirfd = -1;
    std::size_t len = strlen(path);
    if (len >= PATH_MAX)
        return {Fail::sys, ENAMETOOLONG};
    char buf[PATH_MAX];
    memcpy(buf, path, len + 1);
    while (len > 1 && buf[len - 1] == '/')
        buf[--len] = '\0';
    char *slash = strrchr(buf, '/');
    if (slash == nullptr)
        return {Fail::outside, 0};
    const char *base = slash + 1;
    // "." or ".." would name a directory that was not checked.
    if (base[0] == '\0' || strcmp(base, ".") == 0 || strcmp(base, "..") == 0)
        return {Fail::outside, 0};
    if (strlen(base) > NAME_MAX)
        return {Fail::sys, ENAMETOOLONG};
    strcpy(p->base, base);
    const char *dir = "/";
    if (slash != buf) {
        *slash = '\0';
        dir = buf;
    }

    // A directory the server may search but not list is usable as before.
#ifdef O_PATH
    const int fd = sys_openat(AT_FDCWD, dir, O_PATH | O_DIRECTORY);
#else
    const int fd = sys_openat(AT_FDCWD, dir, O_RDONLY | O_DIRECTORY);
#endif
    if (fd < 0)
        return {Fail::sys, errno};
    if (!real_path_of(fd, dir, p->dir)) {
        const int err = errno;
        sys_close(fd);
        return err == 0 ? Outcome{Fail::outside, 0} : Outcome{Fail::sys, err};
    }
    if (!inside_listed(dirs, p->dir)) {
        sys_close(fd);
        return {Fail::outside, 0};
    }
    p->dirfd = fd;
    return {Fail::none, 0};
}

// The last component of a place is a symbolic link: moves the place to
// where it leads, checked like the first. A name that is no link any more
// (replaced meanwhile) leaves the place as it is, to be tried again.
Outcome follow_link(const RealDirs &dirs, Place *p)
{
    char target[PATH_MAX];
    const ssize_t n = readlinkat(p->dirfd, p->base, target, PATH_MAX - 1);
    if (n < 0) {
        const int err = errno;
        if (err == EINVAL)
            return {Fail::none, 0};
        sys_close(p->dirfd);
        p->dirfd = -1;
        return {Fail::sys, err};
    }
    target[n] = '\0';
    char next[PATH_MAX];
    const int len = target[0] == '/' ? snprintf(next, sizeof(next), "%s", target)
                                     : snprintf(next, sizeof(next), "%s/%s", p->dir, target);
    sys_close(p->dirfd);
    p->dirfd = -1;
    if (len < 0 || len >= PATH_MAX)
        return {Fail::sys, ENAMETOOLONG};
    return locate(dirs, next, p);
}

// Opens a regular file inside the listed directories without blocking:
// links are followed only while they lead inside, and a FIFO, device or
// directory is refused before it is read or written. Returns the
// descriptor in *out (blocking again), or why it failed.
Outcome open_checked(const RealDirs &dirs, const char *path, int flags, int *out)
{
    Place p;
    Outcome o = locate(dirs, path, &p);
    if (o.fail != Fail::none)
        return o;
    for (int hop = 0;; hop++) {
        struct stat st;
        // Opening some devices acts on them; what the name shows now is
        // refused before any open. The descriptor is checked again below.
        const bool exists = fstatat(p.dirfd, p.base, &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (exists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
            sys_close(p.dirfd);
            return {Fail::not_regular, 0};
        }
        // O_NOFOLLOW fails with ELOOP when a link took the name meanwhile.
        int fd = -1;
        int err = ELOOP;
        if (!exists || !S_ISLNK(st.st_mode)) {
            fd = sys_openat(p.dirfd, p.base, flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0666);
            if (fd < 0)
                err = errno;
        }
        if (fd >= 0) {
            const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
            const int fl = fcntl(fd, F_GETFL);
            if (!regular || fl < 0 || fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) < 0) {
                const int e = regular ? errno : 0;
                sys_close(fd);
                sys_close(p.dirfd);
                return regular ? Outcome{Fail::sys, e} : Outcome{Fail::not_regular, 0};
            }
            sys_close(p.dirfd);
            *out = fd;
            return {Fail::none, 0};
        }
        if (err != ELOOP || hop >= MAX_LINK_HOPS) {
            sys_close(p.dirfd);
            // a FIFO without a reader, or a device without its hardware
            return err == ENXIO ? Outcome{Fail::not_regular, 0} : Outcome{Fail::sys, err};
        }
        o = follow_link(dirs, &p);
        if (o.fail != Fail::none)
            return o;
    }
}

// Raises the error for a failed outcome.
[[noreturn]] void raise_outcome(Outcome o)
{
    switch (o.fail) {
    case Fail::outside:
        ereport(ERROR, (errcode(ERRCODE_RAISE_EXCEPTION), errmsg("UTL_FILE_INVALID_PATH"),
                        errdetail("you cannot access locality"),
                        errhint("the file lies outside the directories of the utl_file_dir table")));
        break;
    case Fail::not_regular:
        UTL_FILE_ERROR("UTL_FILE_INVALID_OPERATION", "not a regular file");
        break;
    default:
        io_exception(o.err);
    }
    pg_unreachable();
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

// Writes all n bytes to a descriptor; false with errno on failure.
bool write_all(int fd, const char *p, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (w == 0) {
            errno = EIO;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// Copies the lines start_line..end_line (counted from 1, each with its LF)
// of one descriptor to another, byte for byte. The read is by chunks and
// cancel is checked for at every chunk, whatever the lines look like.
// Returns 0, or the errno of a failed read (*write_failed false) or write.
int copy_text_lines(int in, int out, int64 start_line, int64 end_line, char *buf, bool *write_failed)
{
    int64 line = 1;
    *write_failed = false;
    while (line <= end_line) {
        CHECK_FOR_INTERRUPTS();
        const ssize_t n = read(in, buf, COPY_BUFSIZE);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        const char *p = buf;
        const char *const lim = buf + n;
        while (p < lim && line <= end_line) {
            const char *nl = static_cast<const char *>(memchr(p, '\n', static_cast<std::size_t>(lim - p)));
            const char *stop = nl != nullptr ? nl + 1 : lim;
            if (line >= start_line && !write_all(out, p, static_cast<std::size_t>(stop - p))) {
                *write_failed = true;
                return errno;
            }
            if (nl != nullptr)
                line++;
            p = stop;
        }
    }
    return 0;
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

// utl_file.fremove(location, filename): deletes a file. A symbolic link
// is removed itself, never what it leads to.
VELMIC_FUNCTION(utl_file_fremove)
{
    check_not_null(fcinfo, 0);
    check_not_null(fcinfo, 1);
    char *path = path_from_args(fcinfo, 0, 1);
    const RealDirs dirs = listed_real_dirs();
    Place p;
    Outcome o = locate(dirs, path, &p);
    if (o.fail == Fail::none) {
        if (unlinkat(p.dirfd, p.base, 0) != 0)
            o = {Fail::sys, errno};
        sys_close(p.dirfd);
    }
    if (o.fail != Fail::none)
        raise_outcome(o);
    PG_RETURN_VOID();
}

// utl_file.frename(src_location, src_filename, dest_location, dest_filename
// [, overwrite]): renames a file; an existing target is replaced only with
// overwrite. A symbolic link is moved itself.
VELMIC_FUNCTION(utl_file_frename)
{
    for (int k = 0; k < 4; k++)
        check_not_null(fcinfo, k);
    const bool overwrite = has_arg(fcinfo, 4) && PG_GETARG_BOOL(4);
    char *src = path_from_args(fcinfo, 0, 1);
    char *dst = path_from_args(fcinfo, 2, 3);
    const RealDirs dirs = listed_real_dirs();

    Place from;
    Place *to = static_cast<Place *>(palloc(sizeof(Place)));
    Outcome o = locate(dirs, src, &from);
    if (o.fail != Fail::none)
        raise_outcome(o);
    o = locate(dirs, dst, to);
    bool exists = false;
    if (o.fail == Fail::none) {
        int rc = 0;
        if (overwrite) {
            rc = renameat(from.dirfd, from.base, to->dirfd, to->base);
        } else {
            // Refusing an existing target and renaming are one step where
            // the file system can do it.
            rc = renameat2(from.dirfd, from.base, to->dirfd, to->base, RENAME_NOREPLACE);
            if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
                struct stat st;
                if (fstatat(to->dirfd, to->base, &st, AT_SYMLINK_NOFOLLOW) == 0) {
                    errno = EEXIST;
                    rc = -1;
                } else if (errno != ENOENT) {
                    rc = -1;
                } else {
                    rc = renameat(from.dirfd, from.base, to->dirfd, to->base);
                }
            }
            exists = rc != 0 && errno == EEXIST;
        }
        if (rc != 0)
            o = {Fail::sys, errno};
        sys_close(to->dirfd);
    }
    sys_close(from.dirfd);
    // Oracle names this failure RENAME_FAILED.
    if (exists && velmic::settings::oracle_mode())
        UTL_FILE_ERROR("UTL_FILE_RENAME_FAILED", "File exists");
    if (exists)
        UTL_FILE_ERROR("UTL_FILE_WRITE_ERROR", "File exists");
    if (o.fail != Fail::none)
        raise_outcome(o);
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
            ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                            errmsg("start_line must be positive (%d passed)", start_line)));
    }
    if (has_arg(fcinfo, 5)) {
        end_line = PG_GETARG_INT32(5);
        if (end_line < 1)
            ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                            errmsg("end_line must be positive (%d passed)", end_line)));
    }
    const RealDirs dirs = listed_real_dirs();
    char *buf = static_cast<char *>(palloc(COPY_BUFSIZE));

    int in = -1;
    Outcome o = open_checked(dirs, src, O_RDONLY, &in);
    if (o.fail != Fail::none)
        raise_outcome(o);
    // The target is truncated only once it is known to be a regular file
    // other than the source: copying a file onto itself would empty it
    // before its first line is read.
    int out = -1;
    o = open_checked(dirs, dst, O_WRONLY | O_CREAT, &out);
    if (o.fail != Fail::none) {
        sys_close(in);
        raise_outcome(o);
    }
    struct stat sst, dst_st;
    if (fstat(in, &sst) == 0 && fstat(out, &dst_st) == 0 && sst.st_dev == dst_st.st_dev &&
        sst.st_ino == dst_st.st_ino) {
        sys_close(in);
        sys_close(out);
        UTL_FILE_ERROR("UTL_FILE_INVALID_OPERATION", "Source and destination are the same file");
    }
    if (ftruncate(out, 0) != 0) {
        const int err = errno;
        sys_close(in);
        sys_close(out);
        io_exception(err);
    }

    // A cancel in the middle of the copy closes both files; the target
    // keeps what was written.
    int err = 0;
    bool write_failed = false;
    PG_TRY();
    {
        err = copy_text_lines(in, out, start_line, end_line, buf, &write_failed);
    }
    PG_CATCH();
    {
        sys_close(in);
        sys_close(out);
        PG_RE_THROW();
    }
    PG_END_TRY();
    sys_close(in);
    errno = 0;
    if (close(out) != 0 && err == 0) {
        err = errno != 0 ? errno : EIO;
        write_failed = true;
    }
    ReleaseExternalFD();
    if (err != 0) {
        if (write_failed)
            UTL_FILE_ERROR("UTL_FILE_WRITE_ERROR", strerror(err));
        io_exception(err);
    }
    pfree(buf);
    PG_RETURN_VOID();
}

// utl_file.fgetattr(location, filename): whether the file exists, its size
// in bytes and the block size. Links are followed while they lead inside.
VELMIC_FUNCTION(utl_file_fgetattr)
{
    check_not_null(fcinfo, 0);
    check_not_null(fcinfo, 1);
    TupleDesc desc = velmic::frame::row_result_desc(fcinfo);
    char *path = path_from_args(fcinfo, 0, 1);
    const RealDirs dirs = listed_real_dirs();

    struct stat st;
    bool found = false;
    Place p;
    Outcome o = locate(dirs, path, &p);
    for (int hop = 0; o.fail == Fail::none; hop++) {
        if (fstatat(p.dirfd, p.base, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            sys_close(p.dirfd);
            break;
        }
        if (!S_ISLNK(st.st_mode)) {
            found = true;
            sys_close(p.dirfd);
            break;
        }
        if (hop >= MAX_LINK_HOPS) {
            sys_close(p.dirfd);
            break;
        }
        o = follow_link(dirs, &p);
    }
    // A link leading outside is refused as the path itself would be; any
    // other failure means the file cannot be seen.
    if (o.fail == Fail::outside)
        raise_outcome(o);

    Datum values[3] = {0, 0, 0};
    bool nulls[3] = {false, false, false};
    if (found) {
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
