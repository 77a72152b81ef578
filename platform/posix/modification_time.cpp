#include "platform/posix/modification_time.h"

#include <fcntl.h>
#include <sys/statfs.h>

namespace tarvos {

bool IsOnFuse(int fd)
{
    struct statfs system {};
    return fstatfs(fd, &system) == 0 && system.f_type == FuseMagic;
}

bool IsOnFuse(const std::string& path)
{
    struct statfs system {};
    return statfs(path.c_str(), &system) == 0 && system.f_type == FuseMagic;
}

void KeepModificationTime(const std::string& path, const timespec& before)
{
    struct stat after {};
    if (stat(path.c_str(), &after) != 0
        || (after.st_mtim.tv_sec == before.tv_sec && after.st_mtim.tv_nsec == before.tv_nsec))
        return;
    // The FAT driver sets no time when asked for the modification time alone.
    const timespec times[2] = {after.st_atim, before};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

} // namespace tarvos
