#pragma once

#include "platform/error_reporter.h"
#include "platform/event_pump.h"
#include "platform/file_system.h"

#include <functional>
#include <string>
#include <vector>

namespace tarvos {

// What a walk reaches outside itself: the disk, the window's event loop and the
// error report; and who is told of each folder found, to start on its files at once.
struct WalkServices
{
    const FileSystem& fileSystem;
    EventPump& events;
    ErrorReporter& errors;
    std::function<void(const std::string& folder)> folderFound = {};
};

// Extends folders with every sub-folder below them, level by level. Every entry ends
// in the native separator; the list is extended in place. A folder whose listing is
// refused or whose path is gone is removed from the list.
void GetSubDirectories2016(std::vector<std::string>& folders, bool recurse, const WalkServices& services);

} // namespace tarvos
