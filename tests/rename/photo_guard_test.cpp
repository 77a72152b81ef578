/*
 * Scenario tests of the rename run. Each row builds a tree on a temporary folder or a mounted FAT
 * or exFAT image, renames a list into a destination through the Form1 window, and compares every
 * file afterwards, trash and waiting copies included, and the closing message with the row. Some
 * rows instead run a child process that is killed partway and finished by a later start or run. A
 * Moment triggers an outside event at a chosen round of event handling, and substitute file
 * systems override just the call a moment needs. PreviewTest checks the preview against the run,
 * and ManyPhotosKilledTest kills a 5,000-photo rename halfway.
 */
#include "filelist/qt/file_list.h"
#include "platform/qt/path_text.h"
#include "platform/card_letter_case.h"
#include "platform/unicode_text.h"
#include "common/error_trap.h"
#include "platform/event_pump.h"
#include "rename/placing_journal.h"
#include "rename/rename_run.h"
#include "rename/request_run_view.h"
#include "rename/run_preview.h"
#include "shell/qt/settings_store.h"
#include "support/child_process.h"
#include "support/event_rounds.h"
#include "support/form1_fixture.h"
#include "support/forwarding_file_system.h"
#include "support/mounted_image.h"
#include "support/named_cases.h"
#include "support/recording_reporter.h"
#include "support/scoped_environment.h"
#include "platform/platform_error.h"

#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

namespace fs = std::filesystem;

// What a file holds, written as the table states it: plain content, or
// "link:TARGET", "fifo:", "readonly:CONTENT", "dir:", "bytes:N" (N bytes of a pattern).
using Files = std::map<std::string, std::string>;

// Ext4 and Tmpfs rows use a fresh folder under the system's temporary folder or /dev/shm; Fat and
// Exfat rows use a mounted image, whose names Snapshot and Expected compare in the card's upper
// case.
enum class Disk { Ext4, Tmpfs, Fat, Exfat };

// Something that happens while the run goes on, at the given round of event handling
// (the run handles events once before each file), or a kill of a run of its own.
struct Moment
{
    enum class Kind {
        Nothing,
        SecondStart,
        Close,
        // The list changes under the run: its last item goes.
        ListShrinks,
        // The file at `path` shrinks to 512 KiB after the first part of its copy.
        SourceShrinks,
        // The run is a process of its own, killed at `when` ("move:2": the second time a
        // file takes another name); the next start finishes what it left.
        KillThenStart,
        // The same, finished by the next run into the folder.
        KillThenRun,
        // A second window's run, a process of its own, into the same folder with the same list.
        SecondWindowRuns,
        // The program is started a second time on the same destination.
        SecondProgramStarts,
        // An editor saves the photo at `path` anew: a new file renamed over its name.
        EditorSaves,
        // The user removes the file at `path`.
        UserRemoves,
        // The disk fills up as the run writes down its placing.
        PlanCannotBeWritten,
        // The destination's volume has no trash.
        NoTrash,
        // Putting a file into the trash fails.
        TrashFails,
    };
    Kind kind = Kind::Nothing;
    // The round at which the moment acts; rounds are counted from 1, so the kinds left at 0 act
    // through a substitute file system or a kill instead.
    int round = 0;
    // Relative to the tree's root, except for the kills, where it is the point at which the child
    // process is killed, such as "copy:3" or "pause:1".
    const char* path = "";
    // For the kills: a listed photo that an editor saves anew after the kill.
    const char* savedSince = "";
};

struct Scenario
{
    const char* name;
    // Ext4 unless the row says otherwise.
    Disk disk = Disk::Ext4;
    // Created in map order; each entry's position in that order also picks its date through
    // PhotoTime.
    Files before;
    // Paths relative to the root, added to the list in this order; the same path may appear more
    // than once.
    std::vector<std::string> list;
    const char* destination = "Album";
    // Typed into the window's prefix box and used by the preview; the child runs for kills and
    // second windows are given "Birthday" instead.
    const char* prefix = "Birthday";
    // The count format in the box while each file's name is made; the last stays.
    std::vector<const char*> countFormats = {"-000"};
    Moment moment;
    // The whole tree after the run; Expected adds the folders, so only files and explicit "dir:"
    // entries need listing.
    Files after;
    // The second window's end message, for SecondWindowRuns.
    const char* secondMessage = "";
    // The message that ends the run, "{root}" standing for the tree's root; empty when
    // the run ends without one.
    const char* message = "Done.";
};

// Fills size bytes from the offset alone: byte 1 is 7 and byte 37 is 259 & 0xff = 3. The i / 4093
// term adds 1 after each full 4093 bytes, so the sequence is not a plain 256-byte repeat, and any
// prefix of a long pattern equals the shorter pattern of that length.
std::string Pattern(std::size_t size)
{
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>((i * 7 + i / 4093) & 0xff);
    return text;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// Makes the file's parent folders, then the file in the kind its notation names; "dir:" makes only
// the folder itself.
void Create(const fs::path& root, const std::string& relative, const std::string& notation)
{
    const fs::path path = root / relative;
    if (notation == "dir:")
        return fs::create_directories(path), void();
    fs::create_directories(path.parent_path());
    if (notation.starts_with("link:"))
        fs::create_symlink(notation.substr(5), path);
    else if (notation == "fifo:")
        mkfifo(path.c_str(), 0644);
    else if (notation.starts_with("bytes:"))
        std::ofstream(path, std::ios::binary) << Pattern(std::stoul(notation.substr(6)));
    else if (notation.starts_with("readonly:"))
        std::ofstream(path, std::ios::binary) << notation.substr(9), fs::permissions(path, fs::perms::owner_read);
    else
        std::ofstream(path, std::ios::binary) << notation;
}

// A trash's note of a file says when it went there: "{date}" stands for that in the table.
std::string WithoutDeletionDate(std::string note)
{
    const std::size_t at = note.find("DeletionDate=");
    // Replaces the text between "DeletionDate=", 13 characters long, and the next newline, so
    // "DeletionDate=X\n" becomes "DeletionDate={date}\n"; with no newline after it, everything to
    // the end is replaced.
    if (at != std::string::npos)
        note.replace(at + 13, note.find('\n', at) - at - 13, "{date}");
    return note;
}

// Every file under root, hidden ones too, in the table's notation; on a card that
// ignores letter case, names are compared in the card's upper case.
Files Snapshot(const fs::path& root, bool ignoreCase)
{
    Files files;
    // The iteration does not enter linked folders, and symlink_status below records a link itself
    // rather than its target.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string relative = fs::relative(entry.path(), root).string();
        if (ignoreCase)
            relative = CardUpperCaseName(relative);
        const auto status = entry.symlink_status();
        if (fs::is_symlink(status))
            files[relative] = "link:" + fs::read_symlink(entry.path()).string();
        else if (fs::is_fifo(status))
            files[relative] = "fifo:";
        else if (fs::is_directory(status))
            files[relative] = "dir:";
        else if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
            files[relative] = "readonly:" + ReadFile(entry.path());
        else if (entry.path().extension() == ".trashinfo" || entry.path().extension() == ".TRASHINFO")
            files[relative] = WithoutDeletionDate(ReadFile(entry.path()));
        else
            files[relative] = ReadFile(entry.path());
    }
    return files;
}

// Only "bytes:N" is expanded; the other notations already match what Snapshot writes, such as
// "link:TARGET" or "dir:".
std::string Content(const std::string& notation)
{
    return notation.starts_with("bytes:") ? Pattern(std::stoul(notation.substr(6))) : notation;
}

std::string WithRoot(std::string text, const std::string& root)
{
    // Replaces every "{root}", not only the first, since a message may name several paths.
    for (std::size_t at; (at = text.find("{root}")) != std::string::npos;)
        text.replace(at, 6, root);
    return text;
}

