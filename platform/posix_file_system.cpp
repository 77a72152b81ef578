/*
 * Implements the FileSystem interface with POSIX calls, as one process-wide instance. Queries use
 * stat, lstat or access and answer false or empty for an empty or missing path. attributes,
 * listing errors, moves and removals throw PlatformError from errno instead. Both listings read a
 * folder through ForEachEntry, which skips "." and "..", sort the names with ListingOrderLess, and
 * keep an entry only if KindOf finds the right kind. Windows attribute bits come from a
 * user.DOSATTRIB extended attribute when one is present, and otherwise from the mode and the name.
 * Copies are handed to posix_file_copy.
 */
#include "platform/posix_file_system.h"

#include "platform/platform_error.h"
#include "platform/posix_file_copy.h"
#include "platform/unicode_text.h"
#include "platform/wildcard.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Reads the attribute of a link itself, not its target. The value must start with "0x" or "0X":
// for example "0x21" gives 33. A missing or shorter value gives nothing, and the attributes are
// then derived from the mode. One byte of the buffer is kept back so that strtol always finds a
// terminator.
std::optional<int> DosAttributes(const std::string& path)
{
    char value[32] = {};
    const ssize_t size = lgetxattr(path.c_str(), "user.DOSATTRIB", value, sizeof value - 1);
    if (size < 3 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X'))
        return std::nullopt;
    return static_cast<int>(std::strtol(value + 2, nullptr, 16));
}

// For example, "/a/b/" gives "b", "b" stays "b" and "/" stays "/".
std::string BaseName(const std::string& path)
{
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const auto slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string WithSlash(const std::string& folder)
{
    return !folder.empty() && folder.back() == '/' ? folder : folder + '/';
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
        throw PlatformError::fromErrno(errno);
    return dir;
}

// Missing covers a broken link or an entry gone since it was listed. Both listings drop such
// entries.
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
    if (stat((WithSlash(folder) + entry.d_name).c_str(), &info) != 0)
        return EntryKind::Missing;
    return S_ISDIR(info.st_mode) ? EntryKind::Folder : EntryKind::File;
}

// Matches exactly "." and "..". Hidden names such as ".cfg" are still visited.
bool IsDotEntry(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// readdir reports failure only through errno, so it is cleared before each call.
template<typename Visit>
void ForEachEntry(const std::string& folder, Visit visit)
{
    DirHandle dir = OpenFolder(folder);
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (!entry) {
            if (errno != 0)
                throw PlatformError::fromErrno(errno);
            return;
        }
        if (!IsDotEntry(entry->d_name))
            visit(*entry);
    }
}

// Windows lists a folder in name order, where Linux gives its entries in hash order.
void SortAsWindowsLists(std::vector<std::string>& names)
{
    std::sort(names.begin(), names.end(), ListingOrderLess);
}

} // namespace

FileSystem& FileSystem::native()
{
    // Created on the first call and shared by every caller afterwards.
    static PosixFileSystem fileSystem;
    return fileSystem;
}

int PosixFileSystem::attributes(const std::string& path) const
{
    struct stat linkInfo {};
    if (path.empty() || lstat(path.c_str(), &linkInfo) != 0)
        throw PlatformError::fromErrno(path.empty() ? ENOENT : errno);
    // Stored DOS attributes replace every bit derived below.
    if (const auto dos = DosAttributes(path))
        return *dos;

    struct stat info = linkInfo;
    int value = 0;
    // A link is marked ReparsePoint and then described by its target. A broken link keeps its own
    // stat, which is neither a folder nor a regular file, so it gets no Archive bit.
    if (S_ISLNK(linkInfo.st_mode)) {
        value |= ReparsePoint;
        if (stat(path.c_str(), &info) != 0)
            info = linkInfo;
    }
    if (S_ISDIR(info.st_mode))
        value |= Directory;
    else if (S_ISREG(info.st_mode))
        value |= Archive;
    if (BaseName(path).starts_with('.'))
        value |= Hidden;
    // Only the owner's write bit counts, whoever runs the process. For example, a regular file
    // ".cfg" with mode 0444 gives Archive, Hidden and ReadOnly.
    if ((info.st_mode & S_IWUSR) == 0)
        value |= ReadOnly;
    return value;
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

bool PosixFileSystem::isRootFolder(const std::string& folder) const
{
    struct stat self {}, parent {};
    // A folder that cannot be stat'ed, or whose parent cannot, is not treated as a root.
    if (stat(folder.c_str(), &self) != 0 || stat((WithSlash(folder) + "..").c_str(), &parent) != 0)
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
        // Only a PlatformError is kept for later. Any other exception leaves at once without
        // visiting anything.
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

std::vector<std::string> PosixFileSystem::findFiles(const std::string& folder, const std::string& pattern) const
{
    std::vector<std::string> names;
    // Without search rights on the folder none of its files opens, listed or not.
    const bool filesOpen = access(folder.empty() ? "." : folder.c_str(), X_OK) == 0;
    // An unsearchable folder is still read, so a failure to list it still throws, but no name is
    // kept. The pattern is checked first, so KindOf's stat runs only for matching names.
    ForEachEntry(folder, [&](const dirent& entry) {
        if (filesOpen && MatchesWildcard(entry.d_name, pattern) && KindOf(folder, entry) == EntryKind::File)
            names.emplace_back(entry.d_name);
    });
    SortAsWindowsLists(names);
    return names;
}

std::optional<FileIdentity> PosixFileSystem::identity(const std::string& path) const
{
    struct stat info {};
    // stat follows links, so a link reports the identity of its target.
    if (path.empty() || stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

bool PosixFileSystem::canRead(const std::string& path) const
{
    // access checks against the real user and group IDs.
    return !path.empty() && access(path.c_str(), R_OK) == 0;
}

FileIdentity PosixFileSystem::copyOnto(const std::string& source, const std::string& target,
                                       const BetweenChunks& betweenChunks) const
{
    return PosixCopyOnto(source, target, betweenChunks);
}

std::string PosixFileSystem::copyToTemporaryFile(const std::string& source, const std::string& folder,
                                                 const BetweenChunks& betweenChunks) const
{
    return PosixCopyToTemporaryFile(source, folder, betweenChunks);
}

void PosixFileSystem::moveOnto(const std::string& from, const std::string& to) const
{
    // An existing file at to is replaced. A move between file systems fails with EXDEV.
    if (std::rename(from.c_str(), to.c_str()) != 0)
        throw PlatformError::fromErrno(errno);
}

void PosixFileSystem::removeFile(const std::string& path) const
{
    // unlink does not remove folders.
    if (unlink(path.c_str()) != 0)
        throw PlatformError::fromErrno(errno);
}
