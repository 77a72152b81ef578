#include "support/test_photos.h"

#include "platform/photo_metadata.h"

#include <exiv2/exiv2.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#ifdef EXV_UNICODE_PATH
#include "platform/windows/windows_path.h"
#endif

namespace tarvos {

namespace {

void AppendLittleEndian(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Exiv2 built for wide paths (on Windows) reaches a name that the system's code page
// cannot spell, and a path longer than MAX_PATH, only through them.
#ifdef EXV_UNICODE_PATH
std::wstring Exiv2Path(const std::string& path)
{
    return WidePath(path);
}
#else
const std::string& Exiv2Path(const std::string& path)
{
    return path;
}
#endif

void WriteWhole(const std::string& path, const std::string& bytes)
{
    std::ofstream file(std::filesystem::path(Exiv2Path(path)), std::ios::binary | std::ios::trunc);
    if (!(file << bytes))
        throw std::runtime_error("cannot write " + path);
}

} // namespace

std::string TinyJpeg()
{
    std::string jpeg = "\xFF\xD8";
    // One quantization table of ones.
    jpeg += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');
    // Baseline frame: 8 bits, 1 line of 1 pixel, one component using table 0.
    jpeg += std::string("\xFF\xC0\x00\x0B\x08\x00\x01\x00\x01\x01\x01\x11\x00", 13);
    // A DC and an AC Huffman table, each with one code of one bit, for the value 0.
    for (const char tableClass : {'\x00', '\x10'})
        jpeg += std::string("\xFF\xC4\x00\x14", 4) + tableClass + '\x01' + std::string(15, '\0') + '\0';
    // The scan: a DC difference of 0 (grey) and the block's end, one bit each, padded with ones.
    jpeg += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10) + "\x3F";
    return jpeg + "\xFF\xD9";
}

std::string TinyTiff()
{
    struct Entry
    {
        std::uint16_t tag;
        std::uint16_t type;
        std::uint32_t value;
    };
    constexpr std::uint16_t Short = 3, Long = 4;
    constexpr std::uint32_t PixelAt = 8 + 2 + 9 * 12 + 4;
    const Entry entries[] = {
        {0x100, Short, 1},       // width
        {0x101, Short, 1},       // height
        {0x102, Short, 8},       // bits per sample
        {0x103, Short, 1},       // no compression
        {0x106, Short, 1},       // black is zero
        {0x111, Long, PixelAt},  // strip offset
        {0x115, Short, 1},       // samples per pixel
        {0x116, Short, 1},       // rows per strip
        {0x117, Long, 1},        // strip byte count
    };
    std::string tiff = "II*";
    tiff += '\0';
    AppendLittleEndian(tiff, 8, 4);
    AppendLittleEndian(tiff, sizeof entries / sizeof entries[0], 2);
    for (const Entry& entry : entries) {
        AppendLittleEndian(tiff, entry.tag, 2);
        AppendLittleEndian(tiff, entry.type, 2);
        AppendLittleEndian(tiff, 1, 4);
        AppendLittleEndian(tiff, entry.value, 4);
    }
    AppendLittleEndian(tiff, 0, 4);
    return tiff + '\x80';
}

void WritePhoto(const std::string& path, PhotoKind kind, const PhotoTags& tags)
{
    // Sets exiv2 up as the program does, before this writing uses it first.
    PhotoMetadata::native();
    Exiv2::Image::AutoPtr image;
    if (kind == PhotoKind::Png) {
        image = Exiv2::ImageFactory::create(Exiv2::ImageType::png, Exiv2Path(path));
    } else {
        WriteWhole(path, kind == PhotoKind::Jpeg ? TinyJpeg() : TinyTiff());
        image = Exiv2::ImageFactory::open(Exiv2Path(path));
        image->readMetadata();
    }
    for (const auto& [key, text] : tags) {
        if (key.starts_with("Xmp."))
            image->xmpData()[key] = text;
        else
            image->exifData()[key] = text;
    }
    image->writeMetadata();
}

} // namespace tarvos
