#pragma once

#include "platform/file_system.h"

#include <string>
#include <vector>

namespace tarvos {

// The key that scrambles the stored sample record; nothing else uses it.
inline constexpr const char* SampleKey = "lanterns";

// The folder of sample photos beside the program.
std::string SampleFolder(const std::string& programFolder);

// The full paths of the sample folder's files, in listing order, joined with "|"; the
// empty text when the folder holds no file or does not exist.
std::string SampleRecordText(const std::string& programFolder, const FileSystem& fileSystem);

// The paths of a record text, split at every "|"; the empty text gives one empty path.
std::vector<std::string> SampleRecordPaths(const std::string& recordText);
// The record text of paths: joined with "|", none after the last.
std::string JoinedSampleRecord(const std::vector<std::string>& paths);

// The recorded paths moved into the sample folder beside the program, by their names,
// when none of them is where the record says and that folder holds at least one: the
// program's folder was moved or copied since the record was made. Otherwise the
// recorded paths as they are.
std::vector<std::string> SamplePathsFollowingTheFolder(const std::vector<std::string>& recorded,
                                                       const std::string& programFolder, const FileSystem& fileSystem);

} // namespace tarvos
