#pragma once

#include "filelist/photo_time.h"
#include "platform/clock_time.h"
#include "platform/path_style.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tarvos {

// A new order of a list: for each place, the place its item held before. The window
// applies it to its items in one step (Reordered).
using ListOrder = std::vector<std::size_t>;

// Each order puts items with equal keys in the natural order of their paths
// (NaturalLess), and equal paths in the order they held, so that ordering a list twice
// gives the list of ordering it once.

// By path, folder by folder.
ListOrder OrderByName(const std::vector<std::string>& paths, PathStyle style = NativePathStyle);

struct DateTakenOrder
{
    ListOrder order;
    // How many photos had no date taken: placed by their file's date instead, or last
    // where that could not be read either (unreadable, counted among them too).
    std::size_t withoutDateTaken = 0;
    std::size_t unreadable = 0;
};

// By the times read for the paths (one for each path, in their order); photos whose
// time could not be read at all come last.
DateTakenOrder OrderByDateTaken(const std::vector<std::string>& paths, const std::vector<PhotoTime>& times,
                                PathStyle style = NativePathStyle);

// By the instant each file was last written (one for each path, in their order); files
// whose date could not be read come last.
ListOrder OrderByFileDate(const std::vector<std::string>& paths, const std::vector<std::optional<FileTime>>& dates,
                          PathStyle style = NativePathStyle);

ListOrder ReversedOrder(std::size_t count);

template<typename Item>
std::vector<Item> Reordered(const std::vector<Item>& items, const ListOrder& order)
{
    std::vector<Item> reordered;
    reordered.reserve(order.size());
    for (const std::size_t place : order)
        reordered.push_back(items[place]);
    return reordered;
}

} // namespace tarvos
