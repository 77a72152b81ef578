#include "shell/sample_record.h"

#include "support/faulty_file_system.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

namespace {

using Paths = std::vector<std::string>;

class SampleRecordTest : public ::testing::Test
{
protected:
    std::string record() const { return SampleRecordText(m_tree.root(), m_fileSystem); }

    TempTree m_tree;
    FaultyFileSystem m_fileSystem;
};

TEST_F(SampleRecordTest, JoinsTheFullPathsInListingOrder)
{
    for (const char* file : {"Samples/IMG_0002.JPG", "Samples/IMG_0001.jpg", "Samples/.hidden.jpg"})
        m_tree.createFile(file);
    m_tree.createDir("Samples/Album");
    EXPECT_EQ(record(), m_tree.path("Samples/.hidden.jpg") + "|" + m_tree.path("Samples/IMG_0001.jpg") + "|" +
                            m_tree.path("Samples/IMG_0002.JPG"));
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
