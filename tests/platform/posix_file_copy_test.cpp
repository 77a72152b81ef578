#include "platform/platform_error.h"
#include "platform/posix/posix_file_copy.h"
#include "platform/posix/posix_file_system.h"
#include "support/mounted_image.h"
#include "support/temp_tree.h"
#include "support/named_cases.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <linux/magic.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

using Names = std::vector<std::string>;

// Each test gets its own TempTree, and content and names take paths relative to its root;
// m_fileSystem is built with the default routes.
class PosixFileCopyTest : public ::testing::Test
{
protected:
    std::string content(const std::string& relative) const { return m_tree.read(relative); }
    Names names(const std::string& folder = "") const { return m_tree.names(folder); }

    // Fills a string of the given size whose bytes depend on their index, so a misplaced or
    // dropped part shows up in the comparison; for example, i = 1 gives 7 and i = 37 gives 259 &
    // 0xff = 3.
    static std::string pattern(size_t size)
    {
        std::string text(size, '\0');
        for (size_t i = 0; i < size; ++i)
            text[i] = static_cast<char>((i * 7 + i / 4093) & 0xff);
        return text;
    }

    // A pause callback that does nothing, for tests that do not count or inject pauses.
    static void noPause() {}

    TempTree m_tree;
    PosixFileSystem m_fileSystem;
};

TEST_F(PosixFileCopyTest, CopiesContentAndModificationTimeUnderTheNewName)
{
    m_tree.createDir("out");
    m_tree.createFile("IMG_0001.JPG", "photo one");
    // utimensat takes the access time first and the modification time second, so the copy must
    // carry 1500000000 and not 1600000000.
    const timespec times[2] = {{1600000000, 0}, {1500000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, m_tree.path("IMG_0001.JPG").c_str(), times, 0), 0);

    const std::optional<FileIdentity> copy =
        m_fileSystem.copyFile(m_tree.path("IMG_0001.JPG"), m_tree.path("out/Birthday-001.JPG"), true, noPause);

    EXPECT_EQ(content("out/Birthday-001.JPG"), "photo one");
    EXPECT_EQ(names("out"), Names({"Birthday-001.JPG"}));
    // The identity returned by copyFile must match the file that now sits at the new name.
    EXPECT_EQ(m_fileSystem.identity(m_tree.path("out/Birthday-001.JPG")), copy);
    struct stat info {};
    ASSERT_EQ(stat(m_tree.path("out/Birthday-001.JPG").c_str(), &info), 0);
    EXPECT_EQ(info.st_mtim.tv_sec, 1500000000);
    // The source stays as it was.
    EXPECT_EQ(content("IMG_0001.JPG"), "photo one");
}

TEST_F(PosixFileCopyTest, ReplacesAnExistingFileAndLeavesNothingElse)
{
    m_tree.createFile("new.jpg", "new");
    m_tree.createFile("old.jpg", "an older and longer content");

    m_fileSystem.copyFile(m_tree.path("new.jpg"), m_tree.path("old.jpg"), true, noPause);

    EXPECT_EQ(content("old.jpg"), "new");
    // Only the two names remain, so no temporary file from the replacement is left beside them.
    EXPECT_EQ(names(), Names({"new.jpg", "old.jpg"}));
}

// Copying a path onto itself must not truncate the file before reading it.
TEST_F(PosixFileCopyTest, CopyingAFileOntoItselfKeepsItsContent)
{
    m_tree.createFile("scan", "the only scan");
    m_fileSystem.copyFile(m_tree.path("scan"), m_tree.path("scan"), true, noPause);
    EXPECT_EQ(content("scan"), "the only scan");
    EXPECT_EQ(names(), Names({"scan"}));
}

// Larger than the first part of a copy, so that the copy pauses in between unless the
// file system clones the whole file at once.
TEST_F(PosixFileCopyTest, ALargeFileIsCopiedWholeInPartsWithPausesBetween)
{
    // The 123 extra bytes make the size no whole number of mebibytes, so the bytes after the last
    // full mebibyte must arrive as well.
    const std::string large = pattern(9 * 1024 * 1024 + 123);
    m_tree.createFile("video.mp4", large);
    int pauses = 0;
    m_fileSystem.copyFile(m_tree.path("video.mp4"), m_tree.path("copy.mp4"), true, [&] { ++pauses; });
    // EXPECT_TRUE on the comparison avoids gtest printing two 9 MiB strings on a mismatch.
    EXPECT_TRUE(content("copy.mp4") == large);
    // The content is checked before the skip, so it is verified even when no pause happened.
    if (pauses == 0)
        GTEST_SKIP() << "the file system cloned the file in one step";
}

