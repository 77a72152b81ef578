#pragma once

#include "platform/file_system.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace tarvos {

// The files through which runs keep to one folder at a time and prove what they made:
// the folder's lock, the journal, and the byte checks made before anything goes.

// Every run that may leave something in a folder creates the lock file first and removes
// it last, so a folder without one holds nothing a run left.
bool PosixMayHoldRunRemains(const std::string& folder);
std::unique_ptr<FileSystem::FolderLock> PosixLockFolder(const std::string& folder);
bool PosixFolderLockHeld(const std::string& folder);
OwnTextFile PosixReadOwnTextFile(const std::string& path, std::size_t maxBytes);
std::unique_ptr<FileSystem::Log> PosixCreateLog(const std::string& path);
bool PosixSameContent(const std::string& one, const std::string& other);
std::optional<ContentDigest> PosixContentDigest(const std::string& path);
void PosixRemoveLeftovers(const std::string& folder);

} // namespace tarvos
