/*
 * Example tests for list ordering on Posix paths: by natural name, by date taken, by file date,
 * reversed, and moves of the selected item. Each order is a list of old indices, and Reordered
 * applies it, so position i gets item order[i]. Date-taken cases come from a named table and also
 * check that ordering twice changes nothing.
 */
#include "filelist/list_move.h"
#include "filelist/list_order.h"
#include "support/named_cases.h"
#include "support/time_printers.h"

#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <string>
#include <vector>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

using Paths = std::vector<std::string>;
constexpr PathStyle Posix = PathStyle::Posix;

// Every At time falls on 2023-05-04, so cases differ only in time of day.
ClockTime At(int hour, int minute, int second = 0, std::int32_t nanosecond = 0)
{
    return {2023, 5, 4, hour, minute, second, nanosecond};
}

// The second field is true for a real date taken.
PhotoTime Taken(const ClockTime& time)
{
    return {time, true};
}

// The second field is false when the time is only the file's date.
PhotoTime FileDateOnly(const ClockTime& time)
{
    return {time, false};
}

// A default PhotoTime holds no time at all.
const PhotoTime Unreadable {};

ListOrder Unchanged(std::size_t count)
{
    ListOrder order(count);
    std::iota(order.begin(), order.end(), std::size_t {0});
    return order;
}

// --- by name ---

TEST(OrderByName, OrdersThePathsNaturallyFolderByFolder)
{
    // "a" sorts before "a b" folder by folder, and IMG_9 before IMG_10 by number.
    const Paths paths = {"b/IMG_10.jpg", "a b/IMG_1.jpg", "b/IMG_9.jpg", "a/z.jpg"};
    EXPECT_EQ(Reordered(paths, OrderByName(paths, Posix)),
              (Paths{"a/z.jpg", "a b/IMG_1.jpg", "b/IMG_9.jpg", "b/IMG_10.jpg"}));
}

// The list may hold one file twice: the two keep the order they had, in both directions.
TEST(OrderByName, EqualPathsKeepTheirPlacesAndASecondOrderingChangesNothing)
{
    const Paths paths = {"x.jpg", "a.jpg", "x.jpg", "A.jpg", "a.jpg"};
    const ListOrder order = OrderByName(paths, Posix);
    // A.jpg(3), then a.jpg at indices 1 and 4 in that order, then the two x.jpg at 0 and 2.
    EXPECT_EQ(order, (ListOrder{3, 1, 4, 0, 2}));
    EXPECT_EQ(OrderByName(Reordered(paths, order), Posix), Unchanged(5));
}

TEST(OrderByName, AnEmptyListHasAnEmptyOrder)
{
    EXPECT_EQ(OrderByName({}, Posix), ListOrder{});
}

// --- by date taken ---

struct DateTakenCase
{
    const char* name;
    Paths paths;
    std::vector<PhotoTime> times;
    Paths expected;
    std::size_t withoutDateTaken;
    std::size_t unreadable;
};

class OrderByDateTakenTest : public ::testing::TestWithParam<DateTakenCase>
{
};

TEST_P(OrderByDateTakenTest, PlacesEachPhotoByItsTime)
{
    const DateTakenCase& c = GetParam();
    const DateTakenOrder ordered = OrderByDateTaken(c.paths, c.times, Posix);
    EXPECT_EQ(Reordered(c.paths, ordered.order), c.expected);
    EXPECT_EQ(ordered.withoutDateTaken, c.withoutDateTaken);
    EXPECT_EQ(ordered.unreadable, c.unreadable);
}

TEST_P(OrderByDateTakenTest, ASecondOrderingChangesNothing)
{
    const DateTakenCase& c = GetParam();
    const ListOrder once = OrderByDateTaken(c.paths, c.times, Posix).order;
    const ListOrder twice = OrderByDateTaken(Reordered(c.paths, once), Reordered(c.times, once), Posix).order;
    EXPECT_EQ(twice, Unchanged(c.paths.size()));
}

