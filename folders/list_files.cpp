#include "folders/list_files.h"

#include "platform/path_parts.h"

namespace tarvos {

// The file system answers the query open of each name as it lists the folder.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern, const FileSystem& fileSystem)
{
    const std::string prefix = WithSeparator(folder);
    return fileSystem.findFiles(prefix, pattern);
}

} // namespace tarvos
