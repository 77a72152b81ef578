/*
 * Tests ReadOnlyFile's opening, positioned reads and whole-file mapping. The opening cases build a
 * target in a TempTree and check isOpen and size, and a path that does not open reports size 0.
 * The reading tests check that readAt returns a byte count and an error code, works at any offset
 * in any order, stops at the end without an error, and fails on a negative offset. The mapping
 * tests check that one mapping is reused until unmap, that an empty file maps to a non-null place,
 * and that a file shrunk since opening is not mapped.
 */
#include "platform/read_only_file.h"
#include "support/named_cases.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

std::string Text(const void* bytes, std::size_t count)
{
    // Exactly count bytes are copied, so a buffer with no terminating zero still compares
    // correctly.
    return {static_cast<const char*>(bytes), count};
}

// --- what opens ---

struct OpeningCase
{
    const char* name;
    // Makes what the path reaches, and gives the path relative to the tree; empty gives
    // the empty path.
    std::function<std::string(const TempTree& tree)> make;
    bool opens;
    // The expected size, which is 0 for every path that does not open.
    std::int64_t size;
};

class ReadOnlyFileOpeningTest : public ::testing::TestWithParam<OpeningCase>
{
protected:
    TempTree m_tree;
};

TEST_P(ReadOnlyFileOpeningTest, OpensOnlyARegularFile)
{
    const OpeningCase& c = GetParam();
    const std::string relative = c.make(m_tree);
    // An empty relative path is passed on as an empty string; joining it to the tree would name
    // the tree folder instead.
    const ReadOnlyFile file(relative.empty() ? std::string() : m_tree.path(relative));
    EXPECT_EQ(file.isOpen(), c.opens);
    EXPECT_EQ(file.size(), c.size);
}

const OpeningCase OpeningCases[] = {
    {"file",
     [](const TempTree& tree) {
         tree.createFile("photo.jpg", "0123456789");
         return "photo.jpg";
     },
     true, 10},
    {"empty_file",
     [](const TempTree& tree) {
         tree.createFile("photo.jpg");
         return "photo.jpg";
     },
     true, 0},
    {"name_in_several_scripts",
     [](const TempTree& tree) {
         tree.createFile("Fotos/Été/Фото 2021.jpg", "bytes");
         return "Fotos/Été/Фото 2021.jpg";
     },
     true, 5},
    {"folder",
     [](const TempTree& tree) {
         tree.createDir("photo.jpg");
         return "photo.jpg";
     },
     false, 0},
    {"missing", [](const TempTree&) { return "photo.jpg"; }, false, 0},
    {"in_a_missing_folder", [](const TempTree&) { return "missing/photo.jpg"; }, false, 0},
    {"below_a_file",
     [](const TempTree& tree) {
         tree.createFile("photo.jpg", "bytes");
         // A file used as a folder makes the path fail to resolve, rather than opening the file.
         return "photo.jpg/photo.jpg";
     },
     false, 0},
    {"empty_path", [](const TempTree&) { return ""; }, false, 0},
};
INSTANTIATE_NAMED_CASES(Table, ReadOnlyFileOpeningTest, OpeningCases);

// --- reading ---

class ReadOnlyFileTest : public ::testing::Test
{
protected:
    void SetUp() override { m_tree.createFile("file", "0123456789"); }

    TempTree m_tree;
};

TEST_F(ReadOnlyFileTest, ReadsAtAnyOffsetInAnyOrder)
{
    const ReadOnlyFile file(m_tree.path("file"));
    char buffer[16] = {};
    const ReadOnlyFile::Reading middle = file.readAt(5, buffer, 4);
    EXPECT_EQ(middle.bytes, 4u);
    EXPECT_EQ(middle.error, 0);
    EXPECT_EQ(Text(buffer, 4), "5678");
    const ReadOnlyFile::Reading start = file.readAt(0, buffer, 3);
    EXPECT_EQ(start.bytes, 3u);
    EXPECT_EQ(Text(buffer, 3), "012");
}

