/*
 * Checks that photo times read through exiv2 order a list by when the photos were taken. Test
 * files are written into a temporary tree and read with ReadPhotoTimes. The first test turns the
 * times into an order with OrderByDateTaken and compares the result with the order the shots were
 * made in. The second reads the same mixed set with two different counts passed in the fourth
 * argument and requires equal results.
 */
#include "filelist/list_order.h"
#include "filelist/photo_time.h"
#include "support/temp_tree.h"
#include "support/test_photos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarvos;

namespace {

using Paths = std::vector<std::string>;

// Progress callback that ignores its two counts and returns true, so that reading is never
// stopped.
const ReadingProgress GoOn = [](std::size_t, std::size_t) { return true; };

// A burst of ten in one second (sub-seconds 05 to 95), named against their order: the
// sub-seconds keep them apart.
TEST(Exiv2DateTakenOrder, TenShotsOfOneSecondKeepTheirOrder)
{
    const TempTree tree;
    Paths paths;
    for (int shot = 0; shot < 10; ++shot) {
        // 'j' - shot names shot 0 "shot_j" and shot 9 "shot_a", so name order is the reverse of
        // shot order.
        const std::string path = tree.path("shot_" + std::string(1, static_cast<char>('j' - shot)) + ".jpg");
        // The sub-second for shot 0 gets a leading "0" so every value has two digits: shot 0 is
        // "05", shot 1 is "15", up to "95" for shot 9.
        WritePhoto(path, PhotoKind::Jpeg,
                   {{"Exif.Photo.DateTimeOriginal", "2020:02:02 14:15:16"},
                    {"Exif.Photo.SubSecTimeOriginal", (shot == 0 ? "0" : "") + std::to_string(shot * 10 + 5)}});
        paths.push_back(path);
    }
    // byName starts with shot_a, the last shot taken, so only the sub-seconds can restore the shot
    // order.
    const Paths byName = Reordered(paths, OrderByName(paths));

    const auto times = ReadPhotoTimes(byName, PhotoMetadata::native(), FileSystem::native(), 2, GoOn);
    ASSERT_TRUE(times);
    const DateTakenOrder ordered = OrderByDateTaken(byName, *times);
    // Comparing with paths, which is in shot order, proves the burst came out by sub-second and
    // not by name.
    EXPECT_EQ(Reordered(byName, ordered.order), paths);
    EXPECT_EQ(ordered.withoutDateTaken, 0u);
}

// Photos of every kind, EXIF and XMP, damaged or without dates, read by several threads
// at once: exiv2 gives each thread what it gives one.
TEST(Exiv2DateTakenOrder, ThreadsReadWhatOneThreadReads)
{
    const TempTree tree;
    Paths paths;
    for (int i = 0; i < 240; ++i) {
        const std::string path = tree.path("photo_" + std::to_string(i));
        // Zero-padded minute from i % 60: i = 5 gives "05", i = 65 gives "05" again, so each
        // minute is used four times across 240 files.
        const std::string minute = (i % 60 < 10 ? "0" : "") + std::to_string(i % 60);
        // Six kinds in turn: EXIF JPEG, XMP JPEG, XMP PNG, TIFF with Exif.Image.DateTime, a
        // truncated JPEG, and a JPEG with no metadata.
        switch (i % 6) {
        case 0:
            WritePhoto(path, PhotoKind::Jpeg, {{"Exif.Photo.DateTimeOriginal", "2020:02:02 14:" + minute + ":00"}});
            break;
        case 1:
            WritePhoto(path, PhotoKind::Jpeg, {{"Xmp.exif.DateTimeOriginal", "2020-02-02T15:" + minute}});
            break;
        case 2:
            WritePhoto(path, PhotoKind::Png, {{"Xmp.photoshop.DateCreated", "2020-02-02T16:" + minute}});
            break;
        case 3:
            WritePhoto(path, PhotoKind::Tiff, {{"Exif.Image.DateTime", "2020:02:02 17:" + minute + ":00"}});
            break;
        case 4:
            // The first 20 bytes of a tiny JPEG, which makes a damaged file.
            tree.createFile("photo_" + std::to_string(i), TinyJpeg().substr(0, 20));
            break;
        default:
            WritePhoto(path, PhotoKind::Jpeg, {});
        }
        paths.push_back(path);
    }

    // The 0 and 4 passed here are the thread counts for reading alone and reading together.
    const auto alone = ReadPhotoTimes(paths, PhotoMetadata::native(), FileSystem::native(), 0, GoOn);
    const auto together = ReadPhotoTimes(paths, PhotoMetadata::native(), FileSystem::native(), 4, GoOn);
    ASSERT_TRUE(alone);
    ASSERT_TRUE(together);
    EXPECT_EQ(*together, *alone);
    // 80 = 240 / 6 * 2: the 40 truncated files and the 40 files without metadata have no date
    // taken.
    EXPECT_EQ(OrderByDateTaken(paths, *alone).withoutDateTaken, 80u);
}

} // namespace
