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

} // namespace tarvos
