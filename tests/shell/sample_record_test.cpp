#include "shell/sample_record.h"

#include "support/faulty_file_system.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

using namespace tarvos;

namespace {

using Paths = std::vector<std::string>;

class SampleRecordTest : public ::testing::Test
{
protected:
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
    m_fileSystem.refuseListing(m_tree.path("Samples"), 75);
    EXPECT_THROW(record(), std::exception);
}

TEST(SampleRecordPaths, SplitsAtEveryBar)
{
    EXPECT_EQ(SampleRecordPaths("/p/Samples/a.jpg|/p/Samples/b.jpg"), (Paths{"/p/Samples/a.jpg", "/p/Samples/b.jpg"}));
    EXPECT_EQ(SampleRecordPaths("/p/Samples/a.jpg"), Paths{"/p/Samples/a.jpg"});
    EXPECT_EQ(SampleRecordPaths(""), Paths{""});
}

} // namespace
