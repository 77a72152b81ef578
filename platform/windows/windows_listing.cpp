/*
 * Walks a folder's entries that match a pattern with FindFirstFileExW and FindNextFileW, handing
 * each entry except "." and ".." to a callback. FindHandle closes the search on every way out,
 * including a throw from the callback or from a failed listing.
 */
#include "platform/windows/windows_listing.h"

#include "platform/windows/windows_error.h"
#include "platform/windows/windows_path.h"

namespace tarvos {

namespace {

class FindHandle
{
public:
    explicit FindHandle(HANDLE handle)
        : m_handle(handle)
    {
    }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    ~FindHandle()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            FindClose(m_handle);
    }

    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

bool IsDotEntry(const wchar_t* name)
{
    // True only for the exact names "." and ".."; names such as ".hidden" or "..x" are visited.
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

} // namespace

void ForEachListedEntry(const std::string& folder, const std::string& pattern,
                        const std::function<void(const WIN32_FIND_DATAW& entry)>& visit)
{
    WIN32_FIND_DATAW entry {};
    const FindHandle search(FindFirstFileExW(WidePath(InFolder(folder, pattern)).c_str(), FindExInfoBasic, &entry,
                                             FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (search.get() == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_NO_MORE_FILES)
            return;
        throw Win32Error(code, folder);
    }
    do {
        if (!IsDotEntry(entry.cFileName))
            visit(entry);
    } while (FindNextFileW(search.get(), &entry));
    // FindNextFileW returns false both at the end and on an error, so only ERROR_NO_MORE_FILES
    // counts as a normal end.
    if (const DWORD code = GetLastError(); code != ERROR_NO_MORE_FILES)
        throw Win32Error(code, folder);
}

} // namespace tarvos
