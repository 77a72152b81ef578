/*
 * Checks the UTF-8 helpers. UpperCaseName folds letters of several scripts and passes through
 * unchanged any bytes that form no valid character. NextCharacter steps through text one whole
 * character at a time. ListingOrderLess orders names as a Windows folder listing does and works as
 * a std::sort comparator.
 */
#include "platform/unicode_text.h"
#include "support/named_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

using Names = std::vector<std::string>;

struct UpperCaseCase
{
    const char* name;
    std::string text;
    std::string upper;
};

class UpperCaseNameTest : public ::testing::TestWithParam<UpperCaseCase>
{
};

TEST_P(UpperCaseNameTest, FoldsEveryLetterAndKeepsWhatIsNoText)
{
    EXPECT_EQ(UpperCaseName(GetParam().text), GetParam().upper);
}

// A lone lead byte and an overlong two-byte form are both invalid UTF-8, so those bytes stay
// exactly as given while the ASCII letters around them are still folded.
const UpperCaseCase UpperCaseCases[] = {
    {"ascii", "Birthday-001.jpg", "BIRTHDAY-001.JPG"},
    {"latin", "caf\xC3\xA9.jpg", "CAF\xC3\x89.JPG"},
    {"polish", "\xC5\x81\xC3\xB3\x64\xC5\xBA", "\xC5\x81\xC3\x93\x44\xC5\xB9"},
    {"cyrillic", "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0", "\xD0\x9C\xD0\x9E\xD0\xA1\xD0\x9A\xD0\x92\xD0\x90"},
    {"invalid_byte_kept", "caf\xE9.jpg", "CAF\xE9.JPG"},
    {"overlong_slash_is_no_character", "a\xC0\xAF", "A\xC0\xAF"},
};
INSTANTIATE_NAMED_CASES(Table, UpperCaseNameTest, UpperCaseCases);

TEST(NextCharacterTest, ReadsEachCharacterWholeAndABadByteAlone)
{
    const std::string text = "a\xC3\xA9\xE2\x80\x99\xF0\x9F\x93\xB7\xFFz";
    std::vector<char32_t> read;
    // NextCharacter moves at past what it read: by 1, 2, 3 and 4 bytes for the first four
    // characters, then by one for the 0xFF byte, which yields InvalidCharacter. So twelve bytes
    // give six values.
    for (std::size_t at = 0; at < text.size();)
        read.push_back(NextCharacter(text, at));
    EXPECT_EQ(read, (std::vector<char32_t>{U'a', U'\u00E9', U'\u2019', U'\U0001F4F7', InvalidCharacter, U'z'}));
}

TEST(ListingOrderTest, SortsAsWindowsListsAFolder)
{
    Names names = {"IMG_0010.JPG", "img_0003.jpg", "IMG_0011.JPG", "_a.jpg", "B.jpg", "a.jpg", "A.jpg",
                   "\xC3\xA9t\xC3\xA9.jpg", "zebra.jpg", "IMG_0001.JPG"};
    // Letter case is ignored, so img_0003.jpg falls between IMG_0001.JPG and IMG_0010.JPG. The
    // name that begins with a two-byte character sorts after every ASCII name.
    std::sort(names.begin(), names.end(), ListingOrderLess);
    // "_" (0x5F) comes after the upper-case letters, as Windows lists it.
    EXPECT_EQ(names, Names({"A.jpg", "a.jpg", "B.jpg", "IMG_0001.JPG", "img_0003.jpg", "IMG_0010.JPG",
                            "IMG_0011.JPG", "zebra.jpg", "_a.jpg", "\xC3\xA9t\xC3\xA9.jpg"}));
}

TEST(ListingOrderTest, AShorterNameComesFirst)
{
    EXPECT_TRUE(ListingOrderLess("IMG", "IMG_1"));
    EXPECT_FALSE(ListingOrderLess("IMG_1", "IMG"));
    EXPECT_FALSE(ListingOrderLess("same", "same"));
}

} // namespace
