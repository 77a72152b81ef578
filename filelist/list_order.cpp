/*
 * Builds list orders as permutations of places. Each order sorts the indices 0 to n-1 by a key
 * comparison, then by natural path key, then by NaturalTieLess, then by place, so no two places
 * ever compare equal. Missing dates sort last, and reversing is a plain backward sequence.
 */
#include "filelist/list_order.h"

#include "filelist/natural_order.h"

#include <algorithm>
#include <compare>
#include <numeric>

namespace tarvos {

namespace {

// The places of the list sorted by compareKeys, then by natural order and by place.
template<typename CompareKeys>
ListOrder SortedPlaces(const std::vector<std::string>& paths, PathStyle style, CompareKeys compareKeys)
{
    // Keys are computed once per path rather than inside each comparison.
    std::vector<std::string> nameKeys;
    nameKeys.reserve(paths.size());
    for (const std::string& path : paths)
        nameKeys.push_back(NaturalSortKey(path, style));

    ListOrder order(paths.size());
    std::iota(order.begin(), order.end(), std::size_t {0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (const auto byKey = compareKeys(a, b); byKey != 0)
            return byKey < 0;
        if (const int byName = nameKeys[a].compare(nameKeys[b]); byName != 0)
            return byName < 0;
        // Paths with equal natural keys but different bytes go to NaturalTieLess, which weighs
        // accents and leading zeros before bytes.
        if (paths[a] != paths[b])
            return NaturalTieLess(paths[a], paths[b], style);
        // Only identical paths get here; the old place decides, which keeps the unstable std::sort
        // from reordering them.
        return a < b;
    });
    return order;
}

// Present values in their order, then the missing ones.
template<typename Value>
std::weak_ordering MissingLast(const std::optional<Value>& a, const std::optional<Value>& b)
{
    if (a && b)
        return *a <=> *b;
    // If a is missing and b present, true <=> false is greater, so a goes after; two missing ones
    // are equivalent.
    return b.has_value() <=> a.has_value();
}

} // namespace

ListOrder OrderByName(const std::vector<std::string>& paths, PathStyle style)
{
    // Every key compares equal, so only the name and place tie-breaks order the list.
    return SortedPlaces(paths, style, [](std::size_t, std::size_t) { return std::weak_ordering::equivalent; });
}

DateTakenOrder OrderByDateTaken(const std::vector<std::string>& paths, const std::vector<PhotoTime>& times,
                                PathStyle style)
{
    const auto compareTimes = [&](std::size_t a, std::size_t b) { return MissingLast(times[a].time, times[b].time); };
    // A false taken counts toward withoutDateTaken and a missing time toward unreadable, each
    // tallied over all entries.
    const auto withoutDateTaken =
        std::count_if(times.begin(), times.end(), [](const PhotoTime& time) { return !time.taken; });
    const auto unreadable =
        std::count_if(times.begin(), times.end(), [](const PhotoTime& time) { return !time.time; });
    // times[a] is read for every place, so times needs at least as many entries as paths.
    return {SortedPlaces(paths, style, compareTimes), static_cast<std::size_t>(withoutDateTaken),
            static_cast<std::size_t>(unreadable)};
}

ListOrder OrderByFileDate(const std::vector<std::string>& paths, const std::vector<std::optional<FileTime>>& dates,
                          PathStyle style)
{
    return SortedPlaces(paths, style, [&](std::size_t a, std::size_t b) { return MissingLast(dates[a], dates[b]); });
}

ListOrder ReversedOrder(std::size_t count)
{
    ListOrder order(count);
    // Filling from the back gives, for count 3, {2, 1, 0}: place 0 takes the old last item.
    std::iota(order.rbegin(), order.rend(), std::size_t {0});
    return order;
}

} // namespace tarvos
