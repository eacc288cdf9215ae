// utl_file's directory access control: a location (an alias or a path)
// and a file name become a canonical path only inside the directories
// listed in utl_file.utl_file_dir, and a file is opened, removed or renamed
// only through a directory whose real path was checked, links included.

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/utl_file.hpp"

extern "C" {
#include "catalog/pg_type.h"
#include "executor/spi.h"
#include "storage/fd.h"
}

namespace velmic::files {
namespace {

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

} // namespace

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

// The path named by two text arguments, after the NULL checks of both.
char *path_from_args(FunctionCallInfo fcinfo, int loc_arg, int name_arg)
{
    return get_safe_path(frame::text_arg(fcinfo, loc_arg), frame::text_arg(fcinfo, name_arg));
}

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

// Closes a descriptor and hands it back to the server's file accounting.
void sys_close(int fd)
{
    close(fd);
    ReleaseExternalFD();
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

} // namespace velmic::files
