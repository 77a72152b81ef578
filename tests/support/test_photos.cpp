#include "support/test_photos.h"

#include "platform/photo_metadata.h"

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <vector>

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

// Bits as a lossless WebP holds them: each value from its lowest bit, each byte filled
// from its lowest bit.
class LowBitsFirst
{
public:
    void put(std::uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i, ++m_used) {
            if (m_used % 8 == 0)
                m_bytes += '\0';
            m_bytes.back() = static_cast<char>(m_bytes.back() | (((value >> i) & 1) << (m_used % 8)));
        }
    }
    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
    int m_used = 0;
};

// A TIFF directory entry of one value, or of up to four bytes (first in the lowest bits).
struct TiffEntry
{
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    std::uint32_t value;
};

constexpr std::uint16_t Byte = 1, Short = 3, Long = 4;

// How a raw kind's TIFF differs from the plain one.
struct TiffMarks
{
    // Its first four bytes: the byte order and the number that says what follows.
    std::string start = std::string("II*\0", 4);
    // Bytes after the directory's offset, before the directory.
    std::string more;
    std::uint16_t compression = 1;
    std::vector<TiffEntry> extra;
};

// A grey 1x1 TIFF of 8 bits a pixel, its one directory holding no metadata.
std::string GreyTiff(const TiffMarks& marks)
{
    const bool bigEndian = marks.start.starts_with("MM");
    std::string tiff = marks.start;
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            tiff += static_cast<char>((value >> (8 * (bigEndian ? size - 1 - i : i))) & 0xFF);
    };
    std::vector<TiffEntry> entries = {
        {0x100, Short, 1, 1},                  // width
        {0x101, Short, 1, 1},                  // height
        {0x102, Short, 1, 8},                  // bits per sample
        {0x103, Short, 1, marks.compression},  // compression
        {0x106, Short, 1, 1},                  // black is zero
        {0x111, Long, 1, 0},                   // strip offset, set below
        {0x115, Short, 1, 1},                  // samples per pixel
        {0x116, Short, 1, 1},                  // rows per strip
        {0x117, Long, 1, 1},                   // strip byte count
    };
    entries.insert(entries.end(), marks.extra.begin(), marks.extra.end());
    std::ranges::sort(entries, {}, &TiffEntry::tag);
    const auto directoryAt = static_cast<std::uint32_t>(8 + marks.more.size());
    const auto pixelAt = static_cast<std::uint32_t>(directoryAt + 2 + 12 * entries.size() + 4);
    put(directoryAt, 4);
    tiff += marks.more;
    put(static_cast<std::uint32_t>(entries.size()), 2);
    for (const TiffEntry& entry : entries) {
        put(entry.tag, 2);
        put(entry.type, 2);
        put(entry.count, 4);
        if (entry.type == Short) {
            put(entry.value, 2);
            put(0, 2);
        } else if (entry.type == Long) {
            put(entry.tag == 0x111 ? pixelAt : entry.value, 4);
        } else {
            for (int i = 0; i < 4; ++i)
                tiff += static_cast<char>((entry.value >> (8 * i)) & 0xFF);
        }
    }
    put(0, 4);
    return tiff + '\x80';
}

// The marks of each raw kind made from the TIFF, and the maker's name its cameras write.
struct RawMarks
{
    TiffMarks tiff;
    const char* make;
};

