#pragma once

#include "platform/file_system.h"
#include "platform/path_style.h"

#include <string>

namespace tarvos {

// Collapses the doubled separators that joining a folder with a name gives, in one
// left-to-right pass. Leading separators become two in the Windows style (a network
// path keeps its prefix) and one in the POSIX style.
std::string CleanPath(const std::string& path, PathStyle style = NativePathStyle);

// True when path names an existing file that can be opened for queries.
bool IsFile(const std::string& path, const FileSystem& fileSystem = FileSystem::native());
// True when path names an existing folder (or a link to one); false on any failure.
bool IsFolder(const std::string& path, const FileSystem& fileSystem = FileSystem::native());

} // namespace tarvos
