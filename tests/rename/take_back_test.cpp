/*
 * Copies photos into an album with a rename run that writes its record, lets something happen to
 * the files, then takes the run back. Each folder is checked against a listing taken before the
 * run. RunInto drives RenameRun without a window and returns the run's closing message. ListFiles,
 * Write, Below and Replaced build and compare folder listings and expected texts. The file system
 * can be swapped for one with no trash or one whose copies fail, and the volume for a mounted FAT
 * image. Further tests damage the saved record, take a run back twice, or give the run a record
 * folder it cannot use.
 */
#include "common/error_trap.h"
#include "platform/event_pump.h"
#include "platform/file_system.h"
#include "platform/platform_error.h"
#include "platform/temporary_name.h"
#include "rename/rename_run.h"
#include "rename/request_run_view.h"
#include "rename/run_record.h"
#include "rename/take_back.h"
#include "support/forwarding_file_system.h"
#include "support/mounted_image.h"
#include "support/named_cases.h"
#include "support/recording_reporter.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

namespace fs = std::filesystem;

// Every file under a folder, by its path from there with "/" between names, and its bytes.
using Listing = std::map<std::string, std::string>;

// Each folder gets a key ending in "/" with empty bytes, so a folder that is emptied or left
// behind still shows up in a comparison.
Listing ListFiles(const std::string& root)
{
    Listing listing;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::u8path(root))) {
        // generic_string puts "/" between names on every system, matching how the cases write
        // their keys.
        const std::string relative = fs::relative(entry.path(), fs::u8path(root)).generic_string();
        // The trash of a card, the lock file each folder keeps and the record's folder are
        // not the photos'.
        if (relative.starts_with(".Trash") || relative.starts_with("data") || entry.path().filename() == FolderLockName)
            continue;
        if (entry.is_directory()) {
            listing[relative + "/"] = "";
            continue;
        }
        // Binary mode keeps the bytes exactly as they are on disk.
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        listing[relative] = bytes.str();
    }
    return listing;
}

// For a key ending in "/", the parent path is the folder itself, so only that folder is made.
// Opening the folder as a stream then fails without an exception, and nothing is written.
void Write(const std::string& path, const std::string& bytes)
{
    fs::create_directories(fs::u8path(path).parent_path());
    std::ofstream(fs::u8path(path), std::ios::binary) << bytes;
}

// A path below root, given with "/" between names, in the system's own form.
std::string Below(const std::string& root, const std::string& relative)
{
    std::string path = root + "/" + relative;
    // On systems whose separator is already "/", the path is unchanged. Separators inside root are
    // converted as well.
    std::replace(path.begin(), path.end(), '/', static_cast<char>(fs::path::preferred_separator));
    return path;
}

// The text with "{root}" standing for root and "/" between names, in the system's form.
std::string Replaced(const std::string& text, const std::string& root)
{
    // Each "{root}" runs to the next "?" or space, or to the end of the text. For "into
    // {root}/Album? 2 copies", the 7 characters of "{root}/" are dropped and Below joins root with
    // "Album". The rest of the text is handled again by recursion.
    const auto at = text.find("{root}");
    if (at == std::string::npos)
        return text;
    // find_first_of gives npos when neither character follows, so std::min caps end at the text's
    // size.
    const auto end = std::min(text.find_first_of("? ", at), text.size());
    return text.substr(0, at) + Below(root, text.substr(at + 7, end - at - 7)) + Replaced(text.substr(end), root);
}

// The window as the run sees it, keeping the message that ends the run.
class MessageKeepingView : public RequestRunView
{
public:
    using RequestRunView::RequestRunView;
    // Keeps only the last text given, without showing anything.
    void showMessage(const std::string& text) override { message = text; }
    std::string message;
};

