#pragma once

#include "platform/path_style.h"

#include <string>
#include <vector>

namespace tarvos {

// The files an open-file dialog's answer names, in its order: none for the empty
// answer, the one path unchanged, or each name joined to the leading folder and cleaned
// (a root folder already ends in a separator).
std::vector<std::string> SelectedFiles(const std::string& answer, PathStyle style = NativePathStyle);

} // namespace tarvos