// The table's files, "{root}" in a content standing for the tree's root.
Files Expected(const Files& notations, bool ignoreCase, const std::string& root)
{
    Files files;
    for (const auto& [relative, notation] : notations) {
        const std::string name = ignoreCase ? CardUpperCaseName(relative) : relative;
        files[name] = WithRoot(Content(notation), root);
        // Adds every parent folder as "dir:", since Snapshot lists folders too:
        // ".data/Trash/files/x" adds ".data", ".data/Trash" and ".data/Trash/files".
        for (fs::path folder = fs::path(name).parent_path(); !folder.empty(); folder = folder.parent_path())
            files[folder.string()] = "dir:";
    }
    return files;
}

// Each photo of a row is dated a day apart, years ago, on an even second as FAT
// records it; a copy must carry its photo's date.
std::time_t PhotoTime(std::size_t index)
{
    // Each index adds 86400 seconds, one day; the base ends in 0, so every time is an even second.
    return 1394878830 + static_cast<std::time_t>(index) * 86400;
}

// An editor's save: a new file renamed over the photo's name.
void SaveAnew(const fs::path& root, const std::string& relative)
{
    // Writing under another name and renaming it over the photo leaves the name on a new file
    // rather than the old one changed in place.
    Create(root, relative + ".saving", "photo edited");
    fs::rename(root / (relative + ".saving"), root / relative);
}


// A folder of the test's own on the kind of disk the row asks for.
class TestDisk
{
public:
    // A card image is mounted and its root used; a temporary folder comes from mkdtemp, which
    // replaces the XXXXXX. On failure the root stays empty and whyNot says why, which SetUp turns
    // into a skip.
    explicit TestDisk(Disk disk)
    {
        if (disk == Disk::Fat || disk == Disk::Exfat) {
            m_card = MountedImage::mount(disk == Disk::Fat ? MountedImage::Kind::Fat : MountedImage::Kind::Exfat,
                                         m_whyNot);
            if (m_card)
                m_root = m_card->root();
            return;
        }
        std::string pattern = (disk == Disk::Tmpfs ? std::string("/dev/shm") : fs::temp_directory_path().string())
            + "/tarvos-guard-XXXXXX";
        if (mkdtemp(pattern.data()))
            m_root = pattern;
        else
            m_whyNot = "no temporary folder";
    }
    // Only a temporary folder is removed here; a card's tree goes with its mounted image.
    ~TestDisk()
    {
        std::error_code ignored;
        if (!m_card && !m_root.empty())
            fs::remove_all(m_root, ignored);
    }

    const std::string& root() const { return m_root; }
    const std::string& whyNot() const { return m_whyNot; }

private:
    std::unique_ptr<MountedImage> m_card;
    std::string m_root;
    std::string m_whyNot;
};

// The real file system, with a source that shrinks after the first part of its copy.
class ShrinkingFileSystem : public ForwardingFileSystem
{
public:
    // The full path of the source to shrink; any other source is copied unchanged.
    std::string shrinking;

    std::optional<FileIdentity> copyFile(const std::string& source, const std::string& target, bool replace,
                                         const BetweenChunks& betweenChunks) const override
    {
        // Each pause between chunks first truncates the source to 524,288 bytes, then runs the
        // caller's callback. Later truncations change nothing, so a 3,145,728-byte "bytes:" source
        // ends as its first 524,288 bytes, which equal Pattern(524288) as the row expects.
        return ForwardingFileSystem::copyFile(source, target, replace, [&] {
            if (source == shrinking)
                truncate(source.c_str(), 512 * 1024);
            betweenChunks();
        });
    }
};

// The real file system on a volume without a trash, or whose trash fails.
class TrashlessFileSystem : public ForwardingFileSystem
{
public:
    // When set, moveToTrash throws instead of reporting that there is no trash.
    bool fails = false;

    Trashed moveToTrash(const std::string& path) const override
    {
        // EIO is what the row's message shows as "Input/output error".
        if (fails)
            throw PlatformError::fromErrno(EIO, path);
        // Reports that the volume has no trash, which the run answers by keeping the old file
        // beside its name.
        return {Trashed::Outcome::NoTrash, {}};
    }
};

// The real file system, whose disk fills up as the run's placing is written down.
class FullDiskFileSystem : public ForwardingFileSystem
{
public:
    void flushToDisk(const std::string& path) const override
    {
        // Every flush of the run's notes fails as if the disk were full.
        throw PlatformError::fromErrno(ENOSPC, path);
    }
};

class PhotoGuardTest : public Form1Fixture, public ::testing::WithParamInterface<Scenario>
{
protected:
    // Rows whose disk cannot be had are skipped. Off the cards, the home trash is pointed into the
    // tree at ".data", so Snapshot sees it; a card row expects the card's own trash at its top
    // instead.
    void SetUp() override
    {
        Form1Fixture::SetUp();
        m_disk = std::make_unique<TestDisk>(GetParam().disk);
        if (m_disk->root().empty())
            GTEST_SKIP() << "no such disk here: " << m_disk->whyNot();
        if (!ignoresCase())
            m_dataHome.emplace("XDG_DATA_HOME", m_disk->root() + "/.data");
        std::size_t index = 0;
        // The index counts every entry in map order, folders and links included, so the dates
        // agree with expectEveryCopyDated, which walks the same map: in ThreeInTheirFolder, -001,
        // -002 and -003 get indexes 0, 1 and 2.
        for (const auto& [relative, notation] : GetParam().before) {
            Create(m_disk->root(), relative, notation);
            const timespec times[2] = {{PhotoTime(index), 0}, {PhotoTime(index), 0}};
            // Only regular files get the photo's date; AT_SYMLINK_NOFOLLOW keeps a link from
            // passing it to its target.
            if (fs::is_regular_file(fs::symlink_status(path(relative))))
                utimensat(AT_FDCWD, path(relative).c_str(), times, AT_SYMLINK_NOFOLLOW);
            ++index;
        }
    }
    void TearDown() override
    {
        // The fixture is torn down before the tree is removed.
        Form1Fixture::TearDown();
        m_disk.reset();
    }

    std::string path(const std::string& relative) const { return m_disk->root() + "/" + relative; }
    bool ignoresCase() const { return GetParam().disk == Disk::Fat || GetParam().disk == Disk::Exfat; }

    void runInTheWindow();
    void runAndKill();
    void expectEveryPhotoFindable() const;
    void expectEveryCopyDated() const;
    void startOnTheDestination();

    void secondWindowRuns();

    // Holds the row's folder for the whole test; reset in TearDown.
    std::unique_ptr<TestDisk> m_disk;
    // The substitutes live as long as the test, as runInTheWindow points m_fileSystem at one of
    // them.
    ShrinkingFileSystem m_shrinking;
    FullDiskFileSystem m_fullDisk;
    TrashlessFileSystem m_trashless;
    // The home trash of the test's runs lies in its tree, so that the table shows it.
    std::optional<ScopedEnvironment> m_dataHome;
    // The second window's output, compared in the test with the row's secondMessage.
    std::string m_secondMessage;
};

