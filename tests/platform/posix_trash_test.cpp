/*
 * Tests PosixFileSystem's moveToTrash and restoreFromTrash against a home trash that lives under
 * XDG_DATA_HOME, which is pointed at a temporary folder for each test. It also tests the trashes
 * at the top folder of a tmpfs or FAT volume mounted just for the test. Helpers read back a
 * trashed file's note, its permissions and the local time, which bounds the recorded DeletionDate.
 * Refusals that depend on permissions fork a child that drops to uid and gid Nobody and reports a
 * one-letter outcome through a pipe. Restore cases trash a file first, or forge a trash by hand,
 * then alter the note or the target before asking for the file back.
 */
#include "platform/platform_error.h"
#include "platform/posix/posix_file_system.h"
#include "support/mounted_image.h"
#include "support/named_cases.h"
#include "support/scoped_environment.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

// This id is used both as the child's user and group and as the owner of the photo. The refusal
// cases rely on it differing from the root user running the test.
constexpr uid_t Nobody = 65534;

std::string ReadText(const std::string& path)
{
    // A path that cannot be opened gives an empty string rather than an error.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool Exists(const std::string& path)
{
    struct stat info {};
    // It uses lstat, not stat, so a dangling link counts as existing.
    return lstat(path.c_str(), &info) == 0;
}

mode_t PermissionsOf(const std::string& path)
{
    struct stat info {};
    // Only the permission, setuid, setgid and sticky bits are kept. A path that cannot be examined
    // gives 0.
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

std::string RealPath(const std::string& path)
{
    // canonical resolves links in the path, which matches the absolute path the note records. It
    // throws if the path is missing.
    return std::filesystem::canonical(path).string();
}

std::string LocalTimeNow()
{
    const std::time_t now = std::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    char text[32] = {};
    // The format is the same as the note's DeletionDate, so the two compare as plain strings. With
    // zero-padded fields, string order is time order: 2024-03-09T08:05:01 sorts before
    // 2024-03-09T10:00:00.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// The note of a trashed file, read as the file manager reads it.
struct Note
{
    std::string header;
    std::string path;
    std::string deletionDate;
};

// The note sits two folders up from the trashed file, in info. For example,
// /d/Trash/files/IMG_0001.JPG gives /d/Trash/info/IMG_0001.JPG.trashinfo. The first line is the
// header, later keys may come in any order, and unknown keys are ignored.
Note ReadNote(const std::string& trashedPath)
{
    const std::filesystem::path trashed(trashedPath);
    std::istringstream lines(
        ReadText((trashed.parent_path().parent_path() / "info" / trashed.filename()).string() + ".trashinfo"));
    Note note;
    std::getline(lines, note.header);
    for (std::string line; std::getline(lines, line);) {
        // The 5 and 13 below are the lengths of the "Path=" and "DeletionDate=" prefixes.
        if (line.starts_with("Path="))
            note.path = line.substr(5);
        else if (line.starts_with("DeletionDate="))
            note.deletionDate = line.substr(13);
    }
    return note;
}

// This applies the same path rule as ReadNote, for tests that must delete or replace the note
// itself.
std::string NotePathOf(const std::string& trashedPath)
{
    const std::filesystem::path trashed(trashedPath);
    return (trashed.parent_path().parent_path() / "info" / trashed.filename()).string() + ".trashinfo";
}

// A tmpfs of its own: a volume other than the home's, for a test to shape its top folder.
class OwnTmpfs
{
public:
    // Makes a fresh folder under the temp directory and mounts a 4 MiB tmpfs on it. On failure it
    // sets whyNot for the skip message and returns null.
    static std::unique_ptr<OwnTmpfs> mount(std::string& whyNot)
    {
        std::string folder = (std::filesystem::temp_directory_path() / "tarvos-tmpfs-XXXXXX").string();
        // The euid check comes first, so a run without root makes no folder at all. mkdtemp
        // rewrites the XXXXXX in place inside folder's buffer.
        if (geteuid() != 0 || !mkdtemp(folder.data())) {
            whyNot = "mounting a tmpfs needs root";
            return nullptr;
        }
        // mode=0755 sets the permissions of the mounted top folder itself. The folder made by
        // mkdtemp is removed again when the mount fails.
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=4m,mode=0755") != 0) {
            whyNot = "this machine mounts no tmpfs here";
            rmdir(folder.c_str());
            return nullptr;
        }
        return std::unique_ptr<OwnTmpfs>(new OwnTmpfs(folder));
    }
    ~OwnTmpfs()
    {
        // MNT_DETACH unmounts even while files there are still open, so the rmdir that follows can
        // remove the emptied mount point.
        umount2(m_root.c_str(), MNT_DETACH);
        rmdir(m_root.c_str());
    }
    OwnTmpfs(const OwnTmpfs&) = delete;
    OwnTmpfs& operator=(const OwnTmpfs&) = delete;

    const std::string& root() const { return m_root; }
    // Remounts the same tmpfs read only in place, so later writes there fail even for root.
    bool makeReadOnly() const
    {
        return ::mount(nullptr, m_root.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    // The constructor is private, so only mount makes an instance, and only after the mount has
    // succeeded. Every instance therefore owns a mounted folder that its destructor unmounts.
    explicit OwnTmpfs(std::string root)
        : m_root(std::move(root))
    {
    }
    std::string m_root;
};

// What a call of the trash gave, in one letter a child process can report.
char OutcomeLetter(const std::function<Trashed()>& trash)
{
    try {
        // The letters are: 't' for Trashed, 'n' for any other outcome returned, 'p' for a
        // PermissionDenied PlatformError, and 'e' for any other PlatformError. Other exceptions
        // pass through.
        return trash().outcome == Trashed::Outcome::Trashed ? 't' : 'n';
    } catch (const PlatformError& error) {
        return error.cause() == PlatformError::Cause::PermissionDenied ? 'p' : 'e';
    }
}

// Root may write anything: a trash refused by its permissions needs another user.
char OutcomeAsNobody(const std::string& path)
{
    // The letter travels through a pipe rather than the exit status. '?' reports that the pipe,
    // the change of identity or the report failed.
    int report[2];
    if (pipe(report) != 0)
        return '?';
    const pid_t child = fork();
    if (child == 0) {
        char seen = '?';
        // The group is changed first because once the uid is dropped the process may no longer
        // change its group.
        if (setgid(Nobody) == 0 && setuid(Nobody) == 0)
            seen = OutcomeLetter([&] { return PosixFileSystem().moveToTrash(path); });
        (void)!write(report[1], &seen, 1);
        // _exit skips the exit handlers and the gtest teardown the child inherited from the
        // parent, so only the parent finishes the test.
        _exit(0);
    }
    char seen = '?';
    // The read blocks until the child has written its byte.
    if (read(report[0], &seen, 1) != 1)
        seen = '?';
    // Waiting reaps the child before the pipe is closed, so no zombie outlives the call.
    waitpid(child, nullptr, 0);
    close(report[0]);
    close(report[1]);
    return seen;
}

// Each test trashes into a data folder of its own, never into the user's trash.
class TrashingTest
{
protected:
    TempTree m_tree;
    TempTree m_data;
    // Members are initialized in declaration order, so m_data exists before its root is read here.
    // The variable stays redirected for the test's lifetime.
    ScopedEnvironment m_dataHome{"XDG_DATA_HOME", m_data.root()};
    // It is declared after m_dataHome, so it is constructed with the test's data folder already in
    // place.
    const PosixFileSystem m_fileSystem;

    // For example, homeTrash("files/x") names <m_data>/Trash/files/x, and an empty part names the
    // Trash folder itself.
    std::string homeTrash(const std::string& part) const { return m_data.path("Trash/" + part); }
};

struct HomeCase
{
    const char* name;
    std::string fileName;
    // The name in the note: a URL path.
    std::string noted;
};

class PosixHomeTrashTest : public TrashingTest, public ::testing::TestWithParam<HomeCase>
{
};

TEST_P(PosixHomeTrashTest, MovesTheFileThereWithANoteOfWhereAndWhen)
{
    const HomeCase& c = GetParam();
    m_tree.createFile(c.fileName, "a photo");
    // The time is taken before and after the call, so the note's DeletionDate must fall between
    // them, to the second.
    const std::string before = LocalTimeNow();

    const Trashed trashed = m_fileSystem.moveToTrash(m_tree.path(c.fileName));

    const std::string after = LocalTimeNow();
    EXPECT_EQ(trashed.outcome, Trashed::Outcome::Trashed);
    EXPECT_EQ(trashed.trashedPath, homeTrash("files/" + c.fileName));
    EXPECT_EQ(ReadText(trashed.trashedPath), "a photo");
    EXPECT_FALSE(Exists(m_tree.path(c.fileName)));
    const Note note = ReadNote(trashed.trashedPath);
    EXPECT_EQ(note.header, "[Trash Info]");
    // The note records the absolute path with links resolved and the file name percent-encoded.
    EXPECT_EQ(note.path, RealPath(m_tree.root()) + "/" + c.noted);
    EXPECT_TRUE(std::regex_match(note.deletionDate, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)")))
        << note.deletionDate;
    EXPECT_LE(before, note.deletionDate);
    EXPECT_LE(note.deletionDate, after);
    // The Trash folder and its files and info folders must each be private to the user, with mode
    // 0700.
    for (const char* folder : {"", "files", "info"})
        EXPECT_EQ(PermissionsOf(homeTrash(folder)), 0700u) << folder;
}

// In noted, each byte outside letters, digits and -_.~!*'() becomes % followed by two hex digits.
// For example, space becomes %20, % becomes %25, ; becomes %3B, and the bytes \xC3\xA9 become
// %C3%A9.
const HomeCase HomeCases[] = {
    {"plain_name", "IMG_0001.JPG", "IMG_0001.JPG"},
    {"space_percent_and_accents", "Birthday 100% \xC3\xA9t\xC3\xA9.jpg", "Birthday%20100%25%20%C3%A9t%C3%A9.jpg"},
    {"reserved_characters", "a;b?c:d@e&f=g+h$i,j#k[l].jpg", "a%3Bb%3Fc%3Ad%40e%26f%3Dg%2Bh%24i%2Cj%23k%5Bl%5D.jpg"},
    {"unreserved_marks", "it's-(1)_~!*.jpg", "it's-(1)_~!*.jpg"},
};
INSTANTIATE_NAMED_CASES(Names, PosixHomeTrashTest, HomeCases);

class PosixTrashNamesTest : public TrashingTest, public ::testing::Test
{
};

TEST_F(PosixTrashNamesTest, TwoFilesOfOneNameKeepNamesAndNotesOfTheirOwn)
{
    m_tree.createFile("2023/IMG_0001.JPG", "last year's photo");
    m_tree.createFile("2024/IMG_0001.JPG", "this year's photo");

    const Trashed first = m_fileSystem.moveToTrash(m_tree.path("2023/IMG_0001.JPG"));
    const Trashed second = m_fileSystem.moveToTrash(m_tree.path("2024/IMG_0001.JPG"));

    EXPECT_EQ(first.trashedPath, homeTrash("files/IMG_0001.JPG"));
    // The second file gets .2 appended because IMG_0001.JPG is already taken in files. Each note
    // still records its own folder.
    EXPECT_EQ(second.trashedPath, homeTrash("files/IMG_0001.JPG.2"));
    EXPECT_EQ(ReadText(first.trashedPath), "last year's photo");
    EXPECT_EQ(ReadText(second.trashedPath), "this year's photo");
    EXPECT_EQ(ReadNote(first.trashedPath).path, RealPath(m_tree.root()) + "/2023/IMG_0001.JPG");
    EXPECT_EQ(ReadNote(second.trashedPath).path, RealPath(m_tree.root()) + "/2024/IMG_0001.JPG");
}

TEST_F(PosixTrashNamesTest, ANameInTheFilesFolderWithoutANoteIsPassedOver)
{
    m_tree.createFile("IMG_0001.JPG", "a photo");
    // Only the file is made, with no note in info, so the name is occupied even though no note
    // claims it.
    m_data.createFile("Trash/files/IMG_0001.JPG", "a file left in the trash without its note");

    const Trashed trashed = m_fileSystem.moveToTrash(m_tree.path("IMG_0001.JPG"));

    // A taken name in files blocks that name even without a note, so the same .2 rule applies and
    // the stray file is left untouched.
    EXPECT_EQ(trashed.trashedPath, homeTrash("files/IMG_0001.JPG.2"));
    EXPECT_EQ(m_data.read("Trash/files/IMG_0001.JPG"), "a file left in the trash without its note");
    // Only the new note is written, and none is made up for the stray file.
    EXPECT_EQ(m_data.names("Trash/info"), std::vector<std::string>{"IMG_0001.JPG.2.trashinfo"});
}

TEST_F(PosixTrashNamesTest, ALinkGoesAsTheLinkAndWhatItLeadsToStays)
{
    m_tree.createFile("IMG_0001.JPG", "a photo");
    // The link target is absolute, so read_symlink must return it unchanged after the move.
    m_tree.createLink("Latest.JPG", m_tree.path("IMG_0001.JPG"));

    const Trashed trashed = m_fileSystem.moveToTrash(m_tree.path("Latest.JPG"));

    EXPECT_EQ(trashed.trashedPath, homeTrash("files/Latest.JPG"));
    EXPECT_TRUE(std::filesystem::is_symlink(trashed.trashedPath));
    EXPECT_EQ(std::filesystem::read_symlink(trashed.trashedPath).string(), m_tree.path("IMG_0001.JPG"));
    // Only the original is left in the tree: the link itself moved, and nothing it leads to was
    // followed.
    EXPECT_EQ(m_tree.names(), std::vector<std::string>{"IMG_0001.JPG"});
}

// Fat is mounted from a disk image through MountedImage, and Tmpfs through OwnTmpfs.
enum class Volume { Tmpfs, Fat };

// Files on another volume than the home's go to a trash at its top folder.
struct TopCase
{
    const char* name;
    Volume volume;
    // What the top folder holds as .Trash.
    enum class Shared { None, StickyFolder, FolderWithoutStickyBit, LinkToStickyFolder } shared;
    // The trash used, from the top folder, with $uid for the user's number.
    std::string trash;
};

class PosixTopFolderTrashTest : public TrashingTest, public ::testing::TestWithParam<TopCase>
{
protected:
    // The top folder of a fresh volume; empty after a skip.
    std::string mountVolume()
    {
        std::string whyNot;
        // Whichever mount succeeds is held in a member, so it lasts for the whole test.
        if (GetParam().volume == Volume::Fat) {
            m_card = MountedImage::mount(MountedImage::Kind::Fat, whyNot);
            if (m_card)
                return m_card->root();
        } else {
            m_tmpfs = OwnTmpfs::mount(whyNot);
            if (m_tmpfs)
                return m_tmpfs->root();
        }
        // The reason is kept for the skip message, since the caller sees only the empty path.
        m_whyNot = whyNot;
        return {};
    }

    std::unique_ptr<MountedImage> m_card;
    std::unique_ptr<OwnTmpfs> m_tmpfs;
    std::string m_whyNot;
};

std::string WithUid(std::string text)
{
    // Replaces the first $uid with the real user id; run as uid 1000, ".Trash-$uid" gives
    // ".Trash-1000". The text must contain $uid, or replace throws out_of_range.
    return text.replace(text.find("$uid"), 4, std::to_string(getuid()));
}

void MakeShared(const std::string& top, TopCase::Shared shared)
{
    // mkdir's mode is masked by the umask, so chmod follows each mkdir to set the sticky and
    // world-write bits exactly.
    const std::string trash = top + "/.Trash";
    switch (shared) {
    case TopCase::Shared::None: return;
    case TopCase::Shared::StickyFolder: mkdir(trash.c_str(), 01777); chmod(trash.c_str(), 01777); return;
    case TopCase::Shared::FolderWithoutStickyBit: mkdir(trash.c_str(), 0777); chmod(trash.c_str(), 0777); return;
    // The link is relative, so .Trash leads to a real sticky folder. The case checks that a link
    // is passed over even when its target would qualify.
    case TopCase::Shared::LinkToStickyFolder:
        mkdir((top + "/elsewhere").c_str(), 01777);
        chmod((top + "/elsewhere").c_str(), 01777);
        (void)!symlink("elsewhere", trash.c_str());
        return;
    }
}

TEST_P(PosixTopFolderTrashTest, UsesTheSharedTrashOnlyWhereItIsARealStickyFolder)
{
    const TopCase& c = GetParam();
    const std::string top = mountVolume();
    if (top.empty())
        GTEST_SKIP() << m_whyNot;
    MakeShared(top, c.shared);
    ASSERT_EQ(mkdir((top + "/DCIM").c_str(), 0755), 0);
    // The temporary ofstream is closed at the end of the statement, so the photo is complete
    // before it is trashed.
    std::ofstream(top + "/DCIM/IMG_0001.JPG", std::ios::binary) << "a photo";

    const Trashed trashed = m_fileSystem.moveToTrash(top + "/DCIM/IMG_0001.JPG");

    const std::string trash = top + "/" + WithUid(c.trash);
    EXPECT_EQ(trashed.outcome, Trashed::Outcome::Trashed);
    EXPECT_EQ(trashed.trashedPath, trash + "/files/IMG_0001.JPG");
    EXPECT_EQ(ReadText(trashed.trashedPath), "a photo");
    EXPECT_FALSE(Exists(top + "/DCIM/IMG_0001.JPG"));
    // In a trash at a volume's top folder the note records the path relative to that folder, not
    // an absolute one.
    EXPECT_EQ(ReadNote(trashed.trashedPath).path, "DCIM/IMG_0001.JPG");
    EXPECT_FALSE(Exists(homeTrash(""))) << "the home trash is for the home's volume";
    // The check runs only on tmpfs because FAT keeps no Unix permission bits of its own.
    if (c.volume == Volume::Tmpfs)
        EXPECT_EQ(PermissionsOf(trash), 0700u);
}

// Only a .Trash that is a real folder with the sticky bit gets a per-user subfolder, such as
// .Trash/1000. A missing one, one without the sticky bit, or a link leads to .Trash-1000 instead.
const TopCase TopCases[] = {
    {"card_without_a_shared_trash", Volume::Fat, TopCase::Shared::None, ".Trash-$uid"},
    {"volume_without_a_shared_trash", Volume::Tmpfs, TopCase::Shared::None, ".Trash-$uid"},
    {"shared_trash_with_the_sticky_bit", Volume::Tmpfs, TopCase::Shared::StickyFolder, ".Trash/$uid"},
    {"shared_trash_without_the_sticky_bit", Volume::Tmpfs, TopCase::Shared::FolderWithoutStickyBit, ".Trash-$uid"},
    {"shared_trash_that_is_a_link", Volume::Tmpfs, TopCase::Shared::LinkToStickyFolder, ".Trash-$uid"},
};
INSTANTIATE_NAMED_CASES(Volumes, PosixTopFolderTrashTest, TopCases);

// Where no trash can be made or written the file stays, under its name, and no note is
// left behind.
struct NoTrashCase
{
    const char* name;
    enum class Setup {
        ReadOnlyVolume,
        HomeTrashTheUserMayNotMake,
        TopFolderTrashTheUserMayNotMake,
        FileInAFolderTheUserMayNotChange,
    } setup;
    // 'n' NoTrash, 'p' refused for permission.
    char outcome;
};

class PosixNoTrashTest : public TrashingTest, public ::testing::TestWithParam<NoTrashCase>
{
};

TEST_P(PosixNoTrashTest, LeavesTheFileWhereItWas)
{
    using Setup = NoTrashCase::Setup;
    const NoTrashCase& c = GetParam();
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to mount a volume and to run a child as another user";
    std::string whyNot;
    std::unique_ptr<OwnTmpfs> volume;
    // Only these two setups need a volume apart from the home's: one to make read-only and one
    // whose top folder nobody cannot write.
    if (c.setup == Setup::ReadOnlyVolume || c.setup == Setup::TopFolderTrashTheUserMayNotMake) {
        volume = OwnTmpfs::mount(whyNot);
        if (!volume)
            GTEST_SKIP() << whyNot;
    }
    const std::string photos = volume ? volume->root() + "/DCIM" : m_tree.path("DCIM");
    const bool userMayChange = c.setup != Setup::FileInAFolderTheUserMayNotChange;
    ASSERT_EQ(mkdir(photos.c_str(), 0755), 0);
    // With DCIM owned by root, 0777 lets nobody remove the photo, while 0755 does not. The 0755
    // setting is the refused case.
    chmod(photos.c_str(), userMayChange ? 0777 : 0755);
    const std::string photo = photos + "/IMG_0001.JPG";
    std::ofstream(photo, std::ios::binary) << "a photo";
    // The photo is owned by nobody, so the child acting as nobody works on its own file.
    ASSERT_EQ(chown(photo.c_str(), Nobody, Nobody), 0);
    // The tree root at 0755 lets nobody reach the photo but not write beside it.
    chmod(m_tree.root().c_str(), 0755);
    // Only in the last case can nobody write in the data folder, so the home trash can be made and
    // the refusal must come from the photo's folder. In the other cases nobody cannot make a Trash
    // there.
    chmod(m_data.root().c_str(), c.setup == Setup::FileInAFolderTheUserMayNotChange ? 0777 : 0755);

    char outcome = '?';
    if (c.setup == Setup::ReadOnlyVolume) {
        // Root makes this call itself, since a read-only mount refuses even root.
        ASSERT_TRUE(volume->makeReadOnly());
        outcome = OutcomeLetter([&] { return m_fileSystem.moveToTrash(photo); });
    } else {
        outcome = OutcomeAsNobody(photo);
    }

    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(ReadText(photo), "a photo");
    // Where an info folder exists, the failed attempt must have left no note in it.
    if (Exists(homeTrash("info")))
        EXPECT_EQ(m_data.names("Trash/info"), std::vector<std::string>{});
}

// 'n' means no trash could be made or written; 'p' means the move itself was refused for
// permission.
const NoTrashCase NoTrashCases[] = {
    {"read_only_volume", NoTrashCase::Setup::ReadOnlyVolume, 'n'},
    {"home_trash_the_user_may_not_make", NoTrashCase::Setup::HomeTrashTheUserMayNotMake, 'n'},
    {"top_folder_trash_the_user_may_not_make", NoTrashCase::Setup::TopFolderTrashTheUserMayNotMake, 'n'},
    {"file_in_a_folder_the_user_may_not_change", NoTrashCase::Setup::FileInAFolderTheUserMayNotChange, 'p'},
};
INSTANTIATE_NAMED_CASES(Refusals, PosixNoTrashTest, NoTrashCases);

// A file goes back from the trash only to the path its note there names, and only where
// that name is free; any other pair of paths, as an edited record could give, changes
// nothing.
struct RestoreCase
{
    const char* name;
    // Which trash the photo goes to.
    enum class Trash { Home, Volume, SharedOnVolume, Card } trash;
    std::string fileName;
    enum class Setup {
        None,
        ThroughALinkedFolder,
        NameTaken,
        NoteMissing,
        ToAnotherPath,
        NoteIsALink,
        FolderInTheTrash,
        ForgedNotInATrash,
        ForgedTrashNotAtTheTopOfAVolume,
    } setup;
    bool putBack;
};

class PosixRestoreTest : public TrashingTest, public ::testing::TestWithParam<RestoreCase>
{
protected:
    // The top folder holding the photos; empty after a skip.
    std::string mountVolume()
    {
        std::string whyNot;
        switch (GetParam().trash) {
        // Home needs no mount: the tree serves as the top folder and the home trash takes the
        // photo.
        case RestoreCase::Trash::Home: return m_tree.root();
        case RestoreCase::Trash::Card: m_card = MountedImage::mount(MountedImage::Kind::Fat, whyNot); break;
        case RestoreCase::Trash::Volume:
        case RestoreCase::Trash::SharedOnVolume: m_tmpfs = OwnTmpfs::mount(whyNot); break;
        }
        m_whyNot = whyNot;
        // A failed Card or Volume mount leaves both pointers empty, and the empty path that
        // results means skip.
        if (m_card)
            return m_card->root();
        if (!m_tmpfs)
            return {};
        // The shared trash is made before anything is trashed, so moveToTrash picks .Trash/$uid.
        if (GetParam().trash == RestoreCase::Trash::SharedOnVolume)
            MakeShared(m_tmpfs->root(), TopCase::Shared::StickyFolder);
        return m_tmpfs->root();
    }

    // A trash made by hand in the test's tree, with a note naming the photo's path as a
    // real note would.
    std::string forgeTrashed(const std::string& trash, const std::string& noted) const
    {
        // The forged trash is built inside the test's tree, so it sits neither at a volume's top
        // folder nor under the data folder.
        m_tree.createFile(trash + "/files/IMG_0001.JPG", "a photo");
        m_tree.createFile(trash + "/info/IMG_0001.JPG.trashinfo",
                          "[Trash Info]\nPath=" + noted + "\nDeletionDate=" + LocalTimeNow() + "\n");
        return m_tree.path(trash + "/files/IMG_0001.JPG");
    }

    std::unique_ptr<MountedImage> m_card;
    std::unique_ptr<OwnTmpfs> m_tmpfs;
    std::string m_whyNot;
};

TEST_P(PosixRestoreTest, PutsTheFileBackOnlyWhereItsNoteSaysAndItsNameIsFree)
{
    using Setup = RestoreCase::Setup;
    const RestoreCase& c = GetParam();
    const std::string top = mountVolume();
    if (top.empty())
        GTEST_SKIP() << m_whyNot;
    ASSERT_EQ(mkdir((top + "/DCIM").c_str(), 0755), 0);
    std::string target = top + "/DCIM/" + c.fileName;
    std::string trashedPath;
    // The forged cases skip moveToTrash entirely, and the pair they give must still be refused.
    if (c.setup == Setup::ForgedNotInATrash) {
        // This makes a folder named forged with files and info below it, holding an absolute Path
        // as a home-trash note would.
        trashedPath = forgeTrashed("forged", RealPath(top) + "/DCIM/IMG_0001.JPG");
    } else if (c.setup == Setup::ForgedTrashNotAtTheTopOfAVolume) {
        // This trash is named like a volume trash and holds a relative Path, but it lies inside
        // the tree rather than at a volume's top folder.
        trashedPath = forgeTrashed(WithUid(".Trash-$uid"), "DCIM/IMG_0001.JPG");
    } else if (c.setup == Setup::FolderInTheTrash) {
        // A folder sits where a trashed file would be, with a note that names a matching path.
        m_data.createDir("Trash/files/" + c.fileName);
        m_data.createFile("Trash/info/" + c.fileName + ".trashinfo",
                          "[Trash Info]\nPath=" + RealPath(top) + "/DCIM/" + c.fileName + "\nDeletionDate="
                              + LocalTimeNow() + "\n");
        trashedPath = homeTrash("files/" + c.fileName);
    } else {
        std::ofstream(target, std::ios::binary) << "a photo";
        if (c.setup == Setup::ThroughALinkedFolder) {
            // Latest links to DCIM, so the trashed path runs through a link, and the restore
            // target stays that linked path.
            ASSERT_EQ(symlink("DCIM", (top + "/Latest").c_str()), 0);
            target = top + "/Latest/" + c.fileName;
        }
        const Trashed trashed = m_fileSystem.moveToTrash(target);
        ASSERT_EQ(trashed.outcome, Trashed::Outcome::Trashed);
        ASSERT_FALSE(Exists(target));
        trashedPath = trashed.trashedPath;
        // This confirms the shared trash was used, so the case covers .Trash/$uid and not
        // .Trash-$uid.
        if (c.trash == RestoreCase::Trash::SharedOnVolume)
            ASSERT_EQ(trashedPath, top + WithUid("/.Trash/$uid/files/") + c.fileName);
    }
    const std::string note = NotePathOf(trashedPath);
    switch (c.setup) {
    // The target is occupied only after trashing, so the restore finds its name taken.
    case Setup::NameTaken: std::ofstream(target, std::ios::binary) << "another photo"; break;
    case Setup::NoteMissing: ASSERT_EQ(unlink(note.c_str()), 0); break;
    case Setup::ToAnotherPath: target = top + "/DCIM/IMG_0002.JPG"; break;
    // The real note moves out to the tree and a link to it takes its place.
    case Setup::NoteIsALink:
        ASSERT_EQ(rename(note.c_str(), m_tree.path("note.trashinfo").c_str()), 0);
        ASSERT_EQ(symlink(m_tree.path("note.trashinfo").c_str(), note.c_str()), 0);
        break;
    default: break;
    }
    // This records whether a note existed just before the call, so a refusal can be checked to
    // have left it as it was.
    const bool noted = Exists(note);

    std::optional<PlatformError> refusal;
    try {
        m_fileSystem.restoreFromTrash(trashedPath, target);
    } catch (const PlatformError& error) {
        refusal = error;
    }

    // A PlatformError means a refusal and no error means the file went back. The system text is
    // shown when the outcome is unexpected.
    EXPECT_EQ(!refusal, c.putBack) << (refusal ? refusal->systemText() : "");
    if (c.putBack) {
        EXPECT_EQ(ReadText(target), "a photo");
        EXPECT_FALSE(Exists(trashedPath));
        EXPECT_FALSE(Exists(note));
        return;
    }
    EXPECT_TRUE(Exists(trashedPath));
    EXPECT_EQ(Exists(note), noted);
    if (c.setup == Setup::NameTaken)
        EXPECT_EQ(ReadText(target), "another photo");
    else
        EXPECT_FALSE(Exists(target));
    // A taken name is reported against the target, and every other refusal against the trashed
    // path.
    if (refusal)
        EXPECT_EQ(refusal->path(), c.setup == Setup::NameTaken ? target : trashedPath);
}

using Trash = RestoreCase::Trash;
using Setup = RestoreCase::Setup;
// Only the six cases with no alteration, or with a linked folder, put the file back. Every altered
// or forged pair must change nothing.
const RestoreCase RestoreCases[] = {
    {"home_trash", Trash::Home, "IMG_0001.JPG", Setup::None, true},
    {"home_trash_name_with_escapes", Trash::Home, "Birthday 100% \xC3\xA9t\xC3\xA9;#.jpg", Setup::None, true},
    {"home_trash_through_a_linked_folder", Trash::Home, "IMG_0001.JPG", Setup::ThroughALinkedFolder, true},
    {"volume_trash", Trash::Volume, "IMG_0001.JPG", Setup::None, true},
    {"shared_volume_trash", Trash::SharedOnVolume, "IMG_0001.JPG", Setup::None, true},
    {"card_trash", Trash::Card, "IMG_0001.JPG", Setup::None, true},
    {"home_trash_name_taken", Trash::Home, "IMG_0001.JPG", Setup::NameTaken, false},
    {"card_name_taken", Trash::Card, "IMG_0001.JPG", Setup::NameTaken, false},
    {"note_missing", Trash::Home, "IMG_0001.JPG", Setup::NoteMissing, false},
    {"note_names_another_path", Trash::Home, "IMG_0001.JPG", Setup::ToAnotherPath, false},
    {"volume_note_names_another_path", Trash::Volume, "IMG_0001.JPG", Setup::ToAnotherPath, false},
    {"note_is_a_link", Trash::Home, "IMG_0001.JPG", Setup::NoteIsALink, false},
    {"folder_in_the_trash", Trash::Home, "Album", Setup::FolderInTheTrash, false},
    {"files_folder_not_in_a_trash", Trash::Home, "IMG_0001.JPG", Setup::ForgedNotInATrash, false},
    {"trash_not_at_the_top_of_a_volume", Trash::Home, "IMG_0001.JPG", Setup::ForgedTrashNotAtTheTopOfAVolume,
     false},
};
INSTANTIATE_NAMED_CASES(Pairs, PosixRestoreTest, RestoreCases);

} // namespace
