/*
 * Gives the POSIX side of a run's own files: a folder lock held as an open-file-description write
 * lock on the file named FolderLockName, a check of whether anyone holds that lock, a bounded read
 * of a text file the user owns, a log that is always newly created, byte comparison and digest of
 * regular files, and removal of the user's temporary files. Descriptor closes whatever a function
 * opened on every return or throw, and release hands the descriptor to a lock object that then
 * owns it. Most opens refuse a link at the name and pass O_CLOEXEC.
 */
#include "platform/posix/posix_own_files.h"

#include "platform/content_digest.h"
#include "platform/path_parts.h"
#include "platform/platform_error.h"
#include "platform/temporary_name.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tarvos {

namespace {

// Each read asks for at most this many bytes (1 MiB), and one buffer of this size is reused for
// every read of a file.
constexpr std::size_t ReadSize = 1 << 20;

// Owns one descriptor, with -1 meaning none; a move leaves the source at -1, so only one owner
// closes it.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    Descriptor(Descriptor&& other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    {
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// Opened without waiting for a pipe's writer, and without following a link at the name
// unless asked to.
Descriptor OpenRegular(const std::string& path, struct stat& info, bool followLink = false)
{
    // fstat runs on the opened descriptor, so the check applies to the file actually read, not to
    // whatever the name leads to later; anything that is not a regular file gives -1.
    Descriptor file(open(path.c_str(), O_RDONLY | (followLink ? 0 : O_NOFOLLOW) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0 || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return Descriptor(-1);
    return file;
}

// Reads the whole file in parts; false on a read error.
template<typename Take>
bool ReadAll(int fd, Take take)
{
    std::string buffer(ReadSize, '\0');
    for (;;) {
        const ssize_t got = read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        // The bytes are valid only during the call, because the next read overwrites the buffer.
        take(buffer.data(), static_cast<std::size_t>(got));
    }
}

bool SameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Owns the descriptor whose open-file-description lock marks the folder as taken; closing it
// releases the lock.
class PosixFolderLock : public FileSystem::FolderLock
{
public:
    PosixFolderLock(int fd, std::string path)
        : m_fd(fd)
        , m_path(std::move(path))
    {
    }
    // Removed while still held, so that no other process can find the name and lock a
    // file that is about to go.
    ~PosixFolderLock() override
    {
        unlink(m_path.c_str());
        close(m_fd);
    }

private:
    int m_fd;
    std::string m_path;
};

class PosixLog : public FileSystem::Log
{
public:
    PosixLog(int fd, std::string path)
        : m_fd(fd)
        , m_path(std::move(path))
    {
    }
    ~PosixLog() override { close(m_fd); }

    void append(const std::string& text) override
    {
        // write may take fewer bytes than it was given, so the loop resumes at done; on an error,
        // text already written stays in the log.
        for (size_t done = 0; done < text.size();) {
            const ssize_t written = write(m_fd, text.data() + done, text.size() - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0)
                throw PlatformError::fromErrno(errno, m_path);
            done += static_cast<size_t>(written);
        }
    }

private:
    int m_fd;
    std::string m_path;
};

} // namespace

bool PosixMayHoldRunRemains(const std::string& folder)
{
    struct stat lock {};
    // lstat counts a link at the name too, so anything there means the folder may hold remains.
    return lstat(InFolder(folder, FolderLockName).c_str(), &lock) == 0;
}

std::unique_ptr<FileSystem::FolderLock> PosixLockFolder(const std::string& folder)
{
    const std::string path = InFolder(folder, FolderLockName);
    // A holder that ends removes the name; a file locked after that is found out and
    // the lock is taken again on the file the name now leads to.
    for (;;) {
        // Without O_EXCL, a lock file that is already there is reused rather than refused.
        Descriptor file(open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
        if (file.get() < 0) {
            const int error = errno;
            // Another user's run holds its own lock file; a folder this user may not
            // write is no lock of anyone's.
            struct stat existing {};
            if (error == EACCES && lstat(path.c_str(), &existing) == 0)
                return nullptr;
            throw PlatformError::fromErrno(error, path);
        }
        // l_start and l_len are zero, so the lock covers the whole file at any length; F_OFD_SETLK
        // fails rather than waits.
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (fcntl(file.get(), F_OFD_SETLK, &lock) != 0) {
            if (errno == EAGAIN || errno == EACCES)
                return nullptr;
            throw PlatformError::fromErrno(errno, path);
        }
        struct stat held {};
        struct stat named {};
        // If the name is gone or now leads to another file, the loop goes round again and this
        // Descriptor closes, dropping its lock.
        if (fstat(file.get(), &held) == 0 && lstat(path.c_str(), &named) == 0 && SameFile(held, named))
            return std::make_unique<PosixFolderLock>(file.release(), path);
    }
}

bool PosixFolderLockHeld(const std::string& folder)
{
    const std::string path = InFolder(folder, FolderLockName);
    Descriptor file(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // F_OFD_GETLK sets l_type to F_UNLCK only when nothing would conflict, so any other open
    // description holding the lock, even in this process, counts as held.
    return fcntl(file.get(), F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

OwnTextFile PosixReadOwnTextFile(const std::string& path, std::size_t maxBytes)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return {OwnTextFile::Status::Missing, {}, {}};
        if (errno == ELOOP)
            return {OwnTextFile::Status::Refused, {}, "it is a link"};
        throw PlatformError::fromErrno(errno, path);
    }
    const Descriptor file(fd);
    struct stat info {};
    if (fstat(fd, &info) != 0)
        throw PlatformError::fromErrno(errno, path);
    if (!S_ISREG(info.st_mode))
        return {OwnTextFile::Status::Refused, {}, "it is not a regular file"};
    // Only a file whose owner is the effective user is read.
    if (info.st_uid != geteuid())
        return {OwnTextFile::Status::Refused, {}, "another user wrote it"};
    if (info.st_size < 0 || static_cast<std::size_t>(info.st_size) > maxBytes)
        return {OwnTextFile::Status::Refused, {}, "it is too large"};
    OwnTextFile result{OwnTextFile::Status::Read, {}, {}};
    bool tooLarge = false;
    // The size is counted again while reading, because the file can grow after fstat. With
    // maxBytes 100 and a file that grew from 100 to 150 bytes, the first chunk of 150 sets
    // tooLarge and nothing more is kept.
    if (!ReadAll(fd, [&](const char* bytes, std::size_t count) {
            tooLarge = tooLarge || result.text.size() + count > maxBytes;
            if (!tooLarge)
                result.text.append(bytes, count);
        }))
        throw PlatformError::fromErrno(errno, path);
    if (tooLarge)
        return {OwnTextFile::Status::Refused, {}, "it is too large"};
    return result;
}

std::unique_ptr<FileSystem::Log> PosixCreateLog(const std::string& path)
{
    // O_EXCL makes the call fail when anything exists at the path, so a log never continues an
    // existing file.
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw PlatformError::fromErrno(errno, path);
    return std::make_unique<PosixLog>(fd, path);
}

bool PosixSameContent(const std::string& one, const std::string& other)
{
    struct stat oneInfo {};
    struct stat otherInfo {};
    const Descriptor first = OpenRegular(one, oneInfo);
    const Descriptor second = OpenRegular(other, otherInfo, true);
    // Two names for one inode give false, as do files of different sizes; only the second name may
    // be a link.
    if (first.get() < 0 || second.get() < 0 || oneInfo.st_size != otherInfo.st_size || SameFile(oneInfo, otherInfo))
        return false;
    std::string theirs(ReadSize, '\0');
    bool same = true;
    // For each chunk of the first file, the second is read until it has supplied the same count. A
    // second file that ends early makes got zero, which sets same to false and ends the loop.
    const bool read = ReadAll(first.get(), [&](const char* bytes, std::size_t count) {
        for (std::size_t done = 0; same && done < count;) {
            const ssize_t got = ::read(second.get(), theirs.data(), count - done);
            if (got < 0 && errno == EINTR)
                continue;
            same = got > 0 && std::memcmp(bytes + done, theirs.data(), static_cast<std::size_t>(got)) == 0;
            done += got > 0 ? static_cast<std::size_t>(got) : 0;
        }
    });
    char extra = 0;
    // One more byte from the second file must hit end of file, so a second file that grew since
    // fstat does not compare equal.
    return read && same && ::read(second.get(), &extra, 1) == 0;
}

std::optional<ContentDigest> PosixContentDigest(const std::string& path)
{
    struct stat info {};
    const Descriptor file = OpenRegular(path, info);
    if (file.get() < 0)
        return std::nullopt;
    DigestBuilder digest;
    // A read error gives no digest rather than a digest of part of the file.
    if (!ReadAll(file.get(), [&](const char* bytes, std::size_t count) { digest.add(bytes, count); }))
        return std::nullopt;
    return digest.digest();
}

void PosixRemoveLeftovers(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        throw PlatformError::fromErrno(errno, folder);
    const uid_t user = geteuid();
    // A readdir error ends the loop just as the end of the folder does.
    while (const dirent* entry = readdir(dir)) {
        struct stat info {};
        // fstatat does not follow links and runs relative to the open folder, so only regular
        // files that the user owns and that carry temporary names are removed; unlinkat failures
        // are ignored.
        if (IsTemporaryName(entry->d_name) && fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(info.st_mode) && info.st_uid == user)
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

} // namespace tarvos
