#include "platform/exiv2/bounded_file_io.h"
#include "platform/photo_metadata.h"
#include "support/named_cases.h"
#include "support/temp_tree.h"
#include "support/test_photos.h"
#include "support/time_printers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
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
    const char* name;
    PhotoKind kind;
    PhotoTags tags;
    std::optional<ClockTime> expected;
};

class Exiv2DateTakenTest : public ::testing::TestWithParam<PhotoCase>
{
protected:
    TempTree m_tree;
};

TEST_P(Exiv2DateTakenTest, ReadsTheDateThePhotoWasTaken)
{
    const PhotoCase& c = GetParam();
    WritePhoto(m_tree.path("photo"), c.kind, c.tags);
    EXPECT_EQ(PhotoMetadata::native().dateTaken(m_tree.path("photo")), c.expected);
}

const std::string Original = "Exif.Photo.DateTimeOriginal";

ClockTime At(int hour, int minute, int second, std::int32_t nanosecond = 0)
{
    return {2019, 7, 14, hour, minute, second, nanosecond};
}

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
    {"jpeg_only_photoshop_date", PhotoKind::Jpeg, {{"Xmp.photoshop.DateCreated", "2019-07-14T14:00"}}, At(14, 0, 0)},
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
};
INSTANTIATE_NAMED_CASES(Table, Exiv2DateTakenTest, PhotoCases);

// --- every file on disk is input ---

