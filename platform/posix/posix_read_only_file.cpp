/*
 * Opens a regular file for reading at given offsets or as one private read-only mapping. The
 * constructor leaves m_opened null for a missing or non-regular file, and then readAt reads
 * nothing and map gives null. Opened owns the descriptor and any mapping and frees both when the
 * file object goes. m_size is the size at open; map maps that many bytes once and returns the same
 * address until unmap.
 */
#include "platform/read_only_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvos {

namespace {

// Where an empty file maps to.
const std::byte NoBytes[1] {};

} // namespace

struct ReadOnlyFile::Opened
{
    explicit Opened(int descriptor)
        : fd(descriptor)
    {
    }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
    ~Opened()
    {
        if (mapped)
            ::munmap(mapped, mappedBytes);
        ::close(fd);
    }

    const int fd;
    void* mapped = nullptr;
    std::size_t mappedBytes = 0;
};

// O_NONBLOCK spares the wait of opening a named pipe that nothing writes to; a regular
// file reads the same with it.
ReadOnlyFile::ReadOnlyFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return;
    }
    m_opened = std::make_unique<Opened>(fd);
    // The size seen at open; later reads and the mapping go by this value, not by the file's
    // current length.
    m_size = info.st_size;
}

ReadOnlyFile::~ReadOnlyFile() = default;

ReadOnlyFile::Reading ReadOnlyFile::readAt(std::int64_t offset, void* buffer, std::size_t count) const
{
    Reading reading;
    // A short read continues at offset plus the bytes already read. At end of file, got is zero
    // and the loop stops with error 0: asking for 10 bytes with 6 left gives bytes 6. A failure
    // keeps the bytes read before it.
    while (m_opened && reading.bytes < count) {
        const ssize_t got = pread(m_opened->fd, static_cast<char*>(buffer) + reading.bytes, count - reading.bytes,
                                  static_cast<off_t>(offset + static_cast<std::int64_t>(reading.bytes)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            reading.error = errno;
        if (got <= 0)
            break;
        reading.bytes += static_cast<std::size_t>(got);
    }
    return reading;
}

const std::byte* ReadOnlyFile::map()
{
    if (!m_opened)
        return nullptr;
    // mmap refuses zero bytes, so an empty file gets a non-null address with nothing to read.
    if (m_size == 0)
        return NoBytes;
    if (!m_opened->mapped) {
        // Reading a mapped page past the file's end kills the process, where Windows refuses the mapping.
        struct stat info {};
        if (fstat(m_opened->fd, &info) != 0 || info.st_size < m_size)
            return nullptr;
        const auto bytes = static_cast<std::size_t>(m_size);
        void* mapped = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, m_opened->fd, 0);
        if (mapped == MAP_FAILED)
            return nullptr;
        m_opened->mapped = mapped;
        m_opened->mappedBytes = bytes;
    }
    return static_cast<const std::byte*>(m_opened->mapped);
}

void ReadOnlyFile::unmap()
{
    if (m_opened && m_opened->mapped) {
        ::munmap(m_opened->mapped, m_opened->mappedBytes);
        // Clearing mapped keeps a second unmap, and the destructor, from unmapping the pages
        // again.
        m_opened->mapped = nullptr;
    }
}

} // namespace tarvos
