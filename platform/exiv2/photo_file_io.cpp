/*
 * Serves exiv2's reads of a photo from one ReadOnlyFile through a single window buffer. Each read
 * copies from the window, and windowHolds refills it at the current offset only when that offset
 * lies outside it. m_at is the position that seek, tell and read share. m_left counts down the
 * bytes exiv2 may still read; once a request passes it, eof reports the end. open only rewinds,
 * close does nothing, and the write calls write nothing.
 */
#include "platform/exiv2/photo_file_io.h"

#include <exiv2/error.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tarvos {

namespace {

// A photo's metadata mostly lies in its first window.
constexpr std::size_t WindowBytes = 64 * 1024;

} // namespace

PhotoFileIo::PhotoFileIo(const std::string& path, long mostBytes)
    : m_path(path)
    , m_file(path)
    , m_size(m_file.size())
    , m_left(mostBytes)
{
}

PhotoFileIo::~PhotoFileIo() = default;

int PhotoFileIo::open()
{
    // The file was opened by the constructor, so a file that failed there fails here; opening
    // again only rewinds and clears the end.
    if (!m_file.isOpen())
        return 1;
    m_at = 0;
    m_atEnd = false;
    return 0;
}

int PhotoFileIo::close()
{
    return 0;
}

// The window is read again only where it does not hold the offset; false at the file's
// end and on a failure (error()).
bool PhotoFileIo::windowHolds(std::int64_t offset)
{
    // A hit inside the current window costs no reading; before the first read m_windowBytes is
    // zero, so no offset is inside.
    if (offset >= m_windowStart && offset < m_windowStart + static_cast<std::int64_t>(m_windowBytes))
        return true;
    if (offset >= m_size)
        return false;
    if (!m_window) {
        // The buffer is made once and is never larger than the file: a 10-byte file gets 10 bytes,
        // not 64 KiB. m_size is above zero here, since the check above already turned away every
        // offset when the file is empty.
        m_windowCapacity = static_cast<std::size_t>(std::min<std::int64_t>(WindowBytes, m_size));
        m_window = std::make_unique_for_overwrite<Exiv2::byte[]>(m_windowCapacity);
    }
    // Near the end only what is left is asked for: in a 100 000-byte file, a window at 80 000
    // reads 20 000 bytes.
    const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(m_windowCapacity, m_size - offset));
    const ReadOnlyFile::Reading got = m_file.readAt(offset, m_window.get(), wanted);
    // The error is kept for error(); whatever bytes the reading gave still make up the window.
    if (got.error != 0)
        m_error = got.error;
    m_windowStart = offset;
    m_windowBytes = got.bytes;
    return got.bytes > 0;
}

long PhotoFileIo::read(Exiv2::byte* buffer, long count)
{
    // A request past the bound is cut to what remains, and the bound is marked reached so that eof
    // reports it.
    const long allowed = std::clamp(count, 0L, m_left);
    if (allowed < count)
        m_reachedBound = true;
    long got = 0;
    // Each pass copies what the window holds from m_at on, then refills the window at the new
    // m_at; the loop ends at the file's end or at a refill that gives nothing.
    while (got < allowed && m_file.isOpen() && windowHolds(m_at)) {
        const auto inWindow = static_cast<long>(
            std::min<std::int64_t>(allowed - got, m_windowStart + static_cast<std::int64_t>(m_windowBytes) - m_at));
        std::memcpy(buffer + got, m_window.get() + (m_at - m_windowStart), static_cast<std::size_t>(inWindow));
        got += inWindow;
        m_at += inWindow;
    }
    // A short read, at the file's end or on a failure, is what eof reports next.
    if (got < allowed)
        m_atEnd = true;
    // Only the bytes actually copied count against the bound; seeking back to read them again does
    // not return them.
    m_left -= got;
    return got;
}

// The buffer is only as large as the reading allows, so that a damaged size in a file
// asks for no more memory than that.
Exiv2::DataBuf PhotoFileIo::read(long count)
{
    if (count > m_left)
        m_reachedBound = true;
    Exiv2::DataBuf buffer(std::clamp(count, 0L, m_left));
    buffer.size_ = read(buffer.pData_, buffer.size_);
    return buffer;
}

int PhotoFileIo::getb()
{
    Exiv2::byte byte = 0;
    // One byte through the windowed read, so getb counts against the bound like any other read.
    return read(&byte, 1) == 1 ? byte : EOF;
}

int PhotoFileIo::seek(long offset, Position from)
{
    // The base is 0, the position or the file's size: seeking -10 from end in a 100-byte file
    // lands at 90.
    const std::int64_t base = from == beg ? 0 : from == cur ? m_at : m_size;
    if (base + offset < 0)
        return 1;
    // A position past the end is accepted; the next read there gives nothing and sets the end.
    m_at = base + offset;
    m_atEnd = false;
    return 0;
}

Exiv2::byte* PhotoFileIo::mmap(bool writeable)
{
    // Only a read-only mapping is given; asking for a writable one throws.
    if (writeable)
        throw Exiv2::Error(Exiv2::kerFailedToMapFileForReadWrite, m_path, "read only");
    const std::byte* mapped = m_file.map();
    if (!mapped)
        throw Exiv2::Error(Exiv2::kerFailedToMapFileForReadWrite, m_path, "map");
    // Exiv2 asks for its bytes without const; it is given them read only.
    return const_cast<Exiv2::byte*>(reinterpret_cast<const Exiv2::byte*>(mapped));
}

int PhotoFileIo::munmap()
{
    m_file.unmap();
    return 0;
}

long PhotoFileIo::tell() const
{
    return static_cast<long>(m_at);
}

std::size_t PhotoFileIo::size() const
{
    return static_cast<std::size_t>(m_size);
}

bool PhotoFileIo::isopen() const
{
    return m_file.isOpen();
}

int PhotoFileIo::error() const
{
    return m_error;
}

bool PhotoFileIo::eof() const
{
    return m_atEnd || m_reachedBound;
}

std::string PhotoFileIo::path() const
{
    return m_path;
}

long PhotoFileIo::write(const Exiv2::byte*, long)
{
    return 0;
}

long PhotoFileIo::write(Exiv2::BasicIo&)
{
    return 0;
}

int PhotoFileIo::putb(Exiv2::byte)
{
    return EOF;
}

void PhotoFileIo::transfer(Exiv2::BasicIo&)
{
    throw Exiv2::Error(Exiv2::kerFunctionNotSupported, "writing to a photo");
}

} // namespace tarvos
