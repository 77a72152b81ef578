#include "platform/posix/posix_trash.h"

#include "platform/path_parts.h"
#include "platform/platform_error.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <pwd.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace tarvos {

namespace {

// Thrown where a trash cannot be made or written: the caller hears NoTrash and the file
// stays where it was.
struct NoTrashHere
{
};

// A trash folder, and the top folder of its volume for a trash kept there (empty for the
// home trash), to which the notes give paths.
struct TrashFolder
{
    std::string root;
    std::string topFolder;
};

// The volume that holds a path: its device and, where the system tells it, its mount, as
// two mounts of one device (a bind mount) refuse a rename between them.
struct Volume
{
    dev_t device = 0;
    std::uint64_t mount = 0;
    friend bool operator==(const Volume&, const Volume&) = default;
};

std::optional<Volume> VolumeOf(const std::string& path)
{
    struct statx info {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_MNT_ID, &info) != 0)
        return std::nullopt;
    const std::uint64_t mount = (info.stx_mask & STATX_MNT_ID) ? info.stx_mnt_id : 0;
    return Volume{makedev(info.stx_dev_major, info.stx_dev_minor), mount};
}

// The home trash is there before it exists: its volume is that of its nearest folder.
std::optional<Volume> VolumeOfNearestFolder(std::string path)
{
    for (;;) {
        if (const std::optional<Volume> volume = VolumeOf(path))
            return volume;
        if (errno != ENOENT || path == "/")
            return std::nullopt;
        path = ParentFolder(path);
    }
}

std::optional<std::string> HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return home;
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return std::nullopt;
    return std::string(found->pw_dir);
}

// A relative XDG_DATA_HOME counts as none, as the desktops take it.
std::optional<std::string> HomeTrashPath()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return InFolder(data, "Trash");
    const std::optional<std::string> home = HomeFolder();
    if (!home)
        return std::nullopt;
    return InFolder(InFolder(*home, ".local/share"), "Trash");
}

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsRealFolder(const std::string& path, bool ofThisUser)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (!ofThisUser || info.st_uid == getuid());
}

void MakeFolder(const std::string& folder)
{
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw NoTrashHere{};
}

void MakeFolderAndParents(const std::string& folder)
{
    if (mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST)
        return;
    if (errno != ENOENT || folder == "/")
        throw NoTrashHere{};
    MakeFolderAndParents(ParentFolder(folder));
    MakeFolder(folder);
}

// Where the files go and where their notes go, each a real folder, not a link.
void MakeTrashParts(const std::string& trash)
{
    for (const char* part : {"files", "info"}) {
        MakeFolder(InFolder(trash, part));
        if (!IsRealFolder(InFolder(trash, part), false))
            throw NoTrashHere{};
    }
}

// A trash of this user's own on a volume: made where missing, refused where it is a link
// or another user's, as someone else could then read or swap what goes in.
std::string OwnTrash(const std::string& folder)
{
    MakeFolder(folder);
    if (!IsRealFolder(folder, true))
        throw NoTrashHere{};
    MakeTrashParts(folder);
    return folder;
}

// .Trash at the top of a volume is shared by its users only where it is a real folder
// with the sticky bit, so that none of them can remove another's.
bool IsSharedTrash(const std::string& folder)
{
    struct stat info {};
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX);
}

std::string TopFolderTrash(const std::string& top)
{
    const std::string uid = std::to_string(getuid());
    const std::string shared = InFolder(top, ".Trash");
    if (IsSharedTrash(shared)) {
        try {
            return OwnTrash(InFolder(shared, uid));
        } catch (const NoTrashHere&) {
            // A shared trash that refuses this user leaves the user's own one at the top.
        }
    }
    return OwnTrash(InFolder(top, ".Trash-" + uid));
}

// The folder where the volume of folder (a path without links) is mounted.
std::string TopFolderOf(std::string folder, const Volume& volume)
{
    while (folder != "/") {
        const std::string parent = ParentFolder(folder);
        if (VolumeOf(parent) != volume)
            break;
        folder = parent;
    }
    return folder;
}

