#pragma once

#include "folders/folder_walk.h"

#include <string>
#include <vector>

namespace tarvos {

// The files that one path dropped on the list brings in. A folder brings every file of
// its tree that the walk reaches, except names beginning with "~" and files that are
// exactly hidden + archive, each path cleaned; anything else is itself, as dropped,
// whatever its kind.
std::vector<std::string> DroppedFiles(const std::string& path, const WalkServices& services);

} // namespace tarvos
