#pragma once

#include "platform/file_system.h"

#include <string>

#include <windows.h>

namespace tarvos {

// An open handle, closed when it goes.
class WindowsHandle
{
public:
    explicit WindowsHandle(HANDLE handle)
        : m_handle(handle)
    {
    }
    WindowsHandle(WindowsHandle&& other) noexcept
        : m_handle(other.m_handle)
    {
        other.m_handle = INVALID_HANDLE_VALUE;
    }
    WindowsHandle(const WindowsHandle&) = delete;
    WindowsHandle& operator=(const WindowsHandle&) = delete;
    ~WindowsHandle()
    {
        if (isOpen())
            CloseHandle(m_handle);
    }

    bool isOpen() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

// Opens the path with the access asked for, sharing it with every other reader, writer
// and remover. Access 0 opens for queries only, which no sharing mode and no missing
// read permission refuses. Flags 0 open a file and refuse a folder; the last failure is
// left for GetLastError.
WindowsHandle OpenShared(const std::wstring& path, DWORD access, DWORD flags);

// The volume's serial number with the 128-bit file ID, or where the file system has
// none, the 64-bit file index. Throws PlatformError for path when neither can be read.
FileIdentity IdentityOf(HANDLE file, const std::string& path);

} // namespace tarvos
