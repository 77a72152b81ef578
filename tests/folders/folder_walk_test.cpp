/*
 * Tests GetSubDirectories2016, which extends a caller's folder list in place with the sub-folders
 * below each entry, appending them level by level across all given entries. Each test builds a
 * TempTree, and the fixture hands a FaultyFileSystem, a CountingPump and a RecordingReporter to
 * the walk through WalkServices. Through these, tests can make listings and attribute reads fail
 * and can check the reports made and how often events are pumped. Expected lists come from the
 * fixture's folders helper, so they carry the same folder form that TempTree::folder gives.
 * Parameter tables cover protected attribute values, failing attribute reads and unusual folder
 * names.
 */
#include "folders/folder_walk.h"

#include "platform/path_style.h"
#include "platform/platform_error.h"
#include "support/faulty_file_system.h"
#include "support/temp_tree.h"
#include "support/recording_reporter.h"
#include "support/wine_gaps.h"
#include "support/named_cases.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

using Folders = std::vector<std::string>;

// Counts each call the walk makes to process pending events, so a test can check how often the
// window is given time during the walk.
class CountingPump : public EventPump
{
public:
    void processPendingEvents() override { ++count; }
    int count = 0;
};

class FolderWalkTest : public ::testing::Test
{
protected:
    // Walks a copy of the given list and returns the list as the walk left it; recurse defaults to
    // true because most tests walk the whole tree.
    Folders walk(Folders folders, bool recurse = true)
    {
        GetSubDirectories2016(folders, recurse, WalkServices{m_fileSystem, m_events, m_reporter});
        return folders;
    }
    // Maps tree-relative names to folder paths in the same order, so an expectation compares
    // directly with the walk's result.
    Folders folders(std::initializer_list<const char*> relatives) const
    {
        Folders result;
        for (const char* relative : relatives)
            result.push_back(m_tree.folder(relative));
        return result;
    }
    // On disk where the file system keeps the value, else through the stand-in.
    void markAttributes(const std::string& relative, int value)
    {
        if (!m_tree.setDosAttributes(relative, value))
            m_fileSystem.setAttributes(m_tree.path(relative), value);
    }

    TempTree m_tree;
    FaultyFileSystem m_fileSystem;
    CountingPump m_events;
    RecordingReporter m_reporter;
};

TEST_F(FolderWalkTest, GivesTheTreeLevelByLevel)
{
    for (const char* folder : {"P/A/A1", "P/B/B1"})
        m_tree.createDir(folder);
    // Breadth first: both children of P come before either grandchild, and a clean walk makes no
    // report.
    EXPECT_EQ(walk(folders({"P"})), folders({"P", "P/A", "P/B", "P/A/A1", "P/B/B1"}));
    EXPECT_TRUE(m_reporter.reports.empty());
}

TEST_F(FolderWalkTest, WithoutRecurseOnlyTheFirstLevelIsAdded)
{
    for (const char* folder : {"P/A/A1", "P/B/B1"})
        m_tree.createDir(folder);
    EXPECT_EQ(walk(folders({"P"}), false), folders({"P", "P/A", "P/B"}));
}

TEST_F(FolderWalkTest, SeveralGivenFoldersKeepTheirOrderAndTheirLevelsInterleave)
{
    for (const char* folder : {"Q/Q1/Q2", "P/P1/P2"})
        m_tree.createDir(folder);
    // Each level spans all given entries, so Q's and P's children both come before either
    // grandchild, and the given order Q then P holds at every level.
    EXPECT_EQ(walk(folders({"Q", "P"})), folders({"Q", "P", "Q/Q1", "P/P1", "Q/Q1/Q2", "P/P1/P2"}));
}