TEST_F(PosixFileCopyTest, AFailurePartWayLeavesTheEarlierFileAndNoTemporaryFile)
{
    // The earlier file under the target name must survive the failed replacement.
    m_tree.createFile("video.mp4", pattern(9 * 1024 * 1024));
    m_tree.createFile("Birthday-001.mp4", "earlier copy");
    bool paused = false;
    const auto failAtFirstPause = [&] {
        paused = true;
        // Throwing from the pause aborts the copy after its first part, as a full disk would.
        throw PlatformError::withNumber(PlatformError::DiskFull);
    };
    try {
        m_fileSystem.copyFile(m_tree.path("video.mp4"), m_tree.path("Birthday-001.mp4"), true, failAtFirstPause);
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.number(), PlatformError::DiskFull);
    }
    // Without a pause nothing was thrown and the copy replaced the file, so the checks below would
    // not apply.
    if (!paused)
        GTEST_SKIP() << "the file system cloned the file in one step";
    EXPECT_EQ(content("Birthday-001.mp4"), "earlier copy");
    EXPECT_EQ(names(), Names({"Birthday-001.mp4", "video.mp4"}));

}

// One bad source or target with the PlatformError number copyFile must throw for it.
struct CopyFaultCase
{
    const char* name;
    const char* source;
    const char* target;
    int number;
};

class PosixCopyFaultTest : public PosixFileCopyTest, public ::testing::WithParamInterface<CopyFaultCase>
{
};

// ADD_FAILURE rather than FAIL lets the checks after the try run even when nothing was thrown.
TEST_P(PosixCopyFaultTest, ThrowsTheMappedNumberAndLeavesNothingBehind)
{
    m_tree.createFile("a.jpg", "a");
    m_tree.createDir("folder");
    const CopyFaultCase& c = GetParam();
    try {
        m_fileSystem.copyFile(m_tree.path(c.source), m_tree.path(c.target), true, noPause);
        ADD_FAILURE() << "no error";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.number(), c.number);
    }
    // Neither the top level nor the folder may hold anything new after the error.
    EXPECT_EQ(names(), Names({"a.jpg", "folder"}));
    EXPECT_EQ(names("folder"), Names());
}

// A missing source or a missing target folder must give 76, and a folder on either side must give
// 75.
const CopyFaultCase CopyFaultCases[] = {
    {"missing_source_76", "gone.jpg", "folder/b.jpg", 76},
    {"missing_folder_76", "a.jpg", "gone/b.jpg", 76},
    {"folder_as_source_75", "folder", "b.jpg", 75},
    {"folder_as_target_75", "a.jpg", "folder", 75},
};
INSTANTIATE_NAMED_CASES(Table, PosixCopyFaultTest, CopyFaultCases);

// --- every route a copy may take ---

struct RouteCase
{
    const char* name;
    // Only the fields a case sets differ from the CopyRoutes defaults; the empty braces in the
    // first case leave every default.
    CopyRoutes routes;
};

class PosixCopyRouteTest : public PosixFileCopyTest, public ::testing::WithParamInterface<RouteCase>
{
protected:
    // Builds a fresh PosixFileSystem with the case's routes, unlike m_fileSystem, which keeps the
    // defaults.
    PosixFileSystem fileSystem() const { return PosixFileSystem(GetParam().routes); }
};

TEST_P(PosixCopyRouteTest, CopiesWholeWithItsTimeAndLeavesNothingElse)
{
    const std::string large = pattern(9 * 1024 * 1024 + 77);
    m_tree.createFile("video.mp4", large);
    m_tree.createFile("small.jpg", "small photo");
    const timespec times[2] = {{1600000000, 0}, {1500000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, m_tree.path("video.mp4").c_str(), times, 0), 0);
    m_tree.createFile("out/old.mp4", "an older copy");

    const PosixFileSystem copier = fileSystem();
    // The large file replaces a shorter existing copy and the small file goes to a free name; each
    // call must return an identity.
    EXPECT_TRUE(copier.copyFile(m_tree.path("video.mp4"), m_tree.path("out/old.mp4"), true, noPause));
    EXPECT_TRUE(copier.copyFile(m_tree.path("small.jpg"), m_tree.path("out/small.jpg"), true, noPause));

    EXPECT_TRUE(content("out/old.mp4") == large);
    EXPECT_EQ(content("out/small.jpg"), "small photo");
    EXPECT_EQ(names("out"), Names({"old.mp4", "small.jpg"}));
    struct stat info {};
    ASSERT_EQ(stat(m_tree.path("out/old.mp4").c_str(), &info), 0);
    EXPECT_EQ(info.st_mtim.tv_sec, 1500000000);
}

