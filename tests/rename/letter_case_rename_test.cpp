/*
 * Checks that a copy given a new name that differs from its source only in letter case ends up
 * under the spelling asked for. The rows run on a mounted FAT or exFAT card image, in a temporary
 * folder where a link holds the other spelling, and through a file system whose rename reports
 * success but keeps the old spelling. Each row writes A1.JPG, respells it as a1.JPG, runs a
 * one-item CopyBatch from a1.JPG to A1.JPG, and compares the item's state and the folder's names
 * and content with the row.
 */
#include "platform/event_pump.h"
#include "rename/copy_batch.h"
#include "platform/card_letter_case.h"
#include "platform/path_parts.h"
#include "support/forwarding_file_system.h"
#include "support/mounted_image.h"
#include "support/named_cases.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

namespace fs = std::filesystem;

// A new name that differs from the photo's own only in letter case: on a card, which
// takes both spellings for one file, the photo ends under the spelling asked for; a link
// by such a name is another name, and stays one.
struct SpellingCase
{
    const char* name;
    // Which card image to mount; link rows ignore it and run in a temporary folder instead.
    MountedImage::Kind disk;
    // When set, a1.JPG is made a symbolic link to A1.JPG; otherwise the photo itself is renamed to
    // a1.JPG.
    bool listALink;
    // As some systems do: the rename answers success and the old spelling stays.
    bool renameKeepsOldSpelling;
    // Every name left in the album, in set order; the first must hold the photo, so in the link
    // row, where "A1.JPG" sorts before "a1.JPG", the real file is the one read.
    std::set<std::string> names;
    // The expected state of the batch's single item.
    GuardItem::State state;
};

// Forwards every call, but moveOnto does nothing when LookAlikeName gives the same result for both
// file parts, so a move between two spellings returns normally and changes nothing.
class KeepsOldSpelling : public ForwardingFileSystem
{
public:
    void moveOnto(const std::string& from, const std::string& to) const override
    {
        if (LookAlikeName(FileNamePart(from)) != LookAlikeName(FileNamePart(to)))
            ForwardingFileSystem::moveOnto(from, to);
    }
};

class PosixLetterCaseRenameTest : public ::testing::TestWithParam<SpellingCase>
{
};

std::string Read(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

TEST_P(PosixLetterCaseRenameTest, GivesThePhotoTheSpellingAskedFor)
{
    const SpellingCase& c = GetParam();
    std::string whyNot;
    std::unique_ptr<MountedImage> card;
    std::string root;
    // A link row needs both spellings as separate entries, so it uses a folder named by the
    // process id under the temporary folder rather than a card.
    if (c.listALink) {
        root = fs::temp_directory_path() / ("tarvos-spelling-" + std::to_string(getpid()));
        fs::create_directories(root);
    } else {
        card = MountedImage::mount(c.disk, whyNot);
        // Without a mountable image the row is skipped, not failed.
        if (!card)
            GTEST_SKIP() << "no card here: " << whyNot;
        root = card->root();
    }
    const fs::path album = fs::path(root) / "Album";
    fs::create_directories(album);
    std::ofstream(album / "A1.JPG") << "photo one";
    // Gives the photo's name the other spelling before the run: either as a link beside the file,
    // or by renaming the file itself.
    if (c.listALink)
        fs::create_symlink("A1.JPG", album / "a1.JPG");
    else
        fs::rename(album / "A1.JPG", album / "a1.JPG");

    NoEvents events;
    std::vector<GuardItem> items;
    {
        const std::string from = (album / "a1.JPG").string();
        const KeepsOldSpelling keepsOldSpelling;
        // The cast gives both branches of the conditional one type, a reference to the FileSystem
        // base.
        const FileSystem& fileSystem = c.renameKeepsOldSpelling ? static_cast<const FileSystem&>(keepsOldSpelling)
                                                                  : FileSystem::native();
        // The batch's source list reports a count of 1 and returns from for any index it is asked
        // for.
        CopyBatch batch(fileSystem, events, {[] { return 1; }, [&](int) { return from; }});
        batch.open(album.string());
        batch.CopyIfPossible(from, (album / "A1.JPG").string());
        batch.finish();
        // The items are copied out before the block ends, while the batch and the file system it
        // was given still exist.
        items = batch.items();
    }

    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].state, c.state) << items[0].reason;
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(album))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, c.names);
    // Reading the first remaining name checks that the photo kept its content under it.
    EXPECT_EQ(Read(album / *c.names.begin()), "photo one");
    // Only the link row's folder is removed here; a card's folder belongs to its mounted image.
    if (c.listALink)
        fs::remove_all(root);
}

// The two card rows and the link row end InPlace; when the rename keeps the old spelling, the item
// is NotCopied and only a1.JPG remains.
const SpellingCase SpellingCases[] = {
    {"fat_card", MountedImage::Kind::Fat, false, false, {"A1.JPG"}, GuardItem::State::InPlace},
    {"exfat_card", MountedImage::Kind::Exfat, false, false, {"A1.JPG"}, GuardItem::State::InPlace},
    {"a_link_of_another_spelling_on_a_disk_that_keeps_case", MountedImage::Kind::Fat, true, false,
     {"A1.JPG", "a1.JPG"}, GuardItem::State::InPlace},
    {"a_rename_that_keeps_the_old_spelling_is_no_success", MountedImage::Kind::Fat, false, true, {"a1.JPG"},
     GuardItem::State::NotCopied},
};
INSTANTIATE_NAMED_CASES(Cards, PosixLetterCaseRenameTest, SpellingCases);

} // namespace