// Created out of order, walked on the real file system: each folder's sub-folders come
// by name with letter case folded, level by level.
TEST_F(FolderWalkTest, SubFoldersComeInTheOrderWindowsListsAFolder)
{
    for (const char* folder : {"P/IMG_0010/Sub2", "P/IMG_0010/sub1", "P/IMG_0003", "P/img_0011", "P/IMG_0001",
                               "P/_x", "P/b"})
        m_tree.createDir(folder);
    Folders walked = folders({"P"});
    // The native file system is used instead of the fixture's faulty one, so the real listing
    // order is what gets checked.
    GetSubDirectories2016(walked, true, WalkServices{FileSystem::native(), m_events, m_reporter});
    // Folding to upper case puts "_x" last, because '_' sorts after every capital letter but would
    // sort before the small letters under lower-case folding; "b" folds to "B" and so comes before
    // the IMG names.
    EXPECT_EQ(walked, folders({"P", "P/b", "P/IMG_0001", "P/IMG_0003", "P/IMG_0010", "P/img_0011", "P/_x",
                               "P/IMG_0010/sub1", "P/IMG_0010/Sub2"}));
}

TEST_F(FolderWalkTest, AFolderWithoutSubFoldersStaysAlone)
{
    m_tree.createFile("P/photo.jpg");
    EXPECT_EQ(walk(folders({"P"})), folders({"P"}));
}

TEST_F(FolderWalkTest, FilesAndMissingEntriesAreNotWalked)
{
    m_tree.createFile("P/photo.jpg");
    // The file is given with a separator appended, as a folder path would be, next to a folder
    // that was never created.
    const Folders given = {m_tree.path("P/photo.jpg") + Separator(), m_tree.folder("gone")};
    EXPECT_EQ(walk(given), given) << "an entry that is no folder is passed over, not removed";
}

TEST_F(FolderWalkTest, TheWindowHandlesItsEventsWhileTheWalkGoesOn)
{
    m_tree.createDir("P/A");
    walk(folders({"P"}));
    // P opened, A read, A opened, A found: once each.
    EXPECT_EQ(m_events.count, 4);
}

// One row of the attribute table: the value set on P/S and whether P/S and its sub-folder are
// expected in the walk.
struct AttributeCase
{
    const char* name;
    int value;
    bool walked;
};

class FolderAttributeTest : public FolderWalkTest, public ::testing::WithParamInterface<AttributeCase>
{
};

TEST_P(FolderAttributeTest, OnlyTheExactProtectedValuesAreLeftAlone)
{
    const AttributeCase& c = GetParam();
    m_tree.createDir("P/S/Below");
    m_tree.createDir("P/T");
    markAttributes("P/S", c.value);
    // A protected P/S is left out together with P/S/Below, while its sibling P/T is still walked.
    const Folders expected = c.walked ? folders({"P", "P/S", "P/T", "P/S/Below"}) : folders({"P", "P/T"});
    EXPECT_EQ(walk(folders({"P"})), expected);
}

// Only exact values are left alone. 54 holds every bit of 22 plus the archive bit, and 1040 is
// 1046 without the hidden and system bits, yet both are walked; 18, hidden alone, is walked too.
const AttributeCase AttributeCases[] = {
    {"system_hidden_folder_22", 22, false},
    {"system_hidden_folder_link_1046", 1046, false},
    {"system_hidden_archive_folder_54", 54, true},
    {"user_made_folder_link_1040", 1040, true},
    {"hidden_folder_18", 18, true},
};
INSTANTIATE_NAMED_CASES(Table, FolderAttributeTest, AttributeCases);

TEST_F(FolderWalkTest, AGivenProtectedFolderIsNotWalkedButStaysInTheList)
{
    m_tree.createDir("P/A");
    // The given entry P has a protected value, so it is kept in the list, but P/A below it is
    // never reached.
    markAttributes("P", 22);
    EXPECT_EQ(walk(folders({"P"})), folders({"P"}));
}

