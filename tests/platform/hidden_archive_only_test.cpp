/*
 * Checks that HiddenArchiveOnly picks out exactly the pair Hidden plus Archive. The table expects
 * true for that pair and false for either bit alone, for the pair with ReadOnly or System added,
 * and for no bits at all.
 */
#include "platform/file_system.h"
#include "support/named_cases.h"

#include <gtest/gtest.h>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

struct AttributeCase
{
    const char* name;
    int attributes;
    // The result HiddenArchiveOnly must give for attributes.
    bool passedOver;
};

const AttributeCase AttributeCases[] = {
    {"HiddenAndArchive", FileSystem::Hidden | FileSystem::Archive, true},
    {"HiddenAlone", FileSystem::Hidden, false},
    {"ArchiveAlone", FileSystem::Archive, false},
    {"HiddenArchiveAndReadOnly", FileSystem::Hidden | FileSystem::Archive | FileSystem::ReadOnly, false},
    {"HiddenArchiveAndSystem", FileSystem::Hidden | FileSystem::Archive | FileSystem::System, false},
    {"NoBit", 0, false},
};

class HiddenArchiveOnlyRule : public ::testing::TestWithParam<AttributeCase>
{
};

TEST_P(HiddenArchiveOnlyRule, HoldsForExactlyHiddenAndArchive)
{
    EXPECT_EQ(HiddenArchiveOnly(GetParam().attributes), GetParam().passedOver);
}

INSTANTIATE_NAMED_CASES(Values, HiddenArchiveOnlyRule, AttributeCases);

} // namespace
