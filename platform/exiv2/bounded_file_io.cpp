#include "platform/exiv2/bounded_file_io.h"

#include <algorithm>
#include <cstdio>

namespace tarvos {

BoundedFileIo::BoundedFileIo(const std::string& path, long mostBytes)
    : Exiv2::FileIo(path)
    , m_left(mostBytes)
{
}

int BoundedFileIo::getb()
{
    if (m_left == 0) {
        m_reachedBound = true;
        return EOF;
    }
    const int byte = Exiv2::FileIo::getb();
    if (byte != EOF)
        --m_left;
    return byte;
}

long BoundedFileIo::read(Exiv2::byte* buffer, long count)
{
    const long allowed = std::clamp(count, 0L, m_left);
    if (allowed < count)
        m_reachedBound = true;
    const long got = Exiv2::FileIo::read(buffer, allowed);
    m_left -= std::max(got, 0L);
    return got;
}

// The buffer is only as large as the reading allows, so that a damaged size in a file
// asks for no more memory than that.
Exiv2::DataBuf BoundedFileIo::read(long count)
{
    if (count > m_left)
        m_reachedBound = true;
    Exiv2::DataBuf buffer(std::clamp(count, 0L, m_left));
    buffer.size_ = std::max(read(buffer.pData_, buffer.size_), 0L);
    return buffer;
}

bool BoundedFileIo::eof() const
{
    return m_reachedBound || Exiv2::FileIo::eof();
}

} // namespace tarvos
