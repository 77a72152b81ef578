/*
 * Reads each path's last-write instant through ReadKeys on worker threads; the outer empty comes
 * from ReadKeys unchanged, and an entry is empty where the file system gives no modification time.
 */
#include "filelist/file_dates.h"

namespace tarvos {

std::optional<std::vector<std::optional<FileTime>>> ReadFileDates(const std::vector<std::string>& paths,
                                                                  const FileSystem& fileSystem, int threads,
                                                                  const ReadingProgress& progress)
{
    const auto fileDate = [&](const std::string& path) -> std::optional<FileTime> {
        if (const std::optional<ModificationTime> modified = fileSystem.modificationTime(path))
            return modified->instant;
        return std::nullopt;
    };
    return ReadKeys<std::optional<FileTime>>(paths, fileDate, threads, progress);
}

} // namespace tarvos
