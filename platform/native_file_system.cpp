/*
 * Picks the platform's file system when the program is built; native() makes it once, on its first
 * call, and gives that same one to every caller.
 */
#include "platform/file_system.h"

#ifdef _WIN32
#include "platform/windows/windows_file_system.h"
#else
#include "platform/posix/posix_file_system.h"
#endif

namespace tarvos {

#ifdef _WIN32
using NativeFileSystem = WindowsFileSystem;
#else
using NativeFileSystem = PosixFileSystem;
#endif

FileSystem& FileSystem::native()
{
    static NativeFileSystem fileSystem;
    return fileSystem;
}

} // namespace tarvos