// "Start Renaming Images" on the photos into destination, without a window, with the
// record in recordFolder (none when empty); gives the message the run ended with.
std::string RunInto(const std::vector<std::string>& photos, const std::string& destination,
                    const std::string& recordFolder, const FileSystem& fileSystem = FileSystem::native(),
                    const std::string& countFormat = "-000")
{
    const RunRequest request{photos, "Birthday", countFormat, destination};
    MessageKeepingView view(request);
    NoEvents events;
    RecordingReporter reporter;
    ErrorTrap trap(reporter, Form1Project, "Form1", "PushButton2_Click");
    // An empty recordFolder means the run keeps no record.
    RenameRun(fileSystem, events, view, recordFolder).run(trap);
    // The streamed text is built only when the expectation fails, so front() is read only when a
    // report exists.
    EXPECT_TRUE(reporter.reports.empty()) << reporter.reports.front().description;
    return view.message;
}

// A volume without a trash, as a removable drive on Windows.
class NoTrashFileSystem : public ForwardingFileSystem
{
public:
    // Every move to the trash answers NoTrash, so the run keeps whatever it replaces beside it.
    Trashed moveToTrash(const std::string&) const override { return {Trashed::Outcome::NoTrash, {}}; }
};

struct TakeBackCase
{
    // Temporary works in the test's own tree; Fat works in a mounted card image.
    enum class Volume { Temporary, Fat };
    // What happens between the run and its take back.
    enum class Meanwhile {
        Nothing,
        // The run meets a volume without a trash: what it replaces is kept beside.
        NoTrash,
        // An editor saves the first copy anew.
        CopyEdited,
        // The user removes the photo of the first copy from where it was copied from.
        PhotoRemoved,
        // The user renames the first copy.
        CopyRenamed,
    };

    const char* name;
    Listing before;
    std::vector<std::string> list;
    Volume volume = Volume::Temporary;
    Meanwhile meanwhile = Meanwhile::Nothing;
    // "{root}" stands for the volume's root.
    const char* question;
    // What the folders hold after the take back; empty when all is as before the run.
    Listing after;
    // Words the take back's message holds.
    const char* message;
    // Only the last case changes it.
    const char* countFormat = "-000";
};

class TakeBackTest : public ::testing::TestWithParam<TakeBackCase>
{
protected:
    std::string root()
    {
        // For Temporary, the root is the same tree that holds data, which ListFiles skips. An
        // empty return means no volume could be had, with m_whyNot saying why.
        if (GetParam().volume == TakeBackCase::Volume::Temporary)
            return m_tree.root();
#ifdef _WIN32
        m_whyNot = "(card images mount on Linux only)";
        return {};
#else
        m_card = MountedImage::mount(MountedImage::Kind::Fat, m_whyNot);
        return m_card ? m_card->root() : std::string();
#endif
    }

    // Photos come from root and the destination is always root/Album. The record goes to data in
    // the test's own tree, even when root is a card.
    void run(const std::string& root, const FileSystem& fileSystem)
    {
        std::vector<std::string> photos;
        for (const std::string& item : GetParam().list)
            photos.push_back(Below(root, item));
        RunInto(photos, Below(root, "Album"), m_tree.path("data"), fileSystem, GetParam().countFormat);
    }

    TempTree m_tree;
#ifndef _WIN32
    // Kept as a member so the image stays mounted for the whole test.
    std::unique_ptr<MountedImage> m_card;
#endif
    std::string m_whyNot;
};

