#include "platform/path_length.h"
#include "platform/path_style.h"
#include "support/named_cases.h"

#include <gtest/gtest.h>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

struct LengthCase
{
    const char* name;
    const char* text;
    std::size_t bytes;
    std::size_t utf16Units;
};

class PathLengthTest : public ::testing::TestWithParam<LengthCase>
{
};

TEST_P(PathLengthTest, CountsAsTheSystemCounts)
{
    const LengthCase& c = GetParam();
    EXPECT_EQ(Utf16Length(c.text), c.utf16Units);
    EXPECT_EQ(SystemLength(c.text), NativePathStyle == PathStyle::Windows ? c.utf16Units : c.bytes);
}

const LengthCase LengthCases[] = {
    {"empty", "", 0, 0},
    {"ascii", "C:\\Pics\\a.jpg", 13, 13},
    {"polish_two_bytes_one_unit", "\xC5\x81\xC3\xB3\x64\xC5\xBA", 7, 4},
    {"cjk_three_bytes_one_unit", "\xE6\x9D\xB1\xE4\xBA\xAC", 6, 2},
    {"emoji_four_bytes_two_units", "\xF0\x9F\x93\xB7", 4, 2},
    {"byte_that_is_no_utf8_one_unit", "a\xFF", 2, 2},
};
INSTANTIATE_NAMED_CASES(Table, PathLengthTest, LengthCases);

// A path of CJK names longer than Linux's limit in bytes is far below Windows' limit in
// UTF-16 units: the system's own count decides which paths are walkable.
TEST(PathLength, TheLongestPathIsTheSystemsOwn)
{
    const std::string name = "\xE6\x9D\xB1\xE4\xBA\xAC";
    std::string path = "C:";
    while (path.size() < 5000)
        path += "\\" + name;
    EXPECT_EQ(SystemLength(path) < LongestPath, NativePathStyle == PathStyle::Windows);
}

} // namespace