TEST_F(FolderWalkTest, ADriveRootIsWalkedWhateverItsAttributes)
{
    m_tree.createDir("Drive/A/A1");
    m_tree.createDir("Drive/Mount/M1");
    // Both the given Drive and the nested Mount carry the protected value 22, but both are marked
    // as root folders, and the walk enters both.
    m_fileSystem.setAttributes(m_tree.path("Drive"), 22);
    m_fileSystem.setAttributes(m_tree.path("Drive/Mount"), 22);
    m_fileSystem.markRootFolder(m_tree.path("Drive"));
    m_fileSystem.markRootFolder(m_tree.path("Drive/Mount"));
    EXPECT_EQ(walk(folders({"Drive"})), folders({"Drive", "Drive/A", "Drive/Mount", "Drive/A/A1", "Drive/Mount/M1"}));
}

TEST_F(FolderWalkTest, ARefusedFolderVanishesWithEverythingBelowWhileItsSiblingsAreWalked)
{
    for (const char* folder : {"P/A/A1", "P/B/B1", "P/C/C1"})
        m_tree.createDir(folder);
    // Permission is refused on two of three siblings: A and C disappear together with A1 and C1, B
    // is walked, and nothing is reported.
    m_fileSystem.refuseListing(m_tree.path("P/A"), PlatformError::PermissionDenied);
    m_fileSystem.refuseListing(m_tree.path("P/C"), PlatformError::PermissionDenied);
    EXPECT_EQ(walk(folders({"P"})), folders({"P", "P/B", "P/B/B1"}));
    EXPECT_TRUE(m_reporter.reports.empty());
}

TEST_F(FolderWalkTest, AGivenFolderWhoseListingFailsLeavesTheCallersList)
{
    m_tree.createDir("P/A");
    m_tree.createDir("Q/B");
    // PathNotFound on a given folder removes it from the caller's list, and Q after it is still
    // walked.
    m_fileSystem.refuseListing(m_tree.path("P"), PlatformError::PathNotFound);
    EXPECT_EQ(walk(folders({"P", "Q"})), folders({"Q", "Q/B"}));
}

TEST_F(FolderWalkTest, OnlyTheFirstOfTwoEqualEntriesGoesWithARefusedListing)
{
    m_tree.createDir("P");
    m_fileSystem.refuseListing(m_tree.path("P"), PlatformError::PermissionDenied);
    // Both copies of P are removed, each by its own refused listing, which leaves an empty list.
    EXPECT_EQ(walk(folders({"P", "P"})), Folders{}) << "each entry is treated by the rule in turn";
}

TEST_F(FolderWalkTest, AnyOtherListingFailureKeepsTheFolderWithoutItsSubFolders)
{
    m_tree.createDir("P/A/A1");
    // PathFileAccess, unlike PermissionDenied or PathNotFound, keeps P/A in the list; only A1
    // below it is lost, and no report is made.
    m_fileSystem.refuseListing(m_tree.path("P/A"), PlatformError::PathFileAccess);
    EXPECT_EQ(walk(folders({"P"})), folders({"P", "P/A"}));
    EXPECT_TRUE(m_reporter.reports.empty());
}

// One row of the report table: whether the walk recurses, the step the reporter must record, and
// the expected list.
struct ReportCase
{
    const char* name;
    bool recurse;
    int step;
    std::initializer_list<const char*> expected;
};

class WalkReportTest : public FolderWalkTest, public ::testing::WithParamInterface<ReportCase>
{
};

