/*
 * Tests the record functions directly. SampleRecordText lists the files of root/Samples as full
 * paths joined by '|'. SamplePathsFollowingTheFolder maps recorded paths to a new program folder.
 * SampleRecordPaths and JoinedSampleRecord split and join at the bar. FaultyFileSystem wraps the
 * real file system so that failures can be injected, and FollowCases runs as a table through one
 * parameterized test.
 */
#include "shell/sample_record.h"

#include "support/faulty_file_system.h"
#include "support/named_cases.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

using namespace tarvos;

namespace {

using named_cases::PrintTo;
using Paths = std::vector<std::string>;

class SampleRecordTest : public ::testing::Test
{
protected:
    // The fixture's FaultyFileSystem is used here, so the faults set on m_fileSystem reach the
    // listing.
    std::string record() const { return SampleRecordText(m_tree.root(), m_fileSystem); }

    TempTree m_tree;
    FaultyFileSystem m_fileSystem;
};

// Created out of order on the real file system: the record lists them by name, letter
// case folded, as Windows lists the folder.
TEST_F(SampleRecordTest, JoinsTheFullPathsInListingOrder)
{
    for (const char* file : {"Samples/IMG_0010.JPG", "Samples/IMG_0002.JPG", "Samples/img_0011.jpg",
                             "Samples/IMG_0001.jpg", "Samples/.hidden.jpg"})
        m_tree.createFile(file);
    m_tree.createDir("Samples/Album");
    std::string expected;
    for (const char* file : {"Samples/.hidden.jpg", "Samples/IMG_0001.jpg", "Samples/IMG_0002.JPG",
                             "Samples/IMG_0010.JPG", "Samples/img_0011.jpg"})
        expected += (expected.empty() ? "" : "|") + m_tree.path(file);
    // FileSystem::native() is used here, so the real listing order is checked: '.hidden' comes
    // first, and IMG_0002.JPG, IMG_0010.JPG and img_0011.jpg sort with letter case folded.
    EXPECT_EQ(SampleRecordText(m_tree.root(), FileSystem::native()), expected);
}

TEST_F(SampleRecordTest, AnEmptyOrMissingSampleFolderGivesTheEmptyText)
{
    EXPECT_EQ(record(), "");
    m_tree.createDir("Samples/Album");
    EXPECT_EQ(record(), "") << "folders are not samples";
}

TEST_F(SampleRecordTest, AFailingListingIsPassedOn)
{
    m_tree.createFile("Samples/a.jpg");
    // The listing throws PlatformError number 75, which the test only expects as some
    // std::exception.
    m_fileSystem.refuseListing(m_tree.path("Samples"), 75);
    EXPECT_THROW(record(), std::exception);
}

struct FollowCase
{
    const char* name;
    Paths recorded;     // relative to the tree; "old/..." is where the program was
    Paths present;      // files on disk now
    Paths expected;     // the paths Load Sample goes by
};

class SampleFolderFollowTest : public SampleRecordTest, public ::testing::WithParamInterface<FollowCase>
{
protected:
    Paths inTree(const Paths& relatives) const
    {
        Paths paths;
        for (const std::string& relative : relatives)
            paths.push_back(relative.empty() ? "" : m_tree.path(relative));
        return paths;
    }
};

TEST_P(SampleFolderFollowTest, GivesThePathsToLoad)
{
    for (const std::string& file : GetParam().present)
        m_tree.createFile(file);
    // new/Samples exists in every case, even when no present file lies in it.
    m_tree.createDir("new/Samples");
    EXPECT_EQ(SamplePathsFollowingTheFolder(inTree(GetParam().recorded), m_tree.path("new"), m_fileSystem),
              inTree(GetParam().expected));
}

// As the table expects, the record follows to new/ when some recorded name exists in new/Samples
// and none is left in old/Samples; otherwise it is kept as recorded. When the record follows, a
// '..' entry is dropped.
const FollowCase FollowCases[] = {
    {"moved_program_follows_its_folder", {"old/Samples/a.jpg", "old/Samples/b.jpg"},
     {"new/Samples/a.jpg", "new/Samples/b.jpg", "new/Samples/Birthday-001.jpg"},
     {"new/Samples/a.jpg", "new/Samples/b.jpg"}},
    {"a_sample_left_in_the_new_folder_is_enough", {"old/Samples/a.jpg", "old/Samples/b.jpg"},
     {"new/Samples/b.jpg"}, {"new/Samples/a.jpg", "new/Samples/b.jpg"}},
    {"copied_program_keeps_the_record_while_one_sample_is_there", {"old/Samples/a.jpg", "old/Samples/b.jpg"},
     {"old/Samples/b.jpg", "new/Samples/a.jpg", "new/Samples/b.jpg"}, {"old/Samples/a.jpg", "old/Samples/b.jpg"}},
    {"no_sample_anywhere_keeps_the_record", {"old/Samples/a.jpg"}, {"new/Samples/other.jpg"},
     {"old/Samples/a.jpg"}},
    {"empty_record_stays_empty", {""}, {"new/Samples/a.jpg"}, {""}},
    {"a_name_that_leaves_the_folder_does_not_follow", {"old/Samples/..", "old/Samples/a.jpg"},
     {"new/Samples/a.jpg"}, {"new/Samples/a.jpg"}},
};
INSTANTIATE_NAMED_CASES(Table, SampleFolderFollowTest, FollowCases);

TEST(SampleRecordPaths, SplitsAtEveryBar)
{
    EXPECT_EQ(SampleRecordPaths("/p/Samples/a.jpg|/p/Samples/b.jpg"), (Paths{"/p/Samples/a.jpg", "/p/Samples/b.jpg"}));
    EXPECT_EQ(SampleRecordPaths("/p/Samples/a.jpg"), Paths{"/p/Samples/a.jpg"});
    // An empty record splits into one empty path, not into none, so joining it gives back the
    // empty text.
    EXPECT_EQ(SampleRecordPaths(""), Paths{""});
}

TEST(JoinedSampleRecord, IsTheInverseOfTheSplit)
{
    // Each literal is taken by value as a std::string for the comparison.
    for (const std::string record : {"/p/Samples/a.jpg|/p/Samples/b.jpg", "/p/Samples/a.jpg", ""})
        EXPECT_EQ(JoinedSampleRecord(SampleRecordPaths(record)), record);
}

} // namespace
