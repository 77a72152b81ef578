#pragma once

#include "filelist/list_order.h"
#include "filelist/read_keys.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tarvos {

class FileSystem;
class PhotoMetadata;

// The orders the list's menu offers.
enum class ListOrderKind { DateTaken, Name, FileDate, Reverse };

// Where the keys of an order are read: the photos' metadata and the files' dates, on
// this many threads beside the caller's.
struct OrderSources
{
    const PhotoMetadata& metadata;
    const FileSystem& fileSystem;
    int threads;
};

struct OrderedList
{
    ListOrder order;
    // How many photos had no date taken, and how many of those could not be read at all.
    std::size_t withoutDateTaken = 0;
    std::size_t unreadable = 0;
};

// The new order of the listed paths; nothing when progress gave the reading up, so that
// the list stays as it was. Orders by name and reversed read nothing.
std::optional<OrderedList> OrderList(ListOrderKind kind, const std::vector<std::string>& paths,
                                     const OrderSources& sources, const ReadingProgress& progress);

// What the window tells after an order by date taken found photos without one: those
// placed by their file's date, and those that could not be read and went last.
std::string WithoutDateTakenNote(const OrderedList& ordered, std::size_t total);

} // namespace tarvos