// Each row gives paths, times, the expected list, the count without a date taken and the
// unreadable count. The burst sorts 0 < 50 ms < 500 ms < 510 ms, and a photo with no time counts
// toward both counts.
const DateTakenCase DateTakenCases[] = {
    {"dates_before_times", {"c", "b", "a"},
     {Taken({2023, 5, 4, 9, 0, 0, 0}), Taken({2022, 12, 31, 23, 0, 0, 0}), Taken({2023, 1, 1, 0, 0, 0, 0})},
     {"b", "a", "c"}, 0, 0},
    {"a_burst_in_one_second_by_its_sub_seconds", {"IMG_1", "IMG_2", "IMG_3", "IMG_4"},
     {Taken(At(12, 0, 0, 510'000'000)), Taken(At(12, 0, 0, 500'000'000)), Taken(At(12, 0, 0, 50'000'000)),
      Taken(At(12, 0, 0))},
     {"IMG_4", "IMG_3", "IMG_2", "IMG_1"}, 0, 0},
    {"a_photo_without_date_taken_goes_by_its_file_date", {"scan.jpg", "morning.jpg", "evening.jpg"},
     {FileDateOnly(At(11, 0)), Taken(At(10, 0)), Taken(At(12, 0))},
     {"morning.jpg", "scan.jpg", "evening.jpg"}, 1, 0},
    {"a_photo_without_any_date_goes_last", {"broken.jpg", "b.jpg", "a.jpg"},
     {Unreadable, Taken(At(10, 0)), FileDateOnly(At(9, 0))},
     {"a.jpg", "b.jpg", "broken.jpg"}, 2, 1},
    {"equal_times_go_by_natural_name", {"IMG_10.jpg", "img_2.jpg", "IMG_2.jpg"},
     {Taken(At(10, 0)), Taken(At(10, 0)), Taken(At(10, 0))},
     {"IMG_2.jpg", "img_2.jpg", "IMG_10.jpg"}, 0, 0},
    {"a_date_taken_and_an_equal_file_date_go_by_name", {"b.jpg", "a.jpg"},
     {Taken(At(10, 0)), FileDateOnly(At(10, 0))},
     {"a.jpg", "b.jpg"}, 1, 0},
    {"photos_without_any_date_go_by_name", {"z.jpg", "y.jpg"}, {Unreadable, Unreadable}, {"y.jpg", "z.jpg"}, 2, 2},
};
INSTANTIATE_NAMED_CASES(Cases, OrderByDateTakenTest, DateTakenCases);

TEST(OrderByDateTaken, OneFileTwiceKeepsItsPlaces)
{
    const Paths paths = {"b.jpg", "a.jpg", "b.jpg", "a.jpg"};
    const std::vector<PhotoTime> times(4, Taken(At(10, 0)));
    // With equal times and duplicate paths: a at 1 and 3, then b at 0 and 2.
    EXPECT_EQ(OrderByDateTaken(paths, times, Posix).order, (ListOrder{1, 3, 0, 2}));
}

// --- by file date ---

