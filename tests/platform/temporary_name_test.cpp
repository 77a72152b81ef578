#include "platform/temporary_name.h"

#include <gtest/gtest.h>

using namespace tarvos;

namespace {

TEST(TemporaryNameTest, IsHiddenCarriesItsProcessAndIsNewEachTime)
{
    const std::string first = TemporaryName(4242);
    EXPECT_TRUE(first.starts_with(".tarvos-4242-")) << first;
    EXPECT_TRUE(first.ends_with(".tmp")) << first;
    EXPECT_NE(TemporaryName(4242), first);
    EXPECT_EQ(TemporaryNameProcess(first), 4242u);
}

TEST(TemporaryNameTest, OtherNamesCarryNoProcess)
{
    for (const char* name : {".tarvos-notes.tmp", ".tarvos--0123.tmp", ".tarvos-12x-0123.tmp", "tarvos-12-0123.tmp",
                             ".tarvos-12-0123.jpg", "Birthday-001.JPG"})
        EXPECT_EQ(TemporaryNameProcess(name), std::nullopt) << name;
}

} // namespace
