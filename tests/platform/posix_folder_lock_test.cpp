#include "platform/platform_error.h"
#include "platform/posix/posix_file_system.h"
#include "platform/temporary_name.h"
#include "support/named_cases.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

// What a user who is not root meets when taking a folder's lock: a folder they may not
// write is no lock of anyone's, while another user's lock file is a run of theirs.
struct LockCase
{
    const char* name;
    // The folder's mode, and whether root's lock file is in it.
    mode_t mode;
    bool anotherUsersLock;
    // What the child saw: 'b' busy, 'p' permission refused, 'l' locked.
    char seen;
};

class PosixFolderLockTest : public ::testing::TestWithParam<LockCase>
{
};

constexpr uid_t Nobody = 65534;

TEST_P(PosixFolderLockTest, TellsABusyFolderFromOneThatCannotBeWritten)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run a child as another user";
    const LockCase& c = GetParam();
    TempTree tree;
    tree.createDir("Album");
    const std::string album = tree.path("Album");
    chmod(tree.root().c_str(), 0755);
    chmod(album.c_str(), c.mode);
    if (c.anotherUsersLock)
        tree.createFile(std::string("Album/") + FolderLockName, "");

    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    if (child == 0) {
        char seen = '?';
        if (setgid(Nobody) == 0 && setuid(Nobody) == 0) {
            try {
                seen = PosixFileSystem().lockFolder(album) ? 'l' : 'b';
            } catch (const PlatformError& error) {
                seen = error.cause() == PlatformError::Cause::PermissionDenied ? 'p' : 'e';
            }
        }
        (void)!write(report[1], &seen, 1);
        _exit(0);
    }
    char seen = 0;
    ASSERT_EQ(read(report[0], &seen, 1), 1);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(seen, c.seen);
}

const LockCase LockCases[] = {
    {"a_folder_of_roots_the_user_may_not_write", 0755, false, 'p'},
    {"another_users_lock_in_a_shared_folder", 01777, true, 'b'},
    {"a_shared_folder_without_a_lock", 01777, false, 'l'},
};
INSTANTIATE_NAMED_CASES(Users, PosixFolderLockTest, LockCases);

} // namespace
