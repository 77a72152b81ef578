#pragma once

#include "platform/path_parts.h"

#include <string>
#include <string_view>

namespace tarvos {

// The path as the W calls take it: as it is while it is shorter than MAX_PATH, else made
// absolute and put in the long form, which the system takes as it stands. A name longer
// than Windows' file systems hold, or a path longer than the long form reaches, throws
// PlatformError with its cause rather than a misleading "not found".
std::wstring WidePath(const std::string& path);

// The long form of an absolute path: \\?\C:\... for a drive, \\?\UNC\server\share\...
// for a network path; a path in a long or device form already stays as it is.
std::wstring LongPathForm(std::wstring_view absolutePath);

} // namespace tarvos
