#pragma once

#include "platform/file_system.h"

#include <string>

namespace tarvos {

// The ways a copy may write its file, fastest first; each one falls back to the next
// where the file system refuses it. All are on by default; tests turn the faster ones
// off to reach the slower ones on any file system.
struct CopyRoutes
{
    bool clone = true;
    bool kernelCopy = true;
    // Off: the copy is written under a hidden temporary name, as on FAT cards, which
    // cannot make a file without a name.
    bool namelessFile = true;
    // Off: a file without a name is named through /proc, as for a user the system does
    // not let name it from its descriptor.
    bool directLink = true;
};

// File copies on Linux and other POSIX systems: a clone where the file system offers
// one, else the kernel's own copy, else a read/write loop with a bounded buffer. No file
// is ever held in memory whole. See FileSystem::copyFile.
std::optional<FileIdentity> PosixCopyFile(const std::string& source, const std::string& target, bool replace,
                                          const FileSystem::BetweenChunks& betweenChunks, const CopyRoutes& routes);

} // namespace tarvos
