#pragma once

#include "filelist/read_keys.h"
#include "platform/clock_time.h"
#include "platform/file_system.h"
#include "platform/photo_metadata.h"

#include <optional>
#include <string>
#include <vector>

namespace tarvos {

// When a photo was taken, as its camera's clock showed. A photo whose metadata tells no
// date takes its file's modification time by the local clock instead, which places it
// among the others as camera clocks are set to local time too.
struct PhotoTime
{
    // Empty where neither date can be read.
    std::optional<ClockTime> time;
    // Whether the time is the date taken.
    bool taken = false;

    friend bool operator==(const PhotoTime&, const PhotoTime&) = default;
};

PhotoTime ReadPhotoTime(const std::string& path, const PhotoMetadata& metadata, const FileSystem& fileSystem);

// The time of each photo, read on threads beside the caller's (ReadKeys).
std::optional<std::vector<PhotoTime>> ReadPhotoTimes(const std::vector<std::string>& paths,
                                                     const PhotoMetadata& metadata, const FileSystem& fileSystem,
                                                     int threads, const ReadingProgress& progress);

} // namespace tarvos
