#include "folders/path_rules.h"

#include <gtest/gtest.h>

namespace {

struct CleanCase
{
    const char* name;
    const char* path;
    PathStyle style;
    const char* expected;
};

void PrintTo(const CleanCase& c, std::ostream* out)
{
    *out << c.name;
}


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
INSTANTIATE_TEST_SUITE_P(Table, CleanPathTest, ::testing::ValuesIn(CleanCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CleanPath, DestinationWithAndWithoutTrailingSeparatorGiveTheSameTarget)
{
    EXPECT_EQ(CleanPath(std::string("D:\\Party\\") + "\\" + "a.jpg", Win),
              CleanPath(std::string("D:\\Party") + "\\" + "a.jpg", Win));
    EXPECT_EQ(CleanPath(std::string("/srv/party/") + "/" + "a.jpg", Posix),
              CleanPath(std::string("/srv/party") + "/" + "a.jpg", Posix));
}

} // namespace
