#include "platform/posix_file_system.h"

#include "platform/platform_error.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

using Names = std::vector<std::string>;

class PosixFileSystemTest : public ::testing::Test
{
protected:
    int attributes(const std::string& relative) const { return m_fileSystem.attributes(m_tree.path(relative)); }

    TempTree m_tree;
    PosixFileSystem m_fileSystem;
};

struct AttributeCase
{
    const char* name;
    const char* path;
    int expected;
};

void PrintTo(const AttributeCase& c, std::ostream* out)
{
    *out << c.name;
}

class PosixAttributeTest : public PosixFileSystemTest, public ::testing::WithParamInterface<AttributeCase>
{
protected:
    void SetUp() override
    {
        m_tree.createDir("folder");
        m_tree.createDir(".dot-folder");
        m_tree.createFile("file.jpg");
        m_tree.createFile(".dot-file");
        m_tree.createFile("read-only.jpg");
        chmod(m_tree.path("read-only.jpg").c_str(), 0444);
        m_tree.createLink("folder-link", m_tree.path("folder"));
        m_tree.createLink("file-link", m_tree.path("file.jpg"));
        m_tree.createLink("dangling-link", m_tree.path("gone"));
    }
};

TEST_P(PosixAttributeTest, BuildsTheWindowsValueFromTheFile)
{
    EXPECT_EQ(attributes(GetParam().path), GetParam().expected);
}

const AttributeCase AttributeCases[] = {
    {"folder_16", "folder", 16},
    {"dot_folder_hidden_18", ".dot-folder", 18},
    {"file_archive_32", "file.jpg", 32},
    {"dot_file_hidden_archive_34", ".dot-file", 34},
    {"owner_may_not_write_read_only_33", "read-only.jpg", 33},
    {"link_to_folder_1040", "folder-link", 1040},
    {"link_to_file_1056", "file-link", 1056},
    {"dangling_link_1024", "dangling-link", 1024},
};
INSTANTIATE_TEST_SUITE_P(Table, PosixAttributeTest, ::testing::ValuesIn(AttributeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PosixFileSystemTest, RecordedDosAttributesWinOverTheBuiltValue)
{
    m_tree.createFile("system.jpg");
    m_tree.createDir("protected");
    m_tree.createFile("read-only.jpg");
    if (!m_tree.setDosAttributes("system.jpg", 38))
        GTEST_SKIP() << "the temporary folder's file system keeps no user attributes";
    m_tree.setDosAttributes("protected", 22);
    m_tree.setDosAttributes("read-only.jpg", 33);
    EXPECT_EQ(attributes("system.jpg"), 38);
    EXPECT_EQ(attributes("protected"), 22);
    EXPECT_EQ(attributes("read-only.jpg"), 33) << "read-only although root may write it";
}

TEST_F(PosixFileSystemTest, ADosAttributeTextWithoutHexPrefixIsIgnored)
{
    m_tree.createFile("file.jpg");
    if (lsetxattr(m_tree.path("file.jpg").c_str(), "user.DOSATTRIB", "38", 2, 0) != 0)
        GTEST_SKIP() << "the temporary folder's file system keeps no user attributes";
    EXPECT_EQ(attributes("file.jpg"), 32);
}

TEST_F(PosixFileSystemTest, AttributesOfAMissingPathThrowPathNotFound)
{
    for (const std::string& path : {m_tree.path("missing"), std::string()}) {
        try {
            m_fileSystem.attributes(path);
            ADD_FAILURE() << "no error for '" << path << "'";
        } catch (const PlatformError& error) {
            EXPECT_EQ(error.number(), PlatformError::PathNotFound);
        }
    }
}

TEST_F(PosixFileSystemTest, OpenForQueryIsTrueOnlyForFiles)
{
    m_tree.createFile("file.jpg");
    m_tree.createDir("folder");
    m_tree.createFile("unreadable.jpg");
    chmod(m_tree.path("unreadable.jpg").c_str(), 0);
    EXPECT_TRUE(m_fileSystem.openForQuery(m_tree.path("file.jpg")));
    EXPECT_TRUE(m_fileSystem.openForQuery(m_tree.path("unreadable.jpg")));
    EXPECT_FALSE(m_fileSystem.openForQuery(m_tree.path("folder")));
    EXPECT_FALSE(m_fileSystem.openForQuery(m_tree.path("missing")));
    EXPECT_FALSE(m_fileSystem.openForQuery(""));
}

TEST_F(PosixFileSystemTest, TheSystemRootIsARootFolderAndATemporaryFolderIsNot)
{
    EXPECT_TRUE(m_fileSystem.isRootFolder("/"));
    m_tree.createDir("folder");
    EXPECT_FALSE(m_fileSystem.isRootFolder(m_tree.folder("folder")));
    EXPECT_FALSE(m_fileSystem.isRootFolder(m_tree.path("missing")));
}

TEST_F(PosixFileSystemTest, SubFoldersIncludeLinksToFoldersButNoFiles)
{
    m_tree.createDir("P/A");
    m_tree.createDir("P/.hidden");
    m_tree.createFile("P/file.jpg");
    m_tree.createLink("P/link", m_tree.path("P/A"));
    m_tree.createLink("P/file-link", m_tree.path("P/file.jpg"));
    Names names;
    m_fileSystem.forEachSubFolder(m_tree.folder("P"), [&](const std::string& name) { names.push_back(name); });
    EXPECT_EQ(names, (Names{".hidden", "A", "link"}));
}

TEST_F(PosixFileSystemTest, ListingAMissingFolderThrowsPathNotFound)
{
    try {
        m_fileSystem.forEachSubFolder(m_tree.path("missing"), [](const std::string&) {});
        FAIL() << "no error";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.number(), PlatformError::PathNotFound);
    }
}

TEST_F(PosixFileSystemTest, ALinkAndItsTargetHaveOneIdentity)
{
    m_tree.createDir("P");
    m_tree.createDir("Q");
    m_tree.createLink("link", m_tree.path("P"));
    EXPECT_EQ(m_fileSystem.identity(m_tree.path("link")), m_fileSystem.identity(m_tree.folder("P")));
    EXPECT_NE(m_fileSystem.identity(m_tree.path("Q")), m_fileSystem.identity(m_tree.path("P")));
    EXPECT_EQ(m_fileSystem.identity(m_tree.path("missing")), std::nullopt);
}

} // namespace
