/*
 * Checks what PreviewRun says a rename run would do, item by item and in total, without anything
 * being copied. Each PreviewCase describes a folder tree as a Files map. SetUp builds that tree in
 * a TempTree, and request() turns the case's relative list and destination into absolute paths in
 * a RunRequest. The parameterised test then compares each row's words, the CountsText summary and
 * the stop message with the case. A separate test checks that PendingRows gives every item its
 * position and new path from the request alone.
 */
#include "platform/file_system.h"
#include "rename/run_preview.h"
#include "support/named_cases.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace tarvos;

namespace {

using named_cases::PrintTo;

// A file of the tree as the case states it: plain content, "dir:" or "fifo:".
using Files = std::map<std::string, std::string>;

// One preview scenario. The defaults below serve most cases, so the first listed item is expected
// at Album/Birthday-001 with its own extension.
struct PreviewCase
{
    const char* name;
    Files files;
    std::vector<std::string> list;
    const char* prefix = "Birthday";
    const char* countFormat = "-000";
    const char* destination = "Album";
    // What the preview says of each item, in list order.
    std::vector<std::string> words;
    // The text CountsText is expected to give for the preview's counts; the empty list keeps the
    // default empty text.
    const char* counts = "";
    // "{destination}" stands for the destination folder's path.
    const char* stopMessage = "";
    // Another window's run holds the destination.
    bool folderBusy = false;
};

class RunPreviewTest : public ::testing::TestWithParam<PreviewCase>
{
protected:
    void SetUp() override
    {
        // The map is walked in key order, and each entry's notation chooses how it is made.
        for (const auto& [relative, notation] : GetParam().files) {
            // "dir:" makes a folder. "fifo:" makes the parent folder first and then the named
            // pipe, joined by a comma so that both stay under one else-if. Any other notation is
            // written as the file's content.
            if (notation == "dir:")
                m_tree.createDir(relative);
#ifndef _WIN32
            else if (notation == "fifo:")
                m_tree.createDir(relative.substr(0, relative.rfind('/'))),
                    mkfifo(m_tree.path(relative).c_str(), 0644);
#endif
            else
                m_tree.createFile(relative, notation);
        }
    }

    RunRequest request() const
    {
        const PreviewCase& c = GetParam();
        // items starts empty and is filled below. The destination is always a path in the tree,
        // even when the case never creates it.
        RunRequest request{{}, c.prefix, c.countFormat, m_tree.path(c.destination)};
        for (const std::string& item : c.list)
            request.items.push_back(m_tree.path(item));
        return request;
    }

