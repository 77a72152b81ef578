#include "platform/windows/windows_path.h"

#include "platform/path_length.h"
#include "platform/platform_error.h"
#include "platform/windows/windows_error.h"

#include <windows.h>

namespace tarvos {

namespace {

// Every file system that Windows writes (NTFS, FAT, exFAT, ReFS) holds names of at most
// this many UTF-16 units.
constexpr std::size_t LongestName = 255;

void CheckNameLengths(std::wstring_view wide, const std::string& path)
{
    std::size_t start = 0;
    while (start <= wide.size()) {
        std::size_t end = wide.find_first_of(L"\\/", start);
        if (end == std::wstring_view::npos)
            end = wide.size();
        if (end - start > LongestName)
            throw Win32Error(ERROR_FILENAME_EXCED_RANGE, path);
        start = end + 1;
    }
}

} // namespace

std::wstring WideText(std::string_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string Utf8Text(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    std::string utf8(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr,
                                                                  nullptr)),
                     '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
    return utf8;
}

std::wstring LongPathForm(std::wstring_view absolutePath)
{
    if (absolutePath.starts_with(L"\\\\?\\") || absolutePath.starts_with(L"\\\\.\\"))
        return std::wstring(absolutePath);
    if (absolutePath.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + std::wstring(absolutePath.substr(2));
    return L"\\\\?\\" + std::wstring(absolutePath);
}

std::wstring WidePath(const std::string& path)
{
    const std::wstring wide = WideText(path);
    CheckNameLengths(wide, path);
    if (wide.size() >= LongestPath)
        throw Win32Error(ERROR_FILENAME_EXCED_RANGE, path);
    if (wide.size() < MAX_PATH)
        return wide;
    std::wstring absolute(wide.size() + MAX_PATH, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(absolute.size()), absolute.data(), nullptr);
    if (length == 0 || length >= absolute.size())
        throw LastWin32Error(path);
    absolute.resize(length);
    const std::wstring longForm = LongPathForm(absolute);
    if (longForm.size() >= LongestPath)
        throw Win32Error(ERROR_FILENAME_EXCED_RANGE, path);
    return longForm;
}

} // namespace tarvos
