/*
 * Builds and reads the sample record: the paths of the files in the Samples folder beside the
 * program, joined with "|". SampleRecordText lists that folder and joins the full paths;
 * SampleRecordPaths splits a record back. SamplePathsFollowingTheFolder rebases recorded paths
 * onto the current program folder by file name.
 */
#include "shell/sample_record.h"

#include "common/split_text.h"
#include "folders/list_files.h"
#include "folders/path_rules.h"
#include "platform/path_parts.h"
#include "platform/path_style.h"

#include <algorithm>

namespace tarvos {

std::string SampleFolder(const std::string& programFolder)
{
    return programFolder + Separator() + "Samples";
}

std::string SampleRecordText(const std::string& programFolder, const FileSystem& fileSystem)
{
    const std::string folder = SampleFolder(programFolder);
    // A missing folder yields the empty record without any listing.
    if (!IsFolder(folder, fileSystem))
        return {};
    std::vector<std::string> paths;
    for (const std::string& name : ListFiles(folder, "*.*", fileSystem))
        paths.push_back(folder + Separator() + name);
    return JoinedSampleRecord(paths);
}

std::vector<std::string> SampleRecordPaths(const std::string& recordText)
{
    return SplitText(recordText, '|');
}

std::string JoinedSampleRecord(const std::vector<std::string>& paths)
{
    std::string record;
    for (const std::string& path : paths) {
        // The separator goes before every path but the first, so {"a", "b"} gives "a|b" and an
        // empty list gives "".
        if (!record.empty())
            record += '|';
        record += path;
    }
    return record;
}

std::vector<std::string> SamplePathsFollowingTheFolder(const std::vector<std::string>& recorded,
                                                       const std::string& programFolder, const FileSystem& fileSystem)
{
    // A path counts as existing when its modification time can be read.
    const auto exists = [&](const std::string& path) { return fileSystem.modificationTimeReadable(path); };
    if (std::any_of(recorded.begin(), recorded.end(), exists))
        return recorded;
    std::vector<std::string> moved;
    // Only names of files in the sample folder follow it; "." and ".." name folders.
    for (const std::string& path : recorded) {
        const std::string name = FileNamePart(path);
        if (!name.empty() && name != "." && name != "..")
            moved.push_back(InFolder(SampleFolder(programFolder), name));
    }
    // If none of the moved paths exists either, for example because Samples is gone too, the
    // record is kept unchanged.
    return std::any_of(moved.begin(), moved.end(), exists) ? moved : recorded;
}

} // namespace tarvos
