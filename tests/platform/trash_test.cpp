/*
 * Checks moveToTrash on the native file system. A regular file leaves its folder and the call
 * reports Trashed. A missing name or a folder raises PlatformError with the matching cause and the
 * path, and the folder is left as it was. On Windows, restoreFromTrash is checked to refuse,
 * naming the source path, with system text that mentions Explorer.
 */
#include "platform/file_system.h"
#include "platform/platform_error.h"
#include "support/named_cases.h"
#include "support/scoped_environment.h"
#include "support/temp_tree.h"
#include "support/wine_gaps.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

struct TrashCase
{
    const char* name;
    enum class Holds { File, Nothing, Folder } holds;
    // Empty where the file goes to the trash.
    std::optional<PlatformError::Cause> refusal;
};

// Each test trashes into a data folder of its own, never into the user's trash.
class TrashTest : public ::testing::TestWithParam<TrashCase>
{
protected:
    TempTree m_tree;
    TempTree m_data;
    // Declared after m_data, so m_data.root() already exists when the variable is set. Members are
    // destroyed in reverse order, so the variable is restored before the data folder goes.
    ScopedEnvironment m_dataHome{"XDG_DATA_HOME", m_data.root()};
};

TEST_P(TrashTest, TakesAFileFromItsFolderAndRefusesAnythingElse)
{
    const TrashCase& c = GetParam();
    // Only the file case is skipped under Wine; the two refusals still run there.
    if (c.holds == TrashCase::Holds::File)
        SKIP_UNDER_WINE(WineGap::RecycleBin);
    if (c.holds == TrashCase::Holds::File)
        m_tree.createFile("IMG_0001.JPG", "a photo");
    if (c.holds == TrashCase::Holds::Folder)
        m_tree.createDir("IMG_0001.JPG");
    const std::string path = m_tree.path("IMG_0001.JPG");
    const FileSystem& fileSystem = FileSystem::native();

    if (!c.refusal) {
        EXPECT_EQ(fileSystem.moveToTrash(path).outcome, Trashed::Outcome::Trashed);
        EXPECT_EQ(m_tree.names(), std::vector<std::string>{});
        return;
    }
    try {
        fileSystem.moveToTrash(path);
        ADD_FAILURE() << "refused nothing";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.cause(), *c.refusal);
        EXPECT_EQ(error.path(), path);
    }
    // After a refusal the name still holds what it held: a folder stays a folder, and where there
    // was nothing no folder appears.
    EXPECT_EQ(fileSystem.isFolder(path), c.holds == TrashCase::Holds::Folder);
}

const TrashCase TrashCases[] = {
    {"a_file", TrashCase::Holds::File, std::nullopt},
    {"nothing_there", TrashCase::Holds::Nothing, PlatformError::Cause::NotFound},
    {"a_folder", TrashCase::Holds::Folder, PlatformError::Cause::IsAFolder},
};
INSTANTIATE_NAMED_CASES(Files, TrashTest, TrashCases);

#ifdef _WIN32
TEST(WindowsTrashTest, PutsNothingBackItselfAndSaysWhy)
{
    const TempTree tree;
    try {
        FileSystem::native().restoreFromTrash(tree.path("IMG_0001.JPG"), tree.path("IMG_0002.JPG"));
        ADD_FAILURE() << "put something back";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.path(), tree.path("IMG_0001.JPG"));
        EXPECT_NE(error.systemText().find("Explorer"), std::string::npos) << error.systemText();
    }
}
#endif

} // namespace
