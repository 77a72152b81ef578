#pragma once

#include "rename/rename_run.h"
#include "rename/request_run_view.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tarvos {

class FileSystem;

// What the run will do to one listed item, in plain words.
struct PreviewRow
{
    enum class Kind { Pending, New, Replaces, Waits, InPlace, SharesName, NotCopied };
    static constexpr std::size_t KindCount = 7;

    int position = 0;
    std::string photo;
    // Empty where the run makes no new name for the item.
    std::string newPath;
    Kind kind = Kind::Pending;
    std::string words;
};

// A row a person should look at before the run: a file that goes, or a photo without its copy.
bool NeedsAttention(PreviewRow::Kind kind);

struct RunPreview
{
    std::vector<PreviewRow> rows;
    // The message the run shows as it stops before its first item; empty when it goes on.
    std::string stopMessage;
    // The error reports the run would show, as "description (at line N)".
    std::vector<std::string> errors;
    std::array<std::size_t, PreviewRow::KindCount> counts{};
};

// The rows before the plan is made: each item's new name, made as the run makes it.
std::vector<PreviewRow> PendingRows(const RunRequest& request);

// The run itself, carried out on a preview of the file system that writes nothing, and
// what it did to each item. cancelled is asked between items and now and then as the
// waiting copies are placed; a cancelled preview comes back empty. progress gets the
// share of items done, in percent, once for each whole percent.
RunPreview PreviewRun(const FileSystem& fileSystem, const RunRequest& request, const std::function<bool()>& cancelled,
                      const std::function<void(double percent)>& progress);

// The rows of a run that ended: what became of each item.
std::vector<PreviewRow> RowsOf(const RunEnd& end, const RunRequest& request);

// How many rows there are of each kind, in words: "3 new, 1 replaces a file that goes to the trash".
std::string CountsText(const std::array<std::size_t, PreviewRow::KindCount>& counts);

} // namespace tarvos
