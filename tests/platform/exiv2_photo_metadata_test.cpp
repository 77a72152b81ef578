/*
 * Tests reading the date a photo was taken through exiv2, and the bounded, read-only file object
 * that exiv2 reads through. One table writes small photos of each kind with chosen metadata tags
 * and expects a given date back, or none. A second checks that exiv2 recognizes each generated
 * kind by its media type. A third builds broken and hostile files and expects no date from any of
 * them. The last group drives PhotoFileIo directly: reads stop at a byte bound that counts every
 * read since the first opening, seeks cost nothing, closing leaves the file open, and writes are
 * refused.
 */
#include "platform/exiv2/photo_file_io.h"
#include "platform/photo_metadata.h"
#include "support/named_cases.h"
#include "support/temp_tree.h"
#include "support/test_photos.h"
#include "support/time_printers.h"

#include <exiv2/error.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>

using namespace tarvos;

namespace {

using named_cases::PrintTo;
using namespace std::string_literals;

// --- dates written with exiv2 and read back ---

struct PhotoCase
{
    // kind and tags describe the file that WritePhoto makes; expected is the clock time read back,
    // or nullopt where the file must give no date.
    const char* name;
    PhotoKind kind;
    PhotoTags tags;
    std::optional<ClockTime> expected;
};

class Exiv2DateTakenTest : public ::testing::TestWithParam<PhotoCase>
{
protected:
    // Each test gets its own temporary tree, so every case writes a fresh file named photo.
    TempTree m_tree;
};

TEST_P(Exiv2DateTakenTest, ReadsTheDateThePhotoWasTaken)
{
    const PhotoCase& c = GetParam();
    WritePhoto(m_tree.path("photo"), c.kind, c.tags);
    // The whole optional is compared, so a missing date must come back as nullopt rather than as a
    // zero time.
    EXPECT_EQ(PhotoMetadata::native().dateTaken(m_tree.path("photo")), c.expected);
}

const std::string Original = "Exif.Photo.DateTimeOriginal";

// The date taken as a camera writes it, to the tenth of a second.
const PhotoTags Taken = {{Original, "2019:07:14 10:20:30"}, {"Exif.Photo.SubSecTimeOriginal", "9"}};

// Every expected time falls on the day the tables write; nanosecond defaults to zero for dates
// without a fraction.
ClockTime At(int hour, int minute, int second, std::int32_t nanosecond = 0)
{
    return {2019, 7, 14, hour, minute, second, nanosecond};
}

// Sub-second tags are read as a decimal fraction of a second, not as a count: "05" gives 0.05 s,
// or 50,000,000 ns, while "9" gives 0.9 s and "125" gives 0.125 s. Each date tag pairs with its
// own sub-second tag. When several dates are present, the original date wins over the image date
// and EXIF wins over XMP. An XMP zone offset is not applied, so 13:00 at +02:00 stays 13:00. A
// date of all zeros counts as no date.
const PhotoCase PhotoCases[] = {
    {"jpeg_original_with_sub_seconds", PhotoKind::Jpeg,
     {{Original, "2019:07:14 10:20:30"}, {"Exif.Photo.SubSecTimeOriginal", "05"}}, At(10, 20, 30, 50'000'000)},
    {"jpeg_only_digitized", PhotoKind::Jpeg,
     {{"Exif.Photo.DateTimeDigitized", "2019:07:14 11:00:00"}, {"Exif.Photo.SubSecTimeDigitized", "5"}},
     At(11, 0, 0, 500'000'000)},
    {"jpeg_only_the_image_time", PhotoKind::Jpeg,
     {{"Exif.Image.DateTime", "2019:07:14 12:00:00"}, {"Exif.Photo.SubSecTime", "125"}}, At(12, 0, 0, 125'000'000)},
    {"jpeg_original_before_the_image_time", PhotoKind::Jpeg,
     {{"Exif.Image.DateTime", "2019:07:14 12:00:00"}, {Original, "2019:07:14 10:20:30"}}, At(10, 20, 30)},
    {"jpeg_only_xmp_exif", PhotoKind::Jpeg, {{"Xmp.exif.DateTimeOriginal", "2019-07-14T13:00:00.75+02:00"}},
     At(13, 0, 0, 750'000'000)},
    {"jpeg_only_xmp_date_created", PhotoKind::Jpeg, {{"Xmp.photoshop.DateCreated", "2019-07-14T14:00"}}, At(14, 0, 0)},
    {"jpeg_exif_before_xmp", PhotoKind::Jpeg,
     {{"Xmp.exif.DateTimeOriginal", "2019-07-14T13:00"}, {Original, "2019:07:14 10:20:30"}}, At(10, 20, 30)},
    {"jpeg_zeros_are_no_date", PhotoKind::Jpeg, {{Original, "0000:00:00 00:00:00"}}, std::nullopt},
    {"jpeg_without_dates", PhotoKind::Jpeg, {{"Exif.Image.Make", "Camera"}}, std::nullopt},
    {"jpeg_without_metadata", PhotoKind::Jpeg, {}, std::nullopt},
    {"png_original", PhotoKind::Png, {{Original, "2019:07:14 10:20:30"}}, At(10, 20, 30)},
    {"png_only_xmp", PhotoKind::Png, {{"Xmp.photoshop.DateCreated", "2019-07-14T14:00"}}, At(14, 0, 0)},
    {"tiff_original_with_sub_seconds", PhotoKind::Tiff,
     {{Original, "2019:07:14 10:20:30"}, {"Exif.Photo.SubSecTimeOriginal", "9"}}, At(10, 20, 30, 900'000'000)},
    {"tiff_without_dates", PhotoKind::Tiff, {}, std::nullopt},
    {"webp_original_with_sub_seconds", PhotoKind::Webp,
     {{Original, "2019:07:14 10:20:30"}, {"Exif.Photo.SubSecTimeOriginal", "05"}}, At(10, 20, 30, 50'000'000)},
    {"webp_only_xmp", PhotoKind::Webp, {{"Xmp.exif.DateTimeOriginal", "2019-07-14T13:00:00.75+02:00"}},
     At(13, 0, 0, 750'000'000)},
    {"dng_original_with_sub_seconds", PhotoKind::Dng, Taken, At(10, 20, 30, 900'000'000)},
    {"nef_original_with_sub_seconds", PhotoKind::Nef, Taken, At(10, 20, 30, 900'000'000)},
    {"pef_original_with_sub_seconds", PhotoKind::Pef, Taken, At(10, 20, 30, 900'000'000)},
    {"arw_original_with_sub_seconds", PhotoKind::Arw, Taken, At(10, 20, 30, 900'000'000)},
    {"cr2_original_with_sub_seconds", PhotoKind::Cr2, Taken, At(10, 20, 30, 900'000'000)},
    {"orf_original_with_sub_seconds", PhotoKind::Orf, Taken, At(10, 20, 30, 900'000'000)},
    {"rw2_original_with_sub_seconds", PhotoKind::Rw2, Taken, At(10, 20, 30, 900'000'000)},
    {"raf_original_with_sub_seconds", PhotoKind::Raf, Taken, At(10, 20, 30, 900'000'000)},
    {"raf_without_dates", PhotoKind::Raf, {}, std::nullopt},
};
INSTANTIATE_NAMED_CASES(Table, Exiv2DateTakenTest, PhotoCases);

// --- each kind made for the tests is read as that kind ---

// A raw file taken for a plain TIFF would still show its date, so the rows above would
// not tell whether exiv2's reader of that kind reads it.
struct KindCase
{
    const char* name;
    PhotoKind kind;
    // The string PhotoMediaType must return for the written file.
    const char* mediaType;
};

class Exiv2PhotoKindTest : public ::testing::TestWithParam<KindCase>
{
protected:
    TempTree m_tree;
};

TEST_P(Exiv2PhotoKindTest, Exiv2ReadsTheMadePhotoAsItsKind)
{
    const KindCase& c = GetParam();
    // Every kind carries Taken, the same tags the raw rows of the date table use.
    WritePhoto(m_tree.path("photo"), c.kind, Taken);
    EXPECT_EQ(PhotoMediaType(m_tree.path("photo")), c.mediaType);
}

const KindCase KindCases[] = {
    {"jpeg", PhotoKind::Jpeg, "image/jpeg"},
    {"png", PhotoKind::Png, "image/png"},
    {"tiff", PhotoKind::Tiff, "image/tiff"},
    {"webp", PhotoKind::Webp, "image/webp"},
    // Exiv2 reads a DNG as the TIFF it is.
    {"dng", PhotoKind::Dng, "image/tiff"},
    {"nef", PhotoKind::Nef, "image/x-nikon-nef"},
    {"pef", PhotoKind::Pef, "image/x-pentax-pef"},
    {"arw", PhotoKind::Arw, "image/x-sony-arw"},
    {"cr2", PhotoKind::Cr2, "image/x-canon-cr2"},
    {"orf", PhotoKind::Orf, "image/x-olympus-orf"},
    {"rw2", PhotoKind::Rw2, "image/x-panasonic-rw2"},
    {"raf", PhotoKind::Raf, "image/x-fuji-raf"},
};
INSTANTIATE_NAMED_CASES(Table, Exiv2PhotoKindTest, KindCases);

// --- every file on disk is input ---

std::string RandomBytes(std::size_t count)
{
    // A fixed seed makes the bytes the same on every run, so a failing case can be repeated
    // exactly.
    std::mt19937 random(20240501);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

std::string BigEndian16(std::size_t value)
{
    // High byte first, as JPEG stores segment lengths; only the low 16 bits of value are kept.
    return {static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

// A JPEG whose EXIF segment holds tiff, its length as written, then the tiny image's own segments.
std::string JpegWithExif(const std::string& tiff)
{
    // The s literal keeps the identifier's two NULs; a plain string literal would end the text at
    // the first of them.
    const std::string exif = "Exif\0\0"s + tiff;
    // The length counts its own two bytes plus the body. A 65,000-byte tiff gives a 65,006-byte
    // body and a written length of 65,008. TinyJpeg's first two bytes are dropped because the
    // start marker is already at the front.
    return "\xFF\xD8\xFF\xE1" + BigEndian16(exif.size() + 2) + exif + TinyJpeg().substr(2);
}

// The s suffix keeps the trailing NUL; without it the header would be only three bytes.
const std::string LittleEndianTiffHeader = "II*\0"s;

struct HostileCase
{
    const char* name;
    // make builds whatever should sit at relative inside the tree; for the missing case it builds
    // nothing.
    std::function<void(const TempTree& tree, const std::string& relative)> make;
};

class Exiv2HostileFileTest : public ::testing::TestWithParam<HostileCase>
{
protected:
    TempTree m_tree;
};

TEST_P(Exiv2HostileFileTest, HasNoDateTaken)
{
    // Every case puts its file at photo.jpg, and the read must return no date rather than fail.
    GetParam().make(m_tree, "photo.jpg");
    EXPECT_EQ(PhotoMetadata::native().dateTaken(m_tree.path("photo.jpg")), std::nullopt);
}

// Rows run from nothing at the path, or a folder, to files that begin like a JPEG, PNG, HEIC or
// TIFF and then go wrong. Random content always comes from the same seed.
const HostileCase HostileCases[] = {
    {"missing", [](const TempTree&, const std::string&) {}},
    {"folder", [](const TempTree& tree, const std::string& relative) { tree.createDir(relative); }},
    {"empty_file", [](const TempTree& tree, const std::string& relative) { tree.createFile(relative, ""); }},
    {"text", [](const TempTree& tree, const std::string& relative) { tree.createFile(relative, "no photo\n"); }},
    {"random_bytes",
     [](const TempTree& tree, const std::string& relative) { tree.createFile(relative, RandomBytes(100'000)); }},
    {"truncated_in_its_exif_segment",
     [](const TempTree& tree, const std::string& relative) {
         // A real JPEG is written with a date and then cut to its first 40 bytes.
         WritePhoto(tree.path(relative), PhotoKind::Jpeg, {{Original, "2019:07:14 10:20:30"}});
         tree.createFile(relative, tree.read(relative).substr(0, 40));
     }},
    {"jpeg_start_then_zeros",
     [](const TempTree& tree, const std::string& relative) {
         // Two start bytes followed by a million zeros give a scanner no marker to find.
         tree.createFile(relative, "\xFF\xD8" + std::string(1'000'000, '\0'));
     }},
    {"exif_segment_of_random_bytes",
     [](const TempTree& tree, const std::string& relative) {
         // 65,000 random bytes keep the segment's written length, 65,008, within the 16 bits of
         // its length field.
         tree.createFile(relative, JpegWithExif(RandomBytes(65'000)));
     }},
    {"exif_segment_longer_than_the_file",
     [](const TempTree& tree, const std::string& relative) {
         // The length field claims 0xFFFF bytes, but the file ends after the ten bytes of
         // identifier and header.
         tree.createFile(relative, "\xFF\xD8\xFF\xE1\xFF\xFF" "Exif\0\0"s + LittleEndianTiffHeader);
     }},
    {"exif_directory_past_the_segment",
     [](const TempTree& tree, const std::string& relative) {
         // The four bytes after the header are the little-endian offset of the first directory,
         // here far beyond the segment.
         tree.createFile(relative, JpegWithExif(LittleEndianTiffHeader + "\xF0\xFF\xFF\xFF"s));
     }},
    {"exif_directory_of_65535_entries",
     [](const TempTree& tree, const std::string& relative) {
         // The directory sits at offset 8, just after the header, and claims 0xFFFF entries while
         // only 600 random bytes follow.
         tree.createFile(relative, JpegWithExif(LittleEndianTiffHeader + "\x08\0\0\0\xFF\xFF"s + RandomBytes(600)));
     }},
    {"exif_directory_that_follows_itself",
     [](const TempTree& tree, const std::string& relative) {
         // One entry (the photo's make, in the directory itself), then the directory again.
         const std::string entry = "\x0F\x01\x02\0\x04\0\0\0Cam\0"s;
         // The offset after the single entry points back to offset 8, so following the chain of
         // directories leads back to the same one without end.
         tree.createFile(relative, JpegWithExif(LittleEndianTiffHeader + "\x08\0\0\0\x01\0"s + entry + "\x08\0\0\0"s));
     }},
    {"png_signature_then_random_bytes",
     [](const TempTree& tree, const std::string& relative) {
         // The file passes as a PNG by its signature before the rest turns to noise.
         tree.createFile(relative, "\x89PNG\r\n\x1A\n" + RandomBytes(10'000));
     }},
    {"heic_start_then_random_bytes",
     [](const TempTree& tree, const std::string& relative) {
         tree.createFile(relative, "\0\0\0\x18" "ftypheic\0\0\0\0" "mif1heic"s + RandomBytes(10'000));
     }},
    {"heic_box_longer_than_the_file",
     [](const TempTree& tree, const std::string& relative) {
         // The last box's size field asks for far more bytes than the file holds, and only its
         // type follows.
         tree.createFile(relative, "\0\0\0\x18" "ftypheic\0\0\0\0" "mif1heic" "\xFF\xFF\xFF\xF0" "meta"s);
     }},
    {"tiff_header_then_random_bytes",
     [](const TempTree& tree, const std::string& relative) {
         // Offset 8 points the first directory at the random bytes right after the header.
         tree.createFile(relative, LittleEndianTiffHeader + "\x08\0\0\0"s + RandomBytes(10'000));
     }},
};
INSTANTIATE_NAMED_CASES(Table, Exiv2HostileFileTest, HostileCases);

// Exiv2 scans such a file byte by byte for a marker; the reading gives up at its bound.
TEST(Exiv2PhotoMetadata, AHugeFileOfZerosAfterAJpegStartHasNoDateTaken)
{
    const TempTree tree;
    tree.createFile("huge.jpg", "\xFF\xD8");
    // The file grows to 4 GiB, std::uintmax_t{4} << 30 = 4,294,967,296 bytes, and the new bytes
    // read as zeros. Doing the shift in uintmax_t keeps it from overflowing an int.
    std::filesystem::resize_file(tree.path("huge.jpg"), std::uintmax_t {4} << 30);
    EXPECT_EQ(PhotoMetadata::native().dateTaken(tree.path("huge.jpg")), std::nullopt);
}

// --- the file as exiv2 reads it ---

class Exiv2PhotoFileIoTest : public ::testing::Test
{
protected:
    // The 16-byte file is opened with a bound of 10, so at most 10 bytes may be read in all. The
    // ASSERT ends the test if opening fails.
    void SetUp() override
    {
        m_tree.createFile("file", "0123456789abcdef");
        m_file.emplace(m_tree.path("file"), 10);
        ASSERT_EQ(m_file->open(), 0);
    }

    TempTree m_tree;
    // Opened on the file once it is written.
    std::optional<PhotoFileIo> m_file;
};

TEST_F(Exiv2PhotoFileIoTest, TheFileEndsAtTheBoundByteByByte)
{
    std::string read;
    // getb returns EOF at the bound, though six more bytes lie in the file.
    for (int byte = m_file->getb(); byte != EOF; byte = m_file->getb())
        read += static_cast<char>(byte);
    EXPECT_EQ(read, "0123456789");
    EXPECT_TRUE(m_file->eof());
}

TEST_F(Exiv2PhotoFileIoTest, AReadAcrossTheBoundGivesWhatIsLeftBeforeIt)
{
    Exiv2::byte buffer[16] = {};
    EXPECT_EQ(m_file->read(buffer, 4), 4);
    EXPECT_FALSE(m_file->eof());
    // Four bytes are already read, so 6 remain under the bound of 10 and the request for 16 is cut
    // to 6.
    EXPECT_EQ(m_file->read(buffer, 16), 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), 6), "456789");
    EXPECT_TRUE(m_file->eof());
}

TEST_F(Exiv2PhotoFileIoTest, ABufferAskedPastTheBoundIsOnlyAsLargeAsTheRest)
{
    // The byte taken by getb leaves 9 of the 10 allowed.
    m_file->getb();
    // As much as a damaged size can ask for: long has 32 bits on Windows.
    const Exiv2::DataBuf rest = m_file->read(std::numeric_limits<long>::max());
    // The buffer is sized to the 9 bytes left, not to the request.
    EXPECT_EQ(rest.size_, 9);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rest.pData_), 9), "123456789");
    EXPECT_TRUE(m_file->eof());
}

// Exiv2 closes and opens the file again between its steps; it stays open, and is read
// again from its start.
TEST_F(Exiv2PhotoFileIoTest, OpeningAgainReadsFromTheStartOfTheFileStillOpen)
{
    Exiv2::byte buffer[4] = {};
    m_file->read(buffer, 4);
    // close returns 0 yet isopen stays true, and the next open moves back to offset 0 instead of
    // keeping offset 4.
    EXPECT_EQ(m_file->close(), 0);
    EXPECT_TRUE(m_file->isopen());
    EXPECT_EQ(m_file->open(), 0);
    EXPECT_EQ(m_file->tell(), 0);
    EXPECT_EQ(m_file->getb(), '0');
}

TEST_F(Exiv2PhotoFileIoTest, TheBoundCountsEveryReadingSinceTheFirstOpening)
{
    Exiv2::byte buffer[8] = {};
    EXPECT_EQ(m_file->read(buffer, 8), 8);
    m_file->close();
    m_file->open();
    // 8 bytes were read before the close, so only 2 of the 10 remain after reopening; open does
    // not reset the count.
    EXPECT_EQ(m_file->read(buffer, 8), 2);
    EXPECT_TRUE(m_file->eof());
}

TEST_F(Exiv2PhotoFileIoTest, SeekingReadsNothing)
{
    // Jumping to offset 12 reads nothing, so all four bytes "cdef" still fit under the bound.
    ASSERT_EQ(m_file->seek(12L, Exiv2::BasicIo::beg), 0);
    std::string read;
    for (int byte = m_file->getb(); byte != EOF; byte = m_file->getb())
        read += static_cast<char>(byte);
    EXPECT_EQ(read, "cdef");
    // A position before the start is refused with a nonzero result; from the end, -2 lands on 16 -
    // 2 = 14.
    EXPECT_NE(m_file->seek(-1L, Exiv2::BasicIo::beg), 0);
    EXPECT_EQ(m_file->seek(-2L, Exiv2::BasicIo::end), 0);
    EXPECT_EQ(m_file->tell(), 14);
}

TEST_F(Exiv2PhotoFileIoTest, TheFileEndsWhereItEnds)
{
    ASSERT_EQ(m_file->seek(14L, Exiv2::BasicIo::beg), 0);
    Exiv2::byte buffer[4] = {};
    // From 14 only 2 bytes are left in the 16-byte file, well within the bound; the short read
    // sets eof but not error.
    EXPECT_EQ(m_file->read(buffer, 4), 2);
    EXPECT_TRUE(m_file->eof());
    EXPECT_EQ(m_file->error(), 0);
}

TEST(Exiv2PhotoFileIo, ReadsAcrossItsWindowsAndMapsTheWholeFile)
{
    const TempTree tree;
    const std::string content = RandomBytes(300'000);
    tree.createFile("large", content);
    // The bound, 1 << 20 = 1,048,576 bytes, is larger than the file, so no read here is cut short
    // by it.
    PhotoFileIo file(tree.path("large"), 1 << 20);
    ASSERT_EQ(file.open(), 0);
    ASSERT_EQ(file.seek(65'530L, Exiv2::BasicIo::beg), 0);
    // The read spans 65,530 to 265,530 and is compared byte for byte with the same slice of the
    // content.
    const Exiv2::DataBuf across = file.read(200'000);
    ASSERT_EQ(across.size_, 200'000);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(across.pData_), 200'000), content.substr(65'530, 200'000));
    EXPECT_EQ(file.size(), content.size());
    // The read-only map shows all 300,000 bytes, and munmap returns 0 once it is released.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.mmap(false)), content.size()), content);
    EXPECT_EQ(file.munmap(), 0);
}

TEST(Exiv2PhotoFileIo, AFolderIsNotOpen)
{
    const TempTree tree;
    tree.createDir("folder");
    PhotoFileIo folder(tree.path("folder"), 100);
    PhotoFileIo missing(tree.path("missing"), 100);
    // Constructing opens nothing; open then fails with a nonzero result on both the folder and the
    // missing path.
    EXPECT_FALSE(folder.isopen());
    EXPECT_NE(folder.open(), 0);
    EXPECT_FALSE(missing.isopen());
    EXPECT_NE(missing.open(), 0);
}

TEST(Exiv2PhotoFileIo, NothingIsWrittenToAPhoto)
{
    const TempTree tree;
    tree.createFile("photo.jpg", "bytes");
    PhotoFileIo file(tree.path("photo.jpg"), 100);
    ASSERT_EQ(file.open(), 0);
    const Exiv2::byte data[3] = {'a', 'b', 'c'};
    // write reports 0 bytes written, putb returns EOF, and a writable map throws Exiv2::Error;
    // afterwards the file still holds its five bytes.
    EXPECT_EQ(file.write(data, 3), 0);
    EXPECT_EQ(file.putb('x'), EOF);
    EXPECT_THROW(file.mmap(true), Exiv2::Error);
    EXPECT_EQ(tree.read("photo.jpg"), "bytes");
}

} // namespace
