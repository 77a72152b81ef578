#include "folders/folder_tree_files.h"

#include "common/error_trap.h"
#include "folders/list_files.h"
#include "folders/listing_read_ahead.h"
#include "folders/path_rules.h"
#include "platform/path_style.h"

#include <exception>

namespace tarvos {

namespace {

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

void AddFolderFiles(const std::string& entry, ListingReadAhead::Listing listing, const FileSystem& fileSystem,
                    ErrorTrap* trap, std::vector<std::string>& files)
{
    std::string folder;
    Step(trap, 118, [&] { folder = entry.substr(0, entry.size() - 1); });
    Step(trap, 120, [&] {
        if (listing.failure)
            std::rethrow_exception(listing.failure);
    });
    for (const FoundFile& file : listing.files) {
        if (file.name.starts_with('~'))
            continue;
        const std::string path = folder + Separator() + file.name;
        // The listing has kept only names that open for queries, and mostly tells their
        // attribute value too; the value is the one test left.
        const auto notHiddenArchiveOnly = [&] {
            return file.hiddenArchiveOnly ? !*file.hiddenArchiveOnly : !HiddenArchiveOnly(fileSystem.attributes(path));
        };
        try {
            if (Test(trap, 128, notHiddenArchiveOnly))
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
    ListingReadAhead listings(pattern, fileSystem);
    for (const std::string& folder : folders)
        listings.add(folder);
    return FolderTreeFiles(folders, listings, fileSystem, trap);
}

std::vector<std::string> FolderTreeFiles(const std::vector<std::string>& folders, ListingReadAhead& listings,
                                         const FileSystem& fileSystem, ErrorTrap* trap)
{
    std::vector<std::string> files;
    for (const std::string& folder : folders) {
        try {
            AddFolderFiles(folder, listings.take(folder), fileSystem, trap, files);
        } catch (const std::exception&) {
            // Without a trap a folder that cannot be listed adds nothing.
        }
    }
    return files;
}

} // namespace tarvos