RawMarks MarksOf(PhotoKind kind)
{
    switch (kind) {
    case PhotoKind::Dng:
        // DNG version 1.4.0.0, its first byte lowest.
        return {{.extra = {{0xC612, Byte, 4, 0x00'00'04'01}}}, nullptr};
    case PhotoKind::Nef:
        // Nikon's and Pentax's raw files are big-endian, each with its own compression.
        return {{.start = std::string("MM\0*", 4), .compression = 34713}, "NIKON CORPORATION"};
    case PhotoKind::Pef:
        return {{.start = std::string("MM\0*", 4), .compression = 65535}, "PENTAX"};
    case PhotoKind::Arw:
        return {{.compression = 32767}, "SONY"};
    case PhotoKind::Cr2:
        // "CR", its major version 2 and minor 0, then where its raw directory is (none).
        return {{.more = std::string("CR\2\0\0\0\0\0", 8)}, "Canon"};
    case PhotoKind::Orf:
        return {{.start = "IIRO"}, "OLYMPUS IMAGING CORP."};
    case PhotoKind::Rw2:
        // Exiv2 writes it as a plain TIFF, whose start becomes RW2's once written.
        return {{}, "Panasonic"};
    case PhotoKind::Raf:
        return {{}, "FUJIFILM"};
    default:
        return {{}, nullptr};
    }
}

// A Fujifilm raw file: a header pointing (big-endian) to a preview JPEG, which holds the
// metadata, and to the raw data, here the tiny TIFF.
std::string RafAround(const std::string& jpeg)
{
    constexpr std::size_t HeaderBytes = 108;
    std::string raf = "FUJIFILMCCD-RAW 0201FF383501";
    raf.resize(HeaderBytes, '\0');
    const auto putAt = [&](std::size_t at, std::size_t value) {
        for (int i = 0; i < 4; ++i)
            raf[at + i] = static_cast<char>((value >> (8 * (3 - i))) & 0xFF);
    };
    const std::string raw = TinyTiff();
    putAt(84, HeaderBytes);
    putAt(88, jpeg.size());
    putAt(100, HeaderBytes + jpeg.size());
    putAt(104, raw.size());
    return raf + jpeg + raw;
}

void SetTags(Exiv2::Image& image, const PhotoTags& tags)
{
    for (const auto& [key, text] : tags) {
        if (key.starts_with("Xmp."))
            image.xmpData()[key] = text;
        else
            image.exifData()[key] = text;
    }
}

} // namespace

std::string TinyJpeg(int side)
{
    std::string jpeg = "\xFF\xD8";
    // One quantization table of ones.
    jpeg += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');
    // Baseline frame: 8 bits, side lines of side pixels, one component using table 0.
    const char high = static_cast<char>(side >> 8), low = static_cast<char>(side & 0xFF);
    jpeg += std::string("\xFF\xC0\x00\x0B\x08", 5) + high + low + high + low + std::string("\x01\x01\x11\x00", 4);
    // A DC and an AC Huffman table, each with one code of one bit, for the value 0.
    for (const char tableClass : {'\x00', '\x10'})
        jpeg += std::string("\xFF\xC4\x00\x14", 4) + tableClass + '\x01' + std::string(15, '\0') + '\0';
    // The scan: in each 8x8 block a DC difference of 0 (grey) and the block's end, one
    // bit each, the last byte padded with ones.
    const int blocks = ((side + 7) / 8) * ((side + 7) / 8);
    std::string scan((2 * blocks + 7) / 8, '\0');
    scan.back() = static_cast<char>(0xFF >> ((2 * blocks - 1) % 8 + 1));
    jpeg += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10) + scan;
    return jpeg + "\xFF\xD9";
}

std::string TinyTiff()
{
    return GreyTiff({});
}

std::string TinyWebp()
{
    LowBitsFirst bits;
    bits.put(0x2F, 8);  // the lossless signature
    bits.put(0, 14);    // width less one
    bits.put(0, 14);    // height less one
    bits.put(0, 1);     // no alpha
    bits.put(0, 3);     // version 0
    bits.put(0, 1);     // no transform
    bits.put(0, 1);     // no colour cache
    bits.put(0, 1);     // one set of prefix codes for the whole image
    // Green, red, blue and alpha: each a simple code of one 8-bit symbol, so that the
    // pixel (grey, opaque) takes no bits at all.
    for (const std::uint32_t symbol : {128, 128, 128, 255}) {
        bits.put(1, 1);
        bits.put(0, 1);
        bits.put(1, 1);
        bits.put(symbol, 8);
    }
    // Distance, never used: a simple code of one 1-bit symbol.
    for (int i = 0; i < 4; ++i)
        bits.put(i == 0 ? 1 : 0, 1);
    std::string chunk = "VP8L";
    AppendLittleEndian(chunk, static_cast<std::uint32_t>(bits.bytes().size()), 4);
    chunk += bits.bytes();
    if (chunk.size() % 2 != 0)
        chunk += '\0';
    std::string webp = "RIFF";
    AppendLittleEndian(webp, static_cast<std::uint32_t>(4 + chunk.size()), 4);
    return webp + "WEBP" + chunk;
}

void WritePhoto(const std::string& path, PhotoKind kind, const PhotoTags& tags)
{
    // Sets exiv2 up as the program does, before this writing uses it first.
    PhotoMetadata::native();
    const RawMarks marks = MarksOf(kind);
    // Exiv2 reads the image from these bytes in place until it writes.
    const std::string image = kind == PhotoKind::Jpeg || kind == PhotoKind::Raf ? TinyJpeg()
        : kind == PhotoKind::Webp                                              ? TinyWebp()
        : kind == PhotoKind::Png                                               ? std::string()
                                                                               : GreyTiff(marks.tiff);
    Exiv2::Image::AutoPtr photo;
    if (kind == PhotoKind::Png) {
        photo = Exiv2::ImageFactory::create(Exiv2::ImageType::png);
    } else {
        photo = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(image.data()),
                                          static_cast<long>(image.size()));
        photo->readMetadata();
    }
    if (marks.make)
        photo->exifData()["Exif.Image.Make"] = marks.make;
    SetTags(*photo, tags);
    photo->writeMetadata();
    Exiv2::BasicIo& io = photo->io();
    io.open();
    const Exiv2::DataBuf written = io.read(static_cast<long>(io.size()));
    std::string bytes(reinterpret_cast<const char*>(written.pData_), written.size_);
    if (kind == PhotoKind::Rw2)
        bytes.replace(2, 2, std::string("U\0", 2));
    WriteWhole(path, kind == PhotoKind::Raf ? RafAround(bytes) : bytes);
}

void WriteTags(const std::string& path, const PhotoTags& tags)
{
    PhotoMetadata::native();
    const auto image = Exiv2::ImageFactory::open(Exiv2Path(path));
    image->readMetadata();
    SetTags(*image, tags);
    image->writeMetadata();
}

std::string PhotoMediaType(const std::string& path)
{
    PhotoMetadata::native();
    const auto image = Exiv2::ImageFactory::open(Exiv2Path(path));
    image->readMetadata();
    return image->mimeType();
}

} // namespace tarvos
