/*
 * Checks that PathToText and TextToPath carry a file name's bytes into Qt text and back exactly,
 * bytes that are not valid UTF-8 included, and how many UTF-16 units the text takes.
 */
#include "platform/qt/path_text.h"
#include "support/named_cases.h"

#include <gtest/gtest.h>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

struct PathTextCase
{
    const char* name;
    std::string path;
    int textLength;
};

class PathTextTest : public ::testing::TestWithParam<PathTextCase>
{
};

// Every file name travels to the window and back unchanged, valid text or not.
TEST_P(PathTextTest, ComesBackUnchanged)
{
    const QString text = PathToText(GetParam().path);
    EXPECT_EQ(text.size(), GetParam().textLength);
    EXPECT_EQ(TextToPath(text), GetParam().path);
}

// textLength counts UTF-16 units. "/" plus a four-byte character plus ".jpg" gives 1 + 2 + 4 = 7,
// and each byte that is not valid UTF-8 takes one unit, giving 9 for the Latin-1 row.
const PathTextCase PathTextCases[] = {
    {"ascii", "/home/ann/IMG_0001.JPG", 22},
    {"polish", "/zdj\xC4\x99\x63ia/\xC5\x81\xC3\xB3\x64\xC5\xBA.jpg", 17},
    {"beyond_the_first_plane", "/\xF0\x9F\x93\xB7.jpg", 7},
    {"latin1_byte_that_is_no_utf8", "/caf\xE9.JPG", 9},
    {"cut_sequence_at_the_end", "/a\xC3", 3},
};
INSTANTIATE_NAMED_CASES(Table, PathTextTest, PathTextCases);

TEST(PathTextTest, ALoneSurrogateTypedByTheUserBecomesTheReplacementCharacter)
{
    QString text = QStringLiteral("/a");
    text += QChar(static_cast<char16_t>(0xD800));
    // A surrogate without its partner cannot be written as UTF-8, so the path receives the
    // replacement character's bytes in its place.
    EXPECT_EQ(TextToPath(text), "/a\xEF\xBF\xBD");
}

} // namespace
