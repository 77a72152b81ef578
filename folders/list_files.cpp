#include "folders/list_files.h"

#include "platform/path_parts.h"

namespace tarvos {

// The file system answers the query open of each name as it lists the folder.
std::vector<FoundFile> FindFiles(const std::string& folder, const std::string& pattern, const FileSystem& fileSystem)
{
    return fileSystem.findFiles(WithSeparator(folder), pattern);
}

std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern, const FileSystem& fileSystem)
{
    std::vector<std::string> names;
    for (FoundFile& found : FindFiles(folder, pattern, fileSystem))
        names.push_back(std::move(found.name));
    return names;
}

} // namespace tarvos
