/*
 * Moves one file to the Recycle Bin with the shell's IFileOperation, answering NoTrash rather than
 * deleting for good. WindowsMoveToTrash refuses folders, skips removable drives, enters an
 * apartment and builds the operation with recycle flags. It attaches a RecycleOnly sink that
 * aborts any delete the shell would not recycle and keeps the item's result. Apartment and
 * ComReference release what they hold on every way out, including throws from Check.
 */
#include "platform/windows/windows_trash.h"

#include "platform/windows/windows_error.h"
#include "platform/windows/windows_path.h"

#include <shobjidl.h>
#include <shellapi.h>

// Newer than MinGW's headers.
#ifndef FOFX_RECYCLEONDELETE
#define FOFX_RECYCLEONDELETE 0x00080000
#endif
#ifndef FOFX_EARLYFAILURE
#define FOFX_EARLYFAILURE 0x00100000
#endif
#ifndef TSF_DELETE_RECYCLE_IF_POSSIBLE
#define TSF_DELETE_RECYCLE_IF_POSSIBLE 0x80
#endif

namespace tarvos {

namespace {

// The shell's file operation lives in a single-threaded apartment, entered for the call
// and left after it; a thread in one already (the window's) stays in it.
class Apartment
{
public:
    // S_FALSE, for a thread already in a single-threaded apartment, counts as success and still
    // needs its CoUninitialize. A thread in another kind of apartment fails here, and the caller's
    // Check throws.
    Apartment()
        : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))
    {
    }
    ~Apartment()
    {
        if (SUCCEEDED(m_result))
            CoUninitialize();
    }
    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;
    HRESULT result() const { return m_result; }

private:
    HRESULT m_result;
};

template<typename Interface>
class ComReference
{
public:
    ComReference() = default;
    ~ComReference()
    {
        if (m_pointer)
            m_pointer->Release();
    }
    ComReference(const ComReference&) = delete;
    ComReference& operator=(const ComReference&) = delete;
    Interface* operator->() const { return m_pointer; }
    Interface* get() const { return m_pointer; }
    // Gives a creating call the slot to fill; each reference here is filled once.
    void** out() { return reinterpret_cast<void**>(&m_pointer); }

private:
    Interface* m_pointer = nullptr;
};

PlatformError ComError(HRESULT result, const std::string& path)
{
    const auto code = static_cast<unsigned long>(result);
    // An HRESULT that wraps a Win32 code is unwrapped to that code; any other goes through whole,
    // so both reach Win32Error as one number.
    return Win32Error(HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result) : code, path);
}

void Check(HRESULT result, const std::string& path)
{
    if (FAILED(result))
        throw ComError(result, path);
}

// Stops the operation before an item that the shell would delete for good (a volume
// without a Recycle Bin, a file too large for it), and keeps the result of the delete.
class RecycleOnly : public IFileOperationProgressSink
{
public:
    bool wouldDeleteForGood() const { return m_wouldDeleteForGood; }
    HRESULT deleteResult() const { return m_deleteResult; }

    HRESULT STDMETHODCALLTYPE PreDeleteItem(DWORD flags, IShellItem*) override
    {
        // The sink sees the flags before each delete. Without the recycle flag the shell would
        // delete outright, so E_ABORT stops it and the caller reports NoTrash.
        m_wouldDeleteForGood = (flags & TSF_DELETE_RECYCLE_IF_POSSIBLE) == 0;
        return m_wouldDeleteForGood ? E_ABORT : S_OK;
    }
    HRESULT STDMETHODCALLTYPE PostDeleteItem(DWORD, IShellItem*, HRESULT result, IShellItem*) override
    {
        m_deleteResult = result;
        return S_OK;
    }

