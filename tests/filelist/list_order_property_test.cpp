/*
 * Property tests with rapidcheck for natural path order, for ordering by date taken and for moves.
 * Random paths are built from pieces that the order handles in different ways. The checks cover
 * natural order as a strict total order on distinct paths and its agreement with the sort key and
 * tie order. For OrderByDateTaken they check that the result is a permutation, its count of
 * missing dates, its time and name order, and that ordering twice changes nothing. For MoveItem
 * they check agreement with CanMove and that it shifts only the selected item.
 */
#include "filelist/list_move.h"
#include "filelist/list_order.h"
#include "filelist/natural_order.h"

#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

using namespace tarvos;

namespace {

constexpr PathStyle Posix = PathStyle::Posix;

// Paths made of the pieces the order treats each in its own way: letters in both cases,
// accents written in the letter and after it, letters of their own and of other scripts,
// numbers with and without leading zeros, punctuation, folders and a byte of no character.
rc::Gen<std::string> PathLike()
{
    // Includes a decomposed accent ("e" plus a combining mark) next to precomposed ones, numbers
    // with leading zeros, separators, and the single byte "\xFF".
    static const std::vector<std::string> pieces = {"a",  "A",  "b", "é", "É", "e\u0301", "æ", "Ω", "ω", "0",
                                                    "00", "1", "01", "2", "10", " ",      "_", ".", "/", "«",
                                                    "\xFF"};
    // A random number of pieces joined end to end, possibly none, which gives an empty path.
    return rc::gen::map(rc::gen::container<std::vector<std::string>>(rc::gen::elementOf(pieces)),
                        [](const std::vector<std::string>& parts) {
                            return std::accumulate(parts.begin(), parts.end(), std::string());
                        });
}

bool Less(const std::string& a, const std::string& b)
{
    return NaturalLess(a, b, Posix);
}

ListOrder Unchanged(std::size_t count)
{
    ListOrder order(count);
    std::iota(order.begin(), order.end(), std::size_t {0});
    return order;
}

bool IsPermutation(const ListOrder& order, std::size_t count)
{
    ListOrder sorted = order;
    std::sort(sorted.begin(), sorted.end());
    // Sorting and comparing with 0..count-1 proves that each index appears exactly once.
    return sorted == Unchanged(count);
}

TEST(ListOrderPropertyTest, NaturalOrderIsOneStrictOrderInWhichOnlyEqualPathsAreEqual)
{
    EXPECT_TRUE(rc::check("natural order", [] {
        // 12 paths give 12^3 = 1728 transitivity checks per run.
        const auto paths = *rc::gen::container<std::vector<std::string>>(12, PathLike());
        for (const std::string& a : paths) {
            RC_ASSERT(!Less(a, a));
            for (const std::string& b : paths) {
                // For two different strings exactly one must be less, so no two distinct paths
                // compare equal.
                RC_ASSERT(a == b || Less(a, b) != Less(b, a));
                for (const std::string& c : paths)
                    RC_ASSERT(!(Less(a, b) && Less(b, c)) || Less(a, c));
            }
        }
    }));
}

// The sort key settles every pair whose keys differ, and the tie order every other pair.
TEST(ListOrderPropertyTest, TheKeyAndTheTieOrderAgreeWithNaturalOrder)
{
    EXPECT_TRUE(rc::check("key and tie order", [] {
        const std::string a = *PathLike();
        // b is either random, a with "x" appended, or an exact copy, so that the prefix and equal
        // cases come up often.
        const std::string b = *rc::gen::oneOf(PathLike(), rc::gen::just(a + "x"), rc::gen::just(std::string(a)));
        const std::string keyA = NaturalSortKey(a, Posix);
        const std::string keyB = NaturalSortKey(b, Posix);
        // Differing keys decide by byte comparison of the keys; equal keys fall back to the tie
        // order.
        RC_ASSERT(Less(a, b) == (keyA != keyB ? keyA < keyB : NaturalTieLess(a, b, Posix)));
    }));
}

TEST(ListOrderPropertyTest, ByDateTakenIsAStableOrderThatASecondOrderingKeeps)
{
    EXPECT_TRUE(rc::check("order by date taken", [] {
        // Few paths and times, so that many photos share them.
        const auto paths = *rc::gen::container<std::vector<std::string>>(
            rc::gen::elementOf(std::vector<std::string>{"IMG_2", "img_2", "IMG_10", "a/IMG_1", "é", "e"}));
        std::vector<PhotoTime> times;
        for (std::size_t i = 0; i < paths.size(); ++i) {
            // Only seconds 0 to 2, because rapidcheck's inRange excludes the upper bound; about 1
            // in 4 times is left unreadable.
            const int second = *rc::gen::inRange(0, 3);
            const bool readable = *rc::gen::inRange(0, 4) != 0;
            times.push_back(readable ? PhotoTime{ClockTime{2020, 1, 1, 0, 0, second, 0}, *rc::gen::arbitrary<bool>()}
                                     : PhotoTime{});
        }
        const DateTakenOrder ordered = OrderByDateTaken(paths, times, Posix);
        RC_ASSERT(IsPermutation(ordered.order, paths.size()));
        // withoutDateTaken counts every time not taken, including the unreadable ones.
        RC_ASSERT(ordered.withoutDateTaken
                  == static_cast<std::size_t>(std::count_if(times.begin(), times.end(),
                                                            [](const PhotoTime& time) { return !time.taken; })));
        for (std::size_t place = 1; place < ordered.order.size(); ++place) {
            const std::size_t before = ordered.order[place - 1], after = ordered.order[place];
            const auto& earlier = times[before].time;
            const auto& later = times[after].time;
            // Neighbours that both have a time never go backwards in time.
            RC_ASSERT(!earlier || !later || *earlier <= *later);
            // A photo with no time is never followed by one with a time, so photos without a time
            // come last.
            RC_ASSERT(earlier || !later);
            // Equal times, including two missing ones, are ordered by name, and identical paths
            // keep their index order.
            if (earlier == later) {
                RC_ASSERT(!Less(paths[after], paths[before]));
                RC_ASSERT(paths[before] != paths[after] || before < after);
            }
        }
        // Applying the order to paths and times, then ordering again, must give the identity.
        const ListOrder again =
            OrderByDateTaken(Reordered(paths, ordered.order), Reordered(times, ordered.order), Posix).order;
        RC_ASSERT(again == Unchanged(paths.size()));
    }));
}

TEST(ListOrderPropertyTest, AMoveShiftsOnlyTheSelectedItem)
{
    EXPECT_TRUE(rc::check("moves", [] {
        const auto count = *rc::gen::inRange<std::size_t>(0, 30);
        // selected can reach 31 while count is at most 29, so indices past the end are tried too.
        const auto selected = *rc::gen::inRange<std::size_t>(0, 32);
        const ListMove move = *rc::gen::element(ListMove::Up, ListMove::Down, ListMove::ToTop, ListMove::ToBottom);
        const std::optional<MovedItem> moved = MoveItem(count, selected, move);
        RC_ASSERT(moved.has_value() == CanMove(count, selected, move));
        if (!moved)
            return;
        RC_ASSERT(IsPermutation(moved->order, count));
        // moved->selected is the item's new position, and it must hold the item's old index.
        RC_ASSERT(moved->order[moved->selected] == selected);
        ListOrder others = moved->order;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(moved->selected));
        // With the moved item taken out, every other index stays in ascending order.
        RC_ASSERT(std::is_sorted(others.begin(), others.end()));
    }));
}

} // namespace
