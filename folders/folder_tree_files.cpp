#include "folders/folder_tree_files.h"

#include "folders/list_files.h"
#include "folders/path_rules.h"
#include "folders/error_trap.h"
#include "platform/path_style.h"

#include <exception>

namespace tarvos {

namespace {

// Archive + hidden and no other bit, as temporary files of office programs carry; exact on purpose.
constexpr int HiddenArchiveOnly = 34;

// Runs a numbered statement under the trap when there is one; without it a failure
// propagates, so the caller can skip what failed.
void Step(ErrorTrap* trap, int number, const std::function<void()>& statement)
{
    if (trap)
        trap->step(number, statement);
    else
        statement();
}

bool Test(ErrorTrap* trap, int number, const std::function<bool()>& condition)
{
    return trap ? trap->test(number, condition) : condition();
}

void AddFolderFiles(const std::string& entry, const std::string& pattern, const FileSystem& fileSystem,
                    ErrorTrap* trap, std::vector<std::string>& files)
{
    std::string folder;
    Step(trap, 118, [&] { folder = entry.substr(0, entry.size() - 1); });
    std::vector<std::string> names;
    Step(trap, 120, [&] { names = ListFiles(folder, pattern, fileSystem); });
    for (const std::string& name : names) {
        if (name.starts_with('~'))
            continue;
        const std::string path = folder + Separator() + name;
        // ListFiles has just kept only names that open for queries; the attribute value
        // is the one test left.
        try {
            if (Test(trap, 128, [&] { return fileSystem.attributes(path) != HiddenArchiveOnly; }))
                files.push_back(CleanPath(path));
        } catch (const std::exception&) {
            // Without a trap a file that cannot be tested is left out.
        }
    }
}

} // namespace

std::vector<std::string> FolderTreeFiles(const std::vector<std::string>& folders, const std::string& pattern,
                                         const FileSystem& fileSystem, ErrorTrap* trap)
{
    std::vector<std::string> files;
    for (const std::string& entry : folders) {
        try {
            AddFolderFiles(entry, pattern, fileSystem, trap, files);
        } catch (const std::exception&) {
            // Without a trap a folder that cannot be listed adds nothing.
        }
    }
    return files;
}

} // namespace tarvos
