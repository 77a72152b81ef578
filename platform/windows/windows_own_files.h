#pragma once

#include "platform/file_system.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace tarvos {

// The files through which runs keep to one folder at a time and prove what they made,
// on Windows: the folder's lock, the journal, and the byte checks made before anything goes.

// The lock goes with its handle, so only the hidden temporaries themselves tell.
bool WindowsMayHoldRunRemains(const std::string& folder);
std::unique_ptr<FileSystem::FolderLock> WindowsLockFolder(const std::string& folder);
bool WindowsFolderLockHeld(const std::string& folder);
OwnTextFile WindowsReadOwnTextFile(const std::string& path, std::size_t maxBytes);
bool WindowsSameContent(const std::string& one, const std::string& other);
std::optional<ContentDigest> WindowsContentDigest(const std::string& path);
void WindowsRemoveLeftovers(const std::string& folder);

} // namespace tarvos