    // Lives on the caller's stack, for the one operation.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IFileOperationProgressSink)) {
            *object = static_cast<IFileOperationProgressSink*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Counts are fixed at 1: the sink lives on the caller's stack across the Advise and Unadvise
    // pair, so no Release ever frees it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE StartOperations() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE FinishOperations(HRESULT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PreRenameItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostRenameItem(DWORD, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override
    {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override
    {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override
    {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreNewItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostNewItem(DWORD, IShellItem*, LPCWSTR, LPCWSTR, DWORD, HRESULT, IShellItem*) override
    {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UpdateProgress(UINT, UINT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResetTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PauseTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResumeTimer() override { return S_OK; }

private:
    bool m_wouldDeleteForGood = false;
    HRESULT m_deleteResult = S_OK;
};

std::wstring FullPath(const std::wstring& path)
{
    // If the path cannot be made full it is returned as given, and later calls fail on it instead.
    std::wstring full(path.size() + MAX_PATH, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size())
        return path;
    full.resize(length);
    return full;
}

// A removable drive (a card, a stick) has no Recycle Bin: the shell would delete for good.
bool OnRemovableDrive(const std::wstring& fullPath)
{
    wchar_t mount[MAX_PATH + 1] = {};
    // The mount point found for the path, such as a drive's root, decides the drive type; a failed
    // lookup counts as not removable.
    return GetVolumePathNameW(fullPath.c_str(), mount, MAX_PATH) && GetDriveTypeW(mount) == DRIVE_REMOVABLE;
}

// The one file, not a folder: a link (symbolic or a junction) goes as itself.
void RefuseAnythingButAFile(const std::wstring& fullPath, const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(fullPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        throw LastWin32Error(path);
    // A folder that is a reparse point (a link or junction) passes, so the link itself goes to the
    // trash and not its target's contents.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        throw Win32Error(ERROR_DIRECTORY_NOT_SUPPORTED, path);
}

} // namespace

Trashed WindowsMoveToTrash(const std::string& path)
{
    const std::wstring full = FullPath(WidePath(path));
    // These checks run before any COM work, so a folder throws and a removable drive returns
    // NoTrash without entering an apartment.
    RefuseAnythingButAFile(full, path);
    if (OnRemovableDrive(full))
        return {Trashed::Outcome::NoTrash, {}};

    const Apartment apartment;
    Check(apartment.result(), path);
    ComReference<IFileOperation> operation;
    const HRESULT made = CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL, IID_IFileOperation, operation.out());
    // A system whose shell cannot recycle has no trash to offer: the file is kept instead.
    if (made == REGDB_E_CLASSNOTREG)
        return {Trashed::Outcome::NoTrash, {}};
    Check(made, path);
    // FOFX_EARLYFAILURE stops at the first failure, and the rest keep the shell from asking or
    // showing anything. E_NOTIMPL reads as no trash.
    const HRESULT flagged = operation->SetOperationFlags(FOFX_RECYCLEONDELETE | FOFX_EARLYFAILURE | FOF_NOCONFIRMATION
                                                         | FOF_SILENT | FOF_NOERRORUI);
    if (flagged == E_NOTIMPL)
        return {Trashed::Outcome::NoTrash, {}};
    Check(flagged, path);
    ComReference<IShellItem> item;
    Check(SHCreateItemFromParsingName(full.c_str(), nullptr, IID_IShellItem, item.out()), path);
    RecycleOnly sink;
    DWORD cookie = 0;
    Check(operation->Advise(&sink, &cookie), path);
    // PerformOperations runs only if DeleteItem queued the item; Unadvise runs either way, before
    // any result is read.
    HRESULT result = operation->DeleteItem(item.get(), nullptr);
    if (SUCCEEDED(result))
        result = operation->PerformOperations();
    operation->Unadvise(cookie);
    // The sink's abort is checked first, so that it is reported as NoTrash whatever result came
    // back.
    if (sink.wouldDeleteForGood())
        return {Trashed::Outcome::NoTrash, {}};
    Check(result, path);
    // The item's own result, kept by the sink, is checked as well as the operation's.
    Check(sink.deleteResult(), path);
    BOOL aborted = FALSE;
    Check(operation->GetAnyOperationsAborted(&aborted), path);
    // Any aborted operation that the sink did not report is thrown as a cancellation.
    if (aborted)
        throw ComError(HRESULT_FROM_WIN32(ERROR_CANCELLED), path);
    return {Trashed::Outcome::Trashed, {}};
}

} // namespace tarvos