TrashFolder TrashFor(const std::string& folder, const Volume& volume)
{
    if (const std::optional<std::string> home = HomeTrashPath(); home && VolumeOfNearestFolder(*home) == volume) {
        MakeFolderAndParents(*home);
        if (!IsFolder(*home))
            throw NoTrashHere{};
        MakeTrashParts(*home);
        return {*home, {}};
    }
    const std::string top = TopFolderOf(folder, volume);
    return {TopFolderTrash(top), top};
}

// The path as a URL path: each byte but the unreserved characters and "/" escaped.
std::string UrlPath(const std::string& path)
{
    constexpr std::string_view Unreserved = "-_.!~*'()/";
    constexpr char Hex[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool alphanumeric = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')
            || (byte >= '0' && byte <= '9');
        if (alphanumeric || Unreserved.find(c) != std::string_view::npos) {
            text += c;
        } else {
            text += '%';
            text += Hex[byte >> 4];
            text += Hex[byte & 15];
        }
    }
    return text;
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c)
{
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// A URL path back as the bytes of a path; none where an escape is cut short or a byte
// could not be in a path.
std::optional<std::string> PathOfUrlPath(std::string_view text)
{
    std::string path;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '%') {
            path += text[at];
            continue;
        }
        if (text.size() - at < 3 || !IsHexDigit(text[at + 1]) || !IsHexDigit(text[at + 2]))
            return std::nullopt;
        path += static_cast<char>(HexValue(text[at + 1]) * 16 + HexValue(text[at + 2]));
        at += 2;
    }
    if (path.find('\0') != std::string::npos)
        return std::nullopt;
    return path;
}

std::string LocalTimeNow()
{
    const std::time_t now = std::time(nullptr);
    struct tm local {};
    char text[32] = {};
    if (!localtime_r(&now, &local) || std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local) == 0)
        throw NoTrashHere{};
    return text;
}

// A trash at the top of a volume notes paths from there, which stay true wherever the
// volume is mounted next.
std::string NoteText(const TrashFolder& trash, const std::string& original)
{
    std::string path = original;
    if (!trash.topFolder.empty())
        path = original.substr(trash.topFolder == "/" ? 1 : trash.topFolder.size() + 1);
    return "[Trash Info]\nPath=" + UrlPath(path) + "\nDeletionDate=" + LocalTimeNow() + "\n";
}

// Creating the note claims its name in the trash; false when the name is taken already.
// The note is on disk before the file moves, so that no trashed file is left without one.
bool WriteNote(const std::string& path, const std::string& text)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST)
        return false;
    if (fd < 0)
        throw NoTrashHere{};
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        done += static_cast<std::size_t>(written);
    }
    const bool complete = done == text.size() && fsync(fd) == 0;
    if (close(fd) != 0 || !complete) {
        unlink(path.c_str());
        throw NoTrashHere{};
    }
    return true;
}

bool RenameFlagsUnsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

bool HardLinksUnsupported(int error)
{
    return error == EPERM || error == ENOSYS || error == EOPNOTSUPP;
}

enum class MoveIn { Moved, NameTaken, OtherVolume };

// Into the trash's files folder under a name whose note this call wrote; a volume whose
// renames cannot refuse a taken name is asked first, the note keeping others away.
MoveIn MoveIntoTrash(const std::string& from, const std::string& to)
{
    int result = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (result != 0 && RenameFlagsUnsupported(errno)) {
        struct stat info {};
        if (lstat(to.c_str(), &info) == 0)
            return MoveIn::NameTaken;
        result = std::rename(from.c_str(), to.c_str());
    }
    if (result == 0)
        return MoveIn::Moved;
    if (errno == EEXIST)
        return MoveIn::NameTaken;
    // Two mounts of one device: the trash proved to be on another volume after all.
    if (errno == EXDEV)
        return MoveIn::OtherVolume;
    throw PlatformError::fromErrno(errno, from);
}