    TempTree m_tree;
};

TEST_P(RunPreviewTest, SaysWhatTheRunWillDoToEachItem)
{
    const PreviewCase& c = GetParam();
#ifdef _WIN32
    // Cases that list a named pipe cannot be built here, so they are skipped rather than failed.
    for (const auto& [relative, notation] : c.files) {
        if (notation == "fifo:")
            GTEST_SKIP() << "no named pipes in a Windows folder";
    }
#endif
    // otherRun holds the lock until the test ends, so the preview finds the destination taken by
    // another run.
    std::unique_ptr<FileSystem::FolderLock> otherRun;
    if (c.folderBusy)
        otherRun = FileSystem::native().lockFolder(m_tree.path(c.destination));

    // Neither callback shapes the result: the first always returns false and the second ignores
    // the number it is given.
    const RunPreview preview = PreviewRun(FileSystem::native(), request(), [] { return false; }, [](double) {});

    std::vector<std::string> words;
    for (const PreviewRow& row : preview.rows)
        words.push_back(row.words);
    EXPECT_EQ(words, c.words);
    EXPECT_EQ(CountsText(preview.counts), c.counts);
    std::string expected = c.stopMessage;
    // Only the first "{destination}" is replaced; 13 is its length.
    if (const std::size_t at = expected.find("{destination}"); at != std::string::npos)
        expected.replace(at, 13, m_tree.path(c.destination));
    EXPECT_EQ(preview.stopMessage, expected);
}

// A prefix of 260 characters, before the count and extension are even added, makes a single name
// too long for the file system.
const std::string TooLongPrefix(260, 'x');

// With countFormat "x", both items get one new name, so item 1 defers to item 2. In the swapped
// pair, each new name is still held by the other listed photo, so both must wait.
const PreviewCase Cases[] = {
    {.name = "free_names_are_new",
     .files = {{"Pics/a.JPG", "a"}, {"Pics/b.JPG", "b"}, {"Album", "dir:"}},
     .list = {"Pics/a.JPG", "Pics/b.JPG"},
     .words = {"new", "new"},
     .counts = "2 new"},
    {.name = "last_years_photo_at_the_new_name_is_replaced",
     .files = {{"Pics/a.JPG", "a"}, {"Pics/b.JPG", "b"}, {"Album/Birthday-001.JPG", "last year"}},
     .list = {"Pics/a.JPG", "Pics/b.JPG"},
     .words = {"replaces the file already there, which goes to the trash", "new"},
     .counts = "1 new, 1 replaces a file that goes to the trash"},
    {.name = "a_swapped_pair_waits_beside_its_names",
     .files = {{"Album/Birthday-001.JPG", "one"}, {"Album/Birthday-002.JPG", "two"}},
     .list = {"Album/Birthday-002.JPG", "Album/Birthday-001.JPG"},
     .words = {"waits beside its new name until the listed photo there has its copy",
               "waits beside its new name until the listed photo there has its copy"},
     .counts = "2 wait beside their new names"},
    {.name = "a_photo_already_at_its_new_name",
     .files = {{"Album/Birthday-001.JPG", "one"}},
     .list = {"Album/Birthday-001.JPG"},
     .words = {"already in place (it is this photo)"},
     .counts = "1 already in place"},
    {.name = "two_photos_with_one_new_name",
     .files = {{"Pics/a.JPG", "a"}, {"Pics/b.JPG", "b"}, {"Album", "dir:"}},
     .list = {"Pics/a.JPG", "Pics/b.JPG"},
     .countFormat = "x",
     .words = {"shares its new name with item 2: the later copy stays", "new"},
     .counts = "1 new, 1 shares its new name with a later item"},
    {.name = "a_photo_gone_since_it_was_listed",
     .files = {{"Pics/b.JPG", "b"}, {"Album", "dir:"}},
     .list = {"Pics/a.JPG", "Pics/b.JPG"},
     .words = {"the file is missing", "new"},
     .counts = "1 new, 1 not copied"},
    {.name = "a_named_pipe_listed",
     .files = {{"Pics/pipe.JPG", "fifo:"}, {"Album", "dir:"}},
     .list = {"Pics/pipe.JPG"},
     .words = {"it is not a regular file"},
     .counts = "1 not copied"},
    {.name = "a_folder_listed",
     .files = {{"Pics/folder.JPG", "dir:"}, {"Album", "dir:"}},
     .list = {"Pics/folder.JPG"},
     .words = {"it is a folder"},
     .counts = "1 not copied"},
    {.name = "a_new_name_too_long_for_the_file_system",
     .files = {{"Pics/a.JPG", "a"}, {"Album", "dir:"}},
     .list = {"Pics/a.JPG"},
     .prefix = TooLongPrefix.c_str(),
     .words = {"the new name is too long for this file system"},
     .counts = "1 not copied"},
    {.name = "a_folder_at_the_new_name",
     .files = {{"Pics/a.JPG", "a"}, {"Album/Birthday-001.JPG", "dir:"}},
     .list = {"Pics/a.JPG"},
     .words = {"a folder of that name is in the destination"},
     .counts = "1 not copied"},
    {.name = "a_destination_that_does_not_exist",
     .files = {{"Pics/a.JPG", "a"}},
     .list = {"Pics/a.JPG"},
     .words = {"the destination folder does not exist"},
     .counts = "1 not copied",
     .stopMessage = "Folder does not exist. Please select another folder."},
    {.name = "another_window_renames_into_the_destination",
     .files = {{"Pics/a.JPG", "a"}, {"Album", "dir:"}},
     .list = {"Pics/a.JPG"},
     .words = {"another Tarvos window is renaming photos into its folder"},
     .counts = "1 not copied",
     .stopMessage = "Another Tarvos window is renaming photos into {destination}. Start again when it is done.",
     .folderBusy = true},
    {.name = "an_empty_list", .files = {{"Album", "dir:"}}, .stopMessage = "No files added."},
};
INSTANTIATE_NAMED_CASES(Cases, RunPreviewTest, Cases);

// The tree is left empty because PendingRows works from the request alone. Positions count from 1,
// so the second item fills "-00" as 02 and keeps its ".PNG" extension, giving Album/Party-02.PNG.
TEST(PendingRowsTest, GiveEachItemItsNewNameBeforeThePlanIsMade)
{
    const TempTree tree;
    const RunRequest request{{tree.path("Pics/a.jpg"), tree.path("Pics/b.PNG")}, "Party", "-00",
                             tree.path("Album")};
    const std::vector<PreviewRow> rows = PendingRows(request);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].position, 2);
    EXPECT_EQ(rows[1].photo, tree.path("Pics/b.PNG"));
    EXPECT_EQ(rows[1].newPath, tree.path("Album/Party-02.PNG"));
    EXPECT_EQ(rows[1].kind, PreviewRow::Kind::Pending);
}

} // namespace
