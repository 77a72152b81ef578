/*
 * Gives each photo one time to order by: the date taken from its metadata, else its file's
 * modification time, else none. ReadPhotoTimes runs that choice for many paths at once through
 * ReadKeys.
 */
#include "filelist/photo_time.h"

namespace tarvos {

PhotoTime ReadPhotoTime(const std::string& path, const PhotoMetadata& metadata, const FileSystem& fileSystem)
{
    if (const std::optional<ClockTime> taken = metadata.dateTaken(path))
        return {taken, true};
    // Only the local reading of the modification time is kept, and taken stays false.
    if (const std::optional<ModificationTime> modified = fileSystem.modificationTime(path))
        return {modified->local, false};
    return {};
}

std::optional<std::vector<PhotoTime>> ReadPhotoTimes(const std::vector<std::string>& paths,
                                                     const PhotoMetadata& metadata, const FileSystem& fileSystem,
                                                     int threads, const ReadingProgress& progress)
{
    return ReadKeys<PhotoTime>(
        paths, [&](const std::string& path) { return ReadPhotoTime(path, metadata, fileSystem); }, threads, progress);
}

} // namespace tarvos
