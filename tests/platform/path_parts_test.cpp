/*
 * Tests the path-splitting helpers under an explicit PathStyle, so both the Windows and the POSIX
 * rules run on any platform. FileNamePart, FolderPart and ParentFolder cut at the last separator
 * of the style: backslash for Windows and slash for POSIX. The helpers that add, join, strip and
 * detect separators are checked separately.
 */
#include "platform/path_parts.h"
#include "support/named_cases.h"

#include <gtest/gtest.h>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

constexpr PathStyle Win = PathStyle::Windows;
constexpr PathStyle Posix = PathStyle::Posix;

struct PartCase
{
    const char* name;
    const char* path;
    PathStyle style;
    const char* fileName;
    const char* folder;
    const char* parent;
};

class PathPartsTest : public ::testing::TestWithParam<PartCase>
{
};

TEST_P(PathPartsTest, CutsAtTheLastSeparator)
{
    const PartCase& c = GetParam();
    EXPECT_EQ(FileNamePart(c.path, c.style), c.fileName);
    EXPECT_EQ(FolderPart(c.path, c.style), c.folder);
    EXPECT_EQ(ParentFolder(c.path, c.style), c.parent);
}

// With no separator, the name is the whole path, the folder is empty and the parent is ".". The
// folder keeps its trailing separator while the parent drops it, except at a POSIX root, where "/"
// is its own parent.
const PartCase PartCases[] = {
    {"windows_file", "C:\\Pics\\IMG_0001.JPG", Win, "IMG_0001.JPG", "C:\\Pics\\", "C:\\Pics"},
    {"windows_no_separator", "IMG_0001.JPG", Win, "IMG_0001.JPG", "", "."},
    {"windows_trailing_separator", "C:\\Pics\\", Win, "", "C:\\Pics\\", "C:\\Pics"},
    {"windows_network", "\\\\server\\share\\a.jpg", Win, "a.jpg", "\\\\server\\share\\", "\\\\server\\share"},
    // The program's rule cuts at "\" alone; the file systems accept "/" as well.
    {"windows_forward_slash", "C:/Pics/a.jpg", Win, "C:/Pics/a.jpg", "", "C:/Pics"},
    {"posix_file", "/home/ann/a.jpg", Posix, "a.jpg", "/home/ann/", "/home/ann"},
    {"posix_file_in_the_root", "/a.jpg", Posix, "a.jpg", "/", "/"},
    {"posix_ignores_backslash", "C:\\Pics\\a.jpg", Posix, "C:\\Pics\\a.jpg", "", "."},
    {"empty", "", Win, "", "", "."},
};
INSTANTIATE_NAMED_CASES(Table, PathPartsTest, PartCases);

TEST(PathPartsTest, FoldersEndInOneSeparatorAndNamesJoinThemWithOne)
{
    EXPECT_EQ(WithSeparator("C:\\Pics", Win), "C:\\Pics\\");
    // A folder that already ends in its separator gets no second one, so a root stays as it is.
    EXPECT_EQ(WithSeparator("C:\\", Win), "C:\\");
    EXPECT_EQ(WithSeparator("/home/ann", Posix), "/home/ann/");
    EXPECT_EQ(WithSeparator("/", Posix), "/");
    EXPECT_EQ(InFolder("/home/ann/", "a.jpg", Posix), "/home/ann/a.jpg");
    EXPECT_EQ(InFolder("C:/Pics/", "a.jpg", Win), "C:/Pics/a.jpg");
    EXPECT_EQ(InFolder("", "a.jpg", Posix), "a.jpg");
    // Every trailing slash is removed, but a root keeps its one.
    EXPECT_EQ(WithoutSeparators("/home/ann//", Posix), "/home/ann");
    EXPECT_EQ(WithoutSeparators("/", Posix), "/");
    EXPECT_TRUE(EndsWithSeparator("C:\\", Win));
    EXPECT_FALSE(EndsWithSeparator("C:\\", Posix));
}

} // namespace
