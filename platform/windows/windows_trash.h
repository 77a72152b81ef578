#pragma once

#include "platform/file_system.h"

#include <string>

namespace tarvos {

// The Recycle Bin, through the shell's own file operation, on the calling thread.
Trashed WindowsMoveToTrash(const std::string& path);

} // namespace tarvos