// With replace set to false, a taken name gives an empty result and no error, and the file there
// is untouched.
TEST_P(PosixCopyRouteTest, ATakenNameGivesNoCopyWhenNothingMayBeReplaced)
{
    m_tree.createFile("a.jpg", "photo a");
    m_tree.createFile("out/taken.jpg", "another photo");
    const PosixFileSystem copier = fileSystem();
    EXPECT_FALSE(copier.copyFile(m_tree.path("a.jpg"), m_tree.path("out/taken.jpg"), false, noPause));
    EXPECT_TRUE(copier.copyFile(m_tree.path("a.jpg"), m_tree.path("out/free.jpg"), false, noPause));
    EXPECT_EQ(content("out/taken.jpg"), "another photo");
    EXPECT_EQ(content("out/free.jpg"), "photo a");
    EXPECT_EQ(names("out"), Names({"free.jpg", "taken.jpg"}));
}

TEST_P(PosixCopyRouteTest, AFileThatShrinksWhileCopiedGetsNoCopy)
{
    m_tree.createFile("video.mp4", pattern(4 * 1024 * 1024));
    m_tree.createDir("out");
    const std::string source = m_tree.path("video.mp4");
    bool shrunk = false;
    try {
        // The pause callback cuts the source to 1000 bytes partway through, so the copier must
        // detect the change and not finish.
        fileSystem().copyFile(source, m_tree.path("out/copy.mp4"), true, [&] {
            shrunk = true;
            truncate(source.c_str(), 1000);
        });
        ADD_FAILURE() << "no error";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.cause(), PlatformError::Cause::ChangedWhileCopied);
        // The error names the source, which is the file that changed, and not the target.
        EXPECT_EQ(error.path(), source);
    }
    EXPECT_TRUE(shrunk);
    // No partial copy and no temporary file may remain in out.
    EXPECT_EQ(names("out"), Names());
}

const RouteCase RouteCases[] = {
    {"clone_or_kernel_copy_into_a_nameless_file", {}},
    {"kernel_copy", {.clone = false}},
    {"nameless_file_named_through_proc", {.clone = false, .directLink = false}},
    {"reading_and_writing", {.clone = false, .kernelCopy = false}},
    {"named_temporary_file", {.clone = false, .namelessFile = false}},
    {"named_temporary_file_read_and_written", {.clone = false, .kernelCopy = false, .namelessFile = false}},
    {"nameless_file_synced_as_on_a_share", {.syncEverywhere = true}},
    {"named_temporary_file_synced_as_on_a_share", {.clone = false, .namelessFile = false, .syncEverywhere = true}},
};
INSTANTIATE_NAMED_CASES(Routes, PosixCopyRouteTest, RouteCases);

// --- write errors that show only at the sync or the close, as on a share ---

int FullShareSync(int)
{
    errno = ENOSPC;
    return -1;
}

// Closes the descriptor so that it does not stay open, and then still reports ENOSPC as the result
// of the close.
int FullShareClose(int fd)
{
    close(fd);
    errno = ENOSPC;
    return -1;
}

// The sync stand-in notes whether the new name led to the copy already.
std::string g_newName;
int g_syncs = 0;
bool g_namedBeforeSync = false;

// Counts each sync, and records whether the new name already leads to the same device and inode as
// the descriptor being synced. It then syncs the data for real, so the copy still completes.
int SyncNotingTheName(int fd)
{
    ++g_syncs;
    struct stat copy {};
    struct stat named {};
    if (fstat(fd, &copy) == 0 && stat(g_newName.c_str(), &named) == 0)
        g_namedBeforeSync = g_namedBeforeSync || (copy.st_dev == named.st_dev && copy.st_ino == named.st_ino);
    return fdatasync(fd);
}

struct LateErrorCase
{
    const char* name;
    CopyRoutes routes;
};

