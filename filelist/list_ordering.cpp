#include "filelist/list_ordering.h"

#include "filelist/file_dates.h"
#include "filelist/photo_time.h"

namespace tarvos {

std::optional<OrderedList> OrderList(ListOrderKind kind, const std::vector<std::string>& paths,
                                     const OrderSources& sources, const ReadingProgress& progress)
{
    switch (kind) {
    case ListOrderKind::Name: return OrderedList{OrderByName(paths)};
    case ListOrderKind::Reverse: return OrderedList{ReversedOrder(paths.size())};
    case ListOrderKind::FileDate:
        if (const auto dates = ReadFileDates(paths, sources.fileSystem, sources.threads, progress))
            return OrderedList{OrderByFileDate(paths, *dates)};
        return std::nullopt;
    case ListOrderKind::DateTaken:
        if (const auto times = ReadPhotoTimes(paths, sources.metadata, sources.fileSystem, sources.threads, progress)) {
            DateTakenOrder ordered = OrderByDateTaken(paths, *times);
            return OrderedList{std::move(ordered.order), ordered.withoutDateTaken};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::string PlacedByFileDateNote(std::size_t withoutDateTaken, std::size_t total)
{
    const std::string counted = std::to_string(withoutDateTaken) + " of the " + std::to_string(total) + " files";
    if (withoutDateTaken == 1)
        return counted + " has no date taken; it was placed by the date its file was last changed.";
    return counted + " have no date taken; they were placed by the date their files were last changed.";
}

} // namespace tarvos
