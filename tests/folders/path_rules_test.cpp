/*
 * Tests two groups of path rules. CleanPath halves runs of separators in a single pass; a Windows
 * path ends up with exactly two leading separators and a POSIX path with one. IsFile and IsFolder
 * classify the paths of a small temporary tree, following links, while another handle holds one
 * file open for reading and writing.
 */
#include "folders/path_rules.h"
#include "support/named_cases.h"
#include "support/temp_tree.h"
#include "support/wine_gaps.h"

#include <gtest/gtest.h>

#include <fstream>

#ifdef _WIN32
#include "platform/windows/windows_path.h"
#include <windows.h>
#endif

using namespace tarvos;

namespace {

using named_cases::PrintTo;

struct CleanCase
{
    const char* name;
    const char* path;
    PathStyle style;
    const char* expected;
};


class CleanPathTest : public ::testing::TestWithParam<CleanCase>
{
};

TEST_P(CleanPathTest, CollapsesDoubledSeparators)
{
    const CleanCase& c = GetParam();
    EXPECT_EQ(CleanPath(c.path, c.style), c.expected);
}

constexpr PathStyle Win = PathStyle::Windows;
constexpr PathStyle Posix = PathStyle::Posix;

// Runs are halved in one pass: four backslashes become two, and three become two (one pair plus
// the one left over). A Windows path ends with two leading backslashes whether it starts with one,
// three or four, while POSIX keeps one; in source each backslash is written twice.
const CleanCase CleanCases[] = {
    {"drive_root_join", "D:\\\\Birthday-001.JPG", Win, "D:\\Birthday-001.JPG"},
    {"four_become_two_then_one_pass", "D:\\Party\\\\\\\\a.jpg", Win, "D:\\Party\\\\a.jpg"},
    {"three_become_two", "D:\\Party\\\\\\a.jpg", Win, "D:\\Party\\\\a.jpg"},
    {"network_path_keeps_two_leading", "\\\\\\\\server\\share\\\\a.jpg", Win, "\\\\server\\share\\a.jpg"},
    {"one_leading_gains_a_second", "\\a.jpg", Win, "\\\\a.jpg"},
    {"empty", "", Win, ""},
    {"single_separators_untouched", "D:\\Party\\a.jpg", Win, "D:\\Party\\a.jpg"},
    {"only_separators", "\\\\\\", Win, "\\\\"},
    {"posix_join", "/home/ann//a.jpg", Posix, "/home/ann/a.jpg"},
    {"posix_one_leading_kept", "//home/a", Posix, "/home/a"},
    {"posix_three_become_two", "/a///b", Posix, "/a//b"},
    {"posix_root_join", "//a.jpg", Posix, "/a.jpg"},
};
INSTANTIATE_NAMED_CASES(Table, CleanPathTest, CleanCases);

// A destination with a trailing separator, joined with one more separator, comes out the same as
// the destination without it.
TEST(CleanPath, DestinationWithAndWithoutTrailingSeparatorGiveTheSameTarget)
{
    EXPECT_EQ(CleanPath(std::string("D:\\Party\\") + "\\" + "a.jpg", Win),
              CleanPath(std::string("D:\\Party") + "\\" + "a.jpg", Win));
    EXPECT_EQ(CleanPath(std::string("/srv/party/") + "/" + "a.jpg", Posix),
              CleanPath(std::string("/srv/party") + "/" + "a.jpg", Posix));
}

// Paths of a small tree: "" and the system's root folder are taken as they stand;
// anything else lies inside the tree.
struct FileTestCase
{
    const char* name;
    const char* path;
    bool isFile;
    bool isFolder;
    bool throughLink = false;
};

// Rows naming this root are passed through unchanged by path() instead of being placed inside the
// tree.
const char* const SystemRoot = NativePathStyle == PathStyle::Windows ? "C:\\" : "/";

// Held open for reading and writing by another handle, as by a photo editor.
class OpenElsewhere
{
public:
    // The Windows handle shares only reading and writing, so IsFile and IsFolder must get their
    // answer without asking for more access than that.
    explicit OpenElsewhere(const std::string& path)
#ifdef _WIN32
        : m_handle(CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr))
    {
    }
    ~OpenElsewhere() { CloseHandle(m_handle); }
    bool isOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
#else
        : m_file(path, std::ios::in | std::ios::out | std::ios::binary)
    {
    }
    bool isOpen() const { return m_file.is_open(); }

private:
    std::fstream m_file;
#endif
};

class FileTestsTest : public ::testing::TestWithParam<FileTestCase>
{
protected:
    void SetUp() override
    {
        m_tree.createFile("Pics/IMG_0001.JPG", "photo");
        m_tree.createFile("Pics/open.jpg", "photo being edited");
        // Under Wine no links are made; the rows that use them skip themselves at the start of the
        // test.
        if (RunsUnderWine())
            return;
        m_tree.createLink("Pics/link.jpg", m_tree.path("Pics/IMG_0001.JPG"));
        m_tree.createLink("Folder link", m_tree.path("Pics"));
    }

    std::string path() const
    {
        const std::string relative = GetParam().path;
        // The empty path and the system root are taken as they stand; every other row is resolved
        // inside the tree.
        return relative.empty() || relative == SystemRoot ? relative : m_tree.path(relative);
    }

    TempTree m_tree;
};

TEST_P(FileTestsTest, TellFilesFromFoldersWithoutAnyMessage)
{
    if (GetParam().throughLink) {
        SKIP_UNDER_WINE(WineGap::SymbolicLinks);
    }
    const OpenElsewhere openElsewhere(m_tree.path("Pics/open.jpg"));
    // Without the open handle, the row for the open file would test an ordinary file.
    ASSERT_TRUE(openElsewhere.isOpen());
    EXPECT_EQ(IsFile(path()), GetParam().isFile);
    EXPECT_EQ(IsFolder(path()), GetParam().isFolder);
}

// A trailing separator still counts as a folder on an existing folder but gives neither on a
// missing one; the empty path is neither file nor folder.
const FileTestCase FileTestCases[] = {
    {"file", "Pics/IMG_0001.JPG", true, false},
    {"file_open_for_reading_and_writing_elsewhere", "Pics/open.jpg", true, false},
    {"link_to_a_file", "Pics/link.jpg", true, false, true},
    {"folder", "Pics", false, true},
    {"folder_with_trailing_separator", "Pics/", false, true},
    {"link_to_a_folder", "Folder link", false, true, true},
    {"root_folder", SystemRoot, false, true},
    {"missing_file", "Pics/gone.jpg", false, false},
    {"missing_folder", "gone/", false, false},
    {"empty", "", false, false},
};
INSTANTIATE_NAMED_CASES(Tree, FileTestsTest, FileTestCases);

} // namespace
