#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tarvos {

// A file opened to be read only, as the system offers that:
// - opened only where the path (UTF-8) names a regular file, following links: a folder,
//   a named pipe or a device is not open, and opening never waits for a pipe's writer;
// - shared with every other reader, writer and remover, so that a photo that another
//   program holds open is still read;
// - read at any offset without a position of its own, and mapped whole on request.
// Nothing here throws.
class ReadOnlyFile
{
public:
    // What a reading gave: fewer bytes than asked only at the file's end or on a failure,
    // which sets error to the system's number for it (errno, or GetLastError's code on
    // Windows); 0 otherwise.
    struct Reading
    {
        std::size_t bytes = 0;
        int error = 0;
    };

    explicit ReadOnlyFile(const std::string& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool isOpen() const { return m_opened != nullptr; }
    // The size it had when it was opened; 0 where it is not open.
    std::int64_t size() const { return m_size; }

    // Reads up to count bytes from offset on; nothing past the file's end, and nothing
    // where it is not open.
    Reading readAt(std::int64_t offset, void* buffer, std::size_t count) const;

    // The file's first size() bytes, read only, until unmap or the object goes; a second
    // call gives the same place. An empty file, which no system maps, gives a place that
    // holds no bytes. Null on a failure, where it is not open, and where the file has
    // since become shorter than size(), whose missing bytes would fail only when read.
    const std::byte* map();
    void unmap();

private:
    // The system's handle and mapping, made by the system's own source file.
    struct Opened;
    std::unique_ptr<Opened> m_opened;
    std::int64_t m_size = 0;
};

} // namespace tarvos
