#pragma once

#include "platform/file_system.h"

#include <optional>
#include <string>

namespace tarvos {

// File copies on Windows: the system's own copy (CopyFileExW, which keeps the
// modification time and attributes) into a hidden temporary name beside the target,
// then a rename onto the target written through to disk. See FileSystem::copyFile.
std::optional<FileIdentity> WindowsCopyFile(const std::string& source, const std::string& target, bool replace,
                                            const FileSystem::BetweenChunks& betweenChunks);


} // namespace tarvos