// Runs the row in the window: it picks the file system the moment needs before the window starts,
// fills the three boxes and the list, and clicks the start button. The moment acts at its round,
// and the count format box follows countFormats round by round.
void PhotoGuardTest::runInTheWindow()
{
    const Scenario& scenario = GetParam();
    if (scenario.moment.kind == Moment::Kind::SourceShrinks) {
        m_shrinking.shrinking = path(scenario.moment.path);
        m_fileSystem = &m_shrinking;
    }
    if (scenario.moment.kind == Moment::Kind::PlanCannotBeWritten)
        m_fileSystem = &m_fullDisk;
    if (scenario.moment.kind == Moment::Kind::NoTrash || scenario.moment.kind == Moment::Kind::TrashFails) {
        m_trashless.fails = scenario.moment.kind == Moment::Kind::TrashFails;
        m_fileSystem = &m_trashless;
    }
    start();
    box("Text1")->setText(QString::fromUtf8(scenario.prefix));
    box("Text2")->setText(QString::fromUtf8(scenario.countFormats.front()));
    box("Text3")->setText(PathToText(path(scenario.destination)));
    for (const std::string& item : scenario.list)
        m_form->fileList().AddToFileList(PathToText(path(item)));
    EventRounds rounds([&](int round) {
        // Round k uses the k-th count format and every later round the last one, so with {"-000",
        // "-000", "\"-001\""} the third and later items are named with "\"-001\"".
        const std::size_t format = std::min<std::size_t>(static_cast<std::size_t>(round), scenario.countFormats.size());
        box("Text2")->setText(QString::fromUtf8(scenario.countFormats[format - 1]));
        if (round != scenario.moment.round)
            return;
        switch (scenario.moment.kind) {
        case Moment::Kind::SecondStart: button("PushButton2")->click(); break;
        case Moment::Kind::Close: m_form->close(); break;
        // Removing at count() drops the last item, which the run then finds gone.
        case Moment::Kind::ListShrinks: m_form->fileList().removeItem(m_form->fileList().count()); break;
        case Moment::Kind::SecondWindowRuns: secondWindowRuns(); break;
        case Moment::Kind::SecondProgramStarts:
            // A start of tidying on the same folder while the run holds it must answer Busy and
            // leave the run alone.
            EXPECT_EQ(TidyFolder(path(scenario.destination), *m_fileSystem).outcome, Recovery::Outcome::Busy);
            break;
        case Moment::Kind::EditorSaves: SaveAnew(m_disk->root(), scenario.moment.path); break;
        case Moment::Kind::UserRemoves: fs::remove(path(scenario.moment.path)); break;
        default: break;
        }
    });
    // The answers are queued before the click that runs the rename: one for the error report of a
    // shrinking list, and one for the end message.
    if (scenario.moment.kind == Moment::Kind::ListShrinks)
        m_desktop.answerMessageBox(Desktop::Ok);
    if (*scenario.message)
        m_desktop.answerMessageBox(Desktop::Ok);
    button("PushButton2")->click();
}

// Runs a second rename as a child process into the same destination with the same list; "never" is
// passed where a kill point would go. The list file lies at the tree's root and is removed before
// the final Snapshot.
void PhotoGuardTest::secondWindowRuns()
{
    const std::string list = path(".list");
    {
        std::ofstream file(list);
        for (const std::string& item : GetParam().list)
            file << path(item) << "\n";
    }
    const ChildEnd end = RunChild({TARVOS_RENAME_CHILD, path(GetParam().destination), "Birthday",
                                   GetParam().countFormats.front(), "never", list});
    fs::remove(list);
    m_secondMessage = end.output;
}

// A photo must exist under a name a person can find: its own, its new one, or a
// visible waiting name; never only in a hidden file.
void PhotoGuardTest::expectEveryPhotoFindable() const
{
    std::set<std::string> visible;
    // A file counts as visible when its own name does not start with a dot, so a file inside a
    // hidden folder such as the trash still counts.
    for (const auto& entry : fs::recursive_directory_iterator(m_disk->root())) {
        if (entry.is_regular_file() && !entry.path().filename().string().starts_with('.'))
            visible.insert(ReadFile(entry.path()));
    }
    for (const std::string& item : GetParam().list) {
        // Each listed item's content before the run, "bytes:" expanded, must be in some visible
        // file.
        EXPECT_TRUE(visible.contains(Content(GetParam().before.at(item)))) << item << " is nowhere to be found";
    }
}

// Every file that holds the content of exactly one photo of the row carries its date.
void PhotoGuardTest::expectEveryCopyDated() const
{
    std::map<std::string, std::vector<std::time_t>> dates;
    std::size_t index = 0;
    // Maps each content to the dates of the photos that held it; a content held by several photos
    // is skipped below, as its date would be ambiguous.
    for (const auto& [relative, notation] : GetParam().before)
        dates[Content(notation)].push_back(PhotoTime(index++));
    for (const auto& entry : fs::recursive_directory_iterator(m_disk->root())) {
        // is_regular_file follows links, so links are skipped explicitly: their target is checked
        // on its own.
        if (!entry.is_regular_file() || entry.is_symlink())
            continue;
        const auto photo = dates.find(ReadFile(entry.path()));
        if (photo == dates.end() || photo->second.size() != 1)
            continue;
        struct stat info {};
        ASSERT_EQ(stat(entry.path().c_str(), &info), 0);
        // After a rotation of ThreeInTheirFolder, Birthday-001 holds "photo three" and must carry
        // PhotoTime(2).
        EXPECT_EQ(info.st_mtim.tv_sec, photo->second.front()) << entry.path() << " lost its photo's date";
    }
}

void PhotoGuardTest::startOnTheDestination()
{
    // Storing the destination as the saved Text3 setting makes the window start on that folder,
    // where start can find what the killed run left.
    m_settings->write(SettingsKey::Text3, PathToText(path(GetParam().destination)));
    start();
}

// Runs the list as a child process killed at moment.path, checks that every photo is findable
// right after the kill, optionally saves a photo anew, then lets a start or a run finish what the
// kill left. The child always gets "Birthday" and the first count format.
void PhotoGuardTest::runAndKill()
{
    const Scenario& scenario = GetParam();
    const std::string list = path(".list");
    {
        std::ofstream file(list);
        for (const std::string& item : scenario.list)
            file << path(item) << "\n";
    }
    const ChildEnd end = RunChild({TARVOS_RENAME_CHILD, path(scenario.destination), "Birthday",
                                   scenario.countFormats.front(), scenario.moment.path, list});
    fs::remove(list);
    // A child that ends without being killed never reached its kill point, so the rest of the row
    // would prove nothing.
    ASSERT_TRUE(end.killed) << "the run was not killed: " << end.output;
    expectEveryPhotoFindable();
    if (*scenario.moment.savedSince)
        SaveAnew(m_disk->root(), scenario.moment.savedSince);
    // The answer is queued before start, as the message about the killed run is expected at once.
    if (*scenario.message)
        m_desktop.answerMessageBox(Desktop::Ok);
    if (scenario.moment.kind == Moment::Kind::KillThenStart) {
        startOnTheDestination();
        return;
    }
    // The window starts on another folder, so that the run is the first to find what the
    // kill left.
    start();
    box("Text3")->setText(PathToText(path(scenario.destination)));
    for (const std::string& item : scenario.list)
        m_form->fileList().AddToFileList(PathToText(path(item)));
    button("PushButton2")->click();
}

