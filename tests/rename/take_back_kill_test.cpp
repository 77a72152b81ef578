// A take back killed at chosen moments, in a process of its own: the next start finishes
// it, and every folder ends as it was before the run.
#include "common/error_trap.h"
#include "platform/event_pump.h"
#include "platform/file_system.h"
#include "platform/temporary_name.h"
#include "rename/rename_run.h"
#include "rename/request_run_view.h"
#include "rename/take_back.h"
#include "support/child_process.h"
#include "support/named_cases.h"
#include "support/recording_reporter.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <map>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

using Listing = std::map<std::string, std::string>;

Listing FilesIn(const TempTree& tree, const std::string& folder)
{
    Listing listing;
    for (const std::string& name : tree.names(folder)) {
        if (name != FolderLockName)
            listing[name] = tree.read(folder + "/" + name);
    }
    return listing;
}

struct KillCase
{
    const char* name;
    // When the take back's process is killed: "move:1" is the plan taking its name, the
    // moves after it are the photos' own.
    const char* when;
    // Whether the plan was on disk, so that the next start carries it on.
    bool startFinishes;
};

class TakeBackKillTest : public ::testing::TestWithParam<KillCase>
{
};

TEST_P(TakeBackKillTest, TheNextStartFinishesWhatTheKilledTakeBackBegan)
{
    // Two listed photos trade names, and the run's third copy replaces last year's file.
    TempTree tree;
    tree.createDir("data");
    tree.createFile("Album/Birthday-001.jpg", "first");
    tree.createFile("Album/Birthday-002.jpg", "second");
    tree.createFile("Album/Birthday-003.jpg", "last year three");
    tree.createFile("Photos/c.jpg", "this year c");
    const Listing album = FilesIn(tree, "Album");
    RunRequest request{{tree.path("Album/Birthday-002.jpg"), tree.path("Album/Birthday-001.jpg"),
                        tree.path("Photos/c.jpg")},
                       "Birthday", "-000", tree.path("Album")};
    RequestRunView view(request);
    NoEvents events;
    RecordingReporter reporter;
    ErrorTrap trap(reporter, Form1Project, "Form1", "PushButton2_Click");
    RenameRun(FileSystem::native(), events, view, tree.path("data")).run(trap);
    ASSERT_EQ(tree.read("Album/Birthday-001.jpg"), "second");

    const ChildEnd end = RunChild({TARVOS_RENAME_CHILD, "--take-back", tree.path("data"), GetParam().when});
    ASSERT_TRUE(end.killed) << "the take back was not killed: " << end.output;
    const std::string message = FinishStoppedTakeBack(FileSystem::native(), tree.path("data"));
    if (GetParam().startFinishes) {
        EXPECT_NE(message.find("Tarvos was stopped while it took back the last run into " + tree.path("Album")
                               + ". It has now finished"),
                  std::string::npos)
            << message;
    } else {
        EXPECT_EQ(message, "");
        TakeBack(FileSystem::native(), tree.path("data")).carryOut(events);
    }

    EXPECT_EQ(FilesIn(tree, "Album"), album);
    EXPECT_FALSE(RunToTakeBack(FileSystem::native(), tree.path("data")));
}

const KillCase KillCases[] = {
    {"before_the_plan_is_on_disk", "move:1", false},
    {"as_the_first_photo_moves_aside", "move:2", true},
    {"as_the_second_photo_moves_aside", "move:3", true},
    {"as_the_copy_goes", "remove:1", true},
    {"as_last_years_file_comes_back_from_the_trash", "restore:1", true},
    {"as_the_first_photo_moves_back", "move:4", true},
    {"as_the_second_photo_moves_back", "move:5", true},
    {"as_the_record_goes", "remove:2", true},
};
INSTANTIATE_NAMED_CASES(Moments, TakeBackKillTest, KillCases);

} // namespace