class PosixCopyLateErrorTest : public PosixFileCopyTest, public ::testing::WithParamInterface<LateErrorCase>
{
};

// Each route is run twice, once into a free name and once onto an existing one. The injected
// failure must be reported as DiskFull against the target path.
TEST_P(PosixCopyLateErrorTest, NoFileTakesTheNewNameAndNothingIsLeftBehind)
{
    m_tree.createFile("a.jpg", "photo a");
    m_tree.createFile("out/old.jpg", "earlier copy");
    const PosixFileSystem copier(GetParam().routes);
    for (const bool replace : {false, true}) {
        const std::string target = m_tree.path(replace ? "out/old.jpg" : "out/new.jpg");
        try {
            copier.copyFile(m_tree.path("a.jpg"), target, replace, noPause);
            ADD_FAILURE() << "no error for " << target;
        } catch (const PlatformError& error) {
            EXPECT_EQ(error.number(), PlatformError::DiskFull);
            EXPECT_EQ(error.path(), target);
        }
    }
    // The free name never appears and the replaced file keeps its earlier content.
    EXPECT_EQ(names("out"), Names({"old.jpg"}));
    EXPECT_EQ(content("out/old.jpg"), "earlier copy");
}

const LateErrorCase LateErrorCases[] = {
    {"nameless_file_whose_sync_fails", {.syncEverywhere = true, .syncData = FullShareSync}},
    {"nameless_file_named_through_proc_whose_sync_fails",
     {.directLink = false, .syncEverywhere = true, .syncData = FullShareSync}},
    {"named_temporary_file_whose_sync_fails",
     {.clone = false, .namelessFile = false, .syncEverywhere = true, .syncData = FullShareSync}},
    {"named_temporary_file_whose_close_fails", {.clone = false, .namelessFile = false, .closeFile = FullShareClose}},
};
INSTANTIATE_NAMED_CASES(Table, PosixCopyLateErrorTest, LateErrorCases);

class PosixCopySyncTest : public PosixFileCopyTest, public ::testing::WithParamInterface<RouteCase>
{
protected:
    // The globals outlive each test, so every parameter starts from zero.
    void SetUp() override
    {
        g_syncs = 0;
        g_namedBeforeSync = false;
    }
};

TEST_P(PosixCopySyncTest, TheCopyIsSyncedBeforeItTakesItsName)
{
    m_tree.createFile("a.jpg", "photo a");
    m_tree.createFile("out/old.jpg", "earlier copy");
    const PosixFileSystem copier(GetParam().routes);
    for (const char* name : {"out/new.jpg", "out/old.jpg"}) {
        g_newName = m_tree.path(name);
        EXPECT_TRUE(copier.copyFile(m_tree.path("a.jpg"), g_newName, true, noPause));
        EXPECT_EQ(content(name), "photo a");
    }
    // There is one sync for each of the two copies.
    EXPECT_EQ(g_syncs, 2);
    EXPECT_FALSE(g_namedBeforeSync);
    EXPECT_EQ(names("out"), Names({"new.jpg", "old.jpg"}));
}

const RouteCase SyncedRouteCases[] = {
    {"nameless_file", {.syncEverywhere = true, .syncData = SyncNotingTheName}},
    {"nameless_file_named_through_proc", {.directLink = false, .syncEverywhere = true, .syncData = SyncNotingTheName}},
    {"named_temporary_file", {.clone = false, .namelessFile = false, .syncEverywhere = true, .syncData = SyncNotingTheName}},
};
INSTANTIATE_NAMED_CASES(Routes, PosixCopySyncTest, SyncedRouteCases);

TEST_F(PosixFileCopyTest, ALocalDiskGoesWithoutASync)
{
    struct statfs fileSystem {};
    ASSERT_EQ(statfs(m_tree.root().c_str(), &fileSystem), 0);
    // On a share the copier would sync, and this test could not expect zero syncs.
    if (SyncedBeforeNaming(static_cast<long>(fileSystem.f_type)))
        GTEST_SKIP() << "the temporary folder lies on a share";
    g_syncs = 0;
    m_tree.createFile("a.jpg", "photo a");
    // The default routes and the named temporary file route both get the counting sync. b.jpg is
    // written twice, so the second copy replaces the first.
    for (const CopyRoutes& routes : {CopyRoutes{.syncData = SyncNotingTheName},
                                     CopyRoutes{.clone = false, .namelessFile = false, .syncData = SyncNotingTheName}})
        EXPECT_TRUE(PosixFileSystem(routes).copyFile(m_tree.path("a.jpg"), m_tree.path("b.jpg"), true, noPause));
    EXPECT_EQ(g_syncs, 0);
}

