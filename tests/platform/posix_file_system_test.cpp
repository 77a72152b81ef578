/*
 * Tests the queries of PosixFileSystem on a temporary tree. They cover the Windows attribute value
 * built from a file and from a recorded user.DOSATTRIB, the kind check of openForQuery, root
 * folder detection, listing of subfolders, identities through links, and modification times.
 * Parameter tables give each case a name that ends in the value it expects.
 */
#include "platform/posix/posix_file_system.h"

#include "platform/platform_error.h"
#include "support/temp_tree.h"
#include "support/named_cases.h"
#include "support/time_printers.h"
#include "support/time_zone_for_the_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

using Names = std::vector<std::string>;

class PosixFileSystemTest : public ::testing::Test
{
protected:
    // Takes a path relative to the tree's root.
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

class PosixAttributeTest : public PosixFileSystemTest, public ::testing::WithParamInterface<AttributeCase>
{
protected:
    // Creates every entry the attribute table names, including links to a folder, to a file and to
    // a missing target.
    void SetUp() override
    {
        m_tree.createDir("folder");
        m_tree.createDir(".dot-folder");
        m_tree.createFile("file.jpg");
        m_tree.createFile(".dot-file");
        m_tree.createFile("read-only.jpg");
        // Mode 0444 takes away the owner's write bit, which the table expects to yield read-only.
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

// From the table, a folder gives 16 and a file gives 32. A leading dot adds 2 and a missing owner
// write bit adds 1, so .dot-folder gives 16 + 2 = 18. A link adds 1024 to its target's value, and
// a dangling link gives 1024 alone.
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
INSTANTIATE_NAMED_CASES(Table, PosixAttributeTest, AttributeCases);

// Wine and Samba record only the read-only, hidden and system bits, in user.DOSATTRIB:
// those are added to the value built from the file, so a hidden file that Wine wrote
// reads 34 here as it does on Windows.
struct DosAttributeCase
{
    const char* name;
    const char* path;
    const char* recorded;
    int expected;
};

class PosixDosAttributeTest : public PosixFileSystemTest, public ::testing::WithParamInterface<DosAttributeCase>
{
};

TEST_P(PosixDosAttributeTest, AddsTheRecordedBitsToTheBuiltValue)
{
    const DosAttributeCase& c = GetParam();
    m_tree.createFile("file.jpg");
    m_tree.createDir("folder");
    const std::string path = m_tree.path(c.path);
    // lsetxattr sets the attribute on the entry itself without following links, and the value is
    // stored without a terminator.
    if (lsetxattr(path.c_str(), "user.DOSATTRIB", c.recorded, std::strlen(c.recorded), 0) != 0)
        GTEST_SKIP() << "the temporary folder's file system keeps no user attributes";
    EXPECT_EQ(attributes(c.path), c.expected);
}

// Only the low bits named above are added. So 0x26 yields 32 + 6 = 38, 0x10 on a file and 0x20 on
// a folder change nothing, and a value without a 0x or 0X prefix is ignored.
const DosAttributeCase DosAttributeCases[] = {
    {"hidden_file_as_wine_writes_it_34", "file.jpg", "0x2", 34},
    {"hidden_system_file_38", "file.jpg", "0x6", 38},
    {"read_only_file_although_root_may_write_it_33", "file.jpg", "0x1", 33},
    {"whole_value_recorded_38", "file.jpg", "0x26", 38},
    {"protected_folder_22", "folder", "0x6", 22},
    {"hidden_folder_18", "folder", "0x2", 18},
    {"folder_bit_on_a_file_not_taken_32", "file.jpg", "0x10", 32},
    {"archive_bit_on_a_folder_not_taken_16", "folder", "0x20", 16},
    {"upper_case_prefix_34", "file.jpg", "0X2", 34},
    {"without_hex_prefix_ignored_32", "file.jpg", "38", 32},
};
INSTANTIATE_NAMED_CASES(Table, PosixDosAttributeTest, DosAttributeCases);

TEST_F(PosixFileSystemTest, AttributesOfAMissingPathThrowPathNotFound)
{
    // Both a missing path and an empty one must throw PathNotFound, and ADD_FAILURE lets the
    // second path still be tried.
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
    // A file with mode 0 must still count, so the answer turns on the kind of entry and not on
    // read permission.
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

// Hidden folders and links to folders are listed, while files and links to files are not.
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
    // A missing path has no identity and gives an empty result, not an error.
    EXPECT_EQ(m_fileSystem.identity(m_tree.path("missing")), std::nullopt);
}

// 2021-06-01 10:20:30 UTC, which a clock three hours ahead shows as 13:20:30.
constexpr timespec Written {1622542830, 123456789};

TEST_F(PosixFileSystemTest, TheModificationTimeIsTheInstantToTheNanosecondAndTheLocalClockThen)
{
    // In a POSIX TZ string the offset's sign is inverted, so XYZ-3 is three hours ahead of UTC.
    const TimeZoneForTheTest threeHoursAheadOfUtc("XYZ-3");
    m_tree.createFile("photo.jpg");
    const timespec times[2] = {Written, Written};
    ASSERT_EQ(utimensat(AT_FDCWD, m_tree.path("photo.jpg").c_str(), times, 0), 0);

    const std::optional<ModificationTime> modified = m_fileSystem.modificationTime(m_tree.path("photo.jpg"));
    ASSERT_TRUE(modified);
    EXPECT_EQ(modified->instant, (FileTime{1622542830, 123456789}));
    // The local clock keeps the nanoseconds of the instant.
    EXPECT_EQ(modified->local, (ClockTime{2021, 6, 1, 13, 20, 30, 123456789}));
}

TEST_F(PosixFileSystemTest, TheModificationTimeFollowsALinkAndIsEmptyWhereNothingIsThere)
{
    m_tree.createFile("photo.jpg");
    const timespec times[2] = {Written, Written};
    ASSERT_EQ(utimensat(AT_FDCWD, m_tree.path("photo.jpg").c_str(), times, 0), 0);
    m_tree.createLink("link.jpg", m_tree.path("photo.jpg"));
    m_tree.createLink("dangling.jpg", m_tree.path("gone.jpg"));

    const std::optional<ModificationTime> throughLink = m_fileSystem.modificationTime(m_tree.path("link.jpg"));
    ASSERT_TRUE(throughLink);
    EXPECT_EQ(throughLink->instant, (FileTime{1622542830, 123456789}));
    // A dangling link, a missing path and an empty path give an empty result rather than throwing.
    EXPECT_EQ(m_fileSystem.modificationTime(m_tree.path("dangling.jpg")), std::nullopt);
    EXPECT_EQ(m_fileSystem.modificationTime(m_tree.path("missing.jpg")), std::nullopt);
    EXPECT_EQ(m_fileSystem.modificationTime(""), std::nullopt);
}

} // namespace
