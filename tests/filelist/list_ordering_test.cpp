/*
 * Tests OrderList, which reorders a list of paths by date taken, by name, by file date or in
 * reverse, and WithoutDateTakenNote, which words how many files had no date taken. The fixture
 * holds a table of dates taken, which leaves scan.png out, and a table of file times for all four
 * paths. OrderList gets both tables, a thread count of 2 and a progress callback. It returns an
 * optional result whose order is applied with Reordered. Only the two kinds that read dates report
 * progress, and a callback that returns false leaves them with no result.
 */
#include "filelist/list_ordering.h"

#include "support/named_cases.h"
#include "support/table_sources.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

using Paths = std::vector<std::string>;

// Builds a clock time on one fixed day at the given hour, with minutes, seconds and fraction at
// zero.
ClockTime At(int hour)
{
    return {2023, 6, 1, hour, 0, 0, 0};
}

ModificationTime ModifiedAt(int hour)
{
    // The instant grows by 3600 seconds per hour and is paired with the local clock At(hour), so
    // both fields sort the same way.
    return {FileTime{1'685'000'000 + hour * 3600, 0}, At(hour)};
}

// Two cameras' photos listed folder by folder, and a scan without a date taken.
const Paths Listed = {"/card/b/IMG_10.jpg", "/card/b/IMG_2.jpg", "/card/a/scan.png", "/card/a/DSC_1.jpg"};

// One row of the ordering table: the kind, the list the order must produce, and how many files had
// to be placed without a date taken.
struct OrderCase
{
    const char* name;
    ListOrderKind kind;
    Paths expected;
    std::size_t withoutDateTaken;
};

class OrderListTest : public ::testing::TestWithParam<OrderCase>
{
protected:
    // Three of the four photos have a date taken, so scan.png can only be placed by its file date.
    const TableMetadata m_metadata{{{"/card/b/IMG_10.jpg", At(9)}, {"/card/b/IMG_2.jpg", At(12)},
                                    {"/card/a/DSC_1.jpg", At(11)}}};
    // The file dates run in a different order from the dates taken: IMG_2 at 8, scan at 10, IMG_10
    // at 20, DSC_1 at 21.
    const TableFileDates m_fileSystem{{{"/card/b/IMG_10.jpg", ModifiedAt(20)}, {"/card/b/IMG_2.jpg", ModifiedAt(8)},
                                       {"/card/a/scan.png", ModifiedAt(10)}, {"/card/a/DSC_1.jpg", ModifiedAt(21)}}};
};

TEST_P(OrderListTest, GivesTheListInItsNewOrder)
{
    const OrderCase& c = GetParam();
    std::size_t lastDone = 0;
    // The braces pass both tables and a thread count of 2. The callback keeps the last done count
    // and returns true so the reading goes on.
    const auto ordered = OrderList(c.kind, Listed, {m_metadata, m_fileSystem, 2}, [&](std::size_t done, std::size_t) {
        lastDone = done;
        return true;
    });
    ASSERT_TRUE(ordered);
    EXPECT_EQ(Reordered(Listed, ordered->order), c.expected);
    EXPECT_EQ(ordered->withoutDateTaken, c.withoutDateTaken);
    const bool reads = c.kind == ListOrderKind::DateTaken || c.kind == ListOrderKind::FileDate;
    // Name and Reverse read nothing, so lastDone stays 0. The two reading kinds must end at 4, the
    // size of the list.
    EXPECT_EQ(lastDone, reads ? Listed.size() : 0u) << "progress comes only from reading";
}

// Date taken, traced: IMG_10 at 9, scan at 10 by its file date, DSC_1 at 11 and IMG_2 at 12, with
// one file placed without a date taken.
const OrderCase OrderCases[] = {
    {"by_date_taken_with_the_scan_placed_by_its_file_date", ListOrderKind::DateTaken,
     {"/card/b/IMG_10.jpg", "/card/a/scan.png", "/card/a/DSC_1.jpg", "/card/b/IMG_2.jpg"}, 1},
    {"by_name_folder_by_folder_and_numbers_by_value", ListOrderKind::Name,
     {"/card/a/DSC_1.jpg", "/card/a/scan.png", "/card/b/IMG_2.jpg", "/card/b/IMG_10.jpg"}, 0},
    {"by_file_date", ListOrderKind::FileDate,
     {"/card/b/IMG_2.jpg", "/card/a/scan.png", "/card/b/IMG_10.jpg", "/card/a/DSC_1.jpg"}, 0},
    {"reversed", ListOrderKind::Reverse,
     {"/card/a/DSC_1.jpg", "/card/a/scan.png", "/card/b/IMG_2.jpg", "/card/b/IMG_10.jpg"}, 0},
};
INSTANTIATE_NAMED_CASES(Orders, OrderListTest, OrderCases);

// For both reading kinds, a callback that refuses to go on must give an empty optional.
TEST_F(OrderListTest, AReadingGivenUpGivesNoOrder)
{
    for (const ListOrderKind kind : {ListOrderKind::DateTaken, ListOrderKind::FileDate})
        EXPECT_FALSE(OrderList(kind, Listed, {m_metadata, m_fileSystem, 2}, [](std::size_t, std::size_t) {
            return false;
        }));
}

// withoutDateTaken includes the unreadable files. The note first subtracts them, so 4 and 1 word
// as 3 placed by file date and 1 put last.
struct NoteCase
{
    const char* name;
    std::size_t withoutDateTaken;
    std::size_t unreadable;
    const char* note;
};

class WithoutDateTakenNoteTest : public ::testing::TestWithParam<NoteCase>
{
};

TEST_P(WithoutDateTakenNoteTest, CountsThePhotosPlacedByFileDateAndThoseUnread)
{
    const NoteCase& c = GetParam();
    // The empty braces stand for the order, which the note does not use. The 480 is the list size
    // that appears in each sentence.
    EXPECT_EQ(WithoutDateTakenNote({{}, c.withoutDateTaken, c.unreadable}, 480), c.note);
}

// The singular and plural sentences differ in wording. When every file without a date taken is
// unreadable, as in 2 and 2, the first sentence is left out.
const NoteCase NoteCases[] = {
    {"one_placed", 1, 0,
     "1 of the 480 files has no date taken; it was placed by the date its file was last changed."},
    {"several_placed", 12, 0,
     "12 of the 480 files have no date taken; they were placed by the date their files were last changed."},
    {"placed_and_unread", 4, 1,
     "3 of the 480 files have no date taken; they were placed by the date their files were last changed. "
     "1 of the 480 files could not be read at all; it was put last."},
    {"only_unread", 2, 2, "2 of the 480 files could not be read at all; they were put last."},
};
INSTANTIATE_NAMED_CASES(Notes, WithoutDateTakenNoteTest, NoteCases);

} // namespace