TEST_P(PhotoGuardTest, LeavesEveryPhotoWhereTheUserExpectsIt)
{
    const Scenario& scenario = GetParam();
    // Kill rows run in a child process; all other rows run in the window.
    const bool killed =
        scenario.moment.kind == Moment::Kind::KillThenStart || scenario.moment.kind == Moment::Kind::KillThenRun;
    if (killed)
        runAndKill();
    else
        runInTheWindow();

    // The whole tree must match, hidden files and trash included, so any stray waiting copy, lock
    // or note fails the row.
    EXPECT_EQ(Snapshot(m_disk->root(), ignoresCase()), Expected(scenario.after, ignoresCase(), m_disk->root()));
    expectEveryCopyDated();
    const QStringList messages = m_desktop.messageTexts();
    if (*scenario.message) {
        ASSERT_FALSE(messages.isEmpty());
        // TextToPath turns the message back into path bytes, so names that are not valid text
        // compare as written in the row.
        EXPECT_EQ(TextToPath(messages.back()), WithRoot(scenario.message, m_disk->root()));
    } else {
        EXPECT_TRUE(messages.isEmpty()) << TextToPath(messages.join("\n"));
    }
    // What the next start or run found after a kill is said once, in the program's own box.
    if (killed && *scenario.message) {
        EXPECT_EQ(messages.size(), 1) << TextToPath(messages.join("\n"));
        EXPECT_EQ(m_desktop.messageBoxes().back().title, "Tarvos");
        EXPECT_EQ(m_desktop.messageBoxes().back().style, Desktop::OkOnly);
    }
    // The first message is the error report for the vanished item, and it must name where the
    // error arose, as the row's message does.
    if (scenario.moment.kind == Moment::Kind::ListShrinks)
        EXPECT_TRUE(messages.front().contains("at line 108")) << messages.front().toStdString();
    if (scenario.moment.kind == Moment::Kind::Close)
        EXPECT_TRUE(m_desktop.programEnded());
    // The child's output ends with a newline after the row's text.
    if (*scenario.secondMessage)
        EXPECT_EQ(m_secondMessage, WithRoot(scenario.secondMessage, m_disk->root()) + "\n");
}

// A trash's note of a file that stood at path, "{root}" standing for the tree's root.
std::string TrashNote(const std::string& path)
{
    return "[Trash Info]\nPath=" + path + "\nDeletionDate={date}\n";
}

// Three photos already under the names the run gives, so each new name is another listed photo.
const Files ThreeInTheirFolder = {{"Album/Birthday-001.JPG", "photo one"},
                                  {"Album/Birthday-002.JPG", "photo two"},
                                  {"Album/Birthday-003.JPG", "photo three"}};
// Listed 003, 001, 002, they get the new names 001, 002 and 003: a cycle of three that no single
// rename can start without a waiting name.
const std::vector<std::string> ThreeRotated = {"Album/Birthday-003.JPG", "Album/Birthday-001.JPG",
                                               "Album/Birthday-002.JPG"};
// The tree after the cycle: each name holds the photo listed at its position.
const Files ThreeRenamed = {{"Album/Birthday-001.JPG", "photo three"},
                            {"Album/Birthday-002.JPG", "photo one"},
                            {"Album/Birthday-003.JPG", "photo two"}};

// New names of 248 bytes, whose waiting names would pass the 255 bytes a name may have.
const std::string LongPrefix(240, 'x');
const std::string LongName1 = "Album/" + LongPrefix + "-001.JPG";
const std::string LongName2 = "Album/" + LongPrefix + "-002.JPG";

