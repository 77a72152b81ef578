/*
 * Copies a file either onto a target path or into a new temporary file in a folder, and never
 * writes into the target itself. The source is opened and stat'ed once, and that stat decides the
 * copy's size checks and the times it gets. WriteCopy tries a clone first, then the kernel copy in
 * chunks that size themselves, then a read/write loop, and it calls betweenChunks only while the
 * copy is still short of the source's size. PosixCopyOnto writes into an unnamed O_TMPFILE file
 * where it can and then links it in. Otherwise it writes a named temporary that is renamed over
 * the target. Every failure is thrown as a PlatformError built from errno.
 */
#include "platform/posix_file_copy.h"

#include "platform/platform_error.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <random>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// One part of a long copy should take between these times, so that the caller hears
// from it several times a tenth of a second, even from a slow card or share.
constexpr auto QuickChunk = std::chrono::milliseconds(5);
constexpr auto SlowChunk = std::chrono::milliseconds(20);
// Sizes are in bytes. The kernel copy starts at FirstChunk and NextChunk keeps its requests
// between SmallestChunk and LargestChunk.
constexpr size_t SmallestChunk = 256 * 1024;
constexpr size_t FirstChunk = 1024 * 1024;
constexpr size_t LargestChunk = 8 * 1024 * 1024;
// The read/write loop uses this fixed buffer and does not adapt it.
constexpr size_t BufferSize = 1024 * 1024;

[[noreturn]] void ThrowErrno(int error)
{
    throw PlatformError::fromErrno(error);
}

// Owns one descriptor. A move leaves the source at -1, so only one handle ever closes it. The
// destructor ignores close errors, so only close() reports them.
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
    void close()
    {
        // The handle is marked closed before the call, so the destructor cannot close the number a
        // second time even if this throws. EINTR is not reported as a failure.
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0 && errno != EINTR)
            ThrowErrno(errno);
    }

private:
    int m_fd;
};

// info is taken from the open descriptor, so the size and times belong to the very file being
// read. open succeeds on a folder, so folders are refused here with EISDIR.
FileHandle OpenSource(const std::string& path, struct stat& info)
{
    FileHandle file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        ThrowErrno(errno);
    if (fstat(file.get(), &info) != 0)
        ThrowErrno(errno);
    if (S_ISDIR(info.st_mode))
        ThrowErrno(EISDIR);
    return file;
}

// For example, "a/b" gives "a", "/b" gives "/" and "b" gives ".". The result is never empty, which
// InFolder needs because it reads folder.back().
std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string InFolder(const std::string& folder, const std::string& name)
{
    return folder.back() == '/' ? folder + name : folder + '/' + name;
}

// Gives a leading-dot name with 12 random hex digits. The generator is seeded once and shared by
// every call.
std::string TemporaryName()
{
    static std::mt19937_64 random{std::random_device{}()};
    static const char digits[] = "0123456789abcdef";
    std::string name = ".tarvos-";
    for (int i = 0; i < 12; ++i)
        name += digits[random() & 15];
    return name + ".tmp";
}

// O_EXCL makes the call fail rather than open an existing file. A taken name just draws another,
// and any other error is thrown. path is left holding the last name tried.
FileHandle CreateNamedTemporary(const std::string& folder, std::string& path)
{
    for (;;) {
        path = InFolder(folder, TemporaryName());
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return FileHandle(fd);
        if (errno != EEXIST)
            ThrowErrno(errno);
    }
}

FileIdentity IdentityOf(int fd)
{
    struct stat info {};
    if (fstat(fd, &info) != 0)
        ThrowErrno(errno);
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// Worked example: 1 MiB done in 3 ms gives 2 MiB; 8 MiB in 30 ms gives 2 MiB; 512 KiB in 25 ms
// gives max(128 KiB, 256 KiB) = 256 KiB. A time between 5 and 20 ms keeps the size.
size_t NextChunk(size_t chunk, Clock::duration took)
{
    if (took < QuickChunk && chunk < LargestChunk)
        return chunk * 2;
    if (took > SlowChunk && chunk > SmallestChunk)
        return std::max(chunk / 4, SmallestChunk);
    return chunk;
}

// A file system that cannot clone says so for every file: after the first refusal its
// files go straight to the kernel copy.
bool Clone(int source, int target, const struct stat& info)
{
#ifdef FICLONE
    // Remembers only the last source device that refused, so a refusal on a second device replaces
    // the first. A zero value matches no real device.
    static std::atomic<dev_t> cannotClone{0};
    if (info.st_dev == cannotClone.load(std::memory_order_relaxed))
        return false;
    if (ioctl(target, FICLONE, source) == 0)
        return true;
    // Only these errors mean cloning is unsupported. Any other failure falls back for this file
    // alone.
    if (errno == EOPNOTSUPP || errno == ENOTTY || errno == EINVAL)
        cannotClone.store(info.st_dev, std::memory_order_relaxed);
    return false;
#else
    (void)source, (void)target, (void)info;
    return false;
#endif
}

// False when the kernel cannot copy between these two files; it says so before copying
// anything.
bool CopyInKernel(int source, int target, off_t& copied, const struct stat& info,
                  const FileSystem::BetweenChunks& betweenChunks)
{
#ifdef __linux__
    // With null offsets copy_file_range advances both file offsets, just as read and write do.
    size_t chunk = FirstChunk;
    for (;;) {
        const auto start = Clock::now();
        const ssize_t done = copy_file_range(source, nullptr, target, nullptr, chunk, 0);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            // Falling back is allowed only before any byte has moved, because the read loop then
            // starts from the very beginning. A later failure is thrown.
            if (copied == 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))
                return false;
            ThrowErrno(errno);
        }
        if (done == 0)
            return true;
        copied += done;
        // A file is whole at the size it had when opened: asking for its end once more
        // would cost every small photo a call.
        if (S_ISREG(info.st_mode) && copied >= info.st_size)
            return true;
        chunk = NextChunk(chunk, Clock::now() - start);
        // No call after the last part. A file whose stat size is 0, such as a pipe, never gets
        // one.
        if (copied < info.st_size)
            betweenChunks();
    }