// A number high enough for any trash in use, low enough to end a loop on a volume that
// answers every name as taken.
constexpr int MostSameNames = 100000;

Trashed PutInTrash(const TrashFolder& trash, const std::string& original)
{
    const std::string name = FileNamePart(original);
    const std::string note = NoteText(trash, original);
    for (int number = 1; number <= MostSameNames; ++number) {
        const std::string trashedName = number == 1 ? name : name + "." + std::to_string(number);
        const std::string notePath = InFolder(InFolder(trash.root, "info"), trashedName + ".trashinfo");
        const std::string trashedPath = InFolder(InFolder(trash.root, "files"), trashedName);
        if (!WriteNote(notePath, note))
            continue;
        MoveIn moved = MoveIn::NameTaken;
        try {
            moved = MoveIntoTrash(original, trashedPath);
        } catch (const PlatformError&) {
            unlink(notePath.c_str());
            throw;
        }
        if (moved == MoveIn::Moved)
            return {Trashed::Outcome::Trashed, trashedPath};
        unlink(notePath.c_str());
        if (moved == MoveIn::OtherVolume)
            throw NoTrashHere{};
    }
    throw NoTrashHere{};
}

// The path with the links of its folders resolved, as the notes give it and the volume's
// top folder is found from it.
std::string ResolvedFolderOf(const std::string& path)
{
    const std::string parent = ParentFolder(path);
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(parent.c_str(), nullptr), &std::free);
    if (!resolved)
        throw PlatformError::fromErrno(errno, path);
    return resolved.get();
}

// The path as the notes give it; trashing and putting back both take it from here, so
// that a note written for a path names it again.
std::string NotedPathOf(const std::string& path)
{
    return InFolder(ResolvedFolderOf(path), FileNamePart(WithoutSeparators(path)));
}

// Put back without replacing anything: a volume whose renames cannot refuse a taken name
// takes a hard link; one without those (FAT) has the name claimed by an empty file first,
// which then is the only file the rename replaces.
void MoveBack(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return;
    if (!RenameFlagsUnsupported(errno))
        throw PlatformError::fromErrno(errno, to);
    if (link(from.c_str(), to.c_str()) == 0) {
        if (unlink(from.c_str()) != 0)
            throw PlatformError::fromErrno(errno, from);
        return;
    }
    if (!HardLinksUnsupported(errno))
        throw PlatformError::fromErrno(errno, to);
    const int claim = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (claim < 0)
        throw PlatformError::fromErrno(errno, to);
    close(claim);
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        const int error = errno;
        unlink(to.c_str());
        throw PlatformError::fromErrno(error, to);
    }
}

bool IsPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != "..";
}

// A trash at the top of a volume is found from a path without links, so only such a
// folder can hold one.
bool IsTopOfItsVolume(const std::string& folder)
{
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(folder.c_str(), nullptr), &std::free);
    if (!resolved || folder != resolved.get())
        return false;
    const std::optional<Volume> volume = VolumeOf(folder);
    return volume && TopFolderOf(folder, *volume) == folder;
}

// The trash whose files folder holds trashedPath, where it is one that moveToTrash puts
// files in: the home trash, or at the top of a volume the user's own .Trash-<uid> or
// <uid> in a shared .Trash. None for any other path, which a forged record could give.
std::optional<TrashFolder> TrashHolding(const std::string& trashedPath)
{
    if (!trashedPath.starts_with('/') || !IsPlainName(FileNamePart(trashedPath)))
        return std::nullopt;
    const std::string files = ParentFolder(trashedPath);
    if (FileNamePart(files) != "files")
        return std::nullopt;
    const std::string root = ParentFolder(files);
    TrashFolder trash{root, {}};
    if (const std::optional<std::string> home = HomeTrashPath(); !home || root != *home) {
        const std::string uid = std::to_string(getuid());
        const std::string above = ParentFolder(root);
        if (FileNamePart(root) == ".Trash-" + uid)
            trash.topFolder = above;
        else if (FileNamePart(root) == uid && FileNamePart(above) == ".Trash" && IsSharedTrash(above))
            trash.topFolder = ParentFolder(above);
        if (trash.topFolder.empty() || !IsRealFolder(root, true) || !IsTopOfItsVolume(trash.topFolder))
            return std::nullopt;
    }
    if (!IsRealFolder(files, false) || !IsRealFolder(InFolder(root, "info"), false))
        return std::nullopt;
    return trash;
}

