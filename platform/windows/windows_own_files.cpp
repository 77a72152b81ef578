/*
 * Gives Windows its folder lock, its sweep of leftover temporaries and its byte-level file checks.
 * The lock is a hidden file opened with no sharing and delete-on-close, so it exists only while
 * its handle lives. OpenRegular, ReadAll and OwnedByThisUser serve the text reader, the comparer,
 * the digest and the sweep. OpenRegular turns away links, folders and non-disk files. The reader
 * and the sweep also pass over files that another user owns.
 */
#include "platform/windows/windows_own_files.h"

#include "platform/content_digest.h"
#include "platform/path_parts.h"
#include "platform/platform_error.h"
#include "platform/temporary_name.h"
#include "platform/windows/windows_error.h"
#include "platform/windows/windows_handle.h"
#include "platform/windows/windows_listing.h"
#include "platform/windows/windows_path.h"
#include "platform/windows/windows_text.h"

#include <aclapi.h>
#include <cstring>
#include <vector>

namespace tarvos {

namespace {

constexpr DWORD ReadSize = 1 << 20;

// Holds the lock file's handle; destroying it closes the handle, and delete-on-close then removes
// the file.
class WindowsFolderLock : public FileSystem::FolderLock
{
public:
    explicit WindowsFolderLock(WindowsHandle file)
        : m_file(std::move(file))
    {
    }

private:
    WindowsHandle m_file;
};

// Opened without following a link at the name unless asked to; empty unless it is a
// regular file.
WindowsHandle OpenRegular(const std::string& path, BY_HANDLE_FILE_INFORMATION& info, bool followLink = false)
{
    WindowsHandle file(CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT) | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    // Every failure (open, query, folder, reparse point, pipe or console type) gives a closed
    // handle, so callers test only isOpen.
    if (!file.isOpen() || !GetFileInformationByHandle(file.get(), &info)
        || (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
        || GetFileType(file.get()) != FILE_TYPE_DISK)
        return WindowsHandle(INVALID_HANDLE_VALUE);
    return file;
}

template<typename Take>
bool ReadAll(HANDLE file, Take take)
{
    std::vector<char> buffer(ReadSize);
    for (;;) {
        DWORD got = 0;
        // A zero-byte read marks the end. A read error returns false after take has already seen
        // the chunks before it.
        if (!ReadFile(file, buffer.data(), ReadSize, &got, nullptr))
            return false;
        if (got == 0)
            return true;
        take(buffer.data(), static_cast<std::size_t>(got));
    }
}

std::int64_t SizeOf(const BY_HANDLE_FILE_INFORMATION& info)
{
    return static_cast<std::int64_t>((std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
}

// Whether the file's owner, where the volume keeps one (FAT and exFAT cards keep none),
// is the user this process runs as.
bool OwnedByThisUser(HANDLE file)
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // A failed query or a null owner returns true, so files on volumes without owners count as the
    // user's own. A descriptor that came back is still freed.
    if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor)
            != ERROR_SUCCESS
        || owner == nullptr) {
        if (descriptor)
            LocalFree(descriptor);
        return true;
    }
    bool same = false;
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        DWORD size = 0;
        // The first call, with no buffer, only learns the size needed; a size of zero leaves same
        // false.
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        std::vector<char> user(size);
        if (size > 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size))
            same = EqualSid(owner, reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid);
        CloseHandle(token);
    }
    LocalFree(descriptor);
    return same;
}

} // namespace

bool WindowsMayHoldRunRemains(const std::string& folder)
{
    bool found = false;
    // Any name the system's pattern search returns is enough; unlike the sweep, no further name
    // check is made.
    ForEachListedEntry(folder, TemporaryNamePattern, [&](const WIN32_FIND_DATAW&) { found = true; });
    return found;
}

std::unique_ptr<FileSystem::FolderLock> WindowsLockFolder(const std::string& folder)
{
    const std::string path = InFolder(folder, FolderLockName);
    // Share mode 0 makes any second open fail with a sharing violation, which is how a held lock
    // shows. OPEN_ALWAYS also takes a leftover file.
    WindowsHandle file(CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!file.isOpen()) {
        const DWORD code = GetLastError();
        // A busy folder returns null rather than throwing; any other failure throws for the lock
        // path.
        if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION)
            return nullptr;
        throw Win32Error(code, path);
    }
    return std::make_unique<WindowsFolderLock>(std::move(file));
}

// The lock file goes with the handle that holds it, so a lock file that is there is held.
bool WindowsFolderLockHeld(const std::string& folder)
{
    // Any failure of GetFileAttributesW, not only a missing file, reads as not held.
    return GetFileAttributesW(WidePath(InFolder(folder, FolderLockName)).c_str()) != INVALID_FILE_ATTRIBUTES;
}

