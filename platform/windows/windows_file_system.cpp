/*
 * Implements FileSystem over the wide Win32 calls. Each method turns its UTF-8 path into a wide
 * one with WidePath and throws a PlatformError built from the system's code. The pure queries
 * (openForQuery, isFolder, modificationTime, identity, isRootFolder) catch PlatformError and
 * answer false or nothing instead. entry, attributes and the methods that change files let
 * failures through. Listings go through ForEachListedEntry, while copies, trash, locks and
 * own-file reading are handed to the other Windows helpers. flushToDisk tries the whole volume
 * first and otherwise flushes files one by one, then the folder's entries.
 */
#include "platform/windows/windows_file_system.h"

#include "platform/platform_error.h"
#include "platform/wildcard.h"
#include "platform/windows/windows_error.h"
#include "platform/windows/windows_file_copy.h"
#include "platform/windows/windows_handle.h"
#include "platform/windows/windows_listing.h"
#include "platform/windows/windows_own_files.h"
#include "platform/windows/windows_path.h"
#include "platform/windows/windows_text.h"
#include "platform/windows/windows_trash.h"

#include <algorithm>
#include <cwchar>

namespace tarvos {

namespace {

// Joins the two 32-bit halves; e.g. high 1 and low 0 give 4294967296 bytes.
std::uint64_t SizeOf(const BY_HANDLE_FILE_INFORMATION& info)
{
    return (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
}

// Windows counts time in 100-nanosecond steps from 1601.
constexpr std::int64_t TicksPerSecond = 10'000'000;
constexpr std::int64_t SecondsFrom1601To1970 = 11'644'473'600;

std::int64_t TicksOf(const FILETIME& time)
{
    return static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime);
}

// Divides ticks into whole seconds first, then moves the epoch. E.g. 116444736000000000 ticks
// gives 11644473600 seconds, which is 0.
std::int64_t UnixSeconds(const FILETIME& time)
{
    return TicksOf(time) / TicksPerSecond - SecondsFrom1601To1970;
}

// The local clock's reading by the time zone's rules for that date, as Windows shows a
// file's date, rather than by today's daylight saving.
std::optional<ClockTime> LocalClockTime(const FILETIME& time)
{
    SYSTEMTIME utc {}, local {};
    // A null time zone means the current one. Either conversion failing leaves the time unknown.
    if (!FileTimeToSystemTime(&time, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return std::nullopt;
    // SYSTEMTIME carries only milliseconds, so the fraction comes from the raw ticks. E.g. a
    // remainder of 1234567 ticks is 123456700 ns.
    const auto nanoseconds = static_cast<std::int32_t>(TicksOf(time) % TicksPerSecond * 100);
    return ClockTime{local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond, nanoseconds};
}

// Of the reparse points only symbolic links and junctions are links; a file that the
// cloud keeps (OneDrive) is one too, and it is a file.
Entry::Kind KindOf(HANDLE file, DWORD attributes)
{
    // If the tag query fails, the entry falls through to the folder and file checks.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        FILE_ATTRIBUTE_TAG_INFO tag {};
        if (GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag)
            && (tag.ReparseTag == IO_REPARSE_TAG_SYMLINK || tag.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT))
            return Entry::Kind::Link;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return Entry::Kind::Folder;
    // Pipes, consoles and other devices are Other.
    return GetFileType(file) == FILE_TYPE_DISK ? Entry::Kind::File : Entry::Kind::Other;
}

// What a name that holds nothing (or that Windows cannot hold) answers.
bool IsNothingThere(DWORD code)
{
    // A name Windows cannot hold (ERROR_INVALID_NAME) reads as absent rather than as a failure.
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_INVALID_NAME;
}

std::wstring TrimmedSeparators(std::wstring path)
{
    // Keeps at least one character. "C:\" becomes "C:" and "D:\mnt\" becomes "D:\mnt", so two
    // spellings of one folder compare equal.
    while (path.size() > 1 && path.back() == L'\\')
        path.pop_back();
    return path;
}

bool SamePathText(const std::wstring& left, const std::wstring& right)
{
    // Ordinal comparison with case ignored (TRUE), with no locale rules.
    return CompareStringOrdinal(left.c_str(), static_cast<int>(left.size()), right.c_str(),
                                static_cast<int>(right.size()), TRUE)
        == CSTR_EQUAL;
}

std::wstring FullPath(const std::wstring& path)
{
    // If GetFullPathNameW needs a bigger buffer, it returns that size, which is at least
    // full.size(). It returns 0 on failure. Both cases leave the result empty.
    std::wstring full(path.size() + MAX_PATH, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    full.resize(length < full.size() ? length : 0);
    return full;
}

// The folder where the volume that holds path is mounted: C:\ for a drive, the folder
// for a volume mounted into another one.
std::wstring MountFolderOf(const std::wstring& path)
{
    // At least MAX_PATH + 1, and room for the path plus a trailing separator and the terminator.
    std::wstring mount(std::max<std::size_t>(path.size() + 2, MAX_PATH + 1), L'\0');
    if (!GetVolumePathNameW(path.c_str(), mount.data(), static_cast<DWORD>(mount.size())))
        return {};
    // The call writes a null-terminated string into the buffer, so the string is cut at the
    // terminator.
    mount.resize(std::wcslen(mount.c_str()));
    return mount;
}

// Windows lets only administrators open a volume for writing, and so flush it whole.
bool FlushVolume(const std::string& path)
{
    std::wstring mount = MountFolderOf(WidePath(path));
    if (mount.starts_with(L"\\\\?\\") && !mount.starts_with(L"\\\\?\\UNC\\"))
        mount.erase(0, 4);
    wchar_t volume[MAX_PATH + 1] = {};
    if (mount.empty() || !GetVolumeNameForVolumeMountPointW(mount.c_str(), volume, MAX_PATH))
        return false;
    std::wstring device = volume;
    // A volume name ending in a backslash opens the volume's root folder; without it, CreateFileW
    // opens the volume device itself.
    if (device.ends_with(L'\\'))
        device.pop_back();
    const WindowsHandle handle(CreateFileW(device.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
    // Fails for a process that is not an administrator, which sends flushToDisk down the per-file
    // path.
    return handle.isOpen() && FlushFileBuffers(handle.get());
}

// A file that this process may not write (read-only, or held by another program) holds
// nothing that it wrote.
void FlushWritableFile(const std::string& path)
{
    const WindowsHandle file = OpenShared(WidePath(path), GENERIC_WRITE, 0);
    if (!file.isOpen()) {
        const DWORD code = GetLastError();
        // A file this process may not write, or one that is gone, is skipped quietly; any other
        // failure is thrown.
        if (code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION || IsNothingThere(code))
            return;
        throw Win32Error(code, path);
    }
    if (!FlushFileBuffers(file.get()))
        throw LastWin32Error(path);
}

// NTFS flushes a folder's entries from Windows 8 on; where the system refuses, the file
// system writes them in its own time (NTFS logs them first).
void FlushFolderEntries(const std::string& folder)
{
    const WindowsHandle handle = OpenShared(WidePath(folder), GENERIC_WRITE, FILE_FLAG_BACKUP_SEMANTICS);
    if (handle.isOpen() && FlushFileBuffers(handle.get()))
        return;
    const DWORD code = GetLastError();
    // These three codes are how the system or the file system refuses to flush a folder; any other
    // code is a real failure.
    if (code != ERROR_ACCESS_DENIED && code != ERROR_INVALID_FUNCTION && code != ERROR_INVALID_PARAMETER)
        throw Win32Error(code, folder);
}

// Owns the append-only handle that createLog opened; path is kept only to name it in errors.
class WindowsLog : public FileSystem::Log
{
public:
    WindowsLog(WindowsHandle file, std::string path)
        : m_file(std::move(file))
        , m_path(std::move(path))
    {
    }

    void append(const std::string& text) override
    {
        for (std::size_t done = 0; done < text.size();) {
            // WriteFile takes a DWORD count, so each write is capped at 2^30 bytes (1 GiB).
            const auto size = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1u << 30));
            DWORD written = 0;
            if (!WriteFile(m_file.get(), text.data() + done, size, &written, nullptr))
                throw LastWin32Error(m_path);
            // Advances by the bytes actually written, so a short write is continued on the next
            // pass.
            done += written;
        }
    }

private:
    WindowsHandle m_file;
    std::string m_path;
};

} // namespace

int WindowsFileSystem::attributes(const std::string& path) const
{
    const DWORD value = GetFileAttributesW(WidePath(path).c_str());
    // Unlike the query methods, a failure is thrown here.
    if (value == INVALID_FILE_ATTRIBUTES)
        throw LastWin32Error(path);
    return static_cast<int>(value);
}

bool WindowsFileSystem::openForQuery(const std::string& path) const
{
    try {
        // The && stops an empty path before anything is opened.
        return !path.empty() && OpenShared(WidePath(path), 0, 0).isOpen();
    } catch (const PlatformError&) {
        return false;
    }
}

bool WindowsFileSystem::isFolder(const std::string& path) const
{
    try {
        const std::wstring wide = WidePath(path);
        const DWORD value = GetFileAttributesW(wide.c_str());
        // A missing path and a plain file both answer false.
        if (value == INVALID_FILE_ATTRIBUTES || !(value & FILE_ATTRIBUTE_DIRECTORY))
            return false;
        if (!(value & FILE_ATTRIBUTE_REPARSE_POINT))
            return true;
        // A link is a folder only when it leads to one.
        const WindowsHandle target = OpenShared(wide, 0, FILE_FLAG_BACKUP_SEMANTICS);
        BY_HANDLE_FILE_INFORMATION info {};
        // The handle is opened without FILE_FLAG_OPEN_REPARSE_POINT, so it reaches the link's
        // target. A link to nowhere fails to open and answers false.
        return target.isOpen() && GetFileInformationByHandle(target.get(), &info)
            && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    } catch (const PlatformError&) {
        return false;
    }
}

bool WindowsFileSystem::modificationTimeReadable(const std::string& path) const
{
    try {
        WIN32_FILE_ATTRIBUTE_DATA data {};
        // Reads the attributes by name without opening the file, so it can succeed where
        // modificationTime cannot open the file.
        return GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data);
    } catch (const PlatformError&) {
        return false;
    }
}

std::optional<ModificationTime> WindowsFileSystem::modificationTime(const std::string& path) const
{
    try {
        const WindowsHandle file = OpenShared(WidePath(path), 0, FILE_FLAG_BACKUP_SEMANTICS);
        BY_HANDLE_FILE_INFORMATION info {};
        // An empty path answers nothing even if something opened.
        if (path.empty() || !file.isOpen() || !GetFileInformationByHandle(file.get(), &info))
            return std::nullopt;
        const std::optional<ClockTime> local = LocalClockTime(info.ftLastWriteTime);
        if (!local)
            return std::nullopt;
        // Both readings come from one FILETIME: UTC seconds since 1970 plus the fraction taken in
        // LocalClockTime.
        const FileTime instant{UnixSeconds(info.ftLastWriteTime), local->nanosecond};
        return ModificationTime{instant, *local};
    } catch (const PlatformError&) {
        return std::nullopt;
    }
}

bool WindowsFileSystem::isRootFolder(const std::string& folder) const
{
    try {
        if (!isFolder(folder))
            return false;
        // A folder is a root when its full path equals its mount folder, ignoring case and
        // trailing separators. E.g. "c:\" and "C:\" both trim to "C:" and match. A volume mounted
        // at "D:\mnt" is a root there too.
        const std::wstring full = FullPath(WidePath(folder));
        const std::wstring mount = MountFolderOf(full);
        return !full.empty() && !mount.empty() && SamePathText(TrimmedSeparators(full), TrimmedSeparators(mount));
    } catch (const PlatformError&) {
        return false;
    }
}

void WindowsFileSystem::forEachSubFolder(const std::string& folder,
                                         const std::function<void(const std::string& name)>& visit) const
{
    // Links marked as folders are visited as well.
    ForEachListedEntry(folder, "*", [&](const WIN32_FIND_DATAW& entry) {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            visit(Utf8Text(entry.cFileName));
    });
}

std::vector<FoundFile> WindowsFileSystem::findFiles(const std::string& folder, const std::string& pattern) const
{
    // The system's search matches the 8.3 short names too (PHOTO~1.JPG for photo.jpgx):
    // a file counts only where its long name matches.
    const Wildcard longNames(pattern);
    std::vector<FoundFile> names;
    ForEachListedEntry(folder, pattern, [&](const WIN32_FIND_DATAW& entry) {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            return;
        std::string name = Utf8Text(entry.cFileName);
        if (!longNames.matches(name))
            return;
        // Of the files listed only a link may lead nowhere.
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && !openForQuery(InFolder(folder, name)))
            return;
        names.push_back({std::move(name), HiddenArchiveOnly(static_cast<int>(entry.dwFileAttributes))});
    });
    return names;
}

std::vector<std::string> WindowsFileSystem::entryNames(const std::string& folder) const
{
    std::vector<std::string> names;
    // Folders and files alike, in the order the listing gives them.
    ForEachListedEntry(folder, "*", [&](const WIN32_FIND_DATAW& entry) { names.push_back(Utf8Text(entry.cFileName)); });
    return names;
}

std::optional<FileIdentity> WindowsFileSystem::identity(const std::string& path) const
{
    try {
        const WindowsHandle file = OpenShared(WidePath(path), 0, FILE_FLAG_BACKUP_SEMANTICS);
        if (path.empty() || !file.isOpen())
            return std::nullopt;
        return IdentityOf(file.get(), path);
    } catch (const PlatformError&) {
        return std::nullopt;
    }
}

std::optional<Entry> WindowsFileSystem::entry(const std::string& path) const
{
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself, not its target, so the entry describes the
    // link.
    const WindowsHandle file = OpenShared(WidePath(path), 0, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT);
    if (!file.isOpen()) {
        const DWORD code = GetLastError();
        if (IsNothingThere(code))
            return std::nullopt;
        throw Win32Error(code, path);
    }
    BY_HANDLE_FILE_INFORMATION info {};
    if (!GetFileInformationByHandle(file.get(), &info))
        throw LastWin32Error(path);
    const Entry::Kind kind = KindOf(file.get(), info.dwFileAttributes);
    // A link's read-only mark is not reported.
    const bool readOnly = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) && kind != Entry::Kind::Link;
    return Entry{kind, IdentityOf(file.get(), path), readOnly,
                 Fingerprint{static_cast<std::int64_t>(SizeOf(info)), UnixSeconds(info.ftLastWriteTime)}};
}