TEST(OrderByFileDate, OrdersByTheInstantToTheNanosecondAndUnreadableDatesLast)
{
    const Paths paths = {"late", "unreadable", "early", "1969", "later by a nanosecond"};
    // Times compare as whole seconds and then nanoseconds: the negative seconds come first, and 5
    // against 6 nanoseconds decides the order of the two 1'700'000'000 entries.
    const std::vector<std::optional<FileTime>> dates = {
        FileTime{1'700'000'000, 5}, std::nullopt, FileTime{1'600'000'000, 999'999'999}, FileTime{-86'400, 0},
        FileTime{1'700'000'000, 6}};
    EXPECT_EQ(Reordered(paths, OrderByFileDate(paths, dates, Posix)),
              (Paths{"1969", "early", "late", "later by a nanosecond", "unreadable"}));
}

TEST(OrderByFileDate, EqualDatesGoByNaturalName)
{
    const Paths paths = {"IMG_10", "IMG_9"};
    const std::vector<std::optional<FileTime>> dates(2, FileTime{1'700'000'000, 0});
    // IMG_9 comes before IMG_10 by number, so the order is {1, 0}.
    EXPECT_EQ(OrderByFileDate(paths, dates, Posix), (ListOrder{1, 0}));
}

// --- reversed ---

TEST(ReversedOrder, TurnsTheListAroundAndBackAgain)
{
    // ReversedOrder(n) lists n-1 down to 0, so applying it twice restores the list.
    EXPECT_EQ(ReversedOrder(0), ListOrder{});
    EXPECT_EQ(ReversedOrder(1), ListOrder{0});
    const Paths paths = {"a", "b", "c"};
    EXPECT_EQ(Reordered(paths, ReversedOrder(3)), (Paths{"c", "b", "a"}));
    EXPECT_EQ(Reordered(Reordered(paths, ReversedOrder(3)), ReversedOrder(3)), paths);
}

// --- moves of the selected item ---

struct MoveCase
{
    const char* name;
    std::size_t selected;
    ListMove move;
    // The list "a" to "e" after the move, and where the item is; empty where it cannot move.
    std::optional<Paths> expected;
    // Left at 0 for cases where the item cannot move.
    std::size_t nowSelected = 0;
};

class MoveItemTest : public ::testing::TestWithParam<MoveCase>
{
};

TEST_P(MoveItemTest, MovesTheSelectedItemAndTellsWhereItIs)
{
    const MoveCase& c = GetParam();
    const Paths paths = {"a", "b", "c", "d", "e"};
    const std::optional<MovedItem> moved = MoveItem(paths.size(), c.selected, c.move);
    // CanMove has to agree with whether MoveItem returns a move.
    EXPECT_EQ(CanMove(paths.size(), c.selected, c.move), c.expected.has_value());
    ASSERT_EQ(moved.has_value(), c.expected.has_value());
    if (!moved)
        return;
    EXPECT_EQ(Reordered(paths, moved->order), *c.expected);
    EXPECT_EQ(moved->selected, c.nowSelected);
}

// to_top moves d from 3 to 0 and shifts a, b, c down by one; past_the_end selects index 5 in a
// list of five.
const MoveCase MoveCases[] = {
    {"up", 2, ListMove::Up, Paths{"a", "c", "b", "d", "e"}, 1},
    {"down", 2, ListMove::Down, Paths{"a", "b", "d", "c", "e"}, 3},
    {"to_top", 3, ListMove::ToTop, Paths{"d", "a", "b", "c", "e"}, 0},
    {"to_bottom", 1, ListMove::ToBottom, Paths{"a", "c", "d", "e", "b"}, 4},
    {"second_up_to_the_top", 1, ListMove::Up, Paths{"b", "a", "c", "d", "e"}, 0},
    {"last_but_one_down_to_the_bottom", 3, ListMove::Down, Paths{"a", "b", "c", "e", "d"}, 4},
    {"top_up_cannot_apply", 0, ListMove::Up, std::nullopt},
    {"top_to_top_cannot_apply", 0, ListMove::ToTop, std::nullopt},
    {"bottom_down_cannot_apply", 4, ListMove::Down, std::nullopt},
    {"bottom_to_bottom_cannot_apply", 4, ListMove::ToBottom, std::nullopt},
    {"past_the_end_cannot_apply", 5, ListMove::Up, std::nullopt},
};
INSTANTIATE_NAMED_CASES(Cases, MoveItemTest, MoveCases);

TEST(MoveItem, NothingMovesInAListOfOneOrNone)
{
    for (const ListMove move : {ListMove::Up, ListMove::Down, ListMove::ToTop, ListMove::ToBottom}) {
        // A single item has nowhere to go, and an empty list has nothing to move.
        EXPECT_FALSE(MoveItem(1, 0, move));
        EXPECT_FALSE(MoveItem(0, 0, move));
    }
}

} // namespace
