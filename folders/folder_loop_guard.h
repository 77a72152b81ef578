#pragma once

#include "platform/file_system.h"

#include <string>
#include <unordered_map>

namespace tarvos {

// Tells a folder that leads back to a folder on its own path (a link or a mount of an
// ancestor), which would otherwise make a walk repeat the same files down to the
// longest path. Identities are remembered, so each path costs one query.
class FolderLoopGuard
{
public:
    explicit FolderLoopGuard(const FileSystem& fileSystem);

    // parent ends in a separator; true when parent + name is the same folder as parent
    // or as any folder that a shorter leading part of parent names.
    bool leadsBackToAncestor(const std::string& parent, const std::string& name);

private:
    const FileIdentity* identityOf(const std::string& folder);

    const FileSystem& m_fileSystem;
    std::unordered_map<std::string, std::optional<FileIdentity>> m_identities;
};

} // namespace tarvos