std::string RandomBytes(std::size_t count)
{
    std::mt19937 random(20240501);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

std::string BigEndian16(std::size_t value)
{
    return {static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

// A JPEG whose EXIF segment holds tiff, its length as written, then the tiny image's own segments.
std::string JpegWithExif(const std::string& tiff)
{
    const std::string exif = "Exif\0\0"s + tiff;
    return "\xFF\xD8\xFF\xE1" + BigEndian16(exif.size() + 2) + exif + TinyJpeg().substr(2);
}

const std::string LittleEndianTiffHeader = "II*\0"s;

struct HostileCase
{
    const char* name;
    std::function<void(const TempTree& tree, const std::string& relative)> make;
};

class Exiv2HostileFileTest : public ::testing::TestWithParam<HostileCase>
{
protected:
    TempTree m_tree;
};

TEST_P(Exiv2HostileFileTest, HasNoDateTaken)
{
    GetParam().make(m_tree, "photo.jpg");
    EXPECT_EQ(PhotoMetadata::native().dateTaken(m_tree.path("photo.jpg")), std::nullopt);
}

const HostileCase HostileCases[] = {
    {"missing", [](const TempTree&, const std::string&) {}},
    {"folder", [](const TempTree& tree, const std::string& relative) { tree.createDir(relative); }},
    {"empty_file", [](const TempTree& tree, const std::string& relative) { tree.createFile(relative, ""); }},
    {"text", [](const TempTree& tree, const std::string& relative) { tree.createFile(relative, "no photo\n"); }},
    {"random_bytes",
     [](const TempTree& tree, const std::string& relative) { tree.createFile(relative, RandomBytes(100'000)); }},
    {"truncated_in_its_exif_segment",
     [](const TempTree& tree, const std::string& relative) {
         WritePhoto(tree.path(relative), PhotoKind::Jpeg, {{Original, "2019:07:14 10:20:30"}});
         tree.createFile(relative, tree.read(relative).substr(0, 40));
     }},
    {"jpeg_start_then_zeros",
     [](const TempTree& tree, const std::string& relative) {
         tree.createFile(relative, "\xFF\xD8" + std::string(1'000'000, '\0'));
     }},
    {"exif_segment_of_random_bytes",
     [](const TempTree& tree, const std::string& relative) {
         tree.createFile(relative, JpegWithExif(RandomBytes(65'000)));
     }},
    {"exif_segment_longer_than_the_file",
     [](const TempTree& tree, const std::string& relative) {
         tree.createFile(relative, "\xFF\xD8\xFF\xE1\xFF\xFF" "Exif\0\0"s + LittleEndianTiffHeader);
     }},
    {"exif_directory_past_the_segment",
     [](const TempTree& tree, const std::string& relative) {
         tree.createFile(relative, JpegWithExif(LittleEndianTiffHeader + "\xF0\xFF\xFF\xFF"s));
     }},
    {"exif_directory_of_65535_entries",
     [](const TempTree& tree, const std::string& relative) {
         tree.createFile(relative, JpegWithExif(LittleEndianTiffHeader + "\x08\0\0\0\xFF\xFF"s + RandomBytes(600)));
     }},
    {"exif_directory_that_follows_itself",
     [](const TempTree& tree, const std::string& relative) {
         // One entry (the photo's make, in the directory itself), then the directory again.
         const std::string entry = "\x0F\x01\x02\0\x04\0\0\0Cam\0"s;
         tree.createFile(relative, JpegWithExif(LittleEndianTiffHeader + "\x08\0\0\0\x01\0"s + entry + "\x08\0\0\0"s));
     }},
    {"png_signature_then_random_bytes",
     [](const TempTree& tree, const std::string& relative) {
         tree.createFile(relative, "\x89PNG\r\n\x1A\n" + RandomBytes(10'000));
     }},
    {"tiff_header_then_random_bytes",
     [](const TempTree& tree, const std::string& relative) {
         tree.createFile(relative, LittleEndianTiffHeader + "\x08\0\0\0"s + RandomBytes(10'000));
     }},
};
INSTANTIATE_NAMED_CASES(Table, Exiv2HostileFileTest, HostileCases);

// Exiv2 scans such a file byte by byte for a marker; the reading gives up at its bound.
TEST(Exiv2PhotoMetadata, AHugeFileOfZerosAfterAJpegStartHasNoDateTaken)
{
    const TempTree tree;
    tree.createFile("huge.jpg", "\xFF\xD8");
    std::filesystem::resize_file(tree.path("huge.jpg"), std::uintmax_t {4} << 30);
    EXPECT_EQ(PhotoMetadata::native().dateTaken(tree.path("huge.jpg")), std::nullopt);
}

// --- the bound on exiv2's reading ---

class Exiv2BoundedFileIoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_tree.createFile("file", "0123456789abcdef");
        ASSERT_EQ(m_file.open(), 0);
    }

    TempTree m_tree;
    BoundedFileIo m_file {m_tree.path("file"), 10};
};

TEST_F(Exiv2BoundedFileIoTest, TheFileEndsAtTheBoundByteByByte)
{
    std::string read;
    for (int byte = m_file.getb(); byte != EOF; byte = m_file.getb())
        read += static_cast<char>(byte);
    EXPECT_EQ(read, "0123456789");
    EXPECT_TRUE(m_file.eof());
}

TEST_F(Exiv2BoundedFileIoTest, AReadAcrossTheBoundGivesWhatIsLeftBeforeIt)
{
    Exiv2::byte buffer[16] = {};
    EXPECT_EQ(m_file.read(buffer, 4), 4);
    EXPECT_FALSE(m_file.eof());
    EXPECT_EQ(m_file.read(buffer, 16), 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), 6), "456789");
    EXPECT_TRUE(m_file.eof());
}

TEST_F(Exiv2BoundedFileIoTest, ABufferAskedPastTheBoundIsOnlyAsLargeAsTheRest)
{
    m_file.getb();
    const Exiv2::DataBuf rest = m_file.read(1L << 40);
    EXPECT_EQ(rest.size_, 9);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rest.pData_), 9), "123456789");
    EXPECT_TRUE(m_file.eof());
}

TEST_F(Exiv2BoundedFileIoTest, SeekingReadsNothing)
{
    ASSERT_EQ(m_file.seek(12L, Exiv2::BasicIo::beg), 0);
    std::string read;
    for (int byte = m_file.getb(); byte != EOF; byte = m_file.getb())
        read += static_cast<char>(byte);
    EXPECT_EQ(read, "cdef");
}

} // namespace
