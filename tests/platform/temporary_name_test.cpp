/*
 * Checks the hidden temporary names that copies are made under. A generated name carries the given
 * process number and differs from one call to the next. IsTemporaryName accepts only the exact
 * shape that is generated, so a user's file that merely looks like one is not treated as a copy's
 * remains.
 */
#include "platform/temporary_name.h"
#include "support/named_cases.h"

#include <gtest/gtest.h>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

TEST(TemporaryNameTest, IsHiddenCarriesItsProcessAndIsNewEachTime)
{
    const std::string first = TemporaryName(4242);
    EXPECT_TRUE(first.starts_with(".tarvos-4242-")) << first;
    EXPECT_TRUE(first.ends_with(".tmp")) << first;
    EXPECT_NE(TemporaryName(4242), first);
    EXPECT_TRUE(IsTemporaryName(first));
}

// A file of the user's that only looks like one is never taken for a leftover.
struct NameCase
{
    const char* name;
    const char* fileName;
};

class TemporaryNameCaseTest : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(TemporaryNameCaseTest, IsNoTemporaryName)
{
    EXPECT_FALSE(IsTemporaryName(GetParam().fileName));
}

// All but the last name keep the .tarvos- prefix and change one part: an empty or malformed
// process number, words in place of the random part, a random part that is short or in capitals, a
// missing leading dot, or another extension.
const NameCase OtherNames[] = {
    {"words_after_the_process", ".tarvos-4000001-notes.tmp"},
    {"no_process", ".tarvos--0123456789ab.tmp"},
    {"letters_in_the_process", ".tarvos-12x-0123456789ab.tmp"},
    {"process_with_leading_zero", ".tarvos-012-0123456789ab.tmp"},
    {"random_part_too_short", ".tarvos-12-0123.tmp"},
    {"random_part_in_capitals", ".tarvos-12-0123456789AB.tmp"},
    {"not_hidden", "tarvos-12-0123456789ab.tmp"},
    {"another_extension", ".tarvos-12-0123456789ab.jpg"},
    {"a_photo", "Birthday-001.JPG"},
};
INSTANTIATE_NAMED_CASES(OtherNames, TemporaryNameCaseTest, OtherNames);

} // namespace