// Room for the note of the longest path the system takes, each of its bytes escaped.
constexpr std::size_t MostNoteBytes = 16384;

// The text of a note that is a small regular file of the user's own; none otherwise. A
// link is not followed, and a pipe put there is not waited on.
std::optional<std::string> NoteTextAt(const std::string& note)
{
    const int fd = open(note.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> text;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == getuid()
        && static_cast<std::uint64_t>(info.st_size) <= MostNoteBytes) {
        // One byte over the bound tells a note that grew since.
        std::string bytes(MostNoteBytes + 1, '\0');
        std::size_t done = 0;
        bool failed = false;
        while (done < bytes.size()) {
            const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            failed = got < 0;
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        if (!failed && done <= MostNoteBytes)
            text = bytes.substr(0, done);
    }
    close(fd);
    return text;
}

// The one path in the note's [Trash Info] group, decoded; none where there is none or
// more than one.
std::optional<std::string> PathInNote(std::string_view text)
{
    std::optional<std::string_view> path;
    bool inGroup = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.starts_with('[')) {
            inGroup = line == "[Trash Info]";
        } else if (inGroup && line.starts_with("Path=")) {
            if (path)
                return std::nullopt;
            path = line.substr(5);
        }
    }
    if (!path)
        return std::nullopt;
    return PathOfUrlPath(*path);
}

// Whether a path from the trash's note is original, given as the notes give it: whole
// for the home trash, from the top folder for a trash kept there.
bool NoteNames(const TrashFolder& trash, const std::string& noted, const std::string& original)
{
    if (trash.topFolder.empty())
        return noted.starts_with('/') && noted == original;
    return !noted.empty() && !noted.starts_with('/') && InFolder(trash.topFolder, noted) == original;
}

} // namespace

Trashed PosixMoveToTrash(const std::string& path)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        throw PlatformError::fromErrno(errno, path);
    if (S_ISDIR(info.st_mode))
        throw PlatformError::fromErrno(EISDIR, path);
    const std::string original = NotedPathOf(path);
    const std::string folder = ParentFolder(original);
    const std::optional<Volume> volume = VolumeOf(folder);
    if (!volume)
        throw PlatformError::fromErrno(errno, path);
    try {
        return PutInTrash(TrashFor(folder, *volume), original);
    } catch (const NoTrashHere&) {
        return {Trashed::Outcome::NoTrash, {}};
    }
}

// The paths may come from a record that someone edited: only a file in a trash, whose
// note there names originalPath, is moved.
void PosixRestoreFromTrash(const std::string& trashedPath, const std::string& originalPath)
{
    const std::optional<TrashFolder> trash = TrashHolding(trashedPath);
    struct stat info {};
    if (!trash || lstat(trashedPath.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        throw PlatformError::fromErrno(EINVAL, trashedPath);
    const std::string note = InFolder(InFolder(trash->root, "info"), FileNamePart(trashedPath) + ".trashinfo");
    const std::optional<std::string> text = NoteTextAt(note);
    const std::optional<std::string> noted = text ? PathInNote(*text) : std::nullopt;
    if (!noted || !IsPlainName(FileNamePart(originalPath)) || !NoteNames(*trash, *noted, NotedPathOf(originalPath)))
        throw PlatformError::fromErrno(EINVAL, trashedPath);
    MoveBack(trashedPath, originalPath);
    if (unlink(note.c_str()) != 0 && errno != ENOENT)
        throw PlatformError::fromErrno(errno, note);
}

} // namespace tarvos
