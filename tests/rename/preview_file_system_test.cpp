/*
 * Checks that the preview file system, laid over the native one on a temporary tree, changes only
 * its own view when a file is trashed or restored. Each case sets up the tree, sometimes makes a
 * copy in the preview alone, calls the operation, and then compares the preview's entries with
 * what stays on disk, which must not change.
 */
#include "platform/platform_error.h"
#include "rename/preview_file_system.h"
#include "support/named_cases.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

// The preview's trash: the file leaves its name in the preview alone, and the disk stays
// as it was.
struct PreviewTrashCase
{
    const char* name;
    enum class Holds { FileOnDisk, CopyThePreviewMade, Nothing } holds;
    bool refused;
};

// A tree on disk, and the preview's stand-in over it.
template<typename Case>
class PreviewOverDiskTest : public ::testing::TestWithParam<Case>
{
protected:
    TempTree m_tree;
    PreviewFileSystem m_preview{FileSystem::native()};
};

using PreviewTrashTest = PreviewOverDiskTest<PreviewTrashCase>;

TEST_P(PreviewTrashTest, TakesTheFileFromItsNameInThePreviewOnly)
{
    using Holds = PreviewTrashCase::Holds;
    const PreviewTrashCase& c = GetParam();
    m_tree.createFile("IMG_0001.JPG", "a photo");
    // Only the FileOnDisk case uses the real file's name. The other two use a name that nothing on
    // disk holds, so something stands there only once the preview has made its own copy at it.
    const std::string path = m_tree.path(c.holds == Holds::FileOnDisk ? "IMG_0001.JPG" : "Birthday-001.JPG");
    if (c.holds == Holds::CopyThePreviewMade)
        ASSERT_TRUE(m_preview.copyFile(m_tree.path("IMG_0001.JPG"), path, false, [] {}));

    std::optional<Trashed> trashed;
    // A refusal is expected as a NotFound PlatformError, which leaves trashed empty. A thrown
    // error with any other cause fails the check but still counts as refused.
    try {
        trashed = m_preview.moveToTrash(path);
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.cause(), PlatformError::Cause::NotFound);
    }

    EXPECT_EQ(!trashed, c.refused);
    if (trashed) {
        EXPECT_EQ(trashed->outcome, Trashed::Outcome::Trashed);
        // Trashing in the preview moves nothing anywhere, so it reports an empty trashed path.
        EXPECT_EQ(trashed->trashedPath, "");
    }
    EXPECT_FALSE(m_preview.entry(path));
    // In every case the disk keeps just the one file the test wrote, even when the preview's own
    // copy was the one trashed.
    EXPECT_EQ(m_tree.names(), std::vector<std::string>{"IMG_0001.JPG"});
}

const PreviewTrashCase PreviewTrashCases[] = {
    {"file_on_the_disk", PreviewTrashCase::Holds::FileOnDisk, false},
    {"copy_the_preview_made", PreviewTrashCase::Holds::CopyThePreviewMade, false},
    {"nothing_there", PreviewTrashCase::Holds::Nothing, true},
};
INSTANTIATE_NAMED_CASES(Files, PreviewTrashTest, PreviewTrashCases);

struct PreviewRestoreCase
{
    const char* name;
    bool nameTaken;
};

using PreviewRestoreTest = PreviewOverDiskTest<PreviewRestoreCase>;

TEST_P(PreviewRestoreTest, PutsTheFileBackInThePreviewOnlyWhereItsNameIsFree)
{
    const PreviewRestoreCase& c = GetParam();
    m_tree.createFile("Trash/files/IMG_0001.JPG", "a photo");
    m_tree.createDir("DCIM");
    if (c.nameTaken)
        m_tree.createFile("DCIM/IMG_0001.JPG", "another photo");
    const std::string trashed = m_tree.path("Trash/files/IMG_0001.JPG");
    const std::string original = m_tree.path("DCIM/IMG_0001.JPG");
    // Read before the restore, so the taken case can check that the name keeps what already stood
    // there.
    const std::optional<Entry> there = m_preview.entry(original);

    bool refused = false;
    try {
        m_preview.restoreFromTrash(trashed, original);
    } catch (const PlatformError&) {
        refused = true;
    }

    EXPECT_EQ(refused, c.nameTaken);
    EXPECT_EQ(m_preview.entry(trashed).has_value(), c.nameTaken);
    // When the name is free, the preview's entry at the original name carries the identity of the
    // real file in the trash. When it is taken, it keeps the identity it had before.
    EXPECT_EQ(m_preview.entry(original)->identity,
              (c.nameTaken ? there : FileSystem::native().entry(trashed))->identity);
    // Either way the disk file stays in the trash and DCIM gains nothing on disk.
    EXPECT_EQ(m_tree.read("Trash/files/IMG_0001.JPG"), "a photo");
    EXPECT_EQ(m_tree.names("DCIM"), c.nameTaken ? std::vector<std::string>{"IMG_0001.JPG"} : std::vector<std::string>{});
}

const PreviewRestoreCase PreviewRestoreCases[] = {
    {"to_a_free_name", false},
    {"to_a_taken_name", true},
};
INSTANTIATE_NAMED_CASES(Names, PreviewRestoreTest, PreviewRestoreCases);

} // namespace
