#pragma once

#include "platform/read_only_file.h"

#include <exiv2/basicio.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#ifdef EXV_UNICODE_PATH
#include "platform/windows/windows_text.h"
#endif

namespace tarvos {

// A photo's file as exiv2 reads its metadata: read only (ReadOnlyFile), and
// - opened once, without waiting, and only as a regular file: a folder or a named pipe
//   is not open (isopen), where exiv2 would wait forever for a pipe to be written;
// - read in windows of many bytes, as exiv2 asks for a few bytes at a time and opens the
//   file three times to read it once, which took more than its reading;
// - ending for exiv2 once it has read mostBytes: some of its readers scan byte by byte
//   for the next marker, which in a huge damaged file would go on for minutes, where a
//   photo's metadata takes far less. Seeking and mapping are not counted, as they read
//   nothing on their own.
class PhotoFileIo : public Exiv2::BasicIo
{
public:
    PhotoFileIo(const std::string& path, long mostBytes);
    ~PhotoFileIo() override;
    PhotoFileIo(const PhotoFileIo&) = delete;
    PhotoFileIo& operator=(const PhotoFileIo&) = delete;

    // Opening again reads from the start; closing leaves the file open until the object goes.
    int open() override;
    int close() override;

    Exiv2::DataBuf read(long count) override;
    long read(Exiv2::byte* buffer, long count) override;
    int getb() override;
    // Exiv2 takes its offset as long but where built with Microsoft's compiler.
    int seek(long offset, Position from) override;
    Exiv2::byte* mmap(bool writeable) override;
    int munmap() override;
    long tell() const override;
    std::size_t size() const override;
    bool isopen() const override;
    int error() const override;
    bool eof() const override;
    std::string path() const override;
#ifdef EXV_UNICODE_PATH
    // Exiv2 built for wide paths (on Windows) names the file by this one in its errors.
    std::wstring wpath() const override { return WideText(m_path); }
#endif

    // Nothing is written to a photo: these write nothing, and transfer throws.
    long write(const Exiv2::byte* data, long count) override;
    long write(Exiv2::BasicIo& source) override;
    int putb(Exiv2::byte data) override;
    void transfer(Exiv2::BasicIo& source) override;

private:
    bool windowHolds(std::int64_t offset);

    const std::string m_path;
    ReadOnlyFile m_file;
    const std::int64_t m_size;
    std::int64_t m_at = 0;
    long m_left;
    bool m_atEnd = false;
    bool m_reachedBound = false;
    int m_error = 0;
    // Made at the first reading, as large as a window or the file where that is smaller.
    std::unique_ptr<Exiv2::byte[]> m_window;
    std::size_t m_windowCapacity = 0;
    std::int64_t m_windowStart = 0;
    std::size_t m_windowBytes = 0;
};

} // namespace tarvos
