/*
 * Table tests of BuildNewName, which builds a copy's file name from a prefix, a number laid out by
 * a count format and the extension of the source file. They also test PreviewCaption, which shows
 * the first item's new path under a given path style.
 */
#include "rename/naming_rule.h"
#include "support/named_cases.h"

#include <gtest/gtest.h>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

// One row: the source path, the item's number, the prefix and count format as typed, the path
// style, and the name BuildNewName must return.
struct NameCase
{
    const char* name;
    const char* source;
    long long number;
    const char* prefix;
    const char* countFormat;
    PathStyle style;
    const char* expected;
};


class BuildNewNameTest : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(BuildNewNameTest, ComposesTheNewName)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(BuildNewName(c.source, c.number, c.prefix, c.countFormat, c.style), c.expected);
}

constexpr PathStyle Win = PathStyle::Windows;
constexpr PathStyle Posix = PathStyle::Posix;

// The rows show "-000" padding 1 to "001" and widening to "1000". The extension is taken after the
// last dot of the file part only, and a source with no dot there keeps its whole own name. A
// prefix loses everything up to its last separator, which under Posix is only the slash.
const NameCase NameCases[] = {
    {"first_item", "C:\\Pics\\IMG_0001.JPG", 1, "Birthday", "-000", Win, "Birthday-001.JPG"},
    {"tenth_item_keeps_lower_case_extension", "C:\\Pics\\beach.jpeg", 10, "Birthday", "-000", Win, "Birthday-010.jpeg"},
    {"only_the_last_dot_counts", "C:\\Pics\\party.2020.jpg", 1000, "Birthday", "-000", Win, "Birthday-1000.jpg"},
    {"empty_prefix", "C:\\Pics\\IMG_0001.JPG", 1, "", "000", Win, "001.JPG"},
    {"empty_count_format", "C:\\Pics\\IMG_0001.JPG", 1, "Birthday", "", Win, "Birthday1.JPG"},
    {"prefix_with_backslash_is_cut", "C:\\Pics\\IMG_0001.JPG", 1, "Party\\Birthday", "-000", Win, "Birthday-001.JPG"},
    {"dot_only_in_folder_keeps_own_name", "C:\\My.Photos\\scan", 3, "Birthday", "-000", Win, "scan"},
    {"no_dot_keeps_own_name", "C:\\Pics\\scan", 3, "Birthday", "-000", Win, "scan"},
    {"posix_first_item", "/home/ann/Pics/IMG_0001.JPG", 1, "Birthday", "-000", Posix, "Birthday-001.JPG"},
    {"posix_prefix_with_slash_is_cut", "/p/a.jpg", 2, "Party/Birthday", "-000", Posix, "Birthday-002.jpg"},
    {"posix_backslash_is_an_ordinary_character", "/p/a.jpg", 2, "Party\\Birthday", "-000", Posix, "Party\\Birthday-002.jpg"},
    {"posix_dot_only_in_folder_keeps_own_name", "/my.photos/scan", 3, "Birthday", "-000", Posix, "scan"},
};
INSTANTIATE_NAMED_CASES(Table, BuildNewNameTest, NameCases);

// The new name is joined to the folder of the first file, with the separator of its style.
TEST(PreviewCaption, ShowsTheNewNameInTheFirstFilesOwnFolder)
{
    EXPECT_EQ(PreviewCaption("C:\\Pics\\IMG_0001.JPG", "Birthday", "-000", Win),
              "Rename Preview: C:\\Pics\\Birthday-001.JPG");
    EXPECT_EQ(PreviewCaption("/home/ann/IMG_0001.JPG", "Birthday", "-000", Posix),
              "Rename Preview: /home/ann/Birthday-001.JPG");
}

// Unlike BuildNewName, the caption keeps the prefix's folder part, so "Party\\Birthday" appears
// whole after the source's folder.
TEST(PreviewCaption, ShowsAPrefixWithASeparatorWhole)
{
    EXPECT_EQ(PreviewCaption("C:\\Pics\\IMG_0001.JPG", "Party\\Birthday", "-000", Win),
              "Rename Preview: C:\\Pics\\Party\\Birthday-001.JPG");
}

} // namespace