std::optional<FileIdentity> WindowsFileSystem::copyFile(const std::string& source, const std::string& target,
                                                        bool replace, const BetweenChunks& betweenChunks) const
{
    return WindowsCopyFile(source, target, replace, betweenChunks);
}

void WindowsFileSystem::moveOnto(const std::string& from, const std::string& to) const
{
    // Replaces an existing target and returns only once written through; an error is reported for
    // the target path.
    if (!MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throw LastWin32Error(to);
}

void WindowsFileSystem::removeFile(const std::string& path) const
{
    // DeleteFileW refuses a read-only file, and that refusal is thrown here.
    if (!DeleteFileW(WidePath(path).c_str()))
        throw LastWin32Error(path);
}

Trashed WindowsFileSystem::moveToTrash(const std::string& path) const
{
    return WindowsMoveToTrash(path);
}

// The shell tells no place in the Recycle Bin that a file could be put back from.
void WindowsFileSystem::restoreFromTrash(const std::string& trashedPath, const std::string&) const
{
    // Always throws.
    throw PlatformError(PlatformError::PathFileAccess, "Path/File access error", PlatformError::Cause::Other,
                        trashedPath, "a file is put back from the Recycle Bin only by the user, in Explorer");
}

void WindowsFileSystem::removeLeftovers(const std::string& folder) const
{
    WindowsRemoveLeftovers(folder);
}

bool WindowsFileSystem::sameContent(const std::string& one, const std::string& other) const
{
    return WindowsSameContent(one, other);
}

std::optional<ContentDigest> WindowsFileSystem::contentDigest(const std::string& path) const
{
    return WindowsContentDigest(path);
}

std::unique_ptr<FileSystem::FolderLock> WindowsFileSystem::lockFolder(const std::string& folder) const
{
    return WindowsLockFolder(folder);
}

bool WindowsFileSystem::folderLockHeld(const std::string& folder) const
{
    return WindowsFolderLockHeld(folder);
}

bool WindowsFileSystem::mayHoldRunRemains(const std::string& folder) const
{
    return WindowsMayHoldRunRemains(folder);
}

OwnTextFile WindowsFileSystem::readOwnTextFile(const std::string& path, std::size_t maxBytes) const
{
    return WindowsReadOwnTextFile(path, maxBytes);
}

std::unique_ptr<FileSystem::Log> WindowsFileSystem::createLog(const std::string& path) const
{
    // Shared for writing too, so that flushToDisk can reach its data through a handle of its own.
    WindowsHandle file(CreateFileW(WidePath(path).c_str(), FILE_APPEND_DATA,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    // CREATE_NEW fails when the name exists, so a log is never opened onto an existing file.
    if (!file.isOpen())
        throw LastWin32Error(path);
    return std::make_unique<WindowsLog>(std::move(file), path);
}

void WindowsFileSystem::flushToDisk(const std::string& path) const
{
    // A volume flush covers everything on the volume, so nothing more is needed.
    if (FlushVolume(path))
        return;
    // For a file, or for a path that is gone (FlushWritableFile skips it), the parent's entries
    // are flushed afterwards so that the name itself reaches disk.
    if (!isFolder(path)) {
        FlushWritableFile(path);
        return FlushFolderEntries(FolderPart(path));
    }
    // Only the files directly in the folder are flushed, not those in its subfolders.
    ForEachListedEntry(path, "*", [&](const WIN32_FIND_DATAW& entry) {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            FlushWritableFile(InFolder(path, Utf8Text(entry.cFileName)));
    });
    // Flushed after the files, so the folder's own entries come last.
    FlushFolderEntries(path);
}

} // namespace tarvos
