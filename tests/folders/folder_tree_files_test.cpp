/*
 * Tests FolderTreeFiles. It takes a list of folders and a file pattern, and lists each folder's
 * matching files through a file system, in the order the folders are given. It skips tilde names
 * and files whose attributes mark them to be left out. Failures go to an optional ErrorTrap. With
 * a trap, a folder that cannot be listed is reported and skipped, and a file whose attributes
 * cannot be read is reported and kept. Without a trap both are skipped without a report.
 */
#include "folders/folder_tree_files.h"

#include "common/error_trap.h"
#include "platform/path_style.h"
#include "platform/platform_error.h"
#include "support/faulty_file_system.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

using namespace tarvos;

namespace {

using Paths = std::vector<std::string>;

struct Report
{
    std::string location;
    int step;
};

// Keeps only the location and step of each report and drops the message text.
class RecordingReporter : public ErrorReporter
{
public:
    void reportError(const std::string&, const std::string& location, int step) override
    {
        reports.push_back({location, step});
    }
    std::vector<Report> reports;
};

class FolderTreeFilesTest : public ::testing::Test
{
protected:
    void markAttributes(const std::string& relative, int value)
    {
        // Where the real file cannot carry these attributes, the faulty file system reports the
        // value for that path instead.
        if (!m_tree.setDosAttributes(relative, value))
            m_fileSystem.setAttributes(m_tree.path(relative), value);
    }
    Paths files(const Paths& folders, const std::string& pattern, bool withTrap = true)
    {
        // A null trap means failures are not reported.
        return FolderTreeFiles(folders, pattern, m_fileSystem, withTrap ? &m_trap : nullptr);
    }

    TempTree m_tree;
    FaultyFileSystem m_fileSystem;
    RecordingReporter m_reporter;
    // The three names, joined by dots after "in ", make up the reported location.
    ErrorTrap m_trap{m_reporter, "Tarvos2021/08/31", "Form1", "PushButton3_Click"};
};

TEST_F(FolderTreeFilesTest, AddsFolderByFolderInTheListsOrder)
{
    for (const char* file : {"P/b.jpg", "P/a.jpg", "P/B/c.jpg", "P/A/d.JPG", "P/A/e.png"})
        m_tree.createFile(file);
    // Folders are given in the order P, P/B, P/A, and the result follows that order rather than
    // name order. Inside P, a.jpg comes before b.jpg.
    const Paths folders = {m_tree.folder("P"), m_tree.folder("P/B"), m_tree.folder("P/A")};
    // d.JPG matches *.jpg regardless of case, and e.png does not.
    EXPECT_EQ(files(folders, "*.jpg"),
              (Paths{m_tree.path("P/a.jpg"), m_tree.path("P/b.jpg"), m_tree.path("P/B/c.jpg"), m_tree.path("P/A/d.JPG")}));
}

TEST_F(FolderTreeFilesTest, SkipsTildeNamesAndFilesThatAreOnlyHiddenAndArchived)
{
    for (const char* file : {"P/~temp.jpg", "P/hidden-archive.jpg", "P/hidden-system-archive.jpg",
                             "P/hidden-only.jpg", "P/read-only.jpg", "P/plain.jpg", "P/.dot.jpg"})
        m_tree.createFile(file);
    markAttributes("P/hidden-archive.jpg", 34);
    markAttributes("P/hidden-system-archive.jpg", 38);
    markAttributes("P/hidden-only.jpg", 2);
    markAttributes("P/read-only.jpg", 33);
    Paths expected = {m_tree.path("P/hidden-only.jpg"), m_tree.path("P/hidden-system-archive.jpg"),
                      m_tree.path("P/plain.jpg"), m_tree.path("P/read-only.jpg")};
    // A dot-file is hidden on POSIX systems, and being archived too, it is skipped;
    // on Windows the dot is part of a plain name.
    if (NativePathStyle == PathStyle::Windows)
        expected.insert(expected.begin(), m_tree.path("P/.dot.jpg"));
    EXPECT_EQ(files({m_tree.folder("P")}, "*.*"), expected);
}

TEST_F(FolderTreeFilesTest, PathsAreCleanedWhenTheFolderEndsInADoubledSeparator)
{
    m_tree.createFile("P/a.jpg");
    // A folder ending in two separators must still give paths with a single separator.
    EXPECT_EQ(files({m_tree.path("P") + Separator() + Separator()}, "*.*"), (Paths{m_tree.path("P/a.jpg")}));
}

TEST_F(FolderTreeFilesTest, AFolderThatCannotBeListedIsReportedAndTheNextOneAdded)
{
    m_tree.createFile("P/a.jpg");
    m_tree.createFile("Q/b.jpg");
    m_fileSystem.refuseListing(m_tree.path("P"), PlatformError::PermissionDenied);
    EXPECT_EQ(files({m_tree.folder("P"), m_tree.folder("Q")}, "*.*"), (Paths{m_tree.path("Q/b.jpg")}));
    ASSERT_EQ(m_reporter.reports.size(), 1u);
    EXPECT_EQ(m_reporter.reports[0].location, "in Tarvos2021/08/31.Form1.PushButton3_Click ");
    // Step 120 marks the listing failure; an attribute failure reports 128, as the next test
    // shows.
    EXPECT_EQ(m_reporter.reports[0].step, 120);
}

TEST_F(FolderTreeFilesTest, WithoutATrapAFolderThatCannotBeListedIsSkippedSilently)
{
    m_tree.createFile("P/a.jpg");
    m_tree.createFile("Q/b.jpg");
    m_fileSystem.refuseListing(m_tree.path("P"), PlatformError::PermissionDenied);
    EXPECT_EQ(files({m_tree.folder("P"), m_tree.folder("Q")}, "*.*", false), (Paths{m_tree.path("Q/b.jpg")}));
    EXPECT_TRUE(m_reporter.reports.empty());
}

// A failing attribute read is a failing test: reported, and the file added as if it passed.
TEST_F(FolderTreeFilesTest, AFileWhoseAttributesCannotBeReadIsReportedAndAdded)
{
    m_tree.createFile("P/a.jpg");
    m_fileSystem.failAttributeRead(m_tree.path("P/a.jpg"), 1, PlatformError::PathFileAccess);
    // The file whose attribute read failed is still in the result.
    EXPECT_EQ(files({m_tree.folder("P")}, "*.*"), (Paths{m_tree.path("P/a.jpg")}));
    ASSERT_EQ(m_reporter.reports.size(), 1u);
    EXPECT_EQ(m_reporter.reports[0].step, 128);
}

TEST_F(FolderTreeFilesTest, WithoutATrapAFileWhoseAttributesCannotBeReadIsSkipped)
{
    m_tree.createFile("P/a.jpg");
    m_tree.createFile("P/b.jpg");
    m_fileSystem.failAttributeRead(m_tree.path("P/a.jpg"), 1, PlatformError::PathFileAccess);
    // Without a trap the file whose attribute read failed is left out, while b.jpg is still
    // listed.
    EXPECT_EQ(files({m_tree.folder("P")}, "*.*", false), (Paths{m_tree.path("P/b.jpg")}));
}

} // namespace
