#include "folders/list_files.h"

#include "platform/path_style.h"

// The file system answers the query open of each name as it lists the folder.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern, const FileSystem& fileSystem)
{
    const std::string prefix = !folder.empty() && folder.back() == Separator() ? folder : folder + Separator();
    return fileSystem.findFiles(prefix, pattern);
}
