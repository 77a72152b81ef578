#include "platform/posix/posix_file_system.h"

#include "platform/card_letter_case.h"
#include "platform/path_parts.h"
#include "platform/platform_error.h"
#include "platform/unicode_text.h"
#include "platform/posix/modification_time.h"
#include "platform/posix/posix_own_files.h"
#include "platform/posix/posix_trash.h"
#include "platform/wildcard.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <type_traits>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

namespace tarvos {

namespace {

constexpr const char* DosAttributeName = "user.DOSATTRIB";

std::optional<int> ParsedDosAttributes(const char* value, ssize_t size)
{
    if (size < 3 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X'))
        return std::nullopt;
    return static_cast<int>(std::strtol(value + 2, nullptr, 16));
}

std::optional<int> DosAttributes(const std::string& path)
{
    char value[32] = {};
    return ParsedDosAttributes(value, lgetxattr(path.c_str(), DosAttributeName, value, sizeof value - 1));
}

// The extended attribute read relative to the folder, which spares the system the walk
// along the whole path; kernels before 6.13 lack the call, and are asked by path.
ssize_t ReadDosAttributeAt(int folder, const std::string& folderPath, const char* name, char* value, size_t size)
{
#ifdef __linux__
    static std::atomic<bool> relativeReadMissing{false};
    if (!relativeReadMissing.load(std::memory_order_relaxed)) {
        constexpr long GetXattrAt = 464;
        struct XattrArgs
        {
            std::uint64_t value;
            std::uint32_t size;
            std::uint32_t flags;
        } arguments{reinterpret_cast<std::uintptr_t>(value), static_cast<std::uint32_t>(size), 0};
        const long got = syscall(GetXattrAt, folder, name, AT_SYMLINK_NOFOLLOW, DosAttributeName, &arguments,
                                 sizeof arguments);
        if (got >= 0 || errno != ENOSYS)
            return got;
        relativeReadMissing.store(true, std::memory_order_relaxed);
    }
#else
    (void)folder;
#endif
    return lgetxattr(InFolder(folderPath, name).c_str(), DosAttributeName, value, size);
}

// The Windows attribute value of a file from its status (and, for a link, that of what it
// leads to), its name and the bits that Wine and Samba record, which are only those the
// file itself cannot show.
int AttributeValue(mode_t linkMode, mode_t mode, bool dotName, std::optional<int> dos)
{
    int value = S_ISLNK(linkMode) ? FileSystem::ReparsePoint : 0;
    if (S_ISDIR(mode))
        value |= FileSystem::Directory;
    else if (S_ISREG(mode))
        value |= FileSystem::Archive;
    if (dotName)
        value |= FileSystem::Hidden;
    if ((mode & S_IWUSR) == 0)
        value |= FileSystem::ReadOnly;
    if (dos)
        value |= *dos & (FileSystem::ReadOnly | FileSystem::Hidden | FileSystem::System);
    return value;
}

std::string BaseName(const std::string& path)
{
    return FileNamePart(WithoutSeparators(path));
}

struct DirCloser
{
    void operator()(DIR* dir) const { closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

DirHandle OpenFolder(const std::string& folder)
{
    DirHandle dir(opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir)
        throw PlatformError::fromErrno(errno, folder);
    return dir;
}

enum class EntryKind { Folder, File, Missing };

// Only a link, or an entry whose kind the listing does not tell, needs a look at what
// it leads to.
EntryKind KindOf(const std::string& folder, const dirent& entry)
{
    if (entry.d_type == DT_DIR)
        return EntryKind::Folder;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return EntryKind::File;
    struct stat info {};
    if (stat((InFolder(folder, entry.d_name)).c_str(), &info) != 0)
        return EntryKind::Missing;
    return S_ISDIR(info.st_mode) ? EntryKind::Folder : EntryKind::File;
}

bool IsDotEntry(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// readdir reports failure only through errno, so it is cleared before each call.
// visit is given each entry and the folder's descriptor, to look at entries relative to it.
template<typename Visit>
void ForEachEntry(const std::string& folder, Visit visit)
{
    DirHandle dir = OpenFolder(folder);
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (!entry) {
            if (errno != 0)
                throw PlatformError::fromErrno(errno, folder);
            return;
        }
        if (!IsDotEntry(entry->d_name)) {
            if constexpr (std::is_invocable_v<Visit, const dirent&, int>)
                visit(*entry, dirfd(dir.get()));
            else
                visit(*entry);
        }
    }
}


// The name spelled otherwise where a card takes the spelling for the same name: ASCII
// letters swapped, other letters in the card's upper case.
std::string OtherSpelling(const std::string& name)
{
    std::string other;
    other.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t start = at;
        const char32_t character = NextCharacter(name, at);
        if (character >= 'a' && character <= 'z')
            other += static_cast<char>(character - 'a' + 'A');
        else if (character >= 'A' && character <= 'Z')
            other += static_cast<char>(character - 'A' + 'a');
        else if (character == InvalidCharacter)
            other += name[start];
        else
            AppendCharacter(other, CardUpperCase(character));
    }
    return other;
}

// A case-blind file system answers for any spelling of a name; a case-sensitive one
// knows only the spelling it holds, or holds the other spelling as a second file.
bool AnswersForOtherSpelling(const std::string& path, const struct stat& info)
{
    const std::string name = BaseName(path);
    const std::string flipped = OtherSpelling(name);
    if (flipped == name)
        return false;
    const std::string folder = path.substr(0, path.size() - name.size());
    struct stat other {};
    if (lstat((folder + flipped).c_str(), &other) != 0)
        return false;
    if (other.st_ino == info.st_ino)
        return true;
    bool listed = false;
    try {
        ForEachEntry(folder.empty() ? "." : folder, [&](const dirent& entry) { listed = listed || flipped == entry.d_name; });
    } catch (const PlatformError&) {
        return false;
    }
    return !listed;
}

std::uint64_t TextHash(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

// The path with every link resolved (the last one only when asked), for naming one file
// by one text.
std::string ResolvedPath(const std::string& path, bool followLastLink)
{
    const std::string name = BaseName(path);
    const std::string resolve = followLastLink ? path : path.substr(0, path.size() - name.size());
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(resolve.empty() ? "." : resolve.c_str(), nullptr),
                                                         &std::free);
    if (!resolved)
        throw PlatformError::fromErrno(errno, path);
    return followLastLink ? std::string(resolved.get()) : InFolder(resolved.get(), name);
}

// The local clock's reading at the instant; empty past the years the system can tell.
std::optional<ClockTime> LocalClockTime(const timespec& instant)
{
    struct tm local {};
    if (!localtime_r(&instant.tv_sec, &local))
        return std::nullopt;
    return ClockTime{local.tm_year + 1900, local.tm_mon + 1,  local.tm_mday,
                     local.tm_hour,        local.tm_min,      local.tm_sec,
                     static_cast<std::int32_t>(instant.tv_nsec)};
}

Fingerprint FingerprintOf(const struct stat& info)
{
    return {static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec)};
}

dev_t DeviceOf(int folderFd)
{
    struct stat info {};
    return fstat(folderFd, &info) == 0 ? info.st_dev : 0;
}

Entry::Kind KindOfEntry(mode_t mode)
{
    if (S_ISLNK(mode))
        return Entry::Kind::Link;
    if (S_ISDIR(mode))
        return Entry::Kind::Folder;
    return S_ISREG(mode) ? Entry::Kind::File : Entry::Kind::Other;
}

// Windows lists a folder in name order, where Linux gives its entries in hash order.
void SortAsWindowsLists(std::vector<std::string>& names)
{
    std::sort(names.begin(), names.end(), ListingOrderLess);
}

} // namespace

PosixFileSystem::PosixFileSystem(CopyRoutes routes)
    : m_routes(routes)
{
}

int PosixFileSystem::attributes(const std::string& path) const
{
    struct stat linkInfo {};
    if (path.empty() || lstat(path.c_str(), &linkInfo) != 0)
        throw PlatformError::fromErrno(path.empty() ? ENOENT : errno, path);

    struct stat info = linkInfo;
    if (S_ISLNK(linkInfo.st_mode) && stat(path.c_str(), &info) != 0)
        info = linkInfo;
    return AttributeValue(linkInfo.st_mode, info.st_mode, BaseName(path).starts_with('.'), DosAttributes(path));
}

bool PosixFileSystem::openForQuery(const std::string& path) const
{
    // Opening for queries needs the same rights as stat (search on the folders, none on
    // the file itself), so one stat answers it without opening and closing a handle.
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool PosixFileSystem::isFolder(const std::string& path) const
{
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool PosixFileSystem::modificationTimeReadable(const std::string& path) const
{
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

std::optional<ModificationTime> PosixFileSystem::modificationTime(const std::string& path) const
{
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0)
        return std::nullopt;
    const std::optional<ClockTime> local = LocalClockTime(info.st_mtim);
    if (!local)
        return std::nullopt;
    return ModificationTime{{info.st_mtim.tv_sec, static_cast<std::int32_t>(info.st_mtim.tv_nsec)}, *local};
}

bool PosixFileSystem::isRootFolder(const std::string& folder) const
{
    struct stat self {}, parent {};
    if (stat(folder.c_str(), &self) != 0 || stat(InFolder(folder, "..").c_str(), &parent) != 0)
        return false;
    // "/" is its own parent; every other mount root sits on another device than its parent.
    return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}

// The names read before a failure are still visited, in order, before it is passed on.
void PosixFileSystem::forEachSubFolder(const std::string& folder,
                                       const std::function<void(const std::string& name)>& visit) const
{
    std::vector<std::string> names;
    std::exception_ptr failure;
    try {
        ForEachEntry(folder, [&](const dirent& entry) {
            if (KindOf(folder, entry) == EntryKind::Folder)
                names.emplace_back(entry.d_name);
        });
    } catch (const PlatformError&) {
        failure = std::current_exception();
    }
    SortAsWindowsLists(names);
    for (const std::string& name : names)
        visit(name);
    if (failure)
        std::rethrow_exception(failure);
}

std::vector<FoundFile> PosixFileSystem::findFiles(const std::string& folder, const std::string& pattern) const
{
    std::vector<FoundFile> files;
    // Without search rights on the folder none of its files opens, listed or not.
    const bool filesOpen = access(folder.empty() ? "." : folder.c_str(), X_OK) == 0;
    const Wildcard wildcard(pattern);
    std::optional<dev_t> device;
    ForEachEntry(folder, [&](const dirent& entry, int folderFd) {
        if (!filesOpen || !wildcard.matches(entry.d_name) || KindOf(folder, entry) != EntryKind::File)
            return;
        if (!device)
            device = DeviceOf(folderFd);
        files.push_back({entry.d_name, hiddenArchiveOnly(folderFd, *device, folder, entry)});
    });
    std::sort(files.begin(), files.end(),
              [](const FoundFile& left, const FoundFile& right) { return ListingOrderLess(left.name, right.name); });
    return files;
}

// A value of exactly hidden + archive needs the hidden bit: a name without a dot and
// without a recorded hidden bit has none, and its status need not be read.
std::optional<bool> PosixFileSystem::hiddenArchiveOnly(int folderFd, dev_t device, const std::string& folder,
                                                       const dirent& entry) const
{
    if (entry.d_type == DT_LNK)
        return false;
    const bool dotName = entry.d_name[0] == '.';
    std::optional<int> dos;
    if (mayHoldUserAttributes(device)) {
        char value[32] = {};
        const ssize_t size = ReadDosAttributeAt(folderFd, folder, entry.d_name, value, sizeof value - 1);
        if (size < 0 && (errno == ENOTSUP || errno == EOPNOTSUPP))
            noteNoUserAttributes(device);
        else if (size < 0 && errno != ENODATA)
            return std::nullopt;
        dos = ParsedDosAttributes(value, size);
    }
    if (!dotName && !(dos && (*dos & Hidden)))
        return false;
    struct stat info {};
    if (fstatat(folderFd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return HiddenArchiveOnly(AttributeValue(info.st_mode, info.st_mode, dotName, dos));
}

bool PosixFileSystem::mayHoldUserAttributes(dev_t device) const
{
    const std::lock_guard lock(m_userAttributesMutex);
    return !m_withoutUserAttributes.contains(device);
}

void PosixFileSystem::noteNoUserAttributes(dev_t device) const
{
    const std::lock_guard lock(m_userAttributesMutex);
    m_withoutUserAttributes.insert(device);
}

std::vector<std::string> PosixFileSystem::entryNames(const std::string& folder) const
{
    std::vector<std::string> names;
    ForEachEntry(folder, [&](const dirent& entry) { names.emplace_back(entry.d_name); });
    return names;
}

std::optional<FileIdentity> PosixFileSystem::identity(const std::string& path) const
{
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0)
        return std::nullopt;
    try {
        return identityOn(info, path, true);
    } catch (const PlatformError&) {
        return std::nullopt;
    }
}

std::optional<Entry> PosixFileSystem::entry(const std::string& path) const
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        throw PlatformError::fromErrno(errno, path);
    }
    const auto dos = DosAttributes(path);
    const bool readOnly = (info.st_mode & S_IWUSR) == 0 || (dos && (*dos & ReadOnly) != 0);
    return Entry{KindOfEntry(info.st_mode), identityOn(info, path, false), readOnly && !S_ISLNK(info.st_mode),
                 FingerprintOf(info)};
}

bool PosixFileSystem::ignoresLetterCase(dev_t device, const std::string& path) const
{
    const std::lock_guard lock(m_ignoresCaseMutex);
    if (const auto known = m_ignoresCase.find(device); known != m_ignoresCase.end())
        return known->second;
    // The kernel's own FAT and exFAT drivers keep one inode number per file; only a file
    // system in user space may hand out one per spelling.
    struct statfs system {};
    if (statfs(path.c_str(), &system) != 0)
        return false;
    struct stat info {};
    const bool ignores = system.f_type == FuseMagic && lstat(path.c_str(), &info) == 0
        && AnswersForOtherSpelling(path, info);
    if (system.f_type != FuseMagic || ignores)
        m_ignoresCase[device] = ignores;
    return ignores;
}

FileIdentity PosixFileSystem::identityOn(const struct stat& info, const std::string& path, bool followLastLink) const
{
    const auto device = static_cast<std::uint64_t>(info.st_dev);
    if (!ignoresLetterCase(info.st_dev, path))
        return {device, static_cast<std::uint64_t>(info.st_ino)};
    return {device, TextHash(CardUpperCaseName(ResolvedPath(path, followLastLink)))};
}

std::optional<FileIdentity> PosixFileSystem::copyFile(const std::string& source, const std::string& target,
                                                      bool replace, const BetweenChunks& betweenChunks) const
{
    const std::optional<FileIdentity> copy = PosixCopyFile(source, target, replace, betweenChunks, m_routes);
    if (!copy)
        return std::nullopt;
    struct stat info {};
    info.st_dev = static_cast<dev_t>(copy->device);
    info.st_ino = static_cast<ino_t>(copy->file);
    return identityOn(info, target, false);
}

void PosixFileSystem::moveOnto(const std::string& from, const std::string& to) const
{
    struct stat before {};
    const bool keepTime = lstat(from.c_str(), &before) == 0 && S_ISREG(before.st_mode) && onFuse(before.st_dev, from);
    if (std::rename(from.c_str(), to.c_str()) != 0)
        throw PlatformError::fromErrno(errno, to);
    if (keepTime)
        KeepModificationTime(to, before.st_mtim);
}

bool PosixFileSystem::onFuse(dev_t device, const std::string& path) const
{
    const std::lock_guard lock(m_fuseMutex);
    const auto known = m_fuse.find(device);
    return known != m_fuse.end() ? known->second : m_fuse.emplace(device, IsOnFuse(path)).first->second;
}

void PosixFileSystem::removeFile(const std::string& path) const
{
    if (unlink(path.c_str()) != 0)
        throw PlatformError::fromErrno(errno, path);
}

Trashed PosixFileSystem::moveToTrash(const std::string& path) const
{
    return PosixMoveToTrash(path);
}

void PosixFileSystem::restoreFromTrash(const std::string& trashedPath, const std::string& originalPath) const
{
    PosixRestoreFromTrash(trashedPath, originalPath);
}

void PosixFileSystem::removeLeftovers(const std::string& folder) const
{
    PosixRemoveLeftovers(folder);
}

bool PosixFileSystem::sameContent(const std::string& one, const std::string& other) const
{
    return PosixSameContent(one, other);
}

std::optional<ContentDigest> PosixFileSystem::contentDigest(const std::string& path) const
{
    return PosixContentDigest(path);
}

std::unique_ptr<FileSystem::FolderLock> PosixFileSystem::lockFolder(const std::string& folder) const
{
    return PosixLockFolder(folder);
}

bool PosixFileSystem::folderLockHeld(const std::string& folder) const
{
    return PosixFolderLockHeld(folder);
}

bool PosixFileSystem::mayHoldRunRemains(const std::string& folder) const
{
    return PosixMayHoldRunRemains(folder);
}

OwnTextFile PosixFileSystem::readOwnTextFile(const std::string& path, std::size_t maxBytes) const
{
    return PosixReadOwnTextFile(path, maxBytes);
}

std::unique_ptr<FileSystem::Log> PosixFileSystem::createLog(const std::string& path) const
{
    return PosixCreateLog(path);
}

void PosixFileSystem::flushToDisk(const std::string& path) const
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw PlatformError::fromErrno(errno, path);
    const int result = syncfs(fd);
    const int error = errno;
    close(fd);
    if (result != 0)
        throw PlatformError::fromErrno(error, path);
}

} // namespace tarvos
