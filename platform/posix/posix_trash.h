#pragma once

#include "platform/file_system.h"

#include <string>

namespace tarvos {

// The trash of the Linux desktops: the home trash for the files on its volume, a trash at
// the top of every other volume; each file there with a note of where it was and when it
// went, by which the file manager puts it back.
Trashed PosixMoveToTrash(const std::string& path);
void PosixRestoreFromTrash(const std::string& trashedPath, const std::string& originalPath);

} // namespace tarvos
