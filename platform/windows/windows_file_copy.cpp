#include "platform/windows/windows_file_copy.h"

#include "platform/platform_error.h"
#include "platform/temporary_name.h"
#include "platform/windows/windows_error.h"
#include "platform/windows/windows_handle.h"
#include "platform/windows/windows_listing.h"
#include "platform/windows/windows_path.h"
#include "platform/windows/windows_text.h"

#include <cstdlib>
#include <exception>
#include <random>

namespace tarvos {

namespace {

std::string TemporaryNameOfThisProcess()
{
    return TemporaryName(GetCurrentProcessId());
}

// A copy of a read-only photo is read-only too, and DeleteFileW refuses such a file.
void RemoveTemporary(const std::wstring& path)
{
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path.c_str());
}

// What the source is when its copy begins. It is opened for reading first, so that a
// file this process may not read is told apart from a target it may not write.
struct SourceFile
{
    std::uint64_t size = 0;
    bool hidden = false;
};

SourceFile CheckSource(const std::string& source)
{
    const WindowsHandle file = OpenShared(WidePath(source), GENERIC_READ, FILE_FLAG_BACKUP_SEMANTICS);
    if (!file.isOpen())
        throw LastWin32Error(source);
    BY_HANDLE_FILE_INFORMATION info {};
    if (!GetFileInformationByHandle(file.get(), &info))
        throw LastWin32Error(source);
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        throw Win32Error(ERROR_DIRECTORY_NOT_SUPPORTED, source);
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        throw PlatformError(PlatformError::PathFileAccess, "Path/File access error",
                            PlatformError::Cause::NotARegularFile, source, "not a regular file");
    return {(std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow,
            (info.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0};
}

void CheckTarget(const std::string& target)
{
    const DWORD attributes = GetFileAttributesW(WidePath(target).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw Win32Error(ERROR_DIRECTORY_NOT_SUPPORTED, target);
}

// The progress routine: the copy is hidden before its first byte is written, and
// between two parts of a long copy the caller runs. A failure of the caller's cancels
// the copy, which the system then removes, and is passed on once the copy has returned.
struct CopyProgress
{
    const FileSystem::BetweenChunks& betweenChunks;
    std::exception_ptr failure;
    bool hidden = false;
};

void Hide(HANDLE file)
{
    FILE_BASIC_INFO info {};
    if (GetFileInformationByHandleEx(file, FileBasicInfo, &info, sizeof info)) {
        info.FileAttributes |= FILE_ATTRIBUTE_HIDDEN;
        SetFileInformationByHandle(file, FileBasicInfo, &info, sizeof info);
    }
}

DWORD CALLBACK OnCopyProgress(LARGE_INTEGER totalSize, LARGE_INTEGER copied, LARGE_INTEGER, LARGE_INTEGER, DWORD,
                              DWORD reason, HANDLE, HANDLE copy, void* data)
{
    auto& progress = *static_cast<CopyProgress*>(data);
    try {
        if (reason == CALLBACK_STREAM_SWITCH && !progress.hidden) {
            Hide(copy);
            progress.hidden = true;
        } else if (reason == CALLBACK_CHUNK_FINISHED && copied.QuadPart < totalSize.QuadPart) {
            progress.betweenChunks();
        }
    } catch (...) {
        progress.failure = std::current_exception();
        return PROGRESS_CANCEL;
    }
    return PROGRESS_CONTINUE;
}

// Copies source into a fresh temporary name in folder and gives that name.
std::wstring CopyToTemporary(const std::string& source, const std::string& target,
                             const FileSystem::BetweenChunks& betweenChunks)
{
    const std::wstring from = WidePath(source);
    for (;;) {
        const std::wstring temporary = WidePath(FolderPart(target) + TemporaryNameOfThisProcess());
        CopyProgress progress{betweenChunks, nullptr};
        BOOL cancel = FALSE;
        if (CopyFileExW(from.c_str(), temporary.c_str(), OnCopyProgress, &progress, &cancel, COPY_FILE_FAIL_IF_EXISTS))
            return temporary;
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS)
            continue;
        RemoveTemporary(temporary);
        if (progress.failure)
            std::rethrow_exception(progress.failure);
        throw Win32Error(code, target);
    }
}

// The copy must hold the whole file as it was when the copy began, and show as the
// source shows; the hidden mark was the temporary name's own.
FileIdentity FinishTemporary(const std::wstring& temporary, const SourceFile& original, const std::string& source,
                             const std::string& target)
{
    const WindowsHandle copy = OpenShared(temporary, 0, 0);
    BY_HANDLE_FILE_INFORMATION info {};
    if (!copy.isOpen() || !GetFileInformationByHandle(copy.get(), &info))
        throw LastWin32Error(target);
    if (((std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow) != original.size)
        throw PlatformError::changedWhileCopied(source);
    if (!original.hidden && (info.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN)
        && !SetFileAttributesW(temporary.c_str(), info.dwFileAttributes & ~DWORD{FILE_ATTRIBUTE_HIDDEN}))
        throw LastWin32Error(target);
    return IdentityOf(copy.get(), target);
}


} // namespace

std::optional<FileIdentity> WindowsCopyFile(const std::string& source, const std::string& target, bool replace,
                                            const FileSystem::BetweenChunks& betweenChunks)
{
    const SourceFile original = CheckSource(source);
    CheckTarget(target);
    const std::wstring temporary = CopyToTemporary(source, target, betweenChunks);
    FileIdentity copy;
    try {
        copy = FinishTemporary(temporary, original, source, target);
    } catch (...) {
        RemoveTemporary(temporary);
        throw;
    }
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (MoveFileExW(temporary.c_str(), WidePath(target).c_str(), flags))
        return copy;
    const DWORD code = GetLastError();
    RemoveTemporary(temporary);
    if (!replace && (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS))
        return std::nullopt;
    throw Win32Error(code, target);
}


} // namespace tarvos
