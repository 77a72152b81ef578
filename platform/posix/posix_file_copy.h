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
    // On: the copy's data is synced before it takes its name on any file system, as it
    // is on those of SyncedBeforeNaming.
    bool syncEverywhere = false;
    // Stand-ins for fdatasync and close on the copy; empty calls the system's. Tests give
    // ones that fail as a full share does.
    int (*syncData)(int fd) = nullptr;
    int (*closeFile)(int fd) = nullptr;
};

// Whether a copy on a file system of this type (statfs's f_type) has its data synced
// before it takes its name: on shares (NFS, SMB) and in user space (FUSE) a write error
// may show only then, and a copy must not hold its name with data that never arrived.
// Local disks report their errors at the write, and go without the cost of a sync.
bool SyncedBeforeNaming(long fileSystemType);

// File copies on Linux and other POSIX systems: a clone where the file system offers
// one, else the kernel's own copy, else a read/write loop with a bounded buffer. No file
// is ever held in memory whole. See FileSystem::copyFile.
std::optional<FileIdentity> PosixCopyFile(const std::string& source, const std::string& target, bool replace,
                                          const FileSystem::BetweenChunks& betweenChunks, const CopyRoutes& routes);

} // namespace tarvos