#else
    (void)source, (void)target, (void)copied, (void)info, (void)betweenChunks;
    return false;
#endif
}

// write may take only part of the data, so the loop goes on until every byte is written.
void WriteAll(int target, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = write(target, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
}

// Stops at end of file, not at st_size, so a file that grew after opening is copied whole. copied
// only decides when betweenChunks is called.
void CopyByReading(int source, int target, off_t copied, const struct stat& info,
                   const FileSystem::BetweenChunks& betweenChunks)
{
    const auto buffer = std::make_unique<char[]>(BufferSize);
    for (;;) {
        const ssize_t got = read(source, buffer.get(), BufferSize);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        if (got == 0)
            return;
        WriteAll(target, buffer.get(), static_cast<size_t>(got));
        copied += got;
        if (copied < info.st_size)
            betweenChunks();
    }
}

// The modification time travels with the copy, as the system copy on Windows does; a
// file system that cannot keep it still gets the content.
void WriteCopy(int source, int target, const struct stat& info, const FileSystem::BetweenChunks& betweenChunks)
{
    if (!Clone(source, target, info)) {
        off_t copied = 0;
        if (!CopyInKernel(source, target, copied, info, betweenChunks))
            CopyByReading(source, target, copied, info, betweenChunks);
    }
    // futimens takes the access time first and the modification time second. Its result is
    // ignored.
    const timespec times[2] = {info.st_atim, info.st_mtim};
    futimens(target, times);
}

// A file without a name that vanishes unless it is given one: nothing is left behind
// whatever happens to the copy. Empty where the file system cannot make one.
std::optional<FileHandle> CreateUnnamed(const std::string& folder)
{
#ifdef O_TMPFILE
    // Naming the file later goes through /proc/self/fd. That is checked once per process.
    static const bool canLinkByDescriptor = access("/proc/self/fd", X_OK) == 0;
    if (!canLinkByDescriptor)
        return std::nullopt;
    // O_TMPFILE opens the folder and creates a file there with no name until GiveName links it.
    const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0)
        return FileHandle(fd);
    // These errors mean this file system has no O_TMPFILE, so the caller falls back to a named
    // temporary. Others, such as EACCES, are thrown.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
        return std::nullopt;
    ThrowErrno(errno);
#else
    (void)folder;
    return std::nullopt;
#endif
}

// False when a file of that name exists already.
bool GiveName(int unnamed, const std::string& path)
{
    const std::string self = "/proc/self/fd/" + std::to_string(unnamed);
    // Linking the /proc entry with AT_SYMLINK_FOLLOW links the file it points to. link never
    // replaces an existing name, which gives the EEXIST case.
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != EEXIST)
        ThrowErrno(errno);
    return false;
}

void MoveOrRemove(const std::string& temporary, const std::string& target)
{
    // rename replaces an existing target. errno is saved before unlink can change it.
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        ThrowErrno(error);
    }
}

// Used when the target already exists. The file is linked under a free random name in the same
// folder, then renamed over the target.
void ReplaceWithUnnamed(int unnamed, const std::string& folder, const std::string& target)
{
    for (;;) {
        const std::string temporary = InFolder(folder, TemporaryName());
        if (GiveName(unnamed, temporary))
            return MoveOrRemove(temporary, target);
    }
}

FileIdentity WriteNamedTemporary(int source, const struct stat& info, const std::string& folder,
                                 std::string& temporary, const FileSystem::BetweenChunks& betweenChunks)
{
    FileHandle to = CreateNamedTemporary(folder, temporary);
    try {
        WriteCopy(source, to.get(), info, betweenChunks);
        // The identity is read before close, and a late write error from close() still removes the
        // temporary.
        const FileIdentity copy = IdentityOf(to.get());
        to.close();
        return copy;
    } catch (...) {
        unlink(temporary.c_str());
        throw;
    }
}

} // namespace

FileIdentity PosixCopyOnto(const std::string& source, const std::string& target,
                           const FileSystem::BetweenChunks& betweenChunks)
{
    struct stat info {};
    const FileHandle from = OpenSource(source, info);
    const std::string folder = FolderOf(target);
    // If anything throws before the file is named, closing the descriptor discards it and leaves
    // nothing behind.
    if (const std::optional<FileHandle> unnamed = CreateUnnamed(folder)) {
        WriteCopy(from.get(), unnamed->get(), info, betweenChunks);
        // Linking straight to the target works only when no file has that name. An existing target
        // is replaced through a temporary name and a rename.
        if (!GiveName(unnamed->get(), target))
            ReplaceWithUnnamed(unnamed->get(), folder, target);
        // The identity is the same file's device and inode under whichever name it now has.
        return IdentityOf(unnamed->get());
    }
    std::string temporary;
    const FileIdentity copy = WriteNamedTemporary(from.get(), info, folder, temporary, betweenChunks);
    MoveOrRemove(temporary, target);
    return copy;
}

// Returns the full path of the new file in folder. The caller owns it and must move or remove it.
std::string PosixCopyToTemporaryFile(const std::string& source, const std::string& folder,
                                     const FileSystem::BetweenChunks& betweenChunks)
{
    struct stat info {};
    const FileHandle from = OpenSource(source, info);
    std::string temporary;
    WriteNamedTemporary(from.get(), info, folder, temporary, betweenChunks);
    return temporary;
}