// Fields a row leaves out take the defaults: ext4, destination Album, prefix Birthday, count
// format "-000", no moment, message "Done.". Items are named by their place in the list, so in
// reversed_pair Birthday-002 listed first becomes Birthday-001 and the two contents swap. A "Not
// copied" line for each item that could not be placed follows in list order, after a count of
// copied items.
const Scenario Scenarios[] = {
    {.name = "reversed_pair",
     .before = {{"Album/Birthday-001.JPG", "photo one"}, {"Album/Birthday-002.JPG", "photo two"}},
     .list = {"Album/Birthday-002.JPG", "Album/Birthday-001.JPG"},
     .after = {{"Album/Birthday-001.JPG", "photo two"}, {"Album/Birthday-002.JPG", "photo one"}}},
    {.name = "names_near_the_longest_a_file_system_takes_swapped_in_place",
     .before = {{LongName1, "photo one"}, {LongName2, "photo two"}},
     .list = {LongName2, LongName1},
     .prefix = LongPrefix.c_str(),
     .after = {{LongName1, "photo two"}, {LongName2, "photo one"}}},
    {.name = "rotation_of_three", .before = ThreeInTheirFolder, .list = ThreeRotated, .after = ThreeRenamed},
    {.name = "rotation_of_three_on_tmpfs",
     .disk = Disk::Tmpfs,
     .before = ThreeInTheirFolder,
     .list = ThreeRotated,
     .after = ThreeRenamed},
    {.name = "chain",
     .before = {{"Album/a.JPG", "photo a"}, {"Album/Birthday-001.JPG", "photo one"}},
     .list = {"Album/a.JPG", "Album/Birthday-001.JPG"},
     .after = {{"Album/a.JPG", "photo a"},
               {"Album/Birthday-001.JPG", "photo a"},
               {"Album/Birthday-002.JPG", "photo one"}}},
    {.name = "same_file_listed_twice",
     .before = {{"Album/Birthday-002.JPG", "photo two"}},
     .list = {"Album/Birthday-002.JPG", "Album/Birthday-002.JPG"},
     .after = {{"Album/Birthday-001.JPG", "photo two"}, {"Album/Birthday-002.JPG", "photo two"}}},
    {.name = "two_sources_one_new_name",
     .before = {{"Pics/a.JPG", "photo a"}, {"Pics/b.JPG", "photo b"}, {"Party", "dir:"}},
     .list = {"Pics/a.JPG", "Pics/b.JPG"},
     .destination = "Party",
     .countFormats = {"x"},
     .after = {{"Pics/a.JPG", "photo a"}, {"Pics/b.JPG", "photo b"}, {"Party/Birthdayx.JPG", "photo b"}},
     .message = "Done.\n\n1 of 2 files copied. Not copied:\n{root}/Pics/a.JPG: its copy was replaced by that of "
                "{root}/Pics/b.JPG, which got the same name"},
    {.name = "new_name_is_the_only_copy_of_another_listed_photo",
     .before = {{"Album/scan", "the album's scan"}, {"Other/scan", "another scan"}},
     .list = {"Album/scan", "Other/scan"},
     .after = {{"Album/scan", "the album's scan"}, {"Other/scan", "another scan"}},
     .message = "Done.\n\n1 of 2 files copied. Not copied:\n{root}/Other/scan: its new name {root}/Album/scan is a "
                "listed photo that has no other copy"},
    // The later item takes the name its earlier one waited for, so the swap it was part
    // of cannot be whole without losing a photo: nothing moves, and the message says so.
    {.name = "a_later_item_takes_the_name_a_swapped_photo_waited_for",
     .before = {{"Album/Birthday-001.JPG", "photo one"}, {"Album/Birthday-002.JPG", "photo two"},
                {"Pics/z.JPG", "photo z"}},
     .list = {"Album/Birthday-002.JPG", "Album/Birthday-001.JPG", "Pics/z.JPG"},
     .countFormats = {"-000", "-000", "\"-001\""},
     .after = {{"Album/Birthday-001.JPG", "photo one"}, {"Album/Birthday-002.JPG", "photo two"},
               {"Pics/z.JPG", "photo z"}},
     .message = "Done.\n\n0 of 3 files copied. Not copied:\n{root}/Album/Birthday-002.JPG: its copy was replaced by "
                "that of {root}/Pics/z.JPG, which got the same name\n{root}/Album/Birthday-001.JPG: its new name "
                "{root}/Album/Birthday-002.JPG is a listed photo that has no other copy\n{root}/Pics/z.JPG: its new "
                "name {root}/Album/Birthday-001.JPG is a listed photo that has no other copy"},
    // p and q have the same size and time: only their bytes tell that q's copy at 009 is
    // no copy of p, whose own name r's copy would take.
    {.name = "photos_of_equal_size_and_time_never_stand_in_for_each_other",
     .before = {{"Album/Birthday-009.JPG", "an older unlisted photo"}, {"Album/Birthday-002.JPG", "photo P"},
                {"Album/Birthday-003.JPG", "photo Q"}, {"Album/r.JPG", "photo R"}},
     .list = {"Album/Birthday-002.JPG", "Album/Birthday-003.JPG", "Album/r.JPG"},
     .countFormats = {"\"-009\"", "\"-009\"", "\"-002\""},
     .after = {{"Album/Birthday-009.JPG", "photo Q"}, {"Album/Birthday-002.JPG", "photo P"},
               {"Album/Birthday-003.JPG", "photo Q"}, {"Album/r.JPG", "photo R"},
               {".data/Trash/files/Birthday-009.JPG", "an older unlisted photo"},
               {".data/Trash/info/Birthday-009.JPG.trashinfo", TrashNote("{root}/Album/Birthday-009.JPG")}},
     .message = "Done.\n1 file that stood at its new name went to the trash.\n\n1 of 3 files copied. Not copied:\n{root}/Album/Birthday-002.JPG: its copy was replaced by "
                "that of {root}/Album/Birthday-003.JPG, which got the same name\n{root}/Album/r.JPG: its new name "
                "{root}/Album/Birthday-002.JPG is a listed photo that has no other copy"},
    {.name = "count_format_changed_so_that_a_later_name_falls_on_an_earlier_copy",
     .before = {{"Pics/a.JPG", "photo a"}, {"Pics/b.JPG", "photo b"}, {"Pics/c.JPG", "photo c"}, {"Party", "dir:"}},
     .list = {"Pics/a.JPG", "Pics/b.JPG", "Pics/c.JPG"},
     .destination = "Party",
     .countFormats = {"-000", "-000", "\"-001\""},
     .after = {{"Pics/a.JPG", "photo a"},
               {"Pics/b.JPG", "photo b"},
               {"Pics/c.JPG", "photo c"},
               {"Party/Birthday-001.JPG", "photo c"},
               {"Party/Birthday-002.JPG", "photo b"}},
     .message = "Done.\n\n2 of 3 files copied. Not copied:\n{root}/Pics/a.JPG: its copy was replaced by that of "
                "{root}/Pics/c.JPG, which got the same name"},
    {.name = "second_start_during_a_run",
     .before = ThreeInTheirFolder,
     .list = ThreeRotated,
     .moment = {Moment::Kind::SecondStart, 1},
     .after = ThreeRenamed},
    // Found by the property test: each later item takes the name from the one before.
    {.name = "three_items_wait_in_turn_for_one_listed_photos_name",
     .before = {{"Album/Birthday-001.JPG", "photo one"}, {"Pics/a.JPG", "photo a"}, {"Pics/b.JPG", "photo b"},
                {"Pics/c.JPG", "photo c"}},
     .list = {"Album/Birthday-001.JPG", "Pics/a.JPG", "Pics/b.JPG", "Pics/c.JPG"},
     .countFormats = {"\"-009\"", "\"-001\""},
     .after = {{"Album/Birthday-001.JPG", "photo c"}, {"Album/Birthday-009.JPG", "photo one"}, {"Pics/a.JPG", "photo a"},
               {"Pics/b.JPG", "photo b"}, {"Pics/c.JPG", "photo c"}},
     .message = "Done.\n\n2 of 4 files copied. Not copied:\n{root}/Pics/a.JPG: its copy was replaced by that of "
                "{root}/Pics/b.JPG, which got the same name\n{root}/Pics/b.JPG: its copy was replaced by that of "
                "{root}/Pics/c.JPG, which got the same name"},
    // Found by the property test: a name already in place twice, then taken by a swap.
    {.name = "a_name_in_place_twice_then_taken_by_a_swap",
     .before = {{"Album/Birthday-001.JPG", "photo one"}, {"Album/Birthday-002.JPG", "photo two"}},
     .list = {"Album/Birthday-001.JPG", "Album/Birthday-001.JPG", "Album/Birthday-002.JPG", "Album/Birthday-001.JPG"},
     .countFormats = {"\"-001\"", "\"-001\"", "\"-001\"", "\"-002\""},
     .after = {{"Album/Birthday-001.JPG", "photo two"}, {"Album/Birthday-002.JPG", "photo one"}},
     .message = "Done.\n\n2 of 4 files copied. Not copied:\n{root}/Album/Birthday-001.JPG: its copy was replaced by "
                "that of {root}/Album/Birthday-002.JPG, which got the same name\n{root}/Album/Birthday-001.JPG: its "
                "copy was replaced by that of {root}/Album/Birthday-002.JPG, which got the same name"},
    {.name = "a_second_window_runs_into_the_same_folder_meanwhile",
     .before = ThreeInTheirFolder,
     .list = ThreeRotated,
     .moment = {Moment::Kind::SecondWindowRuns, 2},
     .after = ThreeRenamed,
     .secondMessage = "Another Tarvos window is renaming photos into {root}/Album. Start again when it is done."},
    {.name = "the_program_started_again_meanwhile_leaves_the_run_alone",
     .before = ThreeInTheirFolder,
     .list = ThreeRotated,
     .moment = {Moment::Kind::SecondProgramStarts, 3},
     .after = ThreeRenamed},
    {.name = "an_editor_saves_a_listed_photo_during_the_run",
     .before = ThreeInTheirFolder,
     .list = ThreeRotated,
     .moment = {Moment::Kind::EditorSaves, 2, "Album/Birthday-003.JPG"},
     // The photo as it was before the save is now only in its waiting copy, which stays.
     .after = {{"Album/Birthday-001.JPG", "photo one"}, {"Album/Birthday-002.JPG", "photo two"},
               {"Album/Birthday-003.JPG", "photo edited"}, {"Album/Birthday-001 (Tarvos, waiting).JPG", "photo three"}},
     .message = "Done.\n\n0 of 3 files copied. Not copied:\n{root}/Album/Birthday-003.JPG: its new name "
                "{root}/Album/Birthday-001.JPG is a listed photo that has no other copy; its copy is kept as "
                "{root}/Album/Birthday-001 (Tarvos, waiting).JPG\n{root}/Album/Birthday-001.JPG: "
                "its new name {root}/Album/Birthday-002.JPG is a listed photo that has no other copy\n"
                "{root}/Album/Birthday-002.JPG: its new name {root}/Album/Birthday-003.JPG is a listed photo that has "
                "no other copy"},
    {.name = "a_listed_link_at_an_earlier_items_new_name",
     .before = {{"Pics/a.JPG", "photo a"}, {"Pics/b.JPG", "photo b"}, {"Party/Birthday-001.JPG", "link:../Pics/b.JPG"}},
     .list = {"Pics/a.JPG", "Party/Birthday-001.JPG"},
     .destination = "Party",
     .after = {{"Pics/a.JPG", "photo a"}, {"Pics/b.JPG", "photo b"}, {"Party/Birthday-001.JPG", "photo a"},
               {"Party/Birthday-002.JPG", "photo b"}}},
    {.name = "a_waiting_copy_removed_by_the_user_before_the_placing",
     .before = ThreeInTheirFolder,
     .list = ThreeRotated,
     .moment = {Moment::Kind::UserRemoves, 3, "Album/Birthday-001 (Tarvos, waiting).JPG"},
     .after = {{"Album/Birthday-001.JPG", "photo one"}, {"Album/Birthday-002.JPG", "photo one"},
               {"Album/Birthday-003.JPG", "photo three"},
               {"Album/Birthday-003 (Tarvos, waiting).JPG", "photo two"}},
     .message = "Done.\n\n1 of 3 files copied. Not copied:\n{root}/Album/Birthday-003.JPG: its waiting copy "
                "{root}/Album/Birthday-001 (Tarvos, waiting).JPG was gone; its copy is kept as "
                "{root}/Album/Birthday-001 (Tarvos, waiting).JPG\n{root}/Album/Birthday-002.JPG: the photo at its new "
                "name has no other copy now; its copy is kept as {root}/Album/Birthday-003 (Tarvos, waiting).JPG"},
    {.name = "the_disk_fills_up_as_the_placing_is_written_down",
     .before = ThreeInTheirFolder,
     .list = ThreeRotated,
     .moment = {Moment::Kind::PlanCannotBeWritten},
     .after = ThreeInTheirFolder,
     .message = "Done.\n\n0 of 3 files copied. Not copied:\n{root}/Album/Birthday-003.JPG: its copy could not be given "
                "its name, as the run's notes could not be written (the disk is full)\n{root}/Album/Birthday-001.JPG: "
                "its copy could not be given its name, as the run's notes could not be written (the disk is full)\n"
                "{root}/Album/Birthday-002.JPG: its copy could not be given its name, as the run's notes could not be "
                "written (the disk is full)"},
    {.name = "list_changed_under_the_run",
     .before = {{"Pics/a.JPG", "photo a"}, {"Pics/b.JPG", "photo b"}, {"Pics/c.JPG", "photo c"}, {"Party", "dir:"}},
     .list = {"Pics/a.JPG", "Pics/b.JPG", "Pics/c.JPG"},
     .destination = "Party",
     .moment = {Moment::Kind::ListShrinks, 1},
     .after = {{"Pics/a.JPG", "photo a"},
               {"Pics/b.JPG", "photo b"},
               {"Pics/c.JPG", "photo c"},
               {"Party/Birthday-001.JPG", "photo a"},
               {"Party/Birthday-002.JPG", "photo b"}},
     .message = "Done.\n\n2 of 3 files copied. Not copied:\nItem 3: it got no copy after the error at line 108"},
    {.name = "closing_before_a_rotation_is_whole_takes_its_copies_back",
     .before = ThreeInTheirFolder,
     .list = ThreeRotated,
     .moment = {Moment::Kind::Close, 2},
     .after = ThreeInTheirFolder,
     .message = ""},
    {.name = "closing_during_a_run_names_the_waiting_copies_first",
     .before = {{"Album/Birthday-001.JPG", "photo one"}, {"Album/Birthday-002.JPG", "photo two"},
                {"Pics/x.JPG", "photo x"}, {"Pics/y.JPG", "photo y"}},
     .list = {"Album/Birthday-002.JPG", "Album/Birthday-001.JPG", "Pics/x.JPG", "Pics/y.JPG"},
     .moment = {Moment::Kind::Close, 3},
     .after = {{"Album/Birthday-001.JPG", "photo two"},
               {"Album/Birthday-002.JPG", "photo one"},
               {"Album/Birthday-003.JPG", "photo x"},
               {"Pics/x.JPG", "photo x"},
               {"Pics/y.JPG", "photo y"}},
     .message = ""},
    {.name = "killed_while_naming_is_finished_at_the_next_start",
     .before = ThreeInTheirFolder,
     .list = ThreeRotated,
     .moment = {Moment::Kind::KillThenStart, 0, "move:2"},
     .after = ThreeRenamed,
     .message = "Tarvos was stopped while it renamed photos in {root}/Album. It has now finished renaming them: 3 "
                "photos have their new names."},
    {.name = "killed_while_copying_is_taken_back_at_the_next_start",
     .before = ThreeInTheirFolder,
     .list = ThreeRotated,
     .moment = {Moment::Kind::KillThenStart, 0, "copy:3"},
     .after = ThreeInTheirFolder,
     .message = "Tarvos was stopped while it renamed photos in {root}/Album, before any of them took its new name. It "
                "has now removed its 2 waiting copies, so every photo keeps the name it had. Start the run again to "
                "rename them."},
    // The photo as it was before the save is now only in its waiting copy, which stays.
    {.name = "killed_while_copying_then_a_photo_saved_anew_keeps_its_copy_at_the_next_start",
     .before = ThreeInTheirFolder,
     .list = ThreeRotated,
     .moment = {Moment::Kind::KillThenStart, 0, "copy:3", "Album/Birthday-003.JPG"},
     .after = {{"Album/Birthday-001.JPG", "photo one"}, {"Album/Birthday-002.JPG", "photo two"},
               {"Album/Birthday-003.JPG", "photo edited"}, {"Album/Birthday-001 (Tarvos, waiting).JPG", "photo three"}},
     .message = "Tarvos was stopped while it renamed photos in {root}/Album, before any of them took its new name. It "
                "has now removed its 1 waiting copy, so every photo keeps the name it had. Start the run again to "
                "rename them.\nThe copy {root}/Album/Birthday-001 (Tarvos, waiting).JPG was kept under its waiting "
                "name: Tarvos could not prove that its photo is anywhere else."},
    {.name = "killed_while_naming_is_finished_by_the_next_run",
     .before = ThreeInTheirFolder,
     .list = ThreeRotated,
     .moment = {Moment::Kind::KillThenRun, 0, "move:2"},
     // Finished, then rotated once more by the run.
     .after = {{"Album/Birthday-001.JPG", "photo two"},
               {"Album/Birthday-002.JPG", "photo three"},
               {"Album/Birthday-003.JPG", "photo one"}},
     .message = "Done.\n\nAn earlier run was stopped while it renamed photos in {root}/Album. Tarvos finished it "
                "first: 3 photos have their new names."},
    {.name = "killed_while_copying_is_taken_back_by_the_next_run",
     .before = ThreeInTheirFolder,
     .list = ThreeRotated,
     .moment = {Moment::Kind::KillThenRun, 0, "copy:3"},
     .after = ThreeRenamed,
     .message = "Done.\n\nAn earlier run was stopped while it renamed photos in {root}/Album, before any of them "
                "took its new name. Tarvos first removed its 2 waiting copies, so this run began with every photo "
                "under the name it had."},
    {.name = "killed_mid_copy_on_a_fat_card_leaves_nothing_after_the_next_run",
     .disk = Disk::Fat,
     .before = {{"Pics/big.JPG", "bytes:3145728"}, {"Party", "dir:"}},
     .list = {"Pics/big.JPG"},
     .destination = "Party",
     .moment = {Moment::Kind::KillThenRun, 0, "pause:1"},
     .after = {{"Pics/big.JPG", "bytes:3145728"}, {"Party/Birthday-001.JPG", "bytes:3145728"}}},
    {.name = "killed_mid_copy_on_an_exfat_card_leaves_nothing_after_the_next_start",
     .disk = Disk::Exfat,
     .before = {{"Pics/big.JPG", "bytes:3145728"}, {"Party", "dir:"}},
     .list = {"Pics/big.JPG"},
     .destination = "Party",
     .moment = {Moment::Kind::KillThenStart, 0, "pause:1"},
     .after = {{"Pics/big.JPG", "bytes:3145728"}, {"Party", "dir:"}},
     .message = ""},
    {.name = "letter_case_on_a_fat_card",
     .disk = Disk::Fat,
     .before = {{"Album/birthday-001.jpg", "photo one"}, {"Album/birthday-002.jpg", "photo two"}},
     .list = {"Album/birthday-002.jpg", "Album/birthday-001.jpg"},
     .after = {{"Album/Birthday-001.jpg", "photo two"}, {"Album/Birthday-002.jpg", "photo one"}}},
    {.name = "two_spellings_of_one_name_on_a_fat_card",
     .disk = Disk::Fat,
     .before = {{"Pics/a.JPG", "photo a"}, {"Pics/b.jpg", "photo b"}, {"Party", "dir:"}},
     .list = {"Pics/a.JPG", "Pics/b.jpg"},
     .destination = "Party",
     .countFormats = {"x"},
     .after = {{"Pics/a.JPG", "photo a"}, {"Pics/b.jpg", "photo b"}, {"Party/Birthdayx.jpg", "photo b"}},
     .message = "Done.\n\n1 of 2 files copied. Not copied:\n{root}/Pics/a.JPG: its copy was replaced by that of "
                "{root}/Pics/b.jpg, which got the same name"},
    {.name = "letter_case_on_an_exfat_card",
     .disk = Disk::Exfat,
     .before = {{"Album/birthday-001.jpg", "photo one"}, {"Album/birthday-002.jpg", "photo two"}},
     .list = {"Album/birthday-002.jpg", "Album/birthday-001.jpg"},
     .after = {{"Album/Birthday-001.jpg", "photo two"}, {"Album/Birthday-002.jpg", "photo one"}}},
    {.name = "two_spellings_of_one_name_on_an_exfat_card",
     .disk = Disk::Exfat,
     .before = {{"Pics/a.JPG", "photo a"}, {"Pics/b.jpg", "photo b"}, {"Party", "dir:"}},
     .list = {"Pics/a.JPG", "Pics/b.jpg"},
     .destination = "Party",
     .countFormats = {"x"},
     .after = {{"Pics/a.JPG", "photo a"}, {"Pics/b.jpg", "photo b"}, {"Party/Birthdayx.jpg", "photo b"}},
     .message = "Done.\n\n1 of 2 files copied. Not copied:\n{root}/Pics/a.JPG: its copy was replaced by that of "
                "{root}/Pics/b.jpg, which got the same name"},
    {.name = "dotless_i_spelling_on_an_exfat_card_is_another_photo",
     .disk = Disk::Exfat,
     .before = {{"Album/KI\xC5\x9E-1.jpg", "winter photo"},
                {"Album/K\xC4\xB1\xC5\x9F-1.jpg", "photo of k\xC4\xB1\xC5\x9F"}},
     .list = {"Album/K\xC4\xB1\xC5\x9F-1.jpg"},
     .prefix = "KI\xC5\x9E",
     .countFormats = {"-0"},
     .after = {{"Album/KI\xC5\x9E-1.jpg", "photo of k\xC4\xB1\xC5\x9F"},
               {"Album/K\xC4\xB1\xC5\x9F-1.jpg", "photo of k\xC4\xB1\xC5\x9F"},
               // The card's own trash, at its top: the run runs as root.
               {".Trash-0/files/KI\xC5\x9E-1.jpg", "winter photo"},
               {".Trash-0/info/KI\xC5\x9E-1.jpg.trashinfo", TrashNote("Album/KI%C5%9E-1.jpg")}},
     .message = "Done.\n1 file that stood at its new name went to the trash."},
    {.name = "dotless_i_spellings_on_an_exfat_card_both_renamed",
     .disk = Disk::Exfat,
     .before = {{"Album/KI\xC5\x9E-1.jpg", "winter photo"},
                {"Album/K\xC4\xB1\xC5\x9F-1.jpg", "photo of k\xC4\xB1\xC5\x9F"}},
     .list = {"Album/K\xC4\xB1\xC5\x9F-1.jpg", "Album/KI\xC5\x9E-1.jpg"},
     .prefix = "KI\xC5\x9E",
     .countFormats = {"-0"},
     .after = {{"Album/KI\xC5\x9E-1.jpg", "photo of k\xC4\xB1\xC5\x9F"},
               {"Album/KI\xC5\x9E-2.jpg", "winter photo"},
               {"Album/K\xC4\xB1\xC5\x9F-1.jpg", "photo of k\xC4\xB1\xC5\x9F"}}},
    {.name = "source_shrinking_while_copied",
     .before = {{"Pics/big.JPG", "bytes:3145728"}, {"Pics/small.JPG", "small photo"}, {"Party", "dir:"}},
     .list = {"Pics/big.JPG", "Pics/small.JPG"},
     .destination = "Party",
     .moment = {Moment::Kind::SourceShrinks, 0, "Pics/big.JPG"},
     .after = {{"Pics/big.JPG", "bytes:524288"},
               {"Pics/small.JPG", "small photo"},
               {"Party/Birthday-002.JPG", "small photo"}},
     .message = "Done.\n\n1 of 2 files copied. Not copied:\n{root}/Pics/big.JPG: the file changed while it was copied"},
    {.name = "link_at_the_new_name",
     .before = {{"Pics/a.JPG", "photo a"}, {"Party/Birthday-001.JPG", "link:../Pics/a.JPG"}},
     .list = {"Pics/a.JPG"},
     .destination = "Party",
     .after = {{"Pics/a.JPG", "photo a"}, {"Party/Birthday-001.JPG", "photo a"},
               {".data/Trash/files/Birthday-001.JPG", "link:../Pics/a.JPG"},
               {".data/Trash/info/Birthday-001.JPG.trashinfo", TrashNote("{root}/Party/Birthday-001.JPG")}},
     .message = "Done.\n1 file that stood at its new name went to the trash."},
    {.name = "last_years_photos_at_the_new_names_go_to_the_trash",
     .before = {{"Pics/a.JPG", "this year a"}, {"Pics/b.JPG", "this year b"},
                {"Party/Birthday-001.JPG", "last year 1"}, {"Party/Birthday-002.JPG", "last year 2"}},
     .list = {"Pics/a.JPG", "Pics/b.JPG"},
     .destination = "Party",
     .after = {{"Pics/a.JPG", "this year a"}, {"Pics/b.JPG", "this year b"},
               {"Party/Birthday-001.JPG", "this year a"}, {"Party/Birthday-002.JPG", "this year b"},
               {".data/Trash/files/Birthday-001.JPG", "last year 1"},
               {".data/Trash/info/Birthday-001.JPG.trashinfo", TrashNote("{root}/Party/Birthday-001.JPG")},
               {".data/Trash/files/Birthday-002.JPG", "last year 2"},
               {".data/Trash/info/Birthday-002.JPG.trashinfo", TrashNote("{root}/Party/Birthday-002.JPG")}},
     .message = "Done.\n2 files that stood at the new names went to the trash."},
    {.name = "the_same_photo_at_its_new_name_needs_no_trash",
     .before = {{"Pics/a.JPG", "photo a"}, {"Party/Birthday-001.JPG", "photo a"}},
     .list = {"Pics/a.JPG"},
     .destination = "Party",
     .after = {{"Pics/a.JPG", "photo a"}, {"Party/Birthday-001.JPG", "photo a"}}},
    {.name = "a_volume_without_a_trash_keeps_the_file_beside_its_name",
     .before = {{"Pics/a.JPG", "this year a"}, {"Party/Birthday-001.JPG", "last year 1"}},
     .list = {"Pics/a.JPG"},
     .destination = "Party",
     .moment = {Moment::Kind::NoTrash},
     .after = {{"Pics/a.JPG", "this year a"}, {"Party/Birthday-001.JPG", "this year a"},
               {"Party/Birthday-001 (replaced by Tarvos).JPG", "last year 1"}},
     .message = "Done.\n1 file that stood at its new name was kept beside it, as "
                "{root}/Party/Birthday-001 (replaced by Tarvos).JPG."},
    {.name = "a_trash_that_fails_leaves_the_file_and_says_so",
     .before = {{"Pics/a.JPG", "this year a"}, {"Party/Birthday-001.JPG", "last year 1"}},
     .list = {"Pics/a.JPG"},
     .destination = "Party",
     .moment = {Moment::Kind::TrashFails},
     .after = {{"Pics/a.JPG", "this year a"}, {"Party/Birthday-001.JPG", "last year 1"}},
     .message = "Done.\n\n0 of 1 files copied. Not copied:\n{root}/Pics/a.JPG: the file already at its new name "
                "could not be put in the trash (Input/output error), so it was left there"},
    {.name = "read_only_file_at_the_new_name",
     .before = {{"Pics/a.JPG", "photo a"}, {"Party/Birthday-001.JPG", "readonly:an older photo"}},
     .list = {"Pics/a.JPG"},
     .destination = "Party",
     .after = {{"Pics/a.JPG", "photo a"}, {"Party/Birthday-001.JPG", "readonly:an older photo"}},
     .message = "Done.\n\n0 of 1 files copied. Not copied:\n{root}/Pics/a.JPG: a read-only file of that name is in "
                "the destination"},
    {.name = "named_pipe_listed_as_a_photo",
     .before = {{"Pics/pipe.JPG", "fifo:"}, {"Pics/b.JPG", "photo b"}, {"Party", "dir:"}},
     .list = {"Pics/pipe.JPG", "Pics/b.JPG"},
     .destination = "Party",
     .after = {{"Pics/pipe.JPG", "fifo:"}, {"Pics/b.JPG", "photo b"}, {"Party/Birthday-002.JPG", "photo b"}},
     .message = "Done.\n\n1 of 2 files copied. Not copied:\n{root}/Pics/pipe.JPG: it is not a regular file"},
    {.name = "name_that_is_not_valid_text",
     .before = {{"Pics/caf\xE9.JPG", "photo caf\xE9"}, {"Party", "dir:"}},
     .list = {"Pics/caf\xE9.JPG"},
     .destination = "Party",
     .after = {{"Pics/caf\xE9.JPG", "photo caf\xE9"}, {"Party/Birthday-001.JPG", "photo caf\xE9"}}},
};
// Each row is one test of the window or kill run.
INSTANTIATE_NAMED_CASES(Scenarios, PhotoGuardTest, Scenarios);

