/*
 * Turns a Win32 error code into a PlatformError. NumberOf picks the portable error number, CauseOf
 * picks a finer cause, and SystemText fetches the system's own message in UTF-8. Win32Error puts
 * the three together for a path. LastWin32Error reads the calling thread's last code, so it has to
 * run before any other call that could overwrite that code.
 */
#include "platform/windows/windows_error.h"

#include "platform/path_length.h"
#include "platform/windows/windows_text.h"

namespace tarvos {

namespace {

// Several codes share one number: a sharing violation counts as permission denied, and every code
// not listed falls to PathFileAccess.
int NumberOf(DWORD code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND: return PlatformError::FileNotFound;
    case ERROR_PATH_NOT_FOUND: return PlatformError::PathNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return PlatformError::PermissionDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return PlatformError::DiskFull;
    default: return PlatformError::PathFileAccess;
    }
}

// The system gives one code for a name too long for the file system and for a path
// longer than any it takes.
PlatformError::Cause CauseOf(DWORD code, const std::string& path)
{
    using Cause = PlatformError::Cause;
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return Cause::NotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_WRITE_PROTECT: return Cause::PermissionDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return Cause::DiskFull;
    // The path is blamed when its SystemLength reaches LongestPath; any shorter path means one
    // name within it was too long.
    case ERROR_FILENAME_EXCED_RANGE: return SystemLength(path) >= LongestPath ? Cause::PathTooLong : Cause::NameTooLong;
    case ERROR_DIRECTORY_NOT_SUPPORTED: return Cause::IsAFolder;
    default: return Cause::Other;
    }
}

std::string SystemText(DWORD code)
{
    wchar_t* text = nullptr;
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text and write its address
    // through the pointer argument, hence &text cast to wchar_t*. That buffer is released with
    // LocalFree.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // On failure text stays null and length is 0, so message is empty.
    std::wstring message(text ? text : L"", length);
    LocalFree(text);
    // System messages end in a line break and sometimes spaces, which are cut off.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    // With no text, the message names the bare code, e.g. code 1234 gives "system error 1234".
    return message.empty() ? "system error " + std::to_string(code) : Utf8Text(message);
}

} // namespace

PlatformError Win32Error(unsigned long code, const std::string& path)
{
    // Only the number and its description come from withNumber; cause, path and system text come
    // from the raw code.
    const PlatformError mapped = PlatformError::withNumber(NumberOf(code));
    return {mapped.number(), mapped.description(), CauseOf(code, path), path, SystemText(code)};
}

PlatformError LastWin32Error(const std::string& path)
{
    return Win32Error(GetLastError(), path);
}

} // namespace tarvos