// The order matters. The volume is made first, then the case's files are written and listed, the
// run happens, the meanwhile change is applied, and finally the run is taken back and compared.
TEST_P(TakeBackTest, BringsEveryFolderBackAsItWasBeforeTheRun)
{
    const TakeBackCase& c = GetParam();
    const std::string top = root();
    if (top.empty())
        GTEST_SKIP() << "no card image can be mounted here " << m_whyNot;
    // data must exist before the run, because the run writes its record there.
    m_tree.createDir("data");
    for (const auto& [path, bytes] : c.before)
        Write(Below(top, path), bytes);
    const Listing before = ListFiles(top);

    const NoTrashFileSystem noTrash;
    // The cast gives both branches the type const FileSystem&, so the conditional can pick either
    // one.
    run(top, c.meanwhile == TakeBackCase::Meanwhile::NoTrash ? static_cast<const FileSystem&>(noTrash)
                                                             : FileSystem::native());
    // If the run changed nothing, the final comparison would prove nothing.
    ASSERT_NE(ListFiles(top), before);
    if (c.meanwhile == TakeBackCase::Meanwhile::CopyEdited)
        Write(Below(top, "Album/Birthday-001.jpg"), "edited after the run");
    if (c.meanwhile == TakeBackCase::Meanwhile::CopyRenamed)
        fs::rename(fs::u8path(Below(top, "Album/Birthday-001.jpg")), fs::u8path(Below(top, "Album/renamed.jpg")));
    if (c.meanwhile == TakeBackCase::Meanwhile::PhotoRemoved)
        fs::remove(fs::u8path(Below(top, c.list.front())));

    // The take back always uses the native file system, even after a run made through
    // NoTrashFileSystem.
    TakeBack takeBack(FileSystem::native(), m_tree.path("data"));
    ASSERT_EQ(takeBack.refusal(), "");
    EXPECT_EQ(takeBack.question(), Replaced(c.question, top));
    NoEvents events;
    const std::string message = takeBack.carryOut(events);

    // An empty c.after means everything should be back as it was listed before the run.
    EXPECT_EQ(ListFiles(top), c.after.empty() ? before : c.after);
    EXPECT_NE(message.find(Replaced(c.message, top)), std::string::npos) << message;
    // After carryOut, no run is left to take back.
    EXPECT_FALSE(RunToTakeBack(FileSystem::native(), m_tree.path("data")));
}

// Album already holds both names the run gives, so both copies replace last year's files.
const Listing LastYear{
    {"Album/", ""},
    {"Album/Birthday-001.jpg", "last year one"},
    {"Album/Birthday-002.jpg", "last year two"},
    {"Photos/", ""},
    {"Photos/a.jpg", "this year a"},
    {"Photos/b.jpg", "this year b"},
};

