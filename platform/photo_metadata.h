#pragma once

#include "platform/clock_time.h"

#include <optional>
#include <string>

namespace tarvos {

// What a photo's own metadata tells of it. Every call may run on several threads at once.
class PhotoMetadata
{
public:
    virtual ~PhotoMetadata() = default;

    // Reads with exiv2: Debian's on Linux, and for Windows the static one that
    // scripts/windows-exiv2.sh builds.
    static const PhotoMetadata& native();

    // When the photo was taken, by the camera's clock (DateTakenFromTags). Empty for a
    // file that tells none, and for one that cannot be read as a photo: missing, a
    // folder, damaged, or no photo at all. Never throws.
    virtual std::optional<ClockTime> dateTaken(const std::string& path) const = 0;
};

} // namespace tarvos
