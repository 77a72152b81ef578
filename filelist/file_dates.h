#pragma once

#include "filelist/read_keys.h"
#include "platform/clock_time.h"
#include "platform/file_system.h"

#include <optional>
#include <string>
#include <vector>

namespace tarvos {

// The instant each file was last written, empty where it cannot be read, read on threads
// beside the caller's (ReadKeys): a folder on a network share answers slowly.
std::optional<std::vector<std::optional<FileTime>>> ReadFileDates(const std::vector<std::string>& paths,
                                                                  const FileSystem& fileSystem, int threads,
                                                                  const ReadingProgress& progress);

} // namespace tarvos