// A failing attribute read is reported with the walk's own location, and the walk goes
// on. Where the folder is about to be entered, it is passed over: it stays in the list
// but nothing below it is reached. Where it is about to be taken into the caller's list
// (without entering it, the walk given no recursion), the test counts as passed and the
// folder is taken.
TEST_P(WalkReportTest, AFailingAttributeReadIsReportedAndTheWalkGoesOn)
{
    const ReportCase& c = GetParam();
    m_tree.createDir("P/A/A1");
    m_tree.createDir("P/B/B1");
    // Fails an attribute read of P/A with PathFileAccess, whose description the reporter must then
    // hold.
    m_fileSystem.failAttributeRead(m_tree.path("P/A"), 1, PlatformError::PathFileAccess);
    // With recursion, P/A stays but A1 is not reached while B1 is; without recursion, P/A is taken
    // just like B.
    EXPECT_EQ(walk(folders({"P"}), c.recurse), folders(c.expected));
    ASSERT_EQ(m_reporter.reports.size(), 1u);
    EXPECT_EQ(m_reporter.reports[0].description, "Path/File access error");
    // The location text must match exactly, trailing space included.
    EXPECT_EQ(m_reporter.reports[0].location, "in DovrinTitle2021/08/31.AddFolder.GetSubDirectories2016 ");
    EXPECT_EQ(m_reporter.reports[0].step, c.step);
}

// A sub-folder's attributes are read for the protection test when it is opened, then for
// the same test when it is taken into the caller's list.
const ReportCase ReportCases[] = {
    {"when_opened_it_is_passed_over", true, 116, {"P", "P/A", "P/B", "P/B/B1"}},
    {"when_taken_it_is_taken", false, 158, {"P", "P/A", "P/B"}},
};
INSTANTIATE_NAMED_CASES(Table, WalkReportTest, ReportCases);

TEST_F(FolderWalkTest, AGivenFolderWhoseAttributesCannotBeReadIsReportedAndNotWalked)
{
    m_tree.createDir("P/A");
    m_tree.createDir("Q/B");
    m_fileSystem.failAttributeRead(m_tree.path("P"), 1, PlatformError::PathFileAccess);
    // P stays in the list and is not entered; Q and its child Q/B follow unaffected.
    EXPECT_EQ(walk(folders({"P", "Q"})), folders({"P", "Q", "Q/B"}));
    ASSERT_EQ(m_reporter.reports.size(), 1u);
    // This is the same step that is reported when a sub-folder's read fails as it is opened, so a
    // given folder passes through the same check.
    EXPECT_EQ(m_reporter.reports[0].step, 116);
}

// Names in any script are opened as Unicode: none is skipped, nor anything below it.
TEST_F(FolderWalkTest, NamesInAnyScriptAreWalkedWithEverythingBelowThem)
{
    // In listing order: by UTF-16 unit after folding to upper case.
    const std::string names[] = {"it\xE2\x80\x99s",                                // it’s
                                 "\xC5\x81\xC3\xB3\x64\xC5\xBA",                     // Łódź
                                 "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0", // Москва
                                 "\xE2\x82\xAC" "uro",                              // €uro
                                 "\xE6\x9D\xB1\xE4\xBA\xAC",                         // 東京
                                 "\xF0\x9F\x93\xB7"};                               // camera emoji
    // The expectation is built level by level: first every name's folder in array order, then
    // every name's below folder.
    Folders expected = folders({"P"});
    for (const std::string& name : names) {
        m_tree.createDir("P/" + name + "/below");
        expected.push_back(m_tree.folder("P/" + name));
    }
    for (const std::string& name : names)
        expected.push_back(m_tree.folder("P/" + name + "/below"));
    // No report is expected, so no name in any script failed to open.
    EXPECT_EQ(walk(folders({"P"})), expected);
    EXPECT_TRUE(m_reporter.reports.empty());
}

TEST_F(FolderWalkTest, ALinkBackToAnAncestorIsNotFollowed)
{
    SKIP_UNDER_WINE(WineGap::SymbolicLinks);
    m_tree.createDir("P/A/A1");
    // A1/up points back to P and A/self points to A itself; neither is followed, so each real
    // folder appears once.
    m_tree.createLink("P/A/A1/up", m_tree.path("P"));
    m_tree.createLink("P/A/self", ".");
    EXPECT_EQ(walk(folders({"P"})), folders({"P", "P/A", "P/A/A1"}));
}