// Each question states the counts the take back must announce before it acts. In
// in_place_rotation, the two listed photos trade names, so no copy is removed and both files are
// put back. In the renamed case, only the copy still at its name is counted for removal.
const TakeBackCase TakeBackCases[] = {
    {"into_an_empty_folder",
     {{"Album/", ""}, {"Photos/", ""}, {"Photos/a.jpg", "photo a"}, {"Photos/b.jpg", "photo b"}},
     {"Photos/a.jpg", "Photos/b.jpg"},
     TakeBackCase::Volume::Temporary,
     TakeBackCase::Meanwhile::Nothing,
     "Take back the last run into {root}/Album? 2 copies will be removed and 0 replaced files put back.",
     {},
     "The last run into {root}/Album is taken back: 2 copies removed, 0 files put back."},
    {"over_last_years_files_from_the_trash",
     LastYear,
     {"Photos/a.jpg", "Photos/b.jpg"},
     TakeBackCase::Volume::Temporary,
     TakeBackCase::Meanwhile::Nothing,
     "Take back the last run into {root}/Album? 2 copies will be removed and 2 replaced files put back.",
     {},
     "2 copies removed, 2 files put back."},
    {"over_last_years_files_kept_beside_where_there_is_no_trash",
     LastYear,
     {"Photos/a.jpg", "Photos/b.jpg"},
     TakeBackCase::Volume::Temporary,
     TakeBackCase::Meanwhile::NoTrash,
     "Take back the last run into {root}/Album? 2 copies will be removed and 2 replaced files put back.",
     {},
     "2 copies removed, 2 files put back."},
    {"in_place_rotation",
     {{"Album/", ""}, {"Album/Birthday-001.jpg", "first"}, {"Album/Birthday-002.jpg", "second"}},
     {"Album/Birthday-002.jpg", "Album/Birthday-001.jpg"},
     TakeBackCase::Volume::Temporary,
     TakeBackCase::Meanwhile::Nothing,
     "Take back the last run into {root}/Album? 0 copies will be removed and 2 replaced files put back.",
     {},
     "0 copies removed, 2 files put back."},
    {"in_place_chain",
     {{"Album/", ""}, {"Album/Birthday-002.jpg", "x"}, {"Album/Birthday-003.jpg", "y"}},
     {"Album/Birthday-002.jpg", "Album/Birthday-003.jpg"},
     TakeBackCase::Volume::Temporary,
     TakeBackCase::Meanwhile::Nothing,
     "Take back the last run into {root}/Album? 1 copy will be removed and 1 replaced file put back.",
     {},
     "1 copy removed, 1 file put back."},
    {"on_a_card_with_its_own_trash",
     LastYear,
     {"Photos/a.jpg", "Photos/b.jpg"},
     TakeBackCase::Volume::Fat,
     TakeBackCase::Meanwhile::Nothing,
     "Take back the last run into {root}/Album? 2 copies will be removed and 2 replaced files put back.",
     {},
     "2 copies removed, 2 files put back."},
    {"a_copy_edited_since_is_left_and_named",
     {{"Album/", ""}, {"Photos/", ""}, {"Photos/a.jpg", "photo a"}, {"Photos/b.jpg", "photo b"}},
     {"Photos/a.jpg", "Photos/b.jpg"},
     TakeBackCase::Volume::Temporary,
     TakeBackCase::Meanwhile::CopyEdited,
     "Take back the last run into {root}/Album? 2 copies will be removed and 0 replaced files put back.",
     {{"Album/", ""},
      {"Album/Birthday-001.jpg", "edited after the run"},
      {"Photos/", ""},
      {"Photos/a.jpg", "photo a"},
      {"Photos/b.jpg", "photo b"}},
     "{root}/Album/Birthday-001.jpg was left: it changed since the run."},
    {"a_copy_whose_photo_is_gone_is_left_and_named",
     {{"Album/", ""}, {"Photos/", ""}, {"Photos/a.jpg", "photo a"}, {"Photos/b.jpg", "photo b"}},
     {"Photos/a.jpg", "Photos/b.jpg"},
     TakeBackCase::Volume::Temporary,
     TakeBackCase::Meanwhile::PhotoRemoved,
     "Take back the last run into {root}/Album? 2 copies will be removed and 0 replaced files put back.",
     {{"Album/", ""}, {"Album/Birthday-001.jpg", "photo a"}, {"Photos/", ""}, {"Photos/b.jpg", "photo b"}},
     "{root}/Album/Birthday-001.jpg was left: its photo is no longer at {root}/Photos/a.jpg."},
    {"a_copy_renamed_since_is_left_and_named",
     {{"Album/", ""}, {"Photos/", ""}, {"Photos/a.jpg", "photo a"}, {"Photos/b.jpg", "photo b"}},
     {"Photos/a.jpg", "Photos/b.jpg"},
     TakeBackCase::Volume::Temporary,
     TakeBackCase::Meanwhile::CopyRenamed,
     "Take back the last run into {root}/Album? 1 copy will be removed and 0 replaced files put back.",
     {{"Album/", ""},
      {"Album/renamed.jpg", "photo a"},
      {"Photos/", ""},
      {"Photos/a.jpg", "photo a"},
      {"Photos/b.jpg", "photo b"}},
     "No copy was found at {root}/Album/Birthday-001.jpg: it was renamed or removed since the run, or never made."},
    // Cases the generated runs found.
    {"a_copy_whose_name_held_the_same_bytes_stays_and_lends_them_back",
     {{"Album/", ""}, {"Album/Birthday-001.jpg", "x"}, {"Album/Birthday-002.jpg", "x"}, {"Photos/", ""},
      {"Photos/q.jpg", "q"}},
     {"Photos/q.jpg", "Album/Birthday-001.jpg"},
     TakeBackCase::Volume::Temporary,
     TakeBackCase::Meanwhile::Nothing,
     "Take back the last run into {root}/Album? 1 copy will be removed and 1 replaced file put back.",
     {},
     "1 copy removed, 1 file put back."},
    {"a_name_that_held_the_same_bytes_gets_them_back_from_a_later_copy",
     {{"Album/", ""}, {"Album/Birthday-x.jpg", "a"}, {"Photos/", ""}, {"Photos/a.jpg", "a"}, {"Photos/b.jpg", "b"}},
     {"Photos/a.jpg", "Photos/b.jpg"},
     TakeBackCase::Volume::Temporary,
     TakeBackCase::Meanwhile::Nothing,
     "Take back the last run into {root}/Album? 1 copy will be removed and 1 replaced file put back.",
     {},
     "1 copy removed, 1 file put back.",
     "-x"},
};
INSTANTIATE_NAMED_CASES(Runs, TakeBackTest, TakeBackCases);

