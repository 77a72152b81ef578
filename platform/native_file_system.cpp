#include "platform/file_system.h"

#ifdef _WIN32
#include "platform/windows/windows_file_system.h"
using NativeFileSystem = WindowsFileSystem;
#else
#include "platform/posix/posix_file_system.h"
using NativeFileSystem = PosixFileSystem;
#endif

FileSystem& FileSystem::native()
{
    static NativeFileSystem fileSystem;
    return fileSystem;
}
