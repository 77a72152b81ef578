/*
 * Expands one dropped path: anything that is not a folder comes back as given, while a folder's
 * tree is walked and its files gathered from the listings queued for each folder.
 */
#include "filelist/dropped_files.h"

#include "folders/folder_tree_files.h"
#include "folders/listing_read_ahead.h"
#include "folders/path_rules.h"
#include "platform/path_parts.h"

namespace tarvos {

std::vector<std::string> DroppedFiles(const std::string& path, const WalkServices& services)
{
    if (!IsFolder(path, services.fileSystem))
        return {path};
    // A file manager may hand a folder on with its trailing separator already.
    std::vector<std::string> folders{WithSeparator(path)};
    ListingReadAhead listings("*.*", services.fileSystem);
    listings.add(folders.front());
    WalkServices walk = services;
    // The walk gets its own copy of the services with folderFound feeding each found subfolder to
    // listings; the caller's services stay unchanged.
    walk.folderFound = [&](const std::string& found) { listings.add(found); };
    GetSubDirectories2016(folders, true, walk);
    return FolderTreeFiles(folders, listings, services.fileSystem, nullptr);
}

} // namespace tarvos