TEST_F(FolderWalkTest, AGivenLinkIsWalkedButNotItsWayBackToItself)
{
    SKIP_UNDER_WINE(WineGap::SymbolicLinks);
    m_tree.createDir("P/A");
    m_tree.createLink("P/back", m_tree.path("P"));
    // The given entry is the link itself. Its child A is walked under the link's path, but
    // P/back/back, which leads to the same folder, is not.
    EXPECT_EQ(walk(folders({"P/back"})), folders({"P/back", "P/back/A"}));
}

TEST_F(FolderWalkTest, ALinkToAFolderElsewhereIsFollowed)
{
    SKIP_UNDER_WINE(WineGap::SymbolicLinks);
    m_tree.createDir("P/A");
    m_tree.createDir("Elsewhere/E1");
    // The link leads outside the walked tree, so it is followed and its sub-folder is listed under
    // the link's path.
    m_tree.createLink("P/A/there", m_tree.path("Elsewhere"));
    EXPECT_EQ(walk(folders({"P"})), folders({"P", "P/A", "P/A/there", "P/A/there/E1"}));
}

TEST_F(FolderWalkTest, TreesDeeperThanTheWindowsPathLimitAreWalkedWhole)
{
    std::string deep = "P";
    // Each level adds 32 characters, or 33 from level 10 on. The relative path alone therefore
    // reaches 981 characters (1 + 10 × 32 + 20 × 33) before the tree's own location is added.
    for (int level = 0; level < 30; ++level)
        deep += "/level-" + std::to_string(level) + "-with-a-long-folder-name";
    m_tree.createDir(deep);
    const Folders walked = walk(folders({"P"}));
    // P plus the 30 levels, each of them a single folder.
    ASSERT_EQ(walked.size(), 31u);
    EXPECT_EQ(walked.back(), m_tree.folder(deep));
    EXPECT_GT(walked.back().size(), 1000u);
}

// One folder name to create under P, with whether only POSIX systems can hold it.
struct NameCase
{
    const char* name;
    const char* folder;
    // Windows holds no name with "?", a control character below 32 or bytes that are
    // no text; POSIX systems hold them all.
    bool posixOnly;
};

class FolderNameTest : public FolderWalkTest, public ::testing::WithParamInterface<NameCase>
{
};

// A folder is walked into whatever characters its name holds, with everything below it.
TEST_P(FolderNameTest, IsWalkedWithEverythingBelowIt)
{
    // Runs on Windows-style systems skip the names that only POSIX file systems can hold.
    if (GetParam().posixOnly && NativePathStyle != PathStyle::Posix)
        GTEST_SKIP() << "no such name on Windows";
    const std::string folder = std::string("P/") + GetParam().folder;
    m_tree.createDir(folder + "/below");
    // folders takes C strings, hence the c_str calls; the temporary strings live until the full
    // expression ends.
    EXPECT_EQ(walk(folders({"P"})), folders({"P", folder.c_str(), (folder + "/below").c_str()}));
    EXPECT_TRUE(m_reporter.reports.empty());
}

const NameCase NameCases[] = {
    {"no_break_space", "a\xC2\xA0" "b", false},
    {"delete_127", "delete\x7F", false},
    {"c1_control_133", "c1\xC2\x85" "control", false},
    {"c1_control_159", "a\xC2\x9F", false},
    {"question_mark", "what?", true},
    {"tab", "tab\tname", true},
    {"unit_separator_31", "a\x1F", true},
    {"newline", "two\nlines", true},
    {"byte_that_is_no_utf8", "bad\xFF" "byte", true},
    {"cut_utf8_sequence", "a\xC3", true},
    {"surrogate_written_in_utf8", "a\xED\xA0\x80", true},
};
INSTANTIATE_NAMED_CASES(Table, FolderNameTest, NameCases);

} // namespace
