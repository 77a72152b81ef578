/*
 * Turns the program's UTF-8 paths into the wide strings the W calls take, checking each name's
 * length and the whole length first. Short paths pass through unchanged. Long ones are made
 * absolute with GetFullPathNameW, then prefixed by LongPathForm.
 */
#include "platform/windows/windows_path.h"

#include "platform/path_length.h"
#include "platform/platform_error.h"
#include "platform/windows/windows_error.h"
#include "platform/windows/windows_text.h"

#include <windows.h>

namespace tarvos {

namespace {

// Every file system that Windows writes (NTFS, FAT, exFAT, ReFS) holds names of at most
// this many UTF-16 units.
constexpr std::size_t LongestName = 255;

void CheckNameLengths(std::wstring_view wide, const std::string& path)
{
    std::size_t start = 0;
    // The loop runs once past the last separator so that the final name is checked: "a\" gives the
    // names "a" and "".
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
    // The buffer leaves MAX_PATH spare units for the current folder that a relative path joins; a
    // result that does not fit throws.
    std::wstring absolute(wide.size() + MAX_PATH, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(absolute.size()), absolute.data(), nullptr);
    if (length == 0 || length >= absolute.size())
        throw LastWin32Error(path);
    absolute.resize(length);
    const std::wstring longForm = LongPathForm(absolute);
    // Checked again, since the current folder and the prefix can push a path over the limit.
    if (longForm.size() >= LongestPath)
        throw Win32Error(ERROR_FILENAME_EXCED_RANGE, path);
    return longForm;
}

} // namespace tarvos
