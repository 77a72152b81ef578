#include "platform/platform_error.h"

#include <cerrno>

PlatformError::PlatformError(int number, const std::string& description)
    : std::runtime_error(description)
    , m_number(number)
{
}

PlatformError PlatformError::withNumber(int number)
{
    switch (number) {
    case InvalidArgument: return {number, "Invalid procedure call or argument"};
    case FileNotFound: return {number, "File not found"};
    case DiskFull: return {number, "Disk full"};
    case PermissionDenied: return {number, "Permission denied"};
    case PathNotFound: return {number, "Path not found"};
    default: return {PathFileAccess, "Path/File access error"};
    }
}

PlatformError PlatformError::fromErrno(int errnoValue)
{
    switch (errnoValue) {
    case EACCES:
    case EPERM: return withNumber(PermissionDenied);
    case ENOENT:
    case ENOTDIR: return withNumber(PathNotFound);
    case ENOSPC: return withNumber(DiskFull);
    default: return withNumber(PathFileAccess);
    }
}