// A record that does not prove itself is refused before anything changes.
struct RecordCase
{
    const char* name;
    // Gives the record's new text from the one the run wrote.
    std::string (*change)(const std::string& record);
    const char* refusal;
};

const RecordCase RecordCases[] = {
    {"edited_by_hand",
     [](const std::string& record) {
         std::string edited = record;
         // Turns one character of the first "Birthday-001" into 'b'. The find always hits, because
         // the test asserts the name is in the record before calling change.
         edited[edited.find("Birthday-001")] = 'b';
         return edited;
     },
     "The record of the last run cannot be used (it was changed after Tarvos wrote it), so nothing was changed."},
    {"a_line_left_out",
     [](const std::string& record) {
         // substr(0, line) stops before the newline that starts the first copy line, and the
         // second part begins at that line's own closing newline. So exactly one line is dropped,
         // and its neighbours stay joined by one newline: "head\ncopy…\nrest" becomes
         // "head\nrest".
         const auto line = record.find("\ncopy");
         return record.substr(0, line) + record.substr(record.find('\n', line + 1));
     },
     "The record of the last run cannot be used (it was changed after Tarvos wrote it), so nothing was changed."},
    {"written_by_another_program",
     [](const std::string&) { return std::string("copy\t/etc/passwd\t/tmp/x\n"); },
     "The record of the last run cannot be used (it was not written by this version of Tarvos), so nothing was "
     "changed."},
    {"empty", [](const std::string&) { return std::string(); },
     "The record of the last run cannot be used (it is empty), so nothing was changed."},
};

class DamagedRecordTest : public ::testing::TestWithParam<RecordCase>
{
};

TEST_P(DamagedRecordTest, IsRefusedAndNothingChanges)
{
    TempTree tree;
    tree.createDir("data");
    tree.createDir("Album");
    tree.createFile("Photos/a.jpg", "photo a");
    // The run replaces this file, so the record holds something to take back before it is damaged.
    tree.createFile("Album/Birthday-001.jpg", "last year");
    RunInto({tree.path("Photos/a.jpg")}, tree.path("Album"), tree.path("data"));
    const std::string recordPath = tree.path("data/" + std::string(RunRecordFileName));
    const std::string record = tree.read("data/" + std::string(RunRecordFileName));
    ASSERT_NE(record.find("Birthday-001"), std::string::npos);
    Write(recordPath, GetParam().change(record));
    // The listing is taken after the damage, so only a change made by TakeBack could differ.
    const Listing afterRun = ListFiles(tree.root());

    // Only construction is exercised: the refusal must come before anything is carried out.
    TakeBack takeBack(FileSystem::native(), tree.path("data"));

    EXPECT_EQ(takeBack.refusal(), GetParam().refusal);
    EXPECT_EQ(ListFiles(tree.root()), afterRun);
}

