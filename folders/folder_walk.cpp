#include "folders/folder_walk.h"

#include "common/error_trap.h"
#include "folders/folder_loop_guard.h"
#include "folders/path_rules.h"
#include "platform/path_length.h"
#include "platform/path_style.h"
#include "platform/platform_error.h"

#include <algorithm>
#include <unordered_map>

namespace tarvos {

namespace {

// The attribute values of the protected folders that the walk leaves alone: folder +
// system + hidden, and the same as a link. The comparison is exact on purpose.
constexpr int ProtectedFolder = 22;
constexpr int ProtectedFolderLink = 1046;

bool IsProtected(int attributes)
{
    return attributes == ProtectedFolder || attributes == ProtectedFolderLink;
}

// A drive root is walked into whatever its attributes are.
bool MayEnter(const std::string& folder, const FileSystem& fileSystem)
{
    return !IsProtected(fileSystem.attributes(folder)) || fileSystem.isRootFolder(folder);
}

// Names reach the system whole (Unicode on Windows, the very bytes on Linux), so a
// name opens whatever its characters: none is passed over for them.
bool IsTakenName(const std::string& name)
{
    return SystemLength(name) < LongestPath && name != "." && name != "..";
}

// The first entry equal to folder goes: a folder that may not be listed, or that is
// gone, is no folder the caller should see.
void RemoveFirst(std::vector<std::string>& folders, const std::string& folder)
{
    const auto found = std::find(folders.begin(), folders.end(), folder);
    if (found != folders.end())
        folders.erase(found);
}

class FolderWalk
{
public:
    explicit FolderWalk(const WalkServices& services)
        : m_services(services)
        , m_trap(services.errors, AddFolderProject, "AddFolder", "GetSubDirectories2016")
        , m_loopGuard(services.fileSystem)
    {
    }

    // Gives how many of the given folders are left in the list, ahead of those it added.
    size_t extend(std::vector<std::string>& folders, bool recurse);

private:
    // True when folder stays in the list.
    bool collectSubFolders(const std::string& folder, std::vector<std::string>& found);
    void appendAccepted(const std::vector<std::string>& found, size_t ownLevel, std::vector<std::string>& folders);

    bool mayEnterTested(const std::string& folder);

    const WalkServices& m_services;
    ErrorTrap m_trap;
    FolderLoopGuard m_loopGuard;
    // The folders that the level below tested a moment ago (is it a folder, may it be
    // entered), so that the level above does not read the disk for them again.
    std::unordered_map<std::string, bool> m_tested;
};

size_t FolderWalk::extend(std::vector<std::string>& folders, bool recurse)
{
    const FileSystem& fileSystem = m_services.fileSystem;
    std::vector<std::string> found;
    for (size_t at = 0; at < folders.size();) {
        const std::string folder = folders[at];
        if (!IsFolder(folder, fileSystem)) {
            m_tested[folder] = false;
            ++at;
            continue;
        }
        if (SystemLength(folder) >= LongestPath) {
            ++at;
            continue;
        }
        m_trap.step(114, [&] { m_services.events.processPendingEvents(); });
        // A folder whose attributes cannot be read may be a protected one: it is
        // reported and passed over, not entered.
        bool mayEnter = false;
        if (m_trap.step(116, [&] { mayEnter = MayEnter(folder, fileSystem); }))
            m_tested[folder] = mayEnter;
        if (!mayEnter) {
            ++at;
            continue;
        }
        if (collectSubFolders(folder, found))
            ++at;
        else
            RemoveFirst(folders, folder);
    }
    const size_t given = folders.size();
    size_t ownLevel = found.size();
    if (recurse && !found.empty())
        m_trap.step(150, [&] { ownLevel = extend(found, true); });
    appendAccepted(found, ownLevel, folders);
    return given;
}

bool FolderWalk::collectSubFolders(const std::string& folder, std::vector<std::string>& found)
{
    try {
        m_services.fileSystem.forEachSubFolder(folder, [&](const std::string& name) {
            m_services.events.processPendingEvents();
            if (IsTakenName(name) && !m_loopGuard.leadsBackToAncestor(folder, name)) {
                found.push_back(folder + name + Separator());
                if (m_services.folderFound)
                    m_services.folderFound(found.back());
            }
        });
    } catch (const PlatformError& error) {
        return error.number() != PlatformError::PermissionDenied && error.number() != PlatformError::PathNotFound;
    } catch (const std::exception&) {
        // Any other failure only cuts this folder's sub-folder list short.
    }
    return true;
}

// The deeper levels that the recursion added behind this level's own sub-folders have
// passed these same tests a moment ago, one level down: they are taken as they are
// rather than read from disk once more for every level above them.
void FolderWalk::appendAccepted(const std::vector<std::string>& found, size_t ownLevel, std::vector<std::string>& folders)
{
    for (size_t at = 0; at < found.size(); ++at) {
        const std::string& folder = found[at];
        if (at >= ownLevel) {
            m_trap.step(160, [&] { folders.push_back(folder); });
            continue;
        }
        if (const auto tested = m_tested.find(folder); tested != m_tested.end()) {
            m_trap.step(156, [&] { m_services.events.processPendingEvents(); });
            if (tested->second)
                m_trap.step(160, [&] { folders.push_back(folder); });
            continue;
        }
        if (!IsFolder(folder, m_services.fileSystem))
            continue;
        m_trap.step(156, [&] { m_services.events.processPendingEvents(); });
        if (m_trap.test(158, [&] { return MayEnter(folder, m_services.fileSystem); }))
            m_trap.step(160, [&] { folders.push_back(folder); });
    }
}

} // namespace

void GetSubDirectories2016(std::vector<std::string>& folders, bool recurse, const WalkServices& services)
{
    FolderWalk(services).extend(folders, recurse);
}

} // namespace tarvos
