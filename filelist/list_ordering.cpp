/*
 * Sends an order request to its key reader and sorter, and words the note about photos without a
 * date taken. Name and reverse orders read nothing; file-date and date-taken orders read keys on
 * threads and give nothing when that reading comes back empty.
 */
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
            return OrderedList{std::move(ordered.order), ordered.withoutDateTaken, ordered.unreadable};
        }
        return std::nullopt;
    }
    // Reached only for a value outside the enum.
    return std::nullopt;
}

namespace {

std::string Counted(std::size_t count, std::size_t total)
{
    // Gives, for example, "3 of the 40 files".
    return std::to_string(count) + " of the " + std::to_string(total) + " files";
}

} // namespace

std::string WithoutDateTakenNote(const OrderedList& ordered, std::size_t total)
{
    std::string note;
    // With 5 photos without a date taken and 2 of them unreadable, 3 were placed by file date.
    const std::size_t placed = ordered.withoutDateTaken - ordered.unreadable;
    if (placed == 1)
        note = Counted(placed, total) + " has no date taken; it was placed by the date its file was last changed.";
    else if (placed > 1)
        note = Counted(placed, total) + " have no date taken; they were placed by the date their files were last changed.";
    if (ordered.unreadable > 0)
        note += (note.empty() ? "" : " ") + Counted(ordered.unreadable, total)
            + (ordered.unreadable == 1 ? " could not be read at all; it was put last."
                                       : " could not be read at all; they were put last.");
    return note;
}

} // namespace tarvos
