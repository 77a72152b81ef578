#include "platform/posix/posix_file_copy.h"

#include "platform/path_parts.h"
#include "platform/posix/modification_time.h"
#include "platform/platform_error.h"
#include "platform/temporary_name.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <random>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#include <sys/vfs.h>
#endif

namespace tarvos {

namespace {

using Clock = std::chrono::steady_clock;

// One part of a long copy should take between these times, so that the caller hears
// from it several times a tenth of a second, even from a slow card or share.
constexpr auto QuickChunk = std::chrono::milliseconds(5);
constexpr auto SlowChunk = std::chrono::milliseconds(20);
constexpr size_t SmallestChunk = 256 * 1024;
constexpr size_t FirstChunk = 1024 * 1024;
constexpr size_t LargestChunk = 8 * 1024 * 1024;
constexpr size_t BufferSize = 1024 * 1024;


[[noreturn]] void ThrowErrno(int error, const std::string& path)
{
    throw PlatformError::fromErrno(error, path);
}

class FileHandle
{
public:
    explicit FileHandle(int fd)
        : m_fd(fd)
    {
    }
    FileHandle(FileHandle&& other) noexcept
        : m_fd(other.m_fd)
    {
        other.m_fd = -1;
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    int get() const { return m_fd; }

    // A late write error (a full share, say) shows only here.
    void close(const std::string& path, int (*closeFile)(int fd))
    {
        const int fd = m_fd;
        m_fd = -1;
        if ((closeFile ? closeFile : ::close)(fd) != 0 && errno != EINTR)
            ThrowErrno(errno, path);
    }

private:
    int m_fd;
};

// Opening a named pipe for reading would wait for a writer forever, so the source is
// opened without waiting and refused unless it is a regular file.
FileHandle OpenSource(const std::string& path, struct stat& info)
{
    FileHandle file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        ThrowErrno(errno, path);
    if (fstat(file.get(), &info) != 0)
        ThrowErrno(errno, path);
    if (S_ISDIR(info.st_mode))
        ThrowErrno(EISDIR, path);
    if (!S_ISREG(info.st_mode))
        throw PlatformError(PlatformError::PathFileAccess, "Path/File access error",
                            PlatformError::Cause::NotARegularFile, path, "not a regular file");
    // Reading a regular file never waits, so the flag that kept a pipe from blocking
    // the open may stay.
    return file;
}

std::string TemporaryNameOfThisProcess()
{
    return TemporaryName(static_cast<std::uint64_t>(getpid()));
}

FileHandle CreateNamedTemporary(const std::string& folder, std::string& path)
{
    for (;;) {
        path = InFolder(folder, TemporaryNameOfThisProcess());
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return FileHandle(fd);
        if (errno != EEXIST)
            ThrowErrno(errno, path);
    }
}

FileIdentity IdentityOf(int fd, const std::string& path)
{
    struct stat info {};
    if (fstat(fd, &info) != 0)
        ThrowErrno(errno, path);
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

size_t NextChunk(size_t chunk, Clock::duration took)
{
    if (took < QuickChunk && chunk < LargestChunk)
        return chunk * 2;
    if (took > SlowChunk && chunk > SmallestChunk)
        return std::max(chunk / 4, SmallestChunk);
    return chunk;
}

// Where a copy writes, and what it must end up holding.
struct CopyJob
{
    int source;
    int target;
    const struct stat& info;
    const std::string& sourcePath;
    const std::string& targetPath;
    const FileSystem::BetweenChunks& betweenChunks;
};

[[noreturn]] void ThrowChanged(const CopyJob& job)
{
    throw PlatformError::changedWhileCopied(job.sourcePath);
}

// A file system that cannot clone says so for every file: after the first refusal its
// files go straight to the kernel copy.
bool Clone(const CopyJob& job)
{
#ifdef FICLONE
    static std::atomic<dev_t> cannotClone{0};
    if (job.info.st_dev == cannotClone.load(std::memory_order_relaxed))
        return false;
    if (ioctl(job.target, FICLONE, job.source) != 0) {
        if (errno == EOPNOTSUPP || errno == ENOTTY || errno == EINVAL || errno == EXDEV)
            cannotClone.store(job.info.st_dev, std::memory_order_relaxed);
        return false;
    }
    // A clone takes the file as it is at that moment, which may no longer be its size.
    struct stat cloned {};
    if (fstat(job.target, &cloned) != 0)
        ThrowErrno(errno, job.targetPath);
    if (cloned.st_size != job.info.st_size)
        ThrowChanged(job);
    return true;
#else
    (void)job;
    return false;
#endif
}

// False when the kernel cannot copy between these two files; it says so before copying
// anything. A file is whole at the size it had when opened: asking for its end once more
// would cost every small photo a call.
bool CopyInKernel(const CopyJob& job)
{
#ifdef __linux__
    size_t chunk = FirstChunk;
    off_t copied = 0;
    while (copied < job.info.st_size) {
        const auto start = Clock::now();
        const size_t wanted = std::min<size_t>(chunk, static_cast<size_t>(job.info.st_size - copied));
        const ssize_t done = copy_file_range(job.source, nullptr, job.target, nullptr, wanted, 0);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            if (copied == 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))
                return false;
            ThrowErrno(errno, job.targetPath);
        }
        if (done == 0)
            ThrowChanged(job);
        copied += done;
        chunk = NextChunk(chunk, Clock::now() - start);
        if (copied < job.info.st_size)
            job.betweenChunks();
    }
    return true;
#else
    (void)job;
    return false;
#endif
}

void WriteAll(const CopyJob& job, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = write(job.target, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno, job.targetPath);
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
}

void CopyByReading(const CopyJob& job)
{
    const auto buffer = std::make_unique<char[]>(BufferSize);
    off_t copied = 0;
    while (copied < job.info.st_size) {
        const size_t wanted = std::min<size_t>(BufferSize, static_cast<size_t>(job.info.st_size - copied));
        const ssize_t got = read(job.source, buffer.get(), wanted);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno, job.sourcePath);
        }
        if (got == 0)
            ThrowChanged(job);
        WriteAll(job, buffer.get(), static_cast<size_t>(got));
        copied += got;
        if (copied < job.info.st_size)
            job.betweenChunks();
    }
}

