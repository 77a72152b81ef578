#include "platform/photo_metadata.h"
#include "support/child_process.h"
#include "support/named_cases.h"
#include "support/temp_tree.h"
#include "support/test_photos.h"
#include "support/time_printers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sys/stat.h>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

// Opening a named pipe waits until something writes to it; the reading never opens one.
TEST(PosixPhotoMetadata, ANamedPipeHasNoDateTakenAndIsNotWaitedFor)
{
    const TempTree tree;
    ASSERT_EQ(mkfifo(tree.path("pipe.jpg").c_str(), 0600), 0);
    tree.createLink("link.jpg", tree.path("pipe.jpg"));
    EXPECT_EQ(PhotoMetadata::native().dateTaken(tree.path("pipe.jpg")), std::nullopt);
    EXPECT_EQ(PhotoMetadata::native().dateTaken(tree.path("link.jpg")), std::nullopt);
}

// --- a HEIC, as a phone writes it, made by Debian's heif-enc ---

struct HeicCase
{
    const char* name;
    PhotoTags tags;
    std::optional<ClockTime> expected;
};

class PosixHeicDateTakenTest : public ::testing::TestWithParam<HeicCase>
{
protected:
    TempTree m_tree;
};

// heif-enc keeps the Exif of the JPEG it encodes. It makes a picture smaller than 64
// pixels a side, or of an odd size, a grid of tiles, laid out where exiv2 0.27.6 does
// not find the Exif.
TEST_P(PosixHeicDateTakenTest, ReadsTheDateTakenOfAHeicMadeFromAJpeg)
{
    const std::string encoder = "/usr/bin/heif-enc";
    if (!std::filesystem::exists(encoder))
        GTEST_SKIP() << encoder << " is missing: Debian's libheif-examples makes the HEIC";
    const HeicCase& c = GetParam();
    m_tree.createFile("photo.jpg", TinyJpeg(64));
    WriteTags(m_tree.path("photo.jpg"), c.tags);
    const ChildEnd end = RunChild({encoder, m_tree.path("photo.jpg"), "-o", m_tree.path("photo.heic")});
    ASSERT_EQ(end.exitCode, 0) << end.output;
    EXPECT_EQ(PhotoMediaType(m_tree.path("photo.heic")), "image/heic");
    EXPECT_EQ(PhotoMetadata::native().dateTaken(m_tree.path("photo.heic")), c.expected);
}

const HeicCase HeicCases[] = {
    {"original_with_sub_seconds",
     {{"Exif.Photo.DateTimeOriginal", "2019:07:14 10:20:30"}, {"Exif.Photo.SubSecTimeOriginal", "9"}},
     ClockTime {2019, 7, 14, 10, 20, 30, 900'000'000}},
    {"without_dates", {{"Exif.Image.Make", "Phone"}}, std::nullopt},
};
INSTANTIATE_NAMED_CASES(Table, PosixHeicDateTakenTest, HeicCases);

} // namespace
