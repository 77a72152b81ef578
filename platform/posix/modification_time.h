#pragma once

#include <string>
#include <sys/stat.h>

namespace tarvos {

// The magic number statfs gives for a file system in user space.
inline constexpr long FuseMagic = 0x65735546;

bool IsOnFuse(int fd);
bool IsOnFuse(const std::string& path);

// The FUSE driver of FAT cards stamps the current time on a file it renames, so a copy
// would lose its photo's date: after a rename on such a file system, the file at path
// gets back the modification time it had before, where reading it shows it changed. A
// file system that cannot keep it still keeps the file.
void KeepModificationTime(const std::string& path, const timespec& before);

} // namespace tarvos
