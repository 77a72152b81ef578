/*
 * Checks on real files and the native metadata and file system sources that a JPEG without a date
 * taken is placed by its modification time as read on the local clock. Two photos get an EXIF
 * original date and one gets none. The third file's modification time is then set with utimensat,
 * and the list is read and ordered by date taken.
 */
#include "filelist/list_order.h"
#include "filelist/photo_time.h"
#include "support/temp_tree.h"
#include "support/test_photos.h"
#include "support/time_zone_for_the_test.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace tarvos;

namespace {

using Paths = std::vector<std::string>;

// In a zone three hours ahead of UTC, a scan written at 08:00 UTC shows 11:00 on the local
// clock, between photos taken at 10:00 and 12:00 by a camera set to that clock.
TEST(PosixDateTakenOrder, APhotoWithoutDateTakenGoesByItsFileDateOnTheLocalClock)
{
    // In a POSIX TZ string the offset sign is inverted, so XYZ-3 is three hours east of UTC.
    const TimeZoneForTheTest threeHoursAheadOfUtc("XYZ-3");
    const TempTree tree;
    WritePhoto(tree.path("evening.jpg"), PhotoKind::Jpeg, {{"Exif.Photo.DateTimeOriginal", "2021:06:01 12:00:00"}});
    WritePhoto(tree.path("morning.jpg"), PhotoKind::Jpeg, {{"Exif.Photo.DateTimeOriginal", "2021:06:01 10:00:00"}});
    WritePhoto(tree.path("scan.jpg"), PhotoKind::Jpeg, {});
    const timespec eightUtc {1622534400, 0};
    // utimensat takes the access time and then the modification time; both get the same instant.
    const timespec times[2] = {eightUtc, eightUtc};
    // AT_FDCWD resolves the path against the working directory, and flags 0 follow a final
    // symbolic link.
    ASSERT_EQ(utimensat(AT_FDCWD, tree.path("scan.jpg").c_str(), times, 0), 0);

    const Paths paths = {tree.path("evening.jpg"), tree.path("morning.jpg"), tree.path("scan.jpg")};
    const auto photoTimes = ReadPhotoTimes(paths, PhotoMetadata::native(), FileSystem::native(), 2,
                                           [](std::size_t, std::size_t) { return true; });
    ASSERT_TRUE(photoTimes);
    const DateTakenOrder ordered = OrderByDateTaken(paths, *photoTimes);
    EXPECT_EQ(Reordered(paths, ordered.order),
              (Paths{tree.path("morning.jpg"), tree.path("scan.jpg"), tree.path("evening.jpg")}));
    // Only the scan had to be placed by its file date.
    EXPECT_EQ(ordered.withoutDateTaken, 1u);
}

} // namespace
