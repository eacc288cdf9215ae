// What the parts of utl_file share: the package's named exceptions, the
// checks of its arguments, and the way to files inside the directories of
// utl_file.utl_file_dir (utl_file_paths.cpp).
#pragma once

#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>

#include "frame/callconv.hpp"

// Raises one of the package's named exceptions: SQLSTATE P0001, the name as
// the message and the cause as the detail. A macro, so that the report names
// the routine that failed.
#define UTL_FILE_ERROR(name, detail) \
    ereport(ERROR, (errcode(ERRCODE_RAISE_EXCEPTION), errmsg("%s", name), errdetail("%s", detail)))

namespace velmic::files {

// Symbolic links followed for one name before the call gives up (ELOOP).
constexpr int MAX_LINK_HOPS = 16;

// Refuses a NULL in argument k (counted from 0).
inline void check_not_null(FunctionCallInfo fcinfo, int k)
{
    if (PG_ARGISNULL(k))
        ereport(ERROR, (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED), errmsg("null value not allowed"),
                        errhint("%dth argument is NULL.", k)));
}

// Refuses an empty location, file name or open mode.
inline void check_not_empty(std::string_view s)
{
    if (s.empty())
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid parameter"),
                        errdetail("Empty string isn't allowed.")));
}

// Raises the exception that matches errno: a path that cannot be reached
// is an invalid path, anything else an invalid operation.
[[noreturn]] inline void io_exception(int err)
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
[[nodiscard]] char *canonical_path(std::string_view in);

// The path named by two text arguments (location and file name), made
// canonical and checked to lie inside a listed directory, or raises.
[[nodiscard]] char *path_from_args(FunctionCallInfo fcinfo, int loc_arg, int name_arg);

// The real paths (links resolved by the system) of the listed directories
// that exist; a file is reached only through a directory lying in one.
struct RealDirs {
    int n;
    char **paths;
};

// Reads the directory list and resolves every entry; entries that do not
// exist are left out, since nothing can be reached through them.
[[nodiscard]] RealDirs listed_real_dirs();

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

// Closes a descriptor that open_checked or locate opened and hands it back
// to the server's file accounting; never raises.
void sys_close(int fd);

// Opens the directory part of an absolute path and checks where it really
// lies; the last component is kept for the operation to apply in it.
[[nodiscard]] Outcome locate(const RealDirs &dirs, const char *path, Place *p);

// The last component of a place is a symbolic link: moves the place to
// where it leads, checked like the first. A name that is no link any more
// (replaced meanwhile) leaves the place as it is, to be tried again.
[[nodiscard]] Outcome follow_link(const RealDirs &dirs, Place *p);

// Opens a regular file inside the listed directories without blocking:
// links are followed only while they lead inside, and a FIFO, device or
// directory is refused before it is read or written. Returns the
// descriptor in *out (blocking again), or why it failed.
[[nodiscard]] Outcome open_checked(const RealDirs &dirs, const char *path, int flags, int *out);

// Raises the error for a failed outcome.
[[noreturn]] void raise_outcome(Outcome o);

} // namespace velmic::files
