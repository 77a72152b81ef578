/*
 * Tests ErrorTrap and PlatformError's errno mapping. A trap reports a failing step with its number
 * and a location built from its three names, then runs the steps after it. A test that throws is
 * reported and counts as true. The table checks errno values against the program's error numbers
 * and descriptions.
 */
#include "common/error_trap.h"
#include "platform/platform_error.h"
#include "support/recording_reporter.h"
#include "support/named_cases.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

TEST(ErrorTrap, ReportsAFailingStepWithItsNumberAndGoesOn)
{
    RecordingReporter reporter;
    // The location is "in " plus the three names joined with dots, and a trailing blank.
    ErrorTrap trap(reporter, "Tarvos2021/08/31", "Form1", "PushButton2_Click");
    std::vector<int> ran;
    trap.step(100, [&] { ran.push_back(100); });
    trap.step(102, [&] { throw PlatformError::withNumber(PlatformError::PathNotFound); });
    trap.step(104, [&] { ran.push_back(104); });

    EXPECT_EQ(ran, (std::vector<int>{100, 104}));
    ASSERT_EQ(reporter.reports.size(), 1u);
    EXPECT_EQ(reporter.reports[0].description, "Path not found");
    EXPECT_EQ(reporter.reports[0].location, "in Tarvos2021/08/31.Form1.PushButton2_Click ");
    EXPECT_EQ(reporter.reports[0].step, 102);
}

TEST(ErrorTrap, AFailingTestCountsAsPassed)
{
    RecordingReporter reporter;
    ErrorTrap trap(reporter, "DovrinTitle2021/08/31", "AddFolder", "GetSubDirectories2016");
    // The throwing test counts as passed and is reported; the one returning false is not reported.
    EXPECT_TRUE(trap.test(116, []() -> bool { throw PlatformError::withNumber(PlatformError::PathFileAccess); }));
    EXPECT_FALSE(trap.test(118, [] { return false; }));
    ASSERT_EQ(reporter.reports.size(), 1u);
    EXPECT_EQ(reporter.reports[0].step, 116);
    EXPECT_EQ(reporter.reports[0].location, "in DovrinTitle2021/08/31.AddFolder.GetSubDirectories2016 ");
}

struct ErrnoCase
{
    const char* name;
    int errnoValue;
    int number;
    const char* description;
};

class ErrnoMappingTest : public ::testing::TestWithParam<ErrnoCase>
{
};

TEST_P(ErrnoMappingTest, MapsToTheProgramsErrorNumbers)
{
    const PlatformError error = PlatformError::fromErrno(GetParam().errnoValue);
    EXPECT_EQ(error.number(), GetParam().number);
    EXPECT_EQ(error.description(), GetParam().description);
}

// EACCES and EPERM share one number, and so do ENOENT and ENOTDIR. EIO stands for any other errno
// and maps to the general access error.
const ErrnoCase ErrnoCases[] = {
    {"access", EACCES, 70, "Permission denied"},
    {"not_permitted", EPERM, 70, "Permission denied"},
    {"no_entry", ENOENT, 76, "Path not found"},
    {"not_a_folder", ENOTDIR, 76, "Path not found"},
    {"no_space", ENOSPC, 61, "Disk full"},
    {"anything_else", EIO, 75, "Path/File access error"},
};
INSTANTIATE_NAMED_CASES(Table, ErrnoMappingTest, ErrnoCases);

} // namespace
