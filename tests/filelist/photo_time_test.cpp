/*
 * Tests how photo times are read. ReadPhotoTime takes the date taken from the metadata, else the
 * local clock of the file's modification time, else nothing. ReadPhotoTimes reads a whole list on
 * a given number of threads in batches of KeysReadByAJob, reports progress after batches, and
 * gives no result when the callback returns false. ReadFileDates reads each file's modification
 * instant. Results go to OrderByDateTaken and Reordered, as the window uses them, to check where
 * photos without a date taken land.
 */
#include "filelist/file_dates.h"
#include "filelist/list_order.h"
#include "filelist/photo_time.h"
#include "support/named_cases.h"
#include "support/table_sources.h"
#include "support/time_printers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

using Paths = std::vector<std::string>;

// A clock time on one fixed day at the given hour and minute.
ClockTime At(int hour, int minute = 0)
{
    return {2022, 3, 4, hour, minute, 0, 0};
}

// A modification time whose instant is hours off the local clock, as in a zone far from UTC.
ModificationTime ModifiedAt(const ClockTime& local)
{
    // Because the instant is shifted nine hours from the local hour, a result that used the
    // instant would not match the expected local clock.
    return {FileTime{1'646'000'000 + local.hour * 3600 - 9 * 3600, 0}, local};
}

// --- one photo ---

struct PhotoTimeCase
{
    const char* name;
    std::optional<ClockTime> taken;
    std::optional<ClockTime> modified;
    // The flag is true only when the time came from the date taken. PhotoTime{} is the result when
    // neither source knows the photo.
    PhotoTime expected;
};

class ReadPhotoTimeTest : public ::testing::TestWithParam<PhotoTimeCase>
{
};

TEST_P(ReadPhotoTimeTest, TakesTheDateTakenElseTheFileDateByTheLocalClock)
{
    const PhotoTimeCase& c = GetParam();
    // An empty table stands for a source that has no entry for photo.jpg.
    const TableMetadata metadata(c.taken ? std::map<std::string, ClockTime>{{"photo.jpg", *c.taken}}
                                         : std::map<std::string, ClockTime>{});
    const TableFileDates fileSystem(c.modified
                                        ? std::map<std::string, ModificationTime>{{"photo.jpg", ModifiedAt(*c.modified)}}
                                        : std::map<std::string, ModificationTime>{});
    // ReadPhotoTime is called with the path, then the metadata source, then the file date source.
    EXPECT_EQ(ReadPhotoTime("photo.jpg", metadata, fileSystem), c.expected);
}

const PhotoTimeCase PhotoTimeCases[] = {
    {"the_date_taken_before_the_file_date", At(10), At(15), PhotoTime{At(10), true}},
    {"the_file_date_without_a_date_taken", std::nullopt, At(15), PhotoTime{At(15), false}},
    {"neither", std::nullopt, std::nullopt, PhotoTime{}},
};
INSTANTIATE_NAMED_CASES(Cases, ReadPhotoTimeTest, PhotoTimeCases);

// --- a list on threads ---

// A thousand photos: a third with a date taken, a third with a file date only, a third
// with neither.
class PhotoList
{
public:
    // Worked example: photo_3 gets date taken At(3, 3), photo_4 gets file date At(4, 4), and
    // photo_5 gets neither. The hour wraps at 24 and the minute at 60.
    PhotoList()
    {
        std::map<std::string, ClockTime> taken;
        std::map<std::string, ModificationTime> modified;
        for (int i = 0; i < 1000; ++i) {
            const std::string path = "photo_" + std::to_string(i) + ".jpg";
            m_paths.push_back(path);
            if (i % 3 == 0)
                taken[path] = At(i % 24, i % 60);
            else if (i % 3 == 1)
                modified[path] = ModifiedAt(At(i % 24, i % 60));
        }
        // The tables are built only once the maps are full; the optional members allow this to
        // happen in the constructor body.
        m_metadata.emplace(std::move(taken));
        m_fileSystem.emplace(std::move(modified));
    }

    const Paths& paths() const { return m_paths; }
    const TableMetadata& metadata() const { return *m_metadata; }
    const TableFileDates& fileSystem() const { return *m_fileSystem; }

    // The single-photo reader serves as the reference for each entry of the threaded result.
    PhotoTime expected(std::size_t i) const { return ReadPhotoTime(m_paths[i], *m_metadata, *m_fileSystem); }

private:
    Paths m_paths;
    std::optional<TableMetadata> m_metadata;
    std::optional<TableFileDates> m_fileSystem;
};

class ReadPhotoTimesTest : public ::testing::TestWithParam<int>
{
protected:
    PhotoList m_list;
};

TEST_P(ReadPhotoTimesTest, ReadsEachPhotoOnceAndGivesItsTimeInTheListsOrder)
{
    const auto times = ReadPhotoTimes(m_list.paths(), m_list.metadata(), m_list.fileSystem(), GetParam(),
                                      [](std::size_t, std::size_t) { return true; });
    ASSERT_TRUE(times);
    // reads() counts metadata lookups, so 1000 means each photo was read exactly once, whatever
    // the number of threads.
    EXPECT_EQ(m_list.metadata().reads(), 1000);
    ASSERT_EQ(times->size(), m_list.paths().size());
    for (std::size_t i = 0; i < times->size(); ++i)
        EXPECT_EQ((*times)[i], m_list.expected(i)) << m_list.paths()[i];
}

TEST_P(ReadPhotoTimesTest, ProgressGrowsToTheWholeList)
{
    std::vector<std::pair<std::size_t, std::size_t>> calls;
    ReadPhotoTimes(m_list.paths(), m_list.metadata(), m_list.fileSystem(), GetParam(),
                   [&](std::size_t done, std::size_t total) {
                       calls.emplace_back(done, total);
                       return true;
                   });
    ASSERT_FALSE(calls.empty());
    // There is at most one progress call per batch. That is 1000 divided by the batch size,
    // rounded up.
    EXPECT_LE(calls.size(), (1000 + KeysReadByAJob - 1) / KeysReadByAJob);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].second, 1000u);
        // The first done count must be above zero and each later one larger than the one before.
        EXPECT_GT(calls[i].first, i == 0 ? 0 : calls[i - 1].first);
    }
    // The last call must report the whole list.
    EXPECT_EQ(calls.back().first, 1000u);
}