// The modification time travels with the copy, as the system copy on Windows does; a
// file system that cannot keep it still gets the content.
void WriteCopy(const CopyJob& job, const CopyRoutes& routes)
{
    if (!(routes.clone && Clone(job)) && !(routes.kernelCopy && CopyInKernel(job)))
        CopyByReading(job);
    const timespec times[2] = {job.info.st_atim, job.info.st_mtim};
    futimens(job.target, times);
}

// A local disk is known by its device after the first copy to it, so that a copy there
// costs no call more than before.
bool NeedsSync(int fd, std::uint64_t device, const CopyRoutes& routes)
{
    if (routes.syncEverywhere)
        return true;
#ifdef __linux__
    static std::atomic<std::uint64_t> localDevice{~std::uint64_t{0}};
    if (device == localDevice.load(std::memory_order_relaxed))
        return false;
    struct statfs fileSystem {};
    if (fstatfs(fd, &fileSystem) != 0 || SyncedBeforeNaming(static_cast<long>(fileSystem.f_type)))
        return true;
    localDevice.store(device, std::memory_order_relaxed);
#else
    (void)fd, (void)device;
#endif
    return false;
}

// Called with the copy written and not yet named, so that a write error that shows only
// now leaves no file under the new name.
void MakeSureOfData(int fd, const FileIdentity& copy, const std::string& path, const CopyRoutes& routes)
{
    if (!NeedsSync(fd, copy.device, routes))
        return;
    int (*const sync)(int) = routes.syncData ? routes.syncData : ::fdatasync;
    while (sync(fd) != 0) {
        if (errno != EINTR)
            ThrowErrno(errno, path);
    }
}

// A file without a name that vanishes unless it is given one: nothing is left behind
// whatever happens to the copy. Empty where the file system cannot make one.
std::optional<FileHandle> CreateUnnamed(const std::string& folder, const CopyRoutes& routes)
{
#ifdef O_TMPFILE
    static const bool canLinkByDescriptor = access("/proc/self/fd", X_OK) == 0;
    if (!routes.namelessFile || !canLinkByDescriptor)
        return std::nullopt;
    const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0)
        return FileHandle(fd);
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
        return std::nullopt;
    ThrowErrno(errno, folder);
#else
    (void)folder, (void)routes;
    return std::nullopt;
#endif
}

