/*
 * Opens files with full sharing and reads a file's identity. OpenShared hands CreateFileW's raw
 * result to a WindowsHandle, which owns it. IdentityOf asks an open handle for its volume serial
 * and 128-bit ID, and falls back on the older 64-bit index.
 */
#include "platform/windows/windows_handle.h"

#include "platform/windows/windows_error.h"

#include <cstring>

namespace tarvos {

WindowsHandle OpenShared(const std::wstring& path, DWORD access, DWORD flags)
{
    return WindowsHandle(CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, flags, nullptr));
}

FileIdentity IdentityOf(HANDLE file, const std::string& path)
{
    FILE_ID_INFO id {};
    if (GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id)) {
        FileIdentity identity{id.VolumeSerialNumber, 0, 0};
        // The 16-byte ID is split in two: the first eight bytes go to file and the next eight to
        // fileHigh.
        static_assert(sizeof id.FileId.Identifier == 2 * sizeof identity.file);
        std::memcpy(&identity.file, id.FileId.Identifier, sizeof identity.file);
        std::memcpy(&identity.fileHigh, id.FileId.Identifier + sizeof identity.file, sizeof identity.fileHigh);
        return identity;
    }
    BY_HANDLE_FILE_INFORMATION info {};
    if (!GetFileInformationByHandle(file, &info))
        throw LastWin32Error(path);
    // With no 128-bit ID, fileHigh stays 0 and file is the high index word shifted up 32 bits,
    // OR'd with the low word.
    return {info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow, 0};
}

} // namespace tarvos