// The window applies an order only to a reading that was not given up.
TEST_P(ReadPhotoTimesTest, AReadingGivenUpLeavesTheListAsItWas)
{
    Paths list = m_list.paths();
    const auto times = ReadPhotoTimes(m_list.paths(), m_list.metadata(), m_list.fileSystem(), GetParam(),
                                      [](std::size_t, std::size_t) { return false; });
    // Mirrors the window: an order is only applied when the reading gave times.
    if (times)
        list = Reordered(list, OrderByDateTaken(list, *times).order);
    EXPECT_FALSE(times);
    EXPECT_EQ(list, m_list.paths());
}

// 0 threads means the caller reads the batches itself. 1, 2 and 4 run the reading on worker
// threads.
INSTANTIATE_TEST_SUITE_P(Threads, ReadPhotoTimesTest, ::testing::Values(0, 1, 2, 4));

// Without threads the caller reads each batch itself, so giving up after the first one
// leaves every other photo unread.
TEST(ReadPhotoTimes, GivingUpReadsNoBatchAfterIt)
{
    const PhotoList list;
    const auto times = ReadPhotoTimes(list.paths(), list.metadata(), list.fileSystem(), 0,
                                      [](std::size_t, std::size_t) { return false; });
    EXPECT_FALSE(times);
    // The callback stops the reading after the first batch, so only that batch's lookups happen.
    EXPECT_EQ(list.metadata().reads(), static_cast<int>(KeysReadByAJob));
}

// An empty list gives an empty result right away, without a single progress call.
TEST(ReadPhotoTimes, AnEmptyListIsReadAtOnce)
{
    const TableMetadata metadata({});
    const TableFileDates fileSystem({});
    int calls = 0;
    const auto times = ReadPhotoTimes({}, metadata, fileSystem, 2, [&](std::size_t, std::size_t) {
        ++calls;
        return true;
    });
    ASSERT_TRUE(times);
    EXPECT_TRUE(times->empty());
    EXPECT_EQ(calls, 0);
}

// Camera clocks are mostly set to local time, so a photo known only by its file's date
// goes among the others by the local clock, whatever the instant in UTC.
TEST(ReadPhotoTimes, PhotosWithoutDateTakenGoAmongTheOthersByTheLocalClock)
{
    // Trace: morning at 10, scan at 11 by its file's local clock, evening at 12. unreadable.jpg
    // has no time at all and goes last.
    const Paths paths = {"unreadable.jpg", "scan.jpg", "evening.jpg", "morning.jpg"};
    const TableMetadata metadata({{"morning.jpg", At(10)}, {"evening.jpg", At(12)}});
    const TableFileDates fileSystem({{"scan.jpg", ModifiedAt(At(11))}});
    const auto times = ReadPhotoTimes(paths, metadata, fileSystem, 2, [](std::size_t, std::size_t) { return true; });
    ASSERT_TRUE(times);
    const DateTakenOrder ordered = OrderByDateTaken(paths, *times);
    EXPECT_EQ(Reordered(paths, ordered.order), (Paths{"morning.jpg", "scan.jpg", "evening.jpg", "unreadable.jpg"}));
    // The count covers both the scan placed by its file date and the unreadable file.
    EXPECT_EQ(ordered.withoutDateTaken, 2u);
}

// --- file dates ---

TEST(ReadFileDates, GivesEachFilesInstantAndNoneWhereItCannotBeRead)
{
    // gone.jpg has no entry, so its slot is empty while the other slots keep their positions.
    const TableFileDates fileSystem({{"a.jpg", ModifiedAt(At(10))}, {"b.jpg", ModifiedAt(At(9))}});
    const auto dates = ReadFileDates({"a.jpg", "gone.jpg", "b.jpg"}, fileSystem, 2,
                                     [](std::size_t, std::size_t) { return true; });
    ASSERT_TRUE(dates);
    EXPECT_EQ(*dates, (std::vector<std::optional<FileTime>>{ModifiedAt(At(10)).instant, std::nullopt,
                                                             ModifiedAt(At(9)).instant}));
}

} // namespace