// One readable line per preview row, its position, new path and words, so that a mismatch shows
// which item differs.
std::vector<std::string> Described(const std::vector<PreviewRow>& rows)
{
    std::vector<std::string> lines;
    for (const PreviewRow& row : rows)
        lines.push_back(std::to_string(row.position) + " " + row.newPath + ": " + row.words);
    return lines;
}

using PreviewTest = PhotoGuardTest;

// What the preview says of each item is what the run then does, and the preview leaves
// every file, hidden ones too, as it was.
TEST_P(PreviewTest, SaysWhatTheRunDoesAndWritesNothing)
{
    const Scenario& scenario = GetParam();
    // The request takes the prefix and the first count format, as the preview sees no later change
    // of the box.
    RunRequest request{{}, scenario.prefix, scenario.countFormats.front(), path(scenario.destination)};
    for (const std::string& item : scenario.list)
        request.items.push_back(path(item));
    const Files before = Snapshot(m_disk->root(), ignoresCase());

    // The two callbacks answer false and ignore their number.
    const RunPreview preview = PreviewRun(FileSystem::native(), request, [] { return false; }, [](double) {});
    // The preview must leave the tree exactly as it was, hidden files included.
    EXPECT_EQ(Snapshot(m_disk->root(), ignoresCase()), before);

    RequestRunView view(request);
    NoEvents events;
    RecordingReporter reporter;
    ErrorTrap trap(reporter, Form1Project, "Form1", "PushButton2_Click");
    // The same request is then run for real on the same tree, and its end is turned into rows for
    // comparison.
    const RunEnd end = RenameRun(FileSystem::native(), events, view).run(trap);
    EXPECT_EQ(Described(preview.rows), Described(RowsOf(end, request)));
    EXPECT_TRUE(preview.errors.empty());
}

