#pragma once

#include "platform/file_system.h"

#include <string>

// File copies on Linux and other POSIX systems: a clone where the file system offers
// one, else the kernel's own copy, else a read/write loop with a bounded buffer. No file
// is ever held in memory whole.
FileIdentity PosixCopyOnto(const std::string& source, const std::string& target,
                           const FileSystem::BetweenChunks& betweenChunks);
std::string PosixCopyToTemporaryFile(const std::string& source, const std::string& folder,
                                     const FileSystem::BetweenChunks& betweenChunks);
