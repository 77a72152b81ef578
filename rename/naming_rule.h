#pragma once

#include "platform/path_parts.h"

#include <string>

namespace tarvos {

// The text after the last "." anywhere in the path; the whole path when it has none.
std::string ExtensionOf(const std::string& path);

// The new file name of the item at position number: prefix + count text + "." +
// extension, cut after its last separator.
std::string BuildNewName(const std::string& sourcePath, long long number, const std::string& prefix,
                         const std::string& countFormat, PathStyle style = NativePathStyle);

// The preview line: the first item's new name inside the first item's own folder.
std::string PreviewCaption(const std::string& firstItem, const std::string& prefix,
                           const std::string& countFormat, PathStyle style = NativePathStyle);

} // namespace tarvos