OwnTextFile WindowsReadOwnTextFile(const std::string& path, std::size_t maxBytes)
{
    const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
            return {OwnTextFile::Status::Missing, {}, {}};
        throw Win32Error(code, path);
    }
    // OpenRegular would refuse a link too, but only as "not a regular file"; this gives the link
    // its own reason.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return {OwnTextFile::Status::Refused, {}, "it is a link"};
    BY_HANDLE_FILE_INFORMATION info {};
    const WindowsHandle file = OpenRegular(path, info);
    if (!file.isOpen())
        return {OwnTextFile::Status::Refused, {}, "it is not a regular file"};
    if (!OwnedByThisUser(file.get()))
        return {OwnTextFile::Status::Refused, {}, "another user wrote it"};
    // Size is checked before reading and again while reading, since the file may grow in between.
    // For example, with maxBytes 100, chunks of 60 and 60 set tooLarge on the second chunk.
    if (static_cast<std::uint64_t>(SizeOf(info)) > maxBytes)
        return {OwnTextFile::Status::Refused, {}, "it is too large"};
    OwnTextFile result{OwnTextFile::Status::Read, {}, {}};
    bool tooLarge = false;
    if (!ReadAll(file.get(), [&](const char* bytes, std::size_t count) {
            tooLarge = tooLarge || result.text.size() + count > maxBytes;
            if (!tooLarge)
                result.text.append(bytes, count);
        }))
        throw LastWin32Error(path);
    if (tooLarge)
        return {OwnTextFile::Status::Refused, {}, "it is too large"};
    return result;
}

bool WindowsSameContent(const std::string& one, const std::string& other)
{
    BY_HANDLE_FILE_INFORMATION oneInfo {};
    BY_HANDLE_FILE_INFORMATION otherInfo {};
    const WindowsHandle first = OpenRegular(one, oneInfo);
    const WindowsHandle second = OpenRegular(other, otherInfo, true);
    // Two paths to one file (a hard link, or other as a link followed to one) count as not the
    // same content. The first path is opened without following links, the second with.
    const bool oneFile = oneInfo.dwVolumeSerialNumber == otherInfo.dwVolumeSerialNumber
        && oneInfo.nFileIndexHigh == otherInfo.nFileIndexHigh && oneInfo.nFileIndexLow == otherInfo.nFileIndexLow;
    if (!first.isOpen() || !second.isOpen() || SizeOf(oneInfo) != SizeOf(otherInfo) || oneFile)
        return false;
    std::vector<char> theirs(ReadSize);
    bool same = true;
    const bool read = ReadAll(first.get(), [&](const char* bytes, std::size_t count) {
        // The second file is read in as many reads as it takes to match each chunk of the first. A
        // zero-byte read means it is shorter and ends as different.
        for (std::size_t done = 0; same && done < count;) {
            DWORD got = 0;
            same = ReadFile(second.get(), theirs.data(), static_cast<DWORD>(count - done), &got, nullptr) && got > 0
                && std::memcmp(bytes + done, theirs.data(), got) == 0;
            done += got;
        }
    });
    DWORD extra = 0;
    char byte = 0;
    // Once the first file is done, a one-byte read of the second must get nothing; otherwise the
    // second is longer.
    return read && same && ReadFile(second.get(), &byte, 1, &extra, nullptr) && extra == 0;
}

std::optional<ContentDigest> WindowsContentDigest(const std::string& path)
{
    BY_HANDLE_FILE_INFORMATION info {};
    const WindowsHandle file = OpenRegular(path, info);
    if (!file.isOpen())
        return std::nullopt;
    DigestBuilder digest;
    // A read error gives no digest rather than a digest of part of the file.
    if (!ReadAll(file.get(), [&](const char* bytes, std::size_t count) { digest.add(bytes, count); }))
        return std::nullopt;
    return digest.digest();
}

void WindowsRemoveLeftovers(const std::string& folder)
{
    ForEachListedEntry(folder, TemporaryNamePattern, [&](const WIN32_FIND_DATAW& entry) {
        const std::string name = Utf8Text(entry.cFileName);
        // Folders, reparse points and names that fit the search pattern but fail IsTemporaryName
        // are left alone.
        if (!IsTemporaryName(name) || (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            return;
        const std::string path = InFolder(folder, name);
        BY_HANDLE_FILE_INFORMATION info {};
        bool own = false;
        {
            // The block closes this handle before the delete, so no handle of this run stays open
            // on the file.
            const WindowsHandle file = OpenRegular(path, info);
            own = file.isOpen() && OwnedByThisUser(file.get());
        }
        if (own) {
            // Clearing attributes first lets a read-only leftover go; failures of either call are
            // ignored and leave the file.
            SetFileAttributesW(WidePath(path).c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(WidePath(path).c_str());
        }
    });
}

} // namespace tarvos