// The rows where neither the files nor the boxes change while the run goes on.
std::vector<Scenario> UnchangedDuringTheRun()
{
    std::vector<Scenario> rows;
    for (const Scenario& scenario : Scenarios) {
        // Only rows without a moment and with one count format qualify, since the preview is made
        // from the first format and cannot foresee a moment.
        if (scenario.moment.kind == Moment::Kind::Nothing && scenario.countFormats.size() == 1)
            rows.push_back(scenario);
    }
    return rows;
}

// The preview rows are a subset of the scenario rows.
INSTANTIATE_NAMED_CASES(Scenarios, PreviewTest, UnchangedDuringTheRun());

} // namespace

namespace {

// 5,000 photos named Birthday-001 ... Birthday-5000, renamed in their own folder in the
// order a folder is listed (Birthday-100, Birthday-1000, ..., Birthday-101, ...), so that
// nearly every new name is another listed photo; the run is killed at its 2,500th rename.
class ManyPhotosKilledTest : public Form1Fixture
{
protected:
    static constexpr int Photos = 5000;

    // Each photo's content is unique, so a file's content tells which photo it is.
    std::string photo(int number) const { return "photo number " + std::to_string(number); }
    // Pads the number to at least three digits: 7 gives "Birthday-007.JPG" and 1000 gives
    // "Birthday-1000.JPG".
    std::string name(int number) const
    {
        std::string digits = std::to_string(number);
        return "Birthday-" + std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits + ".JPG";
    }