INSTANTIATE_NAMED_CASES(Records, DamagedRecordTest, RecordCases);

// A disk that fills up as the run writes its first copy.
class FullDiskFileSystem : public ForwardingFileSystem
{
public:
    // Every copy fails with ENOSPC naming its target, as if the disk filled at the first copy.
    std::optional<FileIdentity> copyFile(const std::string&, const std::string& target, bool,
                                         const BetweenChunks&) const override
    {
        throw PlatformError::fromErrno(ENOSPC, target);
    }
};

TEST(TakeBackOnceTest, AFileTheRunPutBackItselfIsLeftAlone)
{
    TempTree tree;
    tree.createDir("data");
    tree.createFile("Album/Birthday-001.jpg", "last year");
    tree.createFile("Photos/a.jpg", "photo a");
    const FullDiskFileSystem fullDisk;
    RunInto({tree.path("Photos/a.jpg")}, tree.path("Album"), tree.path("data"), fullDisk);
    // The failed run has already left last year's file in place, so the record holds nothing to
    // undo and the take back must not touch Album.
    ASSERT_EQ(tree.read("Album/Birthday-001.jpg"), "last year");

    const TakeBack takeBack(FileSystem::native(), tree.path("data"));

    EXPECT_EQ(takeBack.refusal(), "Nothing of the last run into " + tree.path("Album") + " is left to take back.");
    EXPECT_EQ(tree.read("Album/Birthday-001.jpg"), "last year");
    EXPECT_EQ(tree.names("Album"), std::vector<std::string>{"Birthday-001.jpg"});
}

TEST(TakeBackOnceTest, ASecondTakeBackFindsNothingToDo)
{
    TempTree tree;
    tree.createDir("data");
    tree.createDir("Album");
    tree.createFile("Photos/a.jpg", "photo a");
    RunInto({tree.path("Photos/a.jpg")}, tree.path("Album"), tree.path("data"));
    // Guards that the first run left a record, so the refusal below comes from the first take back
    // having used it up.
    ASSERT_TRUE(RunToTakeBack(FileSystem::native(), tree.path("data")));
    NoEvents events;
    TakeBack(FileSystem::native(), tree.path("data")).carryOut(events);

    TakeBack again(FileSystem::native(), tree.path("data"));

    EXPECT_EQ(again.refusal(), "There is no run to take back.");
    // The first take back removed the only copy, leaving Album empty.
    EXPECT_EQ(tree.names("Album"), std::vector<std::string>{});
}

TEST(RunRecordTest, ARunWhoseRecordCannotBeWrittenSaysItCannotBeTakenBack)
{
    TempTree tree;
    tree.createDir("Album");
    tree.createFile("Photos/a.jpg", "photo a");
    // The record folder does not exist, so the record cannot be written, yet the copy is still
    // made.
    const std::string message = RunInto({tree.path("Photos/a.jpg")}, tree.path("Album"), tree.path("no such folder"));

    EXPECT_TRUE(message.starts_with("Done.\n\nThis run cannot be taken back: its record could not be written ("))
        << message;
    EXPECT_EQ(tree.read("Album/Birthday-001.jpg"), "photo a");
}

TEST(TakeBackOnceTest, ARunWithoutARecordFolderLeavesTheLastRecordAlone)
{
    TempTree tree;
    tree.createDir("data");
    tree.createDir("Album");
    tree.createFile("Photos/a.jpg", "photo a");
    // With no record folder given, no record is written, so the existing but empty data folder has
    // no run to take back.
    RunInto({tree.path("Photos/a.jpg")}, tree.path("Album"), {});

    EXPECT_FALSE(RunToTakeBack(FileSystem::native(), tree.path("data")));
}

} // namespace
