/*
 * Runs WindowsFileSystem and the code built on it against real files in a temporary tree. The
 * fixture sets attributes and modification times straight through Win32, so the code under test
 * only has to read them back. It also passes noPause, NoEvents and a RecordingReporter wherever a
 * copy, a walk or a copy batch needs them. The tests cover the attribute rules of the walk and the
 * file list, long paths, the mapping of Win32 errors, identities, entries, times, listing order,
 * copies made under hidden temporary names, the run's journal and folder lock, and the sample
 * record. Cases that Wine cannot reproduce are skipped there.
 */
#include "platform/windows/windows_file_system.h"

#include "folders/folder_tree_files.h"
#include "folders/folder_walk.h"
#include "folders/list_files.h"
#include "folders/path_rules.h"
#include "platform/event_pump.h"
#include "platform/platform_error.h"
#include "platform/unicode_text.h"
#include "platform/windows/windows_error.h"
#include "platform/windows/windows_path.h"
#include "rename/copy_batch.h"
#include "shell/sample_record.h"
#include "shell/scramble_text.h"
#include "support/recording_reporter.h"
#include "support/temp_tree.h"
#include "support/time_printers.h"
#include "support/wine_gaps.h"
#include "support/named_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <windows.h>

using namespace tarvos;

// Real files on the C: drive through the Win32 calls, as Windows itself answers them.
namespace {

using named_cases::PrintTo;

using Names = std::vector<std::string>;

class WindowsFileSystemTest : public ::testing::Test
{
protected:
    std::wstring wide(const std::string& relative) const { return WidePath(m_tree.path(relative)); }
    void setAttributes(const std::string& relative, DWORD value) const
    {
        // An ASSERT inside a void helper only leaves the helper; the calling test goes on with the
        // failure recorded.
        ASSERT_TRUE(SetFileAttributesW(wide(relative).c_str(), value)) << relative;
    }
    void setModified(const std::string& relative, std::int64_t unixSeconds) const
    {
        // Write-attributes access is all that SetFileTime needs.
        const HANDLE file = CreateFileW(wide(relative).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        // FILETIME counts 100-nanosecond ticks from an epoch 11'644'473'600 seconds before the
        // Unix one. So 1'500'000'000 Unix seconds become 13'144'473'600 seconds, or
        // 131'444'736'000'000'000 ticks.
        const auto ticks = static_cast<std::uint64_t>(unixSeconds + 11'644'473'600) * 10'000'000;
        // The low 32 bits come first; the cast drops the high half, which the shift supplies.
        const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
        // Null creation and access times leave those times unchanged, so only the last-write time
        // is set.
        EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
        CloseHandle(file);
    }
    // Passed as copyFile's pause callback; since it does nothing, a copy runs straight through.
    static void noPause() {}

    TempTree m_tree;
    WindowsFileSystem m_fileSystem;
    NoEvents m_events;
    RecordingReporter m_reporter;
};

// --- attributes, as the walk and the file list compare them ---

struct FileAttributeCase
{
    const char* name;
    DWORD value;
    bool listed;
};

class WindowsFileAttributeTest : public WindowsFileSystemTest, public ::testing::WithParamInterface<FileAttributeCase>
{
};

TEST_P(WindowsFileAttributeTest, FilesAreListedUnlessOnlyHiddenAndArchived)
{
    const FileAttributeCase& c = GetParam();
    m_tree.createFile("P/photo.jpg");
    setAttributes("P/photo.jpg", c.value);
    EXPECT_EQ(m_fileSystem.attributes(m_tree.path("P/photo.jpg")), static_cast<int>(c.value));
    const Names expected = c.listed ? Names{m_tree.path("P/photo.jpg")} : Names{};
    // Only the exact value 34 keeps the file out of the list. Both 35 and 38 add one bit to it,
    // and with either the file is listed again.
    EXPECT_EQ(FolderTreeFiles({m_tree.folder("P")}, "*.jpg", m_fileSystem, nullptr), expected);
}

const FileAttributeCase FileAttributeCases[] = {
    {"hidden_archive_34_skipped", 34, false},
    {"hidden_system_archive_38_listed", 38, true},
    {"hidden_read_only_archive_35_listed", 35, true},
    {"archive_32_listed", 32, true},
};
INSTANTIATE_NAMED_CASES(Table, WindowsFileAttributeTest, FileAttributeCases);

struct FolderAttributeCase
{
    const char* name;
    DWORD value;
    bool walked;
    // Why Wine cannot give the case, where it cannot.
    const char* wineGap = nullptr;
    // When true, P/S is a link to Elsewhere rather than a real folder.
    bool junction = false;
};

class WindowsFolderAttributeTest : public WindowsFileSystemTest,
                                   public ::testing::WithParamInterface<FolderAttributeCase>
{
};

TEST_P(WindowsFolderAttributeTest, OnlyTheExactProtectedValuesAreLeftAlone)
{
    const FolderAttributeCase& c = GetParam();
    // Cases without a gap run under Wine too.
    if (c.wineGap) {
        SKIP_UNDER_WINE(c.wineGap);
    }
    m_tree.createDir("Elsewhere/Below");
    m_tree.createDir("P/T");
    if (c.junction)
        m_tree.createLink("P/S", m_tree.path("Elsewhere"));
    else
        m_tree.createDir("P/S/Below");
    // The folder or link already carries the directory and reparse-point bits, so only the other
    // bits are set. For example, 1046 masked gives 6 and 54 gives 38.
    setAttributes("P/S", c.value & ~DWORD{FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT});
    // The value read back must include those built-in bits, so 1046 is only met when P/S really is
    // a reparse point.
    ASSERT_EQ(m_fileSystem.attributes(m_tree.path("P/S")), static_cast<int>(c.value));
    Names folders = {m_tree.folder("P")};
    // The walk appends the sub-folders it finds to folders.
    GetSubDirectories2016(folders, true, WalkServices{m_fileSystem, m_events, m_reporter});
    // The walked order lists both children of P before the child of P/S. A folder left alone takes
    // its whole content with it, including what a link would reach.
    const Names expected = c.walked ? Names{m_tree.folder("P"), m_tree.folder("P/S"), m_tree.folder("P/T"),
                                            m_tree.folder("P/S/Below")}
                                    : Names{m_tree.folder("P"), m_tree.folder("P/T")};
    EXPECT_EQ(folders, expected);
}

const FolderAttributeCase FolderAttributeCases[] = {
    {"system_hidden_folder_22_not_walked", 22, false},
    {"system_hidden_folder_link_1046_not_walked", 1046, false, WineGap::SymbolicLinks, true},
    {"system_hidden_archive_folder_54_walked", 54, true, WineGap::FolderArchiveBit},
    {"hidden_folder_18_walked", 18, true},
};
INSTANTIATE_NAMED_CASES(Table, WindowsFolderAttributeTest, FolderAttributeCases);

TEST_F(WindowsFileSystemTest, ADriveRootIsWalkedWhateverItsAttributes)
{
    // Only the bare drive root counts as a root folder; a real folder and a missing one below it
    // do not.
    EXPECT_TRUE(m_fileSystem.isRootFolder("C:\\"));
    EXPECT_FALSE(m_fileSystem.isRootFolder(m_tree.folder("")));
    EXPECT_FALSE(m_fileSystem.isRootFolder("C:\\no such folder\\"));
    Names folders = {"C:\\"};
    GetSubDirectories2016(folders, false, WalkServices{m_fileSystem, m_events, m_reporter});
    ASSERT_GT(folders.size(), 1u);
    for (std::size_t at = 1; at < folders.size(); ++at) {
        // A doubled backslash would show a separator added after the root's own trailing one.
        EXPECT_TRUE(folders[at].starts_with("C:\\") && folders[at].find("\\\\") == std::string::npos) << folders[at];
        EXPECT_EQ(std::count(folders[at].begin(), folders[at].end(), '\\'), 2) << folders[at];
    }
}

// --- the file tests ---

TEST_F(WindowsFileSystemTest, TheDriveRootIsAFolderAndAFileHeldOpenElsewhereIsAFile)
{
    EXPECT_TRUE(IsFolder("C:\\", m_fileSystem));
    EXPECT_FALSE(IsFile("C:\\", m_fileSystem));
    m_tree.createFile("held.jpg", "photo");
    // Share mode 0 makes every other open of the file fail while this handle lives, so the checks
    // below must get their answers despite that.
    const HANDLE held = CreateFileW(wide("held.jpg").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE) << "held without sharing, as a program that locks its file";
    EXPECT_TRUE(IsFile(m_tree.path("held.jpg"), m_fileSystem));
    EXPECT_FALSE(IsFolder(m_tree.path("held.jpg"), m_fileSystem));
    EXPECT_TRUE(m_fileSystem.modificationTimeReadable(m_tree.path("held.jpg")));
    CloseHandle(held);
}

TEST_F(WindowsFileSystemTest, NetworkPathsToNoServerAreNeitherFilesNorFolders)
{
    // No network answers for this server name. Each query below is expected to answer no rather
    // than throw; only ListFiles reports the failure, as a PlatformError.
    const std::string share = "\\\\tarvos-no-such-server\\photos";
    EXPECT_FALSE(IsFolder(share, m_fileSystem));
    EXPECT_FALSE(IsFile(share + "\\a.jpg", m_fileSystem));
    EXPECT_EQ(m_fileSystem.identity(share + "\\a.jpg"), std::nullopt);
    EXPECT_THROW(ListFiles(share, "*.*", m_fileSystem), PlatformError);
}

struct LongFormCase
{
    const char* name;
    const wchar_t* path;
    const wchar_t* longForm;
};

class WindowsLongPathFormTest : public ::testing::TestWithParam<LongFormCase>
{
};

TEST_P(WindowsLongPathFormTest, PutsAbsolutePathsInTheFormTheSystemTakesAsTheyStand)
{
    EXPECT_EQ(LongPathForm(GetParam().path), GetParam().longForm);
}

const LongFormCase LongFormCases[] = {
    {"drive", L"C:\\Pics\\a.jpg", L"\\\\?\\C:\\Pics\\a.jpg"},
    {"drive_root", L"C:\\", L"\\\\?\\C:\\"},
    {"network_share", L"\\\\server\\share\\a.jpg", L"\\\\?\\UNC\\server\\share\\a.jpg"},
    {"already_long", L"\\\\?\\C:\\Pics", L"\\\\?\\C:\\Pics"},
    {"device", L"\\\\.\\C:", L"\\\\.\\C:"},
};
INSTANTIATE_NAMED_CASES(Table, WindowsLongPathFormTest, LongFormCases);

// The system's search would also match "*.jpg" against the short names PHOTO~1.JPG and
// IMG_00~1.JPG of these two.
TEST_F(WindowsFileSystemTest, APatternMatchesLongNamesOnly)
{
    m_tree.createFile("Pics/a.jpg", "a photo");
    m_tree.createFile("Pics/photo.jpgx", "not a photo");
    m_tree.createFile("Pics/IMG_0001.JPG_original", "an editor's backup");
    m_tree.createFile("Pics/Long name of a photo.JPG", "a photo with a long name");
    // ListFiles returns bare names in listing order, each in its own letter case.
    EXPECT_EQ(ListFiles(m_tree.path("Pics"), "*.jpg", m_fileSystem), (Names{"a.jpg", "Long name of a photo.JPG"}));
}

TEST_F(WindowsFileSystemTest, PathsFromMaxPathOnTakeTheLongForm)
{
    EXPECT_EQ(WidePath("C:\\Pics\\a.jpg"), L"C:\\Pics\\a.jpg");
    std::string deep = "P";
    // Each round adds 26 characters. Starting from "P", 15 rounds reach 391 and the 16th reaches
    // 417, which is past MAX_PATH's 260 even before the tree's root is added.
    while (deep.size() < 400)
        deep += "/a-folder-with-a-long-name";
    m_tree.createFile(deep + "/photo.jpg", "deep photo");
    const std::string path = m_tree.path(deep + "/photo.jpg");
    EXPECT_EQ(WidePath(path).substr(0, 4), L"\\\\?\\");
    EXPECT_TRUE(IsFile(path, m_fileSystem));
    // Replacing is not allowed here. On success copyFile returns the new file's identity, which
    // the next line checks against the file itself.
    const auto copy = m_fileSystem.copyFile(path, path + ".copy", false, noPause);
    ASSERT_TRUE(copy);
    EXPECT_EQ(m_fileSystem.identity(path + ".copy"), copy);
    EXPECT_EQ(m_tree.read(deep + "/photo.jpg.copy"), "deep photo");
    EXPECT_EQ(ListFiles(m_tree.path(deep), "*.*", m_fileSystem), (Names{"photo.jpg", "photo.jpg.copy"}));
}

TEST_F(WindowsFileSystemTest, NamesLongerThanWindowsHoldsAreRefusedAsTooLong)
{
    // 256 characters plus .jpg makes 260, past the 255 characters NTFS allows for a single name.
    const std::string name = std::string(256, 'n') + ".jpg";
    try {
        m_fileSystem.entry(m_tree.path(name));
        FAIL() << "no error";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.cause(), PlatformError::Cause::NameTooLong);
        EXPECT_EQ(error.path(), m_tree.path(name));
    }
    // IsFile answers false for such a name instead of passing the error on.
    EXPECT_FALSE(IsFile(m_tree.path(name), m_fileSystem));
}

// --- errors ---

struct ErrorCase
{
    const char* name;
    DWORD code;
    int number;
    const char* description;
    PlatformError::Cause cause;
};

class WindowsErrorMappingTest : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(WindowsErrorMappingTest, MapsToTheProgramsErrorNumbersWithPathAndSystemText)
{
    const ErrorCase& c = GetParam();
    // Win32Error builds the error from a code and a path without throwing it. Even an unlisted
    // code such as ERROR_CRC must bring system text.
    const PlatformError error = Win32Error(c.code, "C:\\Pics\\a.jpg");
    EXPECT_EQ(error.number(), c.number);
    EXPECT_EQ(error.description(), c.description);
    EXPECT_EQ(error.cause(), c.cause);
    EXPECT_EQ(error.path(), "C:\\Pics\\a.jpg");
    EXPECT_FALSE(error.systemText().empty());
}

using Cause = PlatformError::Cause;
// Access denied and sharing violation share 70, and both disk-full codes share 61. Any code not
// listed falls to 75 with Cause::Other. The name-too-long code also gives 75 but keeps
// Cause::NameTooLong.
const ErrorCase ErrorCases[] = {
    {"file_not_found_53", ERROR_FILE_NOT_FOUND, 53, "File not found", Cause::NotFound},
    {"path_not_found_76", ERROR_PATH_NOT_FOUND, 76, "Path not found", Cause::NotFound},
    {"access_denied_70", ERROR_ACCESS_DENIED, 70, "Permission denied", Cause::PermissionDenied},
    {"sharing_violation_70", ERROR_SHARING_VIOLATION, 70, "Permission denied", Cause::PermissionDenied},
    {"disk_full_61", ERROR_DISK_FULL, 61, "Disk full", Cause::DiskFull},
    {"handle_disk_full_61", ERROR_HANDLE_DISK_FULL, 61, "Disk full", Cause::DiskFull},
    {"name_too_long_75", ERROR_FILENAME_EXCED_RANGE, 75, "Path/File access error", Cause::NameTooLong},
    {"anything_else_75", ERROR_CRC, 75, "Path/File access error", Cause::Other},
};
INSTANTIATE_NAMED_CASES(Table, WindowsErrorMappingTest, ErrorCases);

TEST_F(WindowsFileSystemTest, AFailingCallNamesItsPathAndTheSystemsText)
{
    try {
        m_fileSystem.attributes(m_tree.path("missing.jpg"));
        FAIL() << "no error";
    } catch (const PlatformError& error) {
        // A missing file raises FileNotFound, while a missing folder given to forEachSubFolder
        // raises PathNotFound; each error names the path it was given.
        EXPECT_EQ(error.number(), PlatformError::FileNotFound);
        EXPECT_EQ(error.path(), m_tree.path("missing.jpg"));
        EXPECT_FALSE(error.systemText().empty());
    }
    try {
        m_fileSystem.forEachSubFolder(m_tree.folder("missing"), [](const std::string&) {});
        FAIL() << "no error";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.number(), PlatformError::PathNotFound);
        EXPECT_EQ(error.path(), m_tree.folder("missing"));
    }
}

// --- identity, entries and the listing ---

TEST_F(WindowsFileSystemTest, OneFileHasOneIdentityWhateverTheLetterCase)
{
    m_tree.createFile("Pics/IMG_0001.JPG", "photo");
    m_tree.createFile("Pics/IMG_0002.JPG", "photo");
    const auto identity = m_fileSystem.identity(m_tree.path("Pics/IMG_0001.JPG"));
    ASSERT_TRUE(identity);
    // Letter case in any part of the path leaves the identity unchanged. The folder and path forms
    // of one folder give one identity.
    EXPECT_EQ(m_fileSystem.identity(m_tree.path("PICS/img_0001.jpg")), identity);
    EXPECT_NE(m_fileSystem.identity(m_tree.path("Pics/IMG_0002.JPG")), identity);
    EXPECT_EQ(m_fileSystem.identity(m_tree.folder("pics")), m_fileSystem.identity(m_tree.path("Pics")));
    // A missing file gives no identity rather than an error.
    EXPECT_EQ(m_fileSystem.identity(m_tree.path("Pics/missing.jpg")), std::nullopt);
}

TEST_F(WindowsFileSystemTest, AnEntryTellsWhatTheNameHolds)
{
    m_tree.createFile("photo.jpg", "twelve bytes");
    setModified("photo.jpg", 1'500'000'000);
    m_tree.createFile("locked.jpg");
    setAttributes("locked.jpg", FILE_ATTRIBUTE_READONLY);
    m_tree.createDir("folder");

    const auto photo = m_fileSystem.entry(m_tree.path("photo.jpg"));
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->kind, Entry::Kind::File);
    EXPECT_EQ(photo->identity, m_fileSystem.identity(m_tree.path("photo.jpg")));
    EXPECT_FALSE(photo->readOnly);
    // The content "twelve bytes" is 12 characters, so size counts bytes of content.
    EXPECT_EQ(photo->fingerprint.size, 12);
    EXPECT_EQ(photo->fingerprint.modifiedSeconds, 1'500'000'000);
    EXPECT_TRUE(m_fileSystem.entry(m_tree.path("locked.jpg"))->readOnly);
    EXPECT_EQ(m_fileSystem.entry(m_tree.path("folder"))->kind, Entry::Kind::Folder);
    EXPECT_EQ(m_fileSystem.entry(m_tree.path("missing.jpg")), std::nullopt);
    // A missing parent folder also gives no entry rather than an error.
    EXPECT_EQ(m_fileSystem.entry(m_tree.path("missing/photo.jpg")), std::nullopt);
    // A read-only file cannot be deleted on Windows, so the mark is cleared before the test ends.
    setAttributes("locked.jpg", FILE_ATTRIBUTE_NORMAL);
}

// NTFS keeps a file's times to 100 nanoseconds.
TEST_F(WindowsFileSystemTest, TheModificationTimeIsTheInstantToTheTickAndTheLocalClockThen)
{
    m_tree.createFile("photo.jpg");
    const HANDLE file = CreateFileW(wide("photo.jpg").c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Adds 1'234'567 ticks to the whole second. At 100 nanoseconds a tick, that is the 123'456'700
    // nanoseconds expected below.
    const auto ticks = static_cast<std::uint64_t>(1'500'000'000 + 11'644'473'600) * 10'000'000 + 1'234'567;
    const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
    CloseHandle(file);

    const std::optional<ModificationTime> modified = m_fileSystem.modificationTime(m_tree.path("photo.jpg"));
    ASSERT_TRUE(modified);
    EXPECT_EQ(modified->instant, (FileTime{1'500'000'000, 123'456'700}));
    // 2017-07-14 02:40:00 UTC, as a clock in a zone up to 14 hours away shows it.
    const int localMinutes = ((modified->local.day - 14) * 24 + modified->local.hour) * 60 + modified->local.minute;
    EXPECT_LE(std::abs(localMinutes - (2 * 60 + 40)), 14 * 60);
    // The local reading keeps the same sub-second part as the instant.
    EXPECT_EQ(modified->local.nanosecond, 123'456'700);
    EXPECT_EQ(m_fileSystem.modificationTime(m_tree.path("missing.jpg")), std::nullopt);
}

TEST_F(WindowsFileSystemTest, ALinkIsAnEntryOfItsOwn)
{
    SKIP_UNDER_WINE(WineGap::SymbolicLinks);
    m_tree.createFile("photo.jpg", "photo");
    m_tree.createLink("link.jpg", m_tree.path("photo.jpg"));
    const auto link = m_fileSystem.entry(m_tree.path("link.jpg"));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->kind, Entry::Kind::Link);
    // The entry describes the link itself, with an identity apart from the target's, while
    // identity() follows the link to the photo.
    EXPECT_NE(link->identity, m_fileSystem.identity(m_tree.path("photo.jpg")));
    EXPECT_EQ(m_fileSystem.identity(m_tree.path("link.jpg")), m_fileSystem.identity(m_tree.path("photo.jpg")));
}

// Names in several scripts and cases, created out of order: files and sub-folders come
// in the order NTFS keeps them, which is the listing order of the program's own rule.
TEST_F(WindowsFileSystemTest, TheListingComesInNameOrder)
{
    const Names ordered = {"a b.jpg",
                           "A.jpg",
                           "b.jpg",
                           "IMG_0001.JPG",
                           "img_0010.jpg",
                           "_x.jpg",
                           "\xC3\xA9t\xC3\xA9.jpg",                        // été
                           "\xC5\x81\xC3\xB3\x64\xC5\xBA.jpg",             // Łódź
                           "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0.jpg", // Москва
                           "\xE6\x9D\xB1\xE4\xBA\xAC.jpg",                 // 東京
                           "\xF0\x9F\x93\xB7.jpg"};                        // camera emoji
    // Created in reverse order, so the order of the listing cannot come from the order of
    // creation.
    for (auto name = ordered.rbegin(); name != ordered.rend(); ++name) {
        m_tree.createFile("Files/" + *name);
        m_tree.createDir("Folders/" + *name);
    }
    EXPECT_EQ(ListFiles(m_tree.folder("Files"), "*.*", m_fileSystem), ordered);
    Names folders;
    // Sub-folders arrive through a callback, one bare name at a time.
    m_fileSystem.forEachSubFolder(m_tree.folder("Folders"), [&](const std::string& name) { folders.push_back(name); });
    EXPECT_EQ(folders, ordered);
    // Ties NTFS's order to ListingOrderLess, so the program's own sort agrees with the listing on
    // these names.
    EXPECT_TRUE(std::is_sorted(ordered.begin(), ordered.end(), ListingOrderLess));
}

TEST_F(WindowsFileSystemTest, TheSystemsSearchMatchesThePatternWhateverTheCase)
{
    for (const char* name : {"a.JPG", "b.jpg", "c.jpeg", "d.Jpg.txt", "\xC3\xA9.jpg"})
        m_tree.createFile(std::string("P/") + name);
    m_tree.createDir("P/folder.jpg");
    // c.jpeg, d.Jpg.txt and folder.jpg are left out: the pattern must match the whole name, and
    // only files are listed.
    EXPECT_EQ(ListFiles(m_tree.folder("P"), "*.jpg", m_fileSystem), (Names{"a.JPG", "b.jpg", "\xC3\xA9.jpg"}));
    // ? also matches the single two-byte character of the last name, so it stands for one
    // character, not one byte.
    EXPECT_EQ(ListFiles(m_tree.folder("P"), "?.JPG", m_fileSystem), (Names{"a.JPG", "b.jpg", "\xC3\xA9.jpg"}));
    // No match gives an empty list, not an error.
    EXPECT_EQ(ListFiles(m_tree.folder("P"), "*.png", m_fileSystem), Names{});
}

// --- copies ---

TEST_F(WindowsFileSystemTest, ACopyHoldsTheContentAndTimeUnderTheNewNameAndNothingElseIsLeft)
{
    m_tree.createFile("IMG_0001.JPG", "photo one");
    setModified("IMG_0001.JPG", 1'500'000'000);
    m_tree.createFile("out/old.JPG", "an older and longer copy");
    // Replacing is allowed, and the copy's identity comes back.
    const auto copy = m_fileSystem.copyFile(m_tree.path("IMG_0001.JPG"), m_tree.path("out/Birthday-001.JPG"), true,
                                            noPause);
    ASSERT_TRUE(copy);
    EXPECT_EQ(m_fileSystem.identity(m_tree.path("out/Birthday-001.JPG")), copy);
    // The copy keeps the source's modification time.
    EXPECT_EQ(m_fileSystem.entry(m_tree.path("out/Birthday-001.JPG"))->fingerprint.modifiedSeconds, 1'500'000'000);
    EXPECT_EQ(m_fileSystem.attributes(m_tree.path("out/Birthday-001.JPG")), FileSystem::Archive)
        << "the temporary name's hidden mark is gone";
    // Copying over a longer file leaves exactly the new content, with nothing left of the old
    // tail.
    EXPECT_TRUE(m_fileSystem.copyFile(m_tree.path("IMG_0001.JPG"), m_tree.path("out/old.JPG"), true, noPause));
    EXPECT_EQ(m_tree.read("out/Birthday-001.JPG"), "photo one");
    EXPECT_EQ(m_tree.read("out/old.JPG"), "photo one");
    // Only the two final names remain, so no temporary file was left behind.
    EXPECT_EQ(m_tree.names("out"), (Names{"Birthday-001.JPG", "old.JPG"}));
}

TEST_F(WindowsFileSystemTest, ATakenNameGivesNoCopyWhenNothingMayBeReplaced)
{
    m_tree.createFile("a.jpg", "photo a");
    m_tree.createFile("out/taken.jpg", "another photo");
    // When replacing is not allowed, a taken name gives nullopt instead of an error, and the file
    // there keeps its content.
    EXPECT_EQ(m_fileSystem.copyFile(m_tree.path("a.jpg"), m_tree.path("out/taken.jpg"), false, noPause), std::nullopt);
    EXPECT_TRUE(m_fileSystem.copyFile(m_tree.path("a.jpg"), m_tree.path("out/free.jpg"), false, noPause));
    EXPECT_EQ(m_tree.read("out/taken.jpg"), "another photo");
    EXPECT_EQ(m_tree.read("out/free.jpg"), "photo a");
    EXPECT_EQ(m_tree.names("out"), (Names{"free.jpg", "taken.jpg"}));
}

TEST_F(WindowsFileSystemTest, AReadOnlyTargetIsLeftAndNamed)
{
    SKIP_UNDER_WINE(WineGap::ReadOnlyTarget);
    m_tree.createFile("a.jpg", "photo a");
    m_tree.createFile("out/kept.jpg", "a read-only photo");
    setAttributes("out/kept.jpg", FILE_ATTRIBUTE_READONLY);
    try {
        // The failure is PermissionDenied and names the target, not the source. The target keeps
        // its content and no temporary file is left beside it.
        m_fileSystem.copyFile(m_tree.path("a.jpg"), m_tree.path("out/kept.jpg"), true, noPause);
        ADD_FAILURE() << "no error";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.number(), PlatformError::PermissionDenied);
        EXPECT_EQ(error.path(), m_tree.path("out/kept.jpg"));
    }
    EXPECT_EQ(m_tree.read("out/kept.jpg"), "a read-only photo");
    EXPECT_EQ(m_tree.names("out"), Names{"kept.jpg"});
    // Cleared so the file can be deleted afterwards.
    setAttributes("out/kept.jpg", FILE_ATTRIBUTE_NORMAL);
}

struct CopyFaultCase
{
    const char* name;
    const char* source;
    const char* target;
    int number;
    PlatformError::Cause cause;
    // Chooses which of the two paths the error must name.
    bool atSource;
};

class WindowsCopyFaultTest : public WindowsFileSystemTest, public ::testing::WithParamInterface<CopyFaultCase>
{
};

TEST_P(WindowsCopyFaultTest, ThrowsTheMappedNumberForItsPathAndLeavesNothingBehind)
{
    m_tree.createFile("a.jpg", "a");
    m_tree.createDir("folder");
    const CopyFaultCase& c = GetParam();
    try {
        m_fileSystem.copyFile(m_tree.path(c.source), m_tree.path(c.target), true, noPause);
        ADD_FAILURE() << "no error";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.number(), c.number);
        EXPECT_EQ(error.cause(), c.cause);
        EXPECT_EQ(error.path(), m_tree.path(c.atSource ? c.source : c.target));
    }
    // Only what the test made is left: no temporary file and no partial target, at the top or
    // inside folder.
    EXPECT_EQ(m_tree.names(), (Names{"a.jpg", "folder"}));
    EXPECT_EQ(m_tree.names("folder"), Names{});
}

// A missing source or a folder given as source is reported against the source path. A missing
// folder or a folder given as target is reported against the target path. Both folder cases give
// 75 with Cause::IsAFolder.
const CopyFaultCase CopyFaultCases[] = {
    {"missing_source_53", "gone.jpg", "folder/b.jpg", 53, Cause::NotFound, true},
    {"missing_folder_76", "a.jpg", "gone/b.jpg", 76, Cause::NotFound, false},
    {"folder_as_source_75", "folder", "b.jpg", 75, Cause::IsAFolder, true},
    {"folder_as_target_75", "a.jpg", "folder", 75, Cause::IsAFolder, false},
};
INSTANTIATE_NAMED_CASES(Table, WindowsCopyFaultTest, CopyFaultCases);

// The i*7 term alone would repeat every 256 bytes; i/4093 shifts it every 4093 bytes. So byte 4093
// is (28651+1)&0xff = 236, where i*7 alone gives 235.
std::string Pattern(std::size_t size)
{
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>((i * 7 + i / 4093) & 0xff);
    return text;
}

// Between the parts of a long copy the window handles its events; the copy is hidden
// meanwhile, and a failure there leaves the earlier file and no temporary one.
TEST_F(WindowsFileSystemTest, ALongCopyPausesBetweenItsPartsUnderAHiddenName)
{
    SKIP_UNDER_WINE(WineGap::CopyProgress);
    // 9 MiB and 123 bytes, large enough that the copy is expected to pause between parts; the
    // check further down skips the test if it did not.
    m_tree.createFile("video.mp4", Pattern(9 * 1024 * 1024 + 123));
    m_tree.createFile("out/Birthday-001.mp4", "earlier copy");
    bool paused = false;
    Names hiddenWhilePaused;
    // The pause records which names in out are hidden at that moment, then throws DiskFull to stop
    // the copy partway.
    const auto pauseAndFail = [&] {
        paused = true;
        for (const std::string& name : m_tree.names("out")) {
            if (m_fileSystem.attributes(m_tree.path("out/" + name)) & FileSystem::Hidden)
                hiddenWhilePaused.push_back(name);
        }
        throw PlatformError::withNumber(PlatformError::DiskFull);
    };
    try {
        m_fileSystem.copyFile(m_tree.path("video.mp4"), m_tree.path("out/Birthday-001.mp4"), true, pauseAndFail);
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.number(), PlatformError::DiskFull);
    }
    // A file system that copies in one step never calls the pause, so there is nothing to check.
    if (!paused)
        GTEST_SKIP() << "the file system copied the file in one step";
    // Exactly one name was hidden during the pause, the temporary copy; the earlier
    // Birthday-001.mp4 was not.
    ASSERT_EQ(hiddenWhilePaused.size(), 1u);
    EXPECT_TRUE(hiddenWhilePaused[0].starts_with(".tarvos-")) << hiddenWhilePaused[0];
    // After the failure the earlier copy keeps its content and the temporary file is gone.
    EXPECT_EQ(m_tree.read("out/Birthday-001.mp4"), "earlier copy");
    EXPECT_EQ(m_tree.names("out"), Names{"Birthday-001.mp4"});
}

// Called only under the folder's lock, which every live run holds: what goes is what
// provably is a copy's hidden remains, by its exact name and its kind.
TEST_F(WindowsFileSystemTest, OnlyTheHiddenRemainsOfCopiesGo)
{
    m_tree.createFile(".tarvos-999999999-0123456789ab.tmp", "half a copy");
    m_tree.createFile(".tarvos-4000001-notes.tmp", "the user's own notes");
    m_tree.createDir(".tarvos-12-0123456789ab.tmp");
    setAttributes(".tarvos-999999999-0123456789ab.tmp", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    // The hidden, read-only file with a well-formed name goes. The notes file fails the name check
    // and the folder fails the kind check, so both stay.
    m_fileSystem.removeLeftovers(m_tree.root());
    EXPECT_EQ(m_tree.names(), (Names{".tarvos-12-0123456789ab.tmp", ".tarvos-4000001-notes.tmp"}));
}

// --- the run's own files ---

TEST_F(WindowsFileSystemTest, AJournalIsCreatedOnceGrowsThroughOneHandleAndIsReadBackWhole)
{
    const std::string journal = m_tree.path("Tarvos unfinished run.txt");
    // A journal that does not exist yet reads as Missing rather than raising an error.
    EXPECT_EQ(m_fileSystem.readOwnTextFile(journal, 1000).status, OwnTextFile::Status::Missing);
    {
        // createLog returns an owning handle, so the log stays open until the end of this block.
        const auto log = m_fileSystem.createLog(journal);
        log->append("wait\tone\n");
        EXPECT_EQ(m_fileSystem.readOwnTextFile(journal, 1000).text, "wait\tone\n") << "readable while it is open";
        log->append("placing\n");
        // flushToDisk accepts a folder as well as a file.
        m_fileSystem.flushToDisk(m_tree.root());
        m_fileSystem.flushToDisk(journal);
    }
    // createLog refuses a name that already exists, so a journal is created only once.
    EXPECT_THROW(m_fileSystem.createLog(journal), PlatformError);
    EXPECT_EQ(m_fileSystem.readOwnTextFile(journal, 1000).text, "wait\tone\nplacing\n");
    // The 17 bytes written exceed the limit of 5, so the read comes back Refused.
    EXPECT_EQ(m_fileSystem.readOwnTextFile(journal, 5).status, OwnTextFile::Status::Refused);
    m_fileSystem.removeFile(journal);
    EXPECT_EQ(m_tree.names(), Names{});
}

TEST_F(WindowsFileSystemTest, OneLockOnAFolderAtATimeAndNothingLeftOfIt)
{
    {
        // lockFolder returns an owning handle, or nullptr while another lock on that folder is
        // held.
        const auto held = m_fileSystem.lockFolder(m_tree.root());
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(m_fileSystem.lockFolder(m_tree.root()), nullptr);
    }
    // Releasing the first handle at the end of the block frees the folder for a new lock.
    EXPECT_NE(m_fileSystem.lockFolder(m_tree.root()), nullptr);
    // Locking leaves no file behind in the folder once the lock is released.
    EXPECT_EQ(m_tree.names(), Names{});
}

TEST_F(WindowsFileSystemTest, ContentIsComparedByItsBytes)
{
    m_tree.createFile("a.jpg", "photo one");
    m_tree.createFile("b.jpg", "photo one");
    m_tree.createFile("c.jpg", "photo two");
    EXPECT_TRUE(m_fileSystem.sameContent(m_tree.path("a.jpg"), m_tree.path("b.jpg")));
    EXPECT_FALSE(m_fileSystem.sameContent(m_tree.path("a.jpg"), m_tree.path("c.jpg")));
    // A missing file compares as unequal instead of raising an error.
    EXPECT_FALSE(m_fileSystem.sameContent(m_tree.path("a.jpg"), m_tree.path("missing.jpg")));
    // Equal bytes give equal digests, and these different contents give different ones.
    EXPECT_EQ(m_fileSystem.contentDigest(m_tree.path("a.jpg")), m_fileSystem.contentDigest(m_tree.path("b.jpg")));
    EXPECT_NE(m_fileSystem.contentDigest(m_tree.path("a.jpg")), m_fileSystem.contentDigest(m_tree.path("c.jpg")));
}

TEST_F(WindowsFileSystemTest, MovingOntoANameReplacesWhatItHeld)
{
    m_tree.createFile("waiting.jpg", "photo two");
    m_tree.createFile("Birthday-001.jpg", "photo one");
    const auto moved = m_fileSystem.identity(m_tree.path("waiting.jpg"));
    // moveOnto replaces the file at the target, and the moved file keeps its identity under the
    // new name.
    m_fileSystem.moveOnto(m_tree.path("waiting.jpg"), m_tree.path("Birthday-001.jpg"));
    EXPECT_EQ(m_tree.names(), Names{"Birthday-001.jpg"});
    EXPECT_EQ(m_fileSystem.identity(m_tree.path("Birthday-001.jpg")), moved);
    // The source name is gone, so removing it raises an error.
    EXPECT_THROW(m_fileSystem.removeFile(m_tree.path("waiting.jpg")), PlatformError);
}

// --- the rename run's guard on real files ---

class WindowsCopyBatchTest : public WindowsFileSystemTest
{
protected:
    std::vector<GuardItem> copy(const Names& sources, const Names& targets)
    {
        // The two callbacks give the number of sources and the source at a 1-based position; at
        // throws for a position out of range. They capture sources by reference, which stays valid
        // because batch ends with this call.
        CopyBatch batch(m_fileSystem, m_events,
                        {[&] { return static_cast<int>(sources.size()); },
                         [&](int position) { return sources.at(static_cast<std::size_t>(position) - 1); }});
        for (std::size_t at = 0; at < sources.size(); ++at)
            batch.CopyIfPossible(sources[at], targets[at]);
        batch.finish();
        return batch.items();
    }
};

// The same file under a new name that differs only in letter case: the photo is not
// copied onto itself but takes the spelling asked for.
TEST_F(WindowsCopyBatchTest, AFileCopiedOntoItselfThroughAnotherLetterCaseTakesThatSpelling)
{
    SKIP_UNDER_WINE(WineGap::CaseOnlyRename);
    m_tree.createFile("Album/Birthday-001.JPG", "the only photo");
    const auto before = m_fileSystem.identity(m_tree.path("Album/Birthday-001.JPG"));
    const auto outcomes = copy({m_tree.path("Album/Birthday-001.JPG")}, {m_tree.path("ALBUM/BIRTHDAY-001.jpg")});
    ASSERT_EQ(outcomes.size(), 1u);
    // InPlace means no copy is made: the file keeps its identity and only its name takes the
    // spelling asked for.
    EXPECT_EQ(outcomes[0].state, GuardItem::State::InPlace);
    EXPECT_EQ(m_tree.names("Album"), Names{"BIRTHDAY-001.jpg"});
    EXPECT_EQ(m_tree.read("Album/BIRTHDAY-001.jpg"), "the only photo");
    EXPECT_EQ(m_fileSystem.identity(m_tree.path("Album/BIRTHDAY-001.jpg")), before);
}

TEST_F(WindowsCopyBatchTest, AReadOnlyFileInTheDestinationIsLeftAndNamed)
{
    m_tree.createFile("Pics/IMG_0001.JPG", "new photo");
    m_tree.createFile("Party/Birthday-001.JPG", "kept photo");
    setAttributes("Party/Birthday-001.JPG", FILE_ATTRIBUTE_READONLY);
    const auto outcomes = copy({m_tree.path("Pics/IMG_0001.JPG")}, {m_tree.path("Party/Birthday-001.JPG")});
    ASSERT_EQ(outcomes.size(), 1u);
    // A read-only file in the way makes the item NotCopied with this reason, and that file keeps
    // its content.
    EXPECT_EQ(outcomes[0].state, GuardItem::State::NotCopied);
    EXPECT_EQ(outcomes[0].reason, "a read-only file of that name is in the destination");
    EXPECT_EQ(m_tree.read("Party/Birthday-001.JPG"), "kept photo");
    setAttributes("Party/Birthday-001.JPG", FILE_ATTRIBUTE_NORMAL);
}

// --- the sample record ---

TEST_F(WindowsFileSystemTest, ASampleRecordWithNamesInSeveralScriptsComesBackUnchanged)
{
    const Names names = {"caf\xC3\xA9.jpg", "it\xE2\x80\x99s.jpg", "\xC5\x81\xC3\xB3\x64\xC5\xBA.jpg",
                         "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0.jpg", "\xE6\x9D\xB1\xE4\xBA\xAC.jpg",
                         "\xF0\x9F\x93\xB7.jpg"};
    for (const std::string& name : names)
        m_tree.createFile("Program/Samples/" + name, "sample");
    const std::string record = SampleRecordText(m_tree.path("Program"), m_fileSystem);
    // The record holds only paths separated by backslashes.
    EXPECT_EQ(record.find('/'), std::string::npos) << record;
    // Scrambling and then unscrambling with the same key must give back the exact text, so every
    // multi-byte name survives the round trip.
    const Names paths = SampleRecordPaths(UnscrambleText(ScrambleText(record, SampleKey, m_events), SampleKey, m_events));
    ASSERT_EQ(paths.size(), names.size());
    for (const std::string& path : paths) {
        EXPECT_TRUE(path.starts_with(m_tree.path("Program/Samples") + "\\")) << path;
        EXPECT_TRUE(m_fileSystem.modificationTimeReadable(path)) << path;
        // The last part of each path must be one of the names created.
        EXPECT_NE(std::find(names.begin(), names.end(), path.substr(path.rfind('\\') + 1)), names.end()) << path;
    }
}

} // namespace
