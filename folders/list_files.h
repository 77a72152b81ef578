#pragma once

#include "platform/file_system.h"

#include <string>
#include <vector>

namespace tarvos {

// Names of the files in folder (with or without a trailing separator) that match
// pattern ("*" and "?", letter case ignored) and can be opened for queries, hidden and
// system files included, in the order Windows lists a folder: by name, letter case
// folded. A failing search throws.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern,
                                   const FileSystem& fileSystem = FileSystem::native());
// The same files, each with what the listing tells of its attribute value.
std::vector<FoundFile> FindFiles(const std::string& folder, const std::string& pattern,
                                 const FileSystem& fileSystem = FileSystem::native());

} // namespace tarvos
