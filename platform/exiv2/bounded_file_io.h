#pragma once

#include <exiv2/basicio.hpp>

#include <string>

namespace tarvos {

// A file as exiv2 reads it, that ends for exiv2's reading once it has read mostBytes.
// Some of exiv2's readers scan byte by byte for the next marker, which in a huge damaged
// file would go on for minutes; a photo's metadata takes far less reading than the bound.
// Seeking and mapping the file are not counted, as they read nothing on their own.
class BoundedFileIo : public Exiv2::FileIo
{
public:
    BoundedFileIo(const std::string& path, long mostBytes);

    int getb() override;
    long read(Exiv2::byte* buffer, long count) override;
    Exiv2::DataBuf read(long count) override;
    bool eof() const override;

private:
    long m_left;
    bool m_reachedBound = false;
};

} // namespace tarvos
