/*
 * Tests ListFiles, which returns the names of the files in a folder that match a wildcard pattern,
 * without the folder part. The cases fix its rules. Extension matching ignores letter case, and
 * names come in case-folded order. Hidden and extension-less files count, while folders and links
 * to folders do not. '?' matches one character, dangling links are left out, and a failed search
 * throws PlatformError.
 */
#include "folders/list_files.h"

#include "platform/platform_error.h"
#include "support/temp_tree.h"
#include "support/wine_gaps.h"

#include <gtest/gtest.h>

using namespace tarvos;

namespace {

using Names = std::vector<std::string>;

class ListFilesTest : public ::testing::Test
{
protected:
    Names listed(const std::string& folder, const std::string& pattern) const { return ListFiles(folder, pattern); }

    TempTree m_tree;
};

TEST_F(ListFilesTest, MatchesExtensionsWhateverTheirCase)
{
    for (const char* name : {"a.JPG", "b.jpg", "c.jpeg", "d.Jpg.txt", "e.jpg.bak", "f.jPg"})
        m_tree.createFile(std::string("P/") + name);
    // "*.jpg" must end the name, so "jpeg", a ".jpg" inside the name and a further extension after
    // it are all excluded.
    EXPECT_EQ(listed(m_tree.path("P"), "*.jpg"), (Names{"a.JPG", "b.jpg", "f.jPg"}));
}

// Created out of order: the folder's own order on disk (hash order on ext4) must not show.
TEST_F(ListFilesTest, NamesComeInTheOrderWindowsListsAFolder)
{
    for (const char* name : {"IMG_0010.JPG", "IMG_0003.JPG", "img_0011.jpg", "IMG_0001.JPG", "_a.jpg", "b.jpg", "A.jpg"})
        m_tree.createFile(std::string("P/") + name);
    // Names compare after folding to upper case, so "_a.jpg" comes after every letter and "A.jpg"
    // comes before "b.jpg".
    EXPECT_EQ(listed(m_tree.path("P"), "*.*"),
              (Names{"A.jpg", "b.jpg", "IMG_0001.JPG", "IMG_0003.JPG", "IMG_0010.JPG", "img_0011.jpg", "_a.jpg"}));
}

TEST_F(ListFilesTest, GivesTheSameNamesWithAndWithoutATrailingSeparator)
{
    for (const char* name : {"a.jpg", "b.png"})
        m_tree.createFile(std::string("P/") + name);
    EXPECT_EQ(listed(m_tree.path("P"), "*.*"), (Names{"a.jpg", "b.png"}));
    EXPECT_EQ(listed(m_tree.folder("P"), "*.*"), listed(m_tree.path("P"), "*.*"));
}

TEST_F(ListFilesTest, AllFilesIncludeHiddenOnesAndThoseWithoutExtensionButNoFolders)
{
    m_tree.createFile("P/.hidden.jpg");
    m_tree.createFile("P/README");
    m_tree.createDir("P/folder.jpg");
    // "*.*" also matches README, which has no dot at all.
    EXPECT_EQ(listed(m_tree.path("P"), "*.*"), (Names{".hidden.jpg", "README"}));
}

TEST_F(ListFilesTest, ALinkToAFolderIsNoFile)
{
    SKIP_UNDER_WINE(WineGap::SymbolicLinks);
    m_tree.createFile("P/a.jpg");
    m_tree.createDir("P/folder.jpg");
    m_tree.createLink("P/link-to-folder", m_tree.path("P/folder.jpg"));
    EXPECT_EQ(listed(m_tree.path("P"), "*.*"), (Names{"a.jpg"}));
}

TEST_F(ListFilesTest, QuestionMarkStandsForOneCharacter)
{
    for (const char* name : {"a1.jpg", "a12.jpg", "a\xC3\xA9.jpg"})
        m_tree.createFile(std::string("P/") + name);
    // The two-byte UTF-8 name matches while a12 does not, so '?' stands for one character rather
    // than one byte.
    EXPECT_EQ(listed(m_tree.path("P"), "a?.jpg"), (Names{"a1.jpg", "a\xC3\xA9.jpg"}));
}

TEST_F(ListFilesTest, NamesThatCannotBeOpenedForQueriesAreLeftOut)
{
    SKIP_UNDER_WINE(WineGap::SymbolicLinks);
    m_tree.createFile("P/real.jpg");
    m_tree.createLink("P/dangling.jpg", m_tree.path("P/gone.jpg"));
    EXPECT_EQ(listed(m_tree.path("P"), "*.jpg"), (Names{"real.jpg"}));
}

TEST_F(ListFilesTest, NoMatchGivesAnEmptyList)
{
    m_tree.createFile("P/a.png");
    EXPECT_TRUE(listed(m_tree.path("P"), "*.jpg").empty());
}

TEST_F(ListFilesTest, AFailingSearchGoesToTheCaller)
{
    try {
        // A missing folder reaches the caller as a thrown PlatformError carrying PathNotFound.
        ListFiles(m_tree.path("missing"), "*.*");
        FAIL() << "no error";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.number(), PlatformError::PathNotFound);
    }
}

} // namespace