struct FileSystemTypeCase
{
    const char* name;
    long type;
    bool synced;
};

const FileSystemTypeCase FileSystemTypeCases[] = {
    {"nfs", NFS_SUPER_MAGIC, true},
    {"smb", SMB_SUPER_MAGIC, true},
    {"cifs", static_cast<long>(CIFS_SUPER_MAGIC), true},
    {"smb2", static_cast<long>(SMB2_SUPER_MAGIC), true},
    {"fuse", FUSE_SUPER_MAGIC, true},
    {"ext4", EXT4_SUPER_MAGIC, false},
    {"tmpfs", TMPFS_MAGIC, false},
    {"btrfs", static_cast<long>(BTRFS_SUPER_MAGIC), false},
    {"vfat", MSDOS_SUPER_MAGIC, false},
    {"exfat", EXFAT_SUPER_MAGIC, false},
};

class PosixCopyFileSystemTypeTest : public ::testing::TestWithParam<FileSystemTypeCase>
{
};

TEST_P(PosixCopyFileSystemTypeTest, SharesAndUserSpaceFileSystemsAreSyncedBeforeNaming)
{
    // SyncedBeforeNaming decides from the statfs type alone; the table marks which types must be
    // synced before naming.
    EXPECT_EQ(SyncedBeforeNaming(GetParam().type), GetParam().synced);
}

INSTANTIATE_NAMED_CASES(Types, PosixCopyFileSystemTypeTest, FileSystemTypeCases);

TEST(PosixCopyCloneTest, AFileSystemThatClonesCopiesAtOnce)
{
    std::string whyNot;
    // Mounts a Btrfs image when the machine allows it; otherwise the test is skipped with the
    // reason given.
    const auto disk = MountedImage::mount(MountedImage::Kind::Btrfs, whyNot);
    if (!disk)
        GTEST_SKIP() << "no file system that clones here: " << whyNot;
    const std::string large(9 * 1024 * 1024, 'v');
    std::ofstream(disk->root() + "/video.mp4", std::ios::binary) << large;
    int pauses = 0;
    PosixFileSystem().copyFile(disk->root() + "/video.mp4", disk->root() + "/copy.mp4", true, [&] { ++pauses; });
    std::ifstream copy(disk->root() + "/copy.mp4", std::ios::binary);
    std::ostringstream copied;
    copied << copy.rdbuf();
    EXPECT_TRUE(copied.str() == large);
    // Zero pauses show that the whole file was cloned in one step and not copied in parts.
    EXPECT_EQ(pauses, 0);
}

// Called only under the folder's lock, which every live run holds: what goes is what
// provably is a copy's hidden remains, by its exact name, its kind and its owner.
TEST_F(PosixFileCopyTest, OnlyTheHiddenRemainsOfCopiesGo)
{
    // This name matches the exact pattern of a copy's remains, so it must be removed.
    m_tree.createFile(".tarvos-999999999-0123456789ab.tmp", "half a copy");
    // The remains named with this process's own pid are removed too.
    m_tree.createFile(".tarvos-" + std::to_string(getpid()) + "-0123456789ab.tmp", "half a copy of this process");
    m_tree.createFile(".tarvos-4000001-notes.tmp", "the user's own notes");
    m_tree.createFile("photo.JPG", "a photo");
    // It has the right name but is a link and not a file, so it stays.
    m_tree.createLink(".tarvos-12-0123456789ab.tmp", m_tree.path("photo.JPG"));
    m_tree.createFile(".tarvos-13-0123456789ab.tmp", "another user's file");
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give a file to another user";
    // It has the right name, but another user's ID becomes its owner, so it stays.
    ASSERT_EQ(chown(m_tree.path(".tarvos-13-0123456789ab.tmp").c_str(), geteuid() + 4242, getegid()), 0);
    m_fileSystem.removeLeftovers(m_tree.root());
    EXPECT_EQ(names(), Names({".tarvos-12-0123456789ab.tmp", ".tarvos-13-0123456789ab.tmp",
                              ".tarvos-4000001-notes.tmp", "photo.JPG"}));
}

} // namespace
