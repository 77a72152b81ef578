/*
 * Checks SelectedFiles, which turns a file dialog's answer into full paths under Windows or POSIX
 * path rules; each case gives an answer, a style and the paths expected.
 */
#include "filelist/dialog_selection.h"
#include "support/named_cases.h"

#include <gtest/gtest.h>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

using Paths = std::vector<std::string>;
using namespace std::string_literals;

struct SelectionCase
{
    const char* name;
    std::string answer;
    PathStyle style;
    Paths expected;
};

class SelectedFilesTest : public ::testing::TestWithParam<SelectionCase>
{
};

TEST_P(SelectedFilesTest, ReadsTheDialogsAnswer)
{
    EXPECT_EQ(SelectedFiles(GetParam().answer, GetParam().style), GetParam().expected);
}

constexpr PathStyle Win = PathStyle::Windows;
constexpr PathStyle Posix = PathStyle::Posix;

// The s suffix keeps the embedded NULs, since without it the literal would end at the first one. A
// single path is kept as is. A folder that already ends in its separator gets no second one, and
// names holding their own separators are joined under the folder.
const SelectionCase SelectionCases[] = {
    {"cancel_lists_nothing", "", Win, {}},
    {"one_file_exactly_as_returned", "C:\\Pics\\\\IMG 0001.JPG", Win, {"C:\\Pics\\\\IMG 0001.JPG"}},
    {"several_files_in_order", "C:\\Pics\0b.jpg\0a.JPG"s, Win, {"C:\\Pics\\b.jpg", "C:\\Pics\\a.JPG"}},
    {"drive_root_gets_one_backslash", "C:\\\0a.jpg\0b.png"s, Win, {"C:\\a.jpg", "C:\\b.png"}},
    {"network_share_keeps_its_prefix", "\\\\server\\share\0a.jpg\0b.jpg"s, Win,
     {"\\\\server\\share\\a.jpg", "\\\\server\\share\\b.jpg"}},
    {"posix_root_gets_one_slash", "/\0a.jpg\0b.png"s, Posix, {"/a.jpg", "/b.png"}},
    {"posix_names_from_sub_folders", "/home/ann\0Pics/a.jpg\0Trip/b.jpg"s, Posix,
     {"/home/ann/Pics/a.jpg", "/home/ann/Trip/b.jpg"}},
};
INSTANTIATE_NAMED_CASES(Answers, SelectedFilesTest, SelectionCases);

} // namespace