    TestDisk m_disk{Disk::Ext4};
};

TEST_F(ManyPhotosKilledTest, EveryPhotoIsFoundAfterTheKillAndTheNextStartFinishesTheRun)
{
    const std::string album = m_disk.root() + "/Album";
    fs::create_directory(album);
    std::vector<std::string> names;
    std::map<std::string, std::string> contents;
    for (int number = 1; number <= Photos; ++number) {
        names.push_back(name(number));
        contents[name(number)] = photo(number);
        std::ofstream(album + "/" + name(number), std::ios::binary) << photo(number);
    }
    // Sorted into listing order, the photo at position p gets the new name name(p), so most new
    // names are another listed photo.
    std::sort(names.begin(), names.end(), ListingOrderLess);
    const std::string list = m_disk.root() + "/list";
    {
        std::ofstream file(list);
        for (const std::string& listed : names)
            file << album << "/" << listed << "\n";
    }

    // The child is killed at its 2,500th rename.
    const ChildEnd end = RunChild({TARVOS_RENAME_CHILD, album, "Birthday", "-000", "move:2500", list});
    ASSERT_TRUE(end.killed) << end.output;
    std::set<std::string> visible;
    std::size_t hidden = 0;
    // The killed run's lock holds no photo; the next start takes it over and removes it.
    for (const auto& entry : fs::directory_iterator(album)) {
        // The lock file is read into visible with the photos, which does no harm; any other hidden
        // file fails the test.
        if (entry.path().filename().string().starts_with('.') && entry.path().filename() != ".tarvos.lock")
            ++hidden;
        else
            visible.insert(ReadFile(entry.path()));
    }
    for (int number = 1; number <= Photos; ++number)
        EXPECT_TRUE(visible.contains(photo(number))) << photo(number) << " is nowhere to be found";
    EXPECT_EQ(hidden, 0u);

    // Counts the positions whose listed photo is not already under its new name, which the message
    // after the next start must report as renamed.
    int moved = 0;
    for (int position = 1; position <= Photos; ++position)
        moved += names[static_cast<std::size_t>(position - 1)] != name(position) ? 1 : 0;
    m_settings->write(SettingsKey::Text3, PathToText(album));
    m_desktop.answerMessageBox(Desktop::Ok);
    start();
    EXPECT_EQ(TextToPath(m_desktop.messageTexts().value(0)),
              "Tarvos was stopped while it renamed photos in " + album + ". It has now finished renaming them: "
                  + std::to_string(moved) + " photos have their new names.");
    // Exactly one file per photo remains: no waiting copy or lock is left.
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(album)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, static_cast<std::size_t>(Photos));
    // Each new name must hold the content of the photo listed at its position.
    for (int position = 1; position <= Photos; ++position)
        ASSERT_EQ(ReadFile(album + "/" + name(position)), contents[names[static_cast<std::size_t>(position - 1)]])
            << "new name " << name(position);
}

} // namespace
