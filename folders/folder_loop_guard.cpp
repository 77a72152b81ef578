/*
 * Finds folder loops by comparing the file identity of a child folder with that of each leading
 * part of its parent's path. Each path's identity, or its failure to give one, is cached by path.
 */
#include "folders/folder_loop_guard.h"

#include "platform/path_style.h"

namespace tarvos {

FolderLoopGuard::FolderLoopGuard(const FileSystem& fileSystem)
    : m_fileSystem(fileSystem)
{
}

bool FolderLoopGuard::leadsBackToAncestor(const std::string& parent, const std::string& name)
{
    const FileIdentity* folder = identityOf(parent + name + Separator());
    if (!folder)
        return false;
    // Each separator ends one leading part. With '/' as the separator, parent "/a/b/" gives "/",
    // "/a/" and "/a/b/", the last being the parent itself.
    for (size_t end = parent.find(Separator()); end != std::string::npos; end = parent.find(Separator(), end + 1)) {
        const FileIdentity* ancestor = identityOf(parent.substr(0, end + 1));
        if (ancestor && *ancestor == *folder)
            return true;
    }
    return false;
}

const FileIdentity* FolderLoopGuard::identityOf(const std::string& folder)
{
    auto found = m_identities.find(folder);
    if (found == m_identities.end())
        found = m_identities.emplace(folder, m_fileSystem.identity(folder)).first;
    // A path whose identity could not be read is cached as empty and never matches.
    return found->second ? &*found->second : nullptr;
}

} // namespace tarvos
