/*
 * Builds PlatformError values. withNumber gives each known error number its fixed description and
 * cause. fromErrno maps a system errno onto such a number and, separately, onto a finer cause, and
 * keeps the path and the system's own text.
 */
#include "platform/platform_error.h"

#include <cerrno>
#include <climits>
#include <cstring>

namespace tarvos {

namespace {

PlatformError::Cause CauseOf(int errnoValue)
{
    using Cause = PlatformError::Cause;
    // EROFS counts as a permission failure, and EDQUOT, where the system defines it, as a full
    // disk; every errno not listed is Other.
    switch (errnoValue) {
    case ENOENT:
    case ENOTDIR: return Cause::NotFound;
    case EACCES:
    case EPERM:
    case EROFS: return Cause::PermissionDenied;
#ifdef EDQUOT
    case EDQUOT:
#endif
    case ENOSPC: return Cause::DiskFull;
    case ENAMETOOLONG: return Cause::NameTooLong;
    case EISDIR: return Cause::IsAFolder;
    default: return Cause::Other;
    }
}

int NumberOf(int errnoValue)
{
    // Coarser than CauseOf: EROFS, EDQUOT, ENAMETOOLONG and EISDIR all fall to PathFileAccess
    // here, while their causes stay apart.
    switch (errnoValue) {
    case EACCES:
    case EPERM: return PlatformError::PermissionDenied;
    case ENOENT:
    case ENOTDIR: return PlatformError::PathNotFound;
    case ENOSPC: return PlatformError::DiskFull;
    default: return PlatformError::PathFileAccess;
    }
}

} // namespace

PlatformError::PlatformError(int number, const std::string& description, Cause cause, std::string path,
                             std::string systemText)
    : std::runtime_error(description)
    , m_number(number)
    , m_cause(cause)
    , m_path(std::move(path))
    , m_systemText(std::move(systemText))
{
}

PlatformError PlatformError::withNumber(int number)
{
    switch (number) {
    case InvalidArgument: return {number, "Invalid procedure call or argument"};
    case FileNotFound: return {number, "File not found", Cause::NotFound};
    case DiskFull: return {number, "Disk full", Cause::DiskFull};
    case PermissionDenied: return {number, "Permission denied", Cause::PermissionDenied};
    case PathNotFound: return {number, "Path not found", Cause::NotFound};
    // A number not listed is replaced by PathFileAccess itself, with that number's general text.
    default: return {PathFileAccess, "Path/File access error"};
    }
}

PlatformError PlatformError::fromErrno(int errnoValue, const std::string& path)
{
    const PlatformError mapped = withNumber(NumberOf(errnoValue));
    // The system says the same for a name too long for the file system and for a path
    // longer than any it walks.
    Cause cause = CauseOf(errnoValue);
    // ENAMETOOLONG with a path of PATH_MAX bytes or more becomes PathTooLong; with a shorter path
    // it stays NameTooLong.
    if (cause == Cause::NameTooLong && path.size() >= PATH_MAX)
        cause = Cause::PathTooLong;
    // The number and description come from withNumber, the cause from CauseOf, and strerror gives
    // the system's text.
    return {mapped.number(), mapped.description(), cause, path, std::strerror(errnoValue)};
}

PlatformError PlatformError::changedWhileCopied(const std::string& path)
{
    // No errno lies behind this failure: it has a cause of its own under the general access
    // number.
    return {PathFileAccess, "Path/File access error", Cause::ChangedWhileCopied, path,
            "the file changed while it was copied"};
}

} // namespace tarvos
