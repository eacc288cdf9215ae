// utl_file's operations on files by name: fremove, frename, fcopy and
// fgetattr inside the listed directories, and tmpdir.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/utl_file.hpp"
#include "frame/settings.hpp"

extern "C" {
#include "storage/fd.h"
}

namespace velmic::files {
namespace {

constexpr int MAX_TMPDIR = 1024;
// fcopy moves the file through this buffer, one chunk per read.
constexpr int COPY_BUFSIZE = 65536;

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