int LinkThroughProc(int unnamed, const std::string& path)
{
    const std::string self = "/proc/self/fd/" + std::to_string(unnamed);
    return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

// A file opened without a name is named through its descriptor: directly where the
// system lets this process do so, else through /proc, which costs a path lookup more.
// The system's refusal looks like a missing folder, so only a success through /proc
// tells that the direct way is closed.
int LinkByDescriptor(int unnamed, const std::string& path, const CopyRoutes& routes)
{
    static std::atomic<bool> directWayClosed{false};
    if (!routes.directLink || directWayClosed.load(std::memory_order_relaxed))
        return LinkThroughProc(unnamed, path);
    if (linkat(unnamed, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0)
        return 0;
    if (errno != EPERM && errno != ENOENT && errno != EINVAL)
        return errno;
    const int error = LinkThroughProc(unnamed, path);
    if (error == 0)
        directWayClosed.store(true, std::memory_order_relaxed);
    return error;
}

// False when a file of that name exists already.
bool LinkUnnamed(int unnamed, const std::string& path, const CopyRoutes& routes)
{
    const int error = LinkByDescriptor(unnamed, path, routes);
    if (error != 0 && error != EEXIST)
        ThrowErrno(error, path);
    return error == 0;
}

void MoveOrRemove(const std::string& temporary, const std::string& target)
{
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        ThrowErrno(error, target);
    }
}

void ReplaceWithUnnamed(int unnamed, const std::string& folder, const std::string& target, const CopyRoutes& routes)
{
    for (;;) {
        const std::string temporary = InFolder(folder, TemporaryNameOfThisProcess());
        if (LinkUnnamed(unnamed, temporary, routes))
            return MoveOrRemove(temporary, target);
    }
}

// FAT has no second names for a file, so a free name is taken by renaming where the
// system can refuse a taken one, and otherwise after looking.
bool MoveIfFree(const std::string& temporary, const std::string& target)
{
    bool moved = link(temporary.c_str(), target.c_str()) == 0;
    bool taken = !moved && errno == EEXIST;
#ifdef RENAME_NOREPLACE
    if (!moved && !taken) {
        if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        taken = errno == EEXIST;
    }
#endif
    struct stat existing {};
    if (!moved && !taken && lstat(target.c_str(), &existing) != 0 && errno == ENOENT) {
        MoveOrRemove(temporary, target);
        return true;
    }
    unlink(temporary.c_str());
    return moved;
}

std::optional<FileIdentity> CopyThroughUnnamed(const CopyJob& job, const FileHandle& unnamed, bool replace,
                                               const CopyRoutes& routes)
{
    WriteCopy(job, routes);
    const FileIdentity copy = IdentityOf(unnamed.get(), job.targetPath);
    MakeSureOfData(unnamed.get(), copy, job.targetPath, routes);
    if (!LinkUnnamed(unnamed.get(), job.targetPath, routes)) {
        if (!replace)
            return std::nullopt;
        ReplaceWithUnnamed(unnamed.get(), ParentFolder(job.targetPath), job.targetPath, routes);
    }
    return copy;
}

std::optional<FileIdentity> CopyThroughTemporary(int source, const struct stat& info, const std::string& sourcePath,
                                                 const std::string& target, bool replace,
                                                 const FileSystem::BetweenChunks& betweenChunks,
                                                 const CopyRoutes& routes)
{
    std::string temporary;
    FileHandle to = CreateNamedTemporary(ParentFolder(target), temporary);
    FileIdentity copy;
    // The time as the card holds it, to be given back if taking the name changes it.
    struct stat written {};
    bool onFuse = false;
    try {
        WriteCopy({source, to.get(), info, sourcePath, target, betweenChunks}, routes);
        copy = IdentityOf(to.get(), target);
        MakeSureOfData(to.get(), copy, target, routes);
        onFuse = IsOnFuse(to.get()) && fstat(to.get(), &written) == 0;
        to.close(target, routes.closeFile);
    } catch (...) {
        unlink(temporary.c_str());
        throw;
    }
    if (!replace && !MoveIfFree(temporary, target))
        return std::nullopt;
    if (replace)
        MoveOrRemove(temporary, target);
    if (onFuse)
        KeepModificationTime(target, written.st_mtim);
    return copy;
}

} // namespace

bool SyncedBeforeNaming(long fileSystemType)
{
    // The types' numbers, as the kernel gives them in f_type.
    constexpr std::uint32_t Nfs = 0x6969;
    constexpr std::uint32_t Smb = 0x517B;
    constexpr std::uint32_t Cifs = 0xFF534D42;
    constexpr std::uint32_t Smb2 = 0xFE534D42;
    switch (static_cast<std::uint32_t>(fileSystemType)) {
    case Nfs:
    case Smb:
    case Cifs:
    case Smb2:
    case static_cast<std::uint32_t>(FuseMagic): return true;
    default: return false;
    }
}

std::optional<FileIdentity> PosixCopyFile(const std::string& source, const std::string& target, bool replace,
                                          const FileSystem::BetweenChunks& betweenChunks, const CopyRoutes& routes)
{
    struct stat info {};
    const FileHandle from = OpenSource(source, info);
    if (const std::optional<FileHandle> unnamed = CreateUnnamed(ParentFolder(target), routes))
        return CopyThroughUnnamed({from.get(), unnamed->get(), info, source, target, betweenChunks}, *unnamed, replace,
                                  routes);
    return CopyThroughTemporary(from.get(), info, source, target, replace, betweenChunks, routes);
}

} // namespace tarvos
