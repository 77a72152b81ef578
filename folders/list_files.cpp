#include "folders/list_files.h"

#include "folders/path_rules.h"
#include "platform/path_style.h"

std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern, const FileSystem& fileSystem)
{
    const std::string prefix = !folder.empty() && folder.back() == Separator() ? folder : folder + Separator();
    std::vector<std::string> names = fileSystem.findFiles(prefix, pattern);
    std::erase_if(names, [&](const std::string& name) { return !IsFile(prefix + name, fileSystem); });
    return names;
}
