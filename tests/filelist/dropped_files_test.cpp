/*
 * Tests DroppedFiles, which turns one dropped path into the files to add. A file, or a path naming
 * nothing, is kept as dropped. A folder is walked level by level, leaving out tilde names and
 * files marked only Hidden and Archive. The walk runs on a FaultyFileSystem that fakes attributes
 * and refuses listings, and the tests check the counts of CountingPump and CountingReporter.
 */
#include "filelist/dropped_files.h"

#include "platform/path_style.h"
#include "platform/platform_error.h"
#include "support/faulty_file_system.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tarvos;

namespace {

using Paths = std::vector<std::string>;

class CountingReporter : public ErrorReporter
{
public:
    // Counts reports only; the text and the step are dropped.
    void reportError(const std::string&, const std::string&, int) override { ++count; }
    int count = 0;
};

class CountingPump : public EventPump
{
public:
    // Counts how often the walk lets the window handle its events.
    void processPendingEvents() override { ++count; }
    int count = 0;
};

class DroppedFilesTest : public ::testing::Test
{
protected:
    // Every call shares the fixture's file system, pump and reporter, so the counts add up across
    // calls in one test.
    Paths dropped(const std::string& path) { return DroppedFiles(path, WalkServices{m_fileSystem, m_events, m_reporter}); }
    Paths paths(std::initializer_list<const char*> relatives) const
    {
        Paths result;
        for (const char* relative : relatives)
            result.push_back(m_tree.path(relative));
        return result;
    }

    TempTree m_tree;
    FaultyFileSystem m_fileSystem;
    CountingPump m_events;
    CountingReporter m_reporter;
};

TEST_F(DroppedFilesTest, AFileOfAnyKindIsItselfAsDropped)
{
    m_tree.createFile("notes");
    m_tree.createFile("letter.docx");
    m_tree.createFile(".profile");
    EXPECT_EQ(dropped(m_tree.path("notes")), paths({"notes"}));
    EXPECT_EQ(dropped(m_tree.path("letter.docx")), paths({"letter.docx"}));
    EXPECT_EQ(dropped(m_tree.path(".profile")), paths({".profile"})) << "a dropped file's attributes are not looked at";
    // Two separators in a row; the path still comes back unchanged.
    const std::string doubled = m_tree.root() + Separator() + Separator() + "letter.docx";
    EXPECT_EQ(dropped(doubled), Paths{doubled}) << "not cleaned";
}

TEST_F(DroppedFilesTest, APathThatNamesNothingIsListedAsDropped)
{
    EXPECT_EQ(dropped(m_tree.path("gone.jpg")), paths({"gone.jpg"}));
}

// Folder by folder in the walk's order: the folder itself, then each level below it.
TEST_F(DroppedFilesTest, AFolderBringsItsWholeTreeLevelByLevel)
{
    for (const char* file : {"P/b.jpg", "P/a.txt", "P/A/c", "P/A/A1/d.JPG", "P/B/e.png"})
        m_tree.createFile(file);
    // P's own files come in name order, then the files of A and B, then A1 one level further down.
    EXPECT_EQ(dropped(m_tree.path("P")), paths({"P/a.txt", "P/b.jpg", "P/A/c", "P/B/e.png", "P/A/A1/d.JPG"}));
    EXPECT_GT(m_events.count, 0) << "the window stays responsive during the walk";
    EXPECT_EQ(m_reporter.count, 0);
}

// No folder below is passed over for the characters in its name.
TEST_F(DroppedFilesTest, FoldersNamedWithAnyCharactersBringTheirFiles)
{
    // Names with control bytes are made on every platform; the rest are made only where paths
    // follow POSIX rules.
    std::vector<std::string> files = {"P/delete\x7F/a.jpg", "P/c1\xC2\x85/b.jpg"};
    if (NativePathStyle == PathStyle::Posix)
        files.insert(files.end(), {"P/what?/wo ist das.jpg", "P/tab\tname/c.jpg", "P/bad\xFF/d.jpg"});
    for (const std::string& file : files)
        m_tree.createFile(file);
    Paths found = dropped(m_tree.path("P"));
    // Both lists are sorted, so only membership is checked and not the walk's order.
    std::sort(found.begin(), found.end());
    Paths expected;
    for (const std::string& file : files)
        expected.push_back(m_tree.path(file));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

TEST_F(DroppedFilesTest, AFolderHandedOnWithItsSeparatorIsWalkedTheSame)
{
    m_tree.createFile("P/a.jpg");
    m_tree.createFile("P/A/b.jpg");
    EXPECT_EQ(dropped(m_tree.folder("P")), paths({"P/a.jpg", "P/A/b.jpg"}));
}

TEST_F(DroppedFilesTest, TildeNamesAndFilesOnlyHiddenAndArchivedAreLeftOut)
{
    for (const char* file : {"P/~lock.doc", "P/A/~$draft.docx", "P/hidden-archive.jpg", "P/hidden-readonly.jpg",
                             "P/hidden-system-archive.jpg", "P/plain.jpg"})
        m_tree.createFile(file);
    // Hidden plus Archive alone leaves a file out; adding ReadOnly or System keeps it, as the
    // expected list shows.
    m_fileSystem.setAttributes(m_tree.path("P/hidden-archive.jpg"), FileSystem::Hidden | FileSystem::Archive);
    m_fileSystem.setAttributes(m_tree.path("P/hidden-readonly.jpg"),
                               FileSystem::Hidden | FileSystem::Archive | FileSystem::ReadOnly);
    m_fileSystem.setAttributes(m_tree.path("P/hidden-system-archive.jpg"),
                               FileSystem::Hidden | FileSystem::System | FileSystem::Archive);
    EXPECT_EQ(dropped(m_tree.path("P")),
              paths({"P/hidden-readonly.jpg", "P/hidden-system-archive.jpg", "P/plain.jpg"}));
}

TEST_F(DroppedFilesTest, AFolderThatMayNotBeListedBringsNothing)
{
    m_tree.createFile("P/a.jpg");
    m_tree.createFile("P/Locked/b.jpg");
    // Listing Locked fails with PermissionDenied, so its file is missing, yet no error is
    // reported.
    m_fileSystem.refuseListing(m_tree.path("P/Locked"), PlatformError::PermissionDenied);
    EXPECT_EQ(dropped(m_tree.path("P")), paths({"P/a.jpg"}));
    EXPECT_EQ(m_reporter.count, 0);
}

} // namespace
