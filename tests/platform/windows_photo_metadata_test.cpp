/*
 * Checks that the native PhotoMetadata reads the date taken from real photos on Windows. One
 * parameterised test writes a photo at paths that need wide or long path handling. A fixture then
 * holds a single JPEG open through its own handle, or swaps it for folders, to show when a date is
 * still read and when the answer is no date. Every expectation compares against the one date and
 * tag set defined at the top.
 */
#include "platform/photo_metadata.h"

#include "platform/windows/windows_handle.h"
#include "platform/windows/windows_path.h"
#include "support/named_cases.h"
#include "support/temp_tree.h"
#include "support/test_photos.h"
#include "support/time_printers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <windows.h>

using namespace tarvos;

// Dates taken read with exiv2 from real files on the C: drive, where Windows' paths and
// its sharing of open files matter.
namespace {

using named_cases::PrintTo;

// The date every written photo must give back; it matches the tag text below field by field.
const ClockTime Taken{2021, 8, 15, 9, 30, 0, 0};
// The only tag written into each photo, in Exif's own "YYYY:MM:DD hh:mm:ss" form.
const PhotoTags TakenTags = {{"Exif.Photo.DateTimeOriginal", "2021:08:15 09:30:00"}};

struct PhotoPlaceCase
{
    const char* name;
    // Relative to the tree, with "/" between names.
    std::string relative;
    PhotoKind kind;
};

class WindowsPhotoPlaceTest : public ::testing::TestWithParam<PhotoPlaceCase>
{
protected:
    TempTree m_tree;
};

TEST_P(WindowsPhotoPlaceTest, TheDateTakenIsReadWhereverThePhotoLies)
{
    const PhotoPlaceCase& c = GetParam();
    const std::string path = m_tree.path(c.relative);
    // Makes the folders before the file, for example "Fotos/Été" for the first case. Without a "/"
    // the substring would be the whole name, and the photo's own name would be made as a folder.
    m_tree.createDir(c.relative.substr(0, c.relative.rfind('/')));
    WritePhoto(path, c.kind, TakenTags);
    // Streaming the path names the failing case's real location in the message.
    EXPECT_EQ(PhotoMetadata::native().dateTaken(path), Taken) << path;
}

const PhotoPlaceCase PhotoPlaceCases[] = {
    // No single code page spells both folder and name: only wide paths reach them.
    {"names_in_latin_and_cyrillic", "Fotos/Été/Фото 2021.jpg", PhotoKind::Jpeg},
    {"name_beyond_the_basic_plane", "Fotos/\xF0\x9F\x93\xB7 2021.png", PhotoKind::Png},
    {"path_longer_than_max_path", std::string(120, 'a') + "/" + std::string(120, 'b') + "/Фото.tif",
     PhotoKind::Tiff},
};
INSTANTIATE_NAMED_CASES(Table, WindowsPhotoPlaceTest, PhotoPlaceCases);

class WindowsPhotoMetadataTest : public ::testing::Test
{
protected:
    // Each test starts from a fresh JPEG at photo.jpg carrying the taken tag.
    void SetUp() override { WritePhoto(m_tree.path("photo.jpg"), PhotoKind::Jpeg, TakenTags); }

    // Opens the existing photo with the given access and sharing through its wide path; the
    // returned handle keeps it open until destroyed.
    WindowsHandle holdPhoto(DWORD access, DWORD sharing) const
    {
        return WindowsHandle(CreateFileW(WidePath(m_tree.path("photo.jpg")).c_str(), access, sharing, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
    }

    TempTree m_tree;
};

// As an editor holds a photo that it saves, letting others read it.
TEST_F(WindowsPhotoMetadataTest, APhotoAnotherProgramHoldsOpenForWritingIsRead)
{
    // Windows lets a later open through only if it shares the write access already held, so
    // dateTaken must open for reading and share writing.
    const WindowsHandle writer = holdPhoto(GENERIC_WRITE, FILE_SHARE_READ);
    ASSERT_TRUE(writer.isOpen());
    EXPECT_EQ(PhotoMetadata::native().dateTaken(m_tree.path("photo.jpg")), Taken);
}

TEST_F(WindowsPhotoMetadataTest, APhotoAnotherProgramHoldsWithoutSharingHasNoDateTaken)
{
    const WindowsHandle holder = holdPhoto(GENERIC_READ, 0);
    ASSERT_TRUE(holder.isOpen());
    // Sharing 0 denies every other open, so the read must fail and come back as no date rather
    // than throw.
    EXPECT_EQ(PhotoMetadata::native().dateTaken(m_tree.path("photo.jpg")), std::nullopt);
}

TEST_F(WindowsPhotoMetadataTest, AFolderHasNoDateTakenWithOrWithoutItsTrailingSeparator)
{
    // The folder is named like a photo so that its extension cannot be what tells it apart from a
    // file.
    m_tree.createDir("Fotos.jpg");
    EXPECT_EQ(PhotoMetadata::native().dateTaken(m_tree.path("Fotos.jpg")), std::nullopt);
    EXPECT_EQ(PhotoMetadata::native().dateTaken(m_tree.folder("Fotos.jpg")), std::nullopt);
    // A drive root is a folder too, given in Windows' own backslash form.
    EXPECT_EQ(PhotoMetadata::native().dateTaken("C:\\"), std::nullopt);
}

} // namespace
