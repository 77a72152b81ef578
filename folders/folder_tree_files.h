#pragma once

#include "platform/file_system.h"

#include <string>
#include <vector>

namespace tarvos {

class ErrorTrap;
class ListingReadAhead;

// The files of a walked folder list that match pattern, folder by folder in the list's
// order: names beginning with "~" and files whose attribute value is HiddenArchiveOnly
// (platform/file_system.h) are left out; every path is cleaned. With a trap, failures are
// reported with the step numbers of "Add All Image File(s) In Folder" and the loop goes
// on; without one, a failing folder or file is skipped.
std::vector<std::string> FolderTreeFiles(const std::vector<std::string>& folders, const std::string& pattern,
                                         const FileSystem& fileSystem, ErrorTrap* trap);
// The same, the listings taken from listings, to which the walk that made folders gave
// every folder it found.
std::vector<std::string> FolderTreeFiles(const std::vector<std::string>& folders, ListingReadAhead& listings,
                                         const FileSystem& fileSystem, ErrorTrap* trap);

} // namespace tarvos
