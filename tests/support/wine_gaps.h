#pragma once

namespace tarvos {

// Wine is Windows for nearly all that Tarvos does. Where it is not, a test that needs
// the real behaviour skips under Wine with the reason, and never bends its expectation
// to Wine's answer. Elsewhere none of these skips.
bool RunsUnderWine();

namespace WineGap {
inline constexpr const char* SymbolicLinks = "Wine makes no symbolic link or junction, although the call succeeds";
inline constexpr const char* CopyProgress = "Wine's CopyFileExW never calls its progress routine";
inline constexpr const char* ReadOnlyTarget = "Wine's MoveFileExW replaces a read-only file";
inline constexpr const char* FolderArchiveBit = "Wine keeps no archive bit on a folder";
inline constexpr const char* CaseOnlyRename =
    "Wine's MoveFileExW keeps the old spelling where the new name differs only in letter case";
inline constexpr const char* RecycleBin = "Wine's IFileOperation is a stub: it moves nothing to the Recycle Bin";
} // namespace WineGap

#define SKIP_UNDER_WINE(gap)                                                                                           \
    if (RunsUnderWine())                                                                                               \
    GTEST_SKIP() << (gap)

} // namespace tarvos
