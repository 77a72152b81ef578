#pragma once

#include "platform/path_style.h"

#include <string>

namespace tarvos {

// The parts of a path as text, for the program's own paths and the file systems alike.
// Windows accepts "/" between names as well as "\", so in the Windows style both end a
// folder; the program's path rules cut at "\" alone.

// The text after the last separator of path; the whole path when it has none.
std::string FileNamePart(const std::string& path, PathStyle style = NativePathStyle);
// The text up to and including the last separator; empty when there is none.
std::string FolderPart(const std::string& path, PathStyle style = NativePathStyle);

bool EndsWithSeparator(const std::string& path, PathStyle style = NativePathStyle);
// The folder with one separator at its end, as folder lists carry it.
std::string WithSeparator(const std::string& folder, PathStyle style = NativePathStyle);
// The path without the separators at its end, but a root keeps its own.
std::string WithoutSeparators(const std::string& path, PathStyle style = NativePathStyle);
// name in folder, with one separator between them (none after an empty folder).
std::string InFolder(const std::string& folder, const std::string& name, PathStyle style = NativePathStyle);
// The folder that holds path, to open as such: "." for a bare name, the root for a name
// in it, and no separator at the end otherwise.
std::string ParentFolder(const std::string& path, PathStyle style = NativePathStyle);

} // namespace tarvos