TEST_F(ReadOnlyFileTest, ReadsNothingPastTheEndAndCallsThatNoFailure)
{
    const ReadOnlyFile file(m_tree.path("file"));
    char buffer[16] = {};
    // From offset 8 only 2 of the 10 bytes remain, so asking for 16 gives 2.
    const ReadOnlyFile::Reading across = file.readAt(8, buffer, sizeof buffer);
    EXPECT_EQ(across.bytes, 2u);
    EXPECT_EQ(across.error, 0);
    EXPECT_EQ(Text(buffer, 2), "89");
    // These offsets are the end itself, one past it, and 2^40 bytes in; each must give zero bytes
    // and no error.
    for (const std::int64_t offset : {std::int64_t{10}, std::int64_t{11}, std::int64_t{1} << 40}) {
        const ReadOnlyFile::Reading past = file.readAt(offset, buffer, sizeof buffer);
        EXPECT_EQ(past.bytes, 0u) << offset;
        EXPECT_EQ(past.error, 0) << offset;
    }
}

TEST_F(ReadOnlyFileTest, ANegativeOffsetFails)
{
    const ReadOnlyFile file(m_tree.path("file"));
    char buffer[4] = {};
    const ReadOnlyFile::Reading reading = file.readAt(-1, buffer, sizeof buffer);
    EXPECT_EQ(reading.bytes, 0u);
    EXPECT_NE(reading.error, 0);
}

TEST_F(ReadOnlyFileTest, AFileThatIsNotOpenReadsAndMapsNothing)
{
    ReadOnlyFile file(m_tree.path("missing"));
    char buffer[4] = {};
    const ReadOnlyFile::Reading reading = file.readAt(0, buffer, sizeof buffer);
    EXPECT_EQ(reading.bytes, 0u);
    EXPECT_EQ(file.map(), nullptr);
    // unmap on a file that was never mapped must do nothing.
    file.unmap();
}

// The size is the one opened, and the reading reaches what was written since.
TEST_F(ReadOnlyFileTest, KeepsTheSizeItWasOpenedWith)
{
    const ReadOnlyFile file(m_tree.path("file"));
    // The file grows behind the open handle: size keeps the 10 bytes seen at opening, while readAt
    // reaches all 20.
    std::filesystem::resize_file(std::filesystem::path(m_tree.path("file")), 20);
    EXPECT_EQ(file.size(), 10);
    char buffer[32] = {};
    EXPECT_EQ(file.readAt(0, buffer, sizeof buffer).bytes, 20u);
}

// --- mapping ---

TEST_F(ReadOnlyFileTest, MapsTheWholeFileOnceUntilUnmapped)
{
    ReadOnlyFile file(m_tree.path("file"));
    const std::byte* mapped = file.map();
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(Text(mapped, 10), "0123456789");
    // A second map before unmap returns the same address rather than mapping again.
    EXPECT_EQ(file.map(), mapped);
    file.unmap();
    const std::byte* again = file.map();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Text(again, 10), "0123456789");
}

// No system maps a file of no bytes: the place given holds none, and is no failure.
TEST_F(ReadOnlyFileTest, AnEmptyFileMapsToAPlaceOfNoBytes)
{
    m_tree.createFile("empty");
    ReadOnlyFile file(m_tree.path("empty"));
    ASSERT_TRUE(file.isOpen());
    EXPECT_NE(file.map(), nullptr);
    file.unmap();
}

// Reading mapped bytes that the file no longer holds would end the process.
TEST_F(ReadOnlyFileTest, AFileThatBecameShorterIsNotMapped)
{
    ReadOnlyFile file(m_tree.path("file"));
    std::filesystem::resize_file(std::filesystem::path(m_tree.path("file")), 4);
    // The file shrank from 10 to 4 bytes after opening, so mapping the 10 bytes recorded at
    // opening is refused.
    EXPECT_EQ(file.map(), nullptr);
}

} // namespace
