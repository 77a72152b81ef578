/*
 * Runs RenameRun end to end over a temporary tree. A RecordingView stands in for the main window:
 * it supplies the boxes and the list and records every bar text, bar position, pointer change and
 * message in order. A ScriptedPump stands in for event handling: it counts calls and can act at a
 * chosen one. File system wrappers that forward to the native one add failures, pauses, a root
 * drive, refused search rights and a cross-thread handshake. The tests check the copies' names and
 * contents, the exact sequence shown, the reasons in the end message, and that listed photos
 * survive when names collide or sources sit in the destination.
 */
#include "platform/error_reporter.h"
#include "common/error_trap.h"
#include "platform/event_pump.h"
#include "platform/path_length.h"
#include "platform/path_style.h"
#include "platform/platform_error.h"
#include "support/forwarding_file_system.h"
#include "rename/naming_rule.h"
#include "rename/rename_run.h"
#include "rename/rename_run_view.h"
#include "support/temp_tree.h"
#include "support/recording_reporter.h"
#include "support/wine_gaps.h"
#include "support/named_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <cerrno>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace tarvos;

namespace {

using named_cases::PrintTo;

using Texts = std::vector<std::string>;

// The main window as a record: what the run read and everything it showed, in order.
class RecordingView : public RenameRunView
{
public:
    // List texts, read by one-based position through itemText.
    Texts items;
    std::string prefixText = "Birthday";
    std::string countFormatText = "-000";
    std::string destinationText;
    Texts shown;
    Texts messages;
    // When set, it is called with each bar text before that text is recorded, so a test can make
    // one step throw.
    std::function<void(const std::string&)> failBarText;

    int itemCount() const override { return static_cast<int>(items.size()); }
    // Positions are one-based: position 1 is items[0], and at throws for any position outside the
    // list.
    std::string itemText(int position) const override { return items.at(position - 1); }
    std::string prefix() const override { return prefixText; }
    std::string countFormat() const override { return countFormatText; }
    std::string destination() const override { return destinationText; }
    // The run is never asked to stop.
    bool stopRequested() const override { return false; }

    void setBarText(const std::string& text) override
    {
        if (failBarText)
            failBarText(text);
        shown.push_back("text " + text);
    }
    void setBarPosition(double percent) override
    {
        std::ostringstream text;
        // Streamed with default precision, so a third of 100 is recorded as "bar 33.3333".
        text << "bar " << percent;
        shown.push_back(text.str());
    }
    // As the window's pointer values: the hourglass (11) or the default arrow (0).
    void setBusy(bool busy) override { shown.push_back(busy ? "pointer 11" : "pointer 0"); }
    void showMessage(const std::string& text) override
    {
        shown.push_back("message " + text);
        messages.push_back(text);
    }
};

// The window's event handling, with what a user does at the n-th moment it happens.
class ScriptedPump : public EventPump
{
public:
    int calls = 0;
    // Called after the count is raised, so the first call receives 1.
    std::function<void(int call)> atCall;

    void processPendingEvents() override
    {
        ++calls;
        if (atCall)
            atCall(calls);
    }
};

// The real file system with copies that fail for chosen targets or sources, and copies
// that pause a chosen number of times, as long ones do.
class FaultyCopyFileSystem : public ForwardingFileSystem
{
public:
    // number is a PlatformError number. A copy to that target throws an error built from it that
    // names the target.
    void failCopiesTo(const std::string& target, int number) { m_failingTargets[target] = number; }
    void refuseWritingInto(const std::string& folder) { m_unwritableFolders.insert(folder); }
    void refuseReading(const std::string& source) { m_unreadable.insert(source); }
    void pauseInEveryCopy(int pauses) { m_pauses = pauses; }

    std::optional<FileIdentity> copyFile(const std::string& source, const std::string& target, bool replace,
                                         const BetweenChunks& betweenChunks) const override
    {
        // The checks run in this order, so an unreadable source is reported even when its target
        // is also set to fail.
        if (m_unreadable.contains(source))
            throw PlatformError::fromErrno(EACCES, source);
        // The target's folder is everything before its last separator. A copy into a refused
        // folder fails with EACCES naming the target.
        if (m_unwritableFolders.contains(target.substr(0, target.rfind(Separator()))))
            throw PlatformError::fromErrno(EACCES, target);
        if (const auto failing = m_failingTargets.find(target); failing != m_failingTargets.end()) {
            // withNumber supplies the description and cause for the number. The error is rebuilt
            // so that it carries the target's path.
            const PlatformError mapped = PlatformError::withNumber(failing->second);
            throw PlatformError(mapped.number(), mapped.description(), mapped.cause(), target);
        }
        // Each pause calls the run's between-chunks callback once before the real copy starts.
        for (int pause = 0; pause < m_pauses; ++pause)
            betweenChunks();
        return ForwardingFileSystem::copyFile(source, target, replace, betweenChunks);
    }

private:
    std::map<std::string, int> m_failingTargets;
    std::set<std::string> m_unreadable;
    std::set<std::string> m_unwritableFolders;
    int m_pauses = 0;
};

// The root of a drive of the test's own, which holds the tree: a root destination is
// tried without writing into the real one.
#ifdef _WIN32
const std::string DriveRoot = "T:\\";
#else
// On other systems the drive root is / itself, so every absolute path counts as being on the
// drive.
const std::string DriveRoot = "/";
#endif

// A path on that drive, given with "/" between names.
std::string OnDrive(std::string relative)
{
    // For example, Pics/a.JPG becomes T:\Pics\a.JPG on Windows and /Pics/a.JPG elsewhere.
    std::replace(relative.begin(), relative.end(), '/', Separator());
    return DriveRoot + relative;
}

// Paths as a program with its own drive would see them.
class RootedFileSystem : public ForwardingFileSystem
{
public:
    explicit RootedFileSystem(std::string root)
        : m_root(std::move(root))
    {
    }

    // Each call that takes paths maps them through real before forwarding.
    int attributes(const std::string& path) const override { return ForwardingFileSystem::attributes(real(path)); }
    bool openForQuery(const std::string& path) const override { return ForwardingFileSystem::openForQuery(real(path)); }
    bool isFolder(const std::string& path) const override { return ForwardingFileSystem::isFolder(real(path)); }
    std::optional<FileIdentity> identity(const std::string& path) const override
    {
        return ForwardingFileSystem::identity(real(path));
    }
    std::optional<Entry> entry(const std::string& path) const override { return ForwardingFileSystem::entry(real(path)); }
    std::optional<FileIdentity> copyFile(const std::string& source, const std::string& target, bool replace,
                                         const BetweenChunks& betweenChunks) const override
    {
        return ForwardingFileSystem::copyFile(real(source), real(target), replace, betweenChunks);
    }
    void moveOnto(const std::string& from, const std::string& to) const override
    {
        ForwardingFileSystem::moveOnto(real(from), real(to));
    }
    void removeFile(const std::string& path) const override { ForwardingFileSystem::removeFile(real(path)); }
    void removeLeftovers(const std::string& folder) const override
    {
        ForwardingFileSystem::removeLeftovers(real(folder));
    }
    bool sameContent(const std::string& one, const std::string& other) const override
    {
        return ForwardingFileSystem::sameContent(real(one), real(other));
    }
    std::optional<ContentDigest> contentDigest(const std::string& path) const override
    {
        return ForwardingFileSystem::contentDigest(real(path));
    }
    std::unique_ptr<FolderLock> lockFolder(const std::string& folder) const override
    {
        return ForwardingFileSystem::lockFolder(real(folder));
    }
    bool mayHoldRunRemains(const std::string& folder) const override
    {
        return ForwardingFileSystem::mayHoldRunRemains(real(folder));
    }
    OwnTextFile readOwnTextFile(const std::string& path, std::size_t maxBytes) const override
    {
        return ForwardingFileSystem::readOwnTextFile(real(path), maxBytes);
    }
    std::unique_ptr<Log> createLog(const std::string& path) const override
    {
        return ForwardingFileSystem::createLog(real(path));
    }
    void flushToDisk(const std::string& path) const override { ForwardingFileSystem::flushToDisk(real(path)); }

private:
    std::string real(const std::string& path) const
    {
        // A path on the drive is placed under m_root: with root R, /Birthday-001.JPG becomes
        // R/Birthday-001.JPG. Any other path passes through as given.
        return path.starts_with(DriveRoot) ? m_root + Separator() + path.substr(DriveRoot.size()) : path;
    }

    std::string m_root;
};

class RenameRunTest : public ::testing::Test
{
protected:
    // Three photos in two folders, two .JPG and one .jpeg, and an empty Party folder as the
    // destination.
    void SetUp() override
    {
        m_tree.createFile("Pics/IMG_0001.JPG", "first photo");
        m_tree.createFile("Pics/IMG_0002.JPG", "second photo");
        m_tree.createFile("Other/DSC5.jpeg", "third photo");
        m_tree.createDir("Party");
        m_view.items = {m_tree.path("Pics/IMG_0001.JPG"), m_tree.path("Pics/IMG_0002.JPG"),
                        m_tree.path("Other/DSC5.jpeg")};
        m_view.destinationText = m_tree.path("Party");
    }

    // Each run gets a fresh ErrorTrap that sends its reports to the recording reporter.
    void run(const FileSystem& fileSystem)
    {
        ErrorTrap trap(m_reporter, "Tarvos2021/08/31", "Form1", "PushButton2_Click");
        RenameRun(fileSystem, m_pump, m_view).run(trap);
    }
    void run() { run(m_fileSystem); }

    std::string content(const std::string& relative) const { return m_tree.read(relative); }
    Texts names(const std::string& folder) const { return m_tree.names(folder); }

    TempTree m_tree;
    const FileSystem& m_fileSystem = FileSystem::native();
    RecordingView m_view;
    ScriptedPump m_pump;
    RecordingReporter m_reporter;
};

TEST_F(RenameRunTest, WritesTheWorkedExampleInListOrderAndShowsEachStep)
{
    run();

    // Each copy keeps its source's extension as written, so the third becomes .jpeg.
    EXPECT_EQ(names("Party"), Texts({"Birthday-001.JPG", "Birthday-002.JPG", "Birthday-003.jpeg"}));
    EXPECT_EQ(content("Party/Birthday-001.JPG"), "first photo");
    EXPECT_EQ(content("Party/Birthday-002.JPG"), "second photo");
    EXPECT_EQ(content("Party/Birthday-003.jpeg"), "third photo");
    // Sources are copied, not moved.
    EXPECT_EQ(names("Pics"), Texts({"IMG_0001.JPG", "IMG_0002.JPG"}));
    EXPECT_EQ(content("Other/DSC5.jpeg"), "third photo");
    // For each item the bar text comes first, then the position as a share of the count. At the
    // end the pointer is reset, the bar goes back to 0 with its default text, and Done is shown.
    EXPECT_EQ(m_view.shown, Texts({"pointer 11", "text Processing: IMG_0001.JPG", "bar 33.3333",
                                   "text Processing: IMG_0002.JPG", "bar 66.6667", "text Processing: DSC5.jpeg",
                                   "bar 100", "pointer 0", "bar 0", "text Progress Bar", "message Done."}));
    // One pump call per item.
    EXPECT_EQ(m_pump.calls, 3);
    EXPECT_TRUE(m_reporter.reports.empty());
}

TEST_F(RenameRunTest, EventsAreHandledAfterTheBarTextAndBeforeTheCopy)
{
    const Texts newNames = {"Birthday-001.JPG", "Birthday-002.JPG", "Birthday-003.jpeg"};
    Texts seen;
    // At each pump call, this checks whether that call's item is already in Party and pairs the
    // answer with the last thing shown.
    m_pump.atCall = [&](int call) {
        const Texts made = names("Party");
        const bool copied = std::find(made.begin(), made.end(), newNames.at(call - 1)) != made.end();
        seen.push_back(m_view.shown.back() + (copied ? " | copied" : " | not yet copied"));
    };
    run();
    // Every pump call sees its item's bar text as the latest thing shown, and its copy not yet
    // made.
    EXPECT_EQ(seen, Texts({"text Processing: IMG_0001.JPG | not yet copied", "text Processing: IMG_0002.JPG | not yet copied",
                           "text Processing: DSC5.jpeg | not yet copied"}));
}

// A destination as the user typed it, relative to the test's tree.
struct TypedFolderCase
{
    const char* name;
    const char* typed;
};

class RenameRunDestinationTest : public RenameRunTest, public ::testing::WithParamInterface<TypedFolderCase>
{
};

TEST_P(RenameRunDestinationTest, GivesTheSameTargets)
{
    // Both forms, with and without a trailing separator, must give the same targets.
    m_view.destinationText = m_tree.path(GetParam().typed);
    run();
    EXPECT_EQ(names("Party"), Texts({"Birthday-001.JPG", "Birthday-002.JPG", "Birthday-003.jpeg"}));
    EXPECT_EQ(m_view.messages, Texts({"Done."}));
}

const TypedFolderCase DestinationCases[] = {
    {"without_trailing_separator", "Party"},
    {"with_trailing_separator", "Party/"},
};
INSTANTIATE_NAMED_CASES(Typed, RenameRunDestinationTest, DestinationCases);

TEST_F(RenameRunTest, ARootDestinationPutsTheCopiesStraightIntoTheRoot)
{
    // The tree's root stands in for the drive's root, so copies to the root land at the top of the
    // tree.
    const RootedFileSystem drive(m_tree.root());
    m_view.items = {OnDrive("Pics/IMG_0001.JPG"), OnDrive("Pics/IMG_0002.JPG"), OnDrive("Other/DSC5.jpeg")};
    m_view.destinationText = DriveRoot;
    run(drive);
    EXPECT_EQ(content("Birthday-001.JPG"), "first photo");
    EXPECT_EQ(content("Birthday-002.JPG"), "second photo");
    EXPECT_EQ(content("Birthday-003.jpeg"), "third photo");
    EXPECT_EQ(m_view.messages, Texts({"Done."}));
}

TEST_F(RenameRunTest, AnEmptyListIsRefusedBeforeAMissingFolder)
{
    // With no items and a missing folder, only the empty-list message shows, because that check
    // comes first.
    m_view.items.clear();
    m_view.destinationText = m_tree.path("gone");
    run();
    EXPECT_EQ(m_view.shown, Texts({"message No files added."}));
}

class RenameRunMissingFolderTest : public RenameRunTest, public ::testing::WithParamInterface<TypedFolderCase>
{
};

TEST_P(RenameRunMissingFolderTest, IsRefusedAndNothingElseChanges)
{
    // An empty typed text stays empty instead of becoming the tree's own path.
    m_view.destinationText = std::string(GetParam().typed).empty() ? "" : m_tree.path(GetParam().typed);
    run();
    EXPECT_EQ(m_view.shown, Texts({"message Folder does not exist. Please select another folder."}));
    // The run is refused before any item, so the pump is never called and no pointer or bar change
    // is shown.
    EXPECT_EQ(m_pump.calls, 0);
}

const TypedFolderCase MissingFolderCases[] = {
    {"missing", "gone"},
    {"a_file", "Pics/IMG_0001.JPG"},
    {"empty", ""},
};
INSTANTIATE_NAMED_CASES(Destination, RenameRunMissingFolderTest, MissingFolderCases);

TEST_F(RenameRunTest, ASecondRunReplacesTheCopiesWithIdenticalOnes)
{
    SKIP_UNDER_WINE(WineGap::RecycleBin);
    run();
    // An empty file at the second name makes it the only target that differs from its photo. So
    // only it is counted as having gone to the trash, and it ends up with the photo's content.
    m_tree.createFile("Party/Birthday-002.JPG", "");
    run();
    EXPECT_EQ(names("Party"), Texts({"Birthday-001.JPG", "Birthday-002.JPG", "Birthday-003.jpeg"}));
    EXPECT_EQ(content("Party/Birthday-002.JPG"), "second photo");
    EXPECT_EQ(m_view.messages, Texts({"Done.", "Done.\n1 file that stood at its new name went to the trash."}));
}

TEST_F(RenameRunTest, BoxesAreReadAgainForEveryFile)
{
    m_tree.createDir("Later");
    // Call 2 comes just before the second item's copy, so the new prefix and format apply from
    // that item on: Party plus 00 plus position 2 gives Party02.JPG. Call 3 switches the
    // destination for the third item.
    m_pump.atCall = [&](int call) {
        if (call == 2) {
            m_view.prefixText = "Party";
            m_view.countFormatText = "00";
        }
        if (call == 3)
            m_view.destinationText = m_tree.path("Later");
    };
    run();
    EXPECT_EQ(names("Party"), Texts({"Birthday-001.JPG", "Party02.JPG"}));
    EXPECT_EQ(names("Later"), Texts({"Party03.jpeg"}));
}

// A long copy that goes on only once the window has handled its events, as a user
// would see it: the run must let the window do so between the copy's parts, wherever
// the copy runs.
class HandshakeFileSystem : public ForwardingFileSystem
{
public:
    explicit HandshakeFileSystem(ScriptedPump& pump)
        : m_pump(pump)
    {
        // Each pump call raises the round count and wakes any waiting copy, whatever thread that
        // copy runs on.
        m_pump.atCall = [this](int) {
            const std::lock_guard lock(m_mutex);
            ++m_rounds;
            m_handled.notify_all();
        };
    }

    std::optional<FileIdentity> copyFile(const std::string& source, const std::string& target, bool replace,
                                         const BetweenChunks& betweenChunks) const override
    {
        // Two parts. Each notes the round, calls the callback outside the lock, and then waits
        // until a pump call has happened since. If the callback did not lead to event handling,
        // the wait would never end.
        for (int part = 0; part < 2; ++part) {
            std::unique_lock lock(m_mutex);
            const int before = m_rounds;
            lock.unlock();
            betweenChunks();
            lock.lock();
            m_handled.wait(lock, [&] { return m_rounds > before; });
        }
        return ForwardingFileSystem::copyFile(source, target, replace, betweenChunks);
    }

private:
    ScriptedPump& m_pump;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_handled;
    int m_rounds = 0;
};

TEST_F(RenameRunTest, ALongCopyLetsTheWindowHandleEventsBetweenItsParts)
{
    m_view.items.resize(1);
    const HandshakeFileSystem fileSystem(m_pump);
    run(fileSystem);
    // One call for the item's step, plus one for each of the two parts.
    EXPECT_EQ(m_pump.calls, 1 + 2);
    EXPECT_EQ(names("Party"), Texts({"Birthday-001.JPG"}));
}

TEST_F(RenameRunTest, AFailingStepIsReportedWithItsLabelAndTheRunGoesOn)
{
    // Throws on the second item's bar text. The run reports it once, with the trap's location, and
    // still copies all three photos.
    m_view.failBarText = [](const std::string& text) {
        if (text == "Processing: IMG_0002.JPG")
            throw PlatformError::withNumber(PlatformError::InvalidArgument);
    };
    run();
    ASSERT_EQ(m_reporter.reports.size(), 1u);
    EXPECT_EQ(m_reporter.reports[0].description, "Invalid procedure call or argument");
    EXPECT_EQ(m_reporter.reports[0].location, "in Tarvos2021/08/31.Form1.PushButton2_Click ");
    EXPECT_EQ(m_reporter.reports[0].step, 110);
    EXPECT_EQ(names("Party").size(), 3u);
    EXPECT_EQ(m_view.messages, Texts({"Done."}));
}

// --- no photo is ever lost ---

TEST_F(RenameRunTest, ATargetThatIsItsOwnSourceIsLeftAsItIs)
{
    SKIP_UNDER_WINE(WineGap::SymbolicLinks);
    // The listed file lies in the destination itself, reached once through a link to its folder
    // and once by that folder's own path. Neither run adds or changes a name in Pics.
    m_tree.createFile("Pics/scan", "scan without extension");
    m_tree.createLink("Link", m_tree.path("Pics"));
    m_view.items = {m_tree.path("Pics/scan")};
    m_view.destinationText = m_tree.path("Link");
    run();
    m_view.destinationText = m_tree.path("Pics");
    run();
    EXPECT_EQ(content("Pics/scan"), "scan without extension");
    EXPECT_EQ(names("Pics"), Texts({"IMG_0001.JPG", "IMG_0002.JPG", "scan"}));
    EXPECT_EQ(m_view.messages, Texts({"Done.", "Done."}));
}

TEST_F(RenameRunTest, AReversedListRenamedInItsOwnFolderKeepsBothPhotos)
{
    m_tree.createFile("Album/Birthday-001.JPG", "photo one");
    m_tree.createFile("Album/Birthday-002.JPG", "photo two");
    // Reversed order: each photo's new name is held by the other photo, so both must survive the
    // exchange.
    m_view.items = {m_tree.path("Album/Birthday-002.JPG"), m_tree.path("Album/Birthday-001.JPG")};
    m_view.destinationText = m_tree.path("Album");
    run();
    EXPECT_EQ(content("Album/Birthday-001.JPG"), "photo two");
    EXPECT_EQ(content("Album/Birthday-002.JPG"), "photo one");
    EXPECT_EQ(names("Album"), Texts({"Birthday-001.JPG", "Birthday-002.JPG"}));
    EXPECT_EQ(m_view.messages, Texts({"Done."}));
}

TEST_F(RenameRunTest, AShiftedListRenamedInItsOwnFolderKeepsEveryPhoto)
{
    m_tree.createFile("Album/Birthday-001.JPG", "photo one");
    m_tree.createFile("Album/Birthday-002.JPG", "photo two");
    m_tree.createFile("Album/Birthday-003.JPG", "photo three");
    // A rotation of three: each new name is held by another listed photo.
    m_view.items = {m_tree.path("Album/Birthday-003.JPG"), m_tree.path("Album/Birthday-001.JPG"),
                    m_tree.path("Album/Birthday-002.JPG")};
    m_view.destinationText = m_tree.path("Album");
    run();
    EXPECT_EQ(content("Album/Birthday-001.JPG"), "photo three");
    EXPECT_EQ(content("Album/Birthday-002.JPG"), "photo one");
    EXPECT_EQ(content("Album/Birthday-003.JPG"), "photo two");
    EXPECT_EQ(names("Album"), Texts({"Birthday-001.JPG", "Birthday-002.JPG", "Birthday-003.JPG"}));
}

TEST_F(RenameRunTest, ASourceWithoutAnyOtherCopyIsNeverReplaced)
{
    // As the message states, Other/scan's new name is Album/scan, a listed photo with no other
    // copy. So Other/scan is not copied, and Album/scan keeps its content.
    m_tree.createFile("Album/scan", "the album's scan");
    m_tree.createFile("Other/scan", "another scan");
    m_view.items = {m_tree.path("Album/scan"), m_tree.path("Other/scan")};
    m_view.destinationText = m_tree.path("Album");
    run();
    EXPECT_EQ(content("Album/scan"), "the album's scan");
    EXPECT_EQ(names("Album"), Texts({"scan"}));
    EXPECT_EQ(m_view.messages, Texts({"Done.\n\n1 of 2 files copied. Not copied:\n" + m_tree.path("Other/scan")
                                      + ": its new name " + m_tree.path("Album/scan")
                                      + " is a listed photo that has no other copy"}));
}

// --- what did not go well is said so ---

TEST_F(RenameRunTest, ItemsWithoutACopyAreNamedWithTheReason)
{
    FaultyCopyFileSystem fileSystem;
    m_tree.createFile("Pics/IMG_0003.JPG", "fourth photo");
    m_tree.createFile("Pics/IMG_0004.JPG", "fifth photo");
    m_tree.createFile("Party/Birthday-004.JPG", "an earlier run's copy");
    m_view.items.push_back(m_tree.path("Pics/IMG_0003.JPG"));
    m_view.items.push_back(m_tree.path("Pics/IMG_0004.JPG"));
    m_view.items.push_back(m_tree.path("Pics/IMG_0005.JPG"));
    // Item 2 fails at its target, item 3 at reading, and item 4 at a target that already holds a
    // file. Item 6 does not exist. Only items 1 and 5 are copied, which gives 2 of 6.
    fileSystem.failCopiesTo(m_tree.path("Party/Birthday-002.JPG"), PlatformError::PermissionDenied);
    fileSystem.refuseReading(m_tree.path("Other/DSC5.jpeg"));
    fileSystem.failCopiesTo(m_tree.path("Party/Birthday-004.JPG"), PlatformError::DiskFull);

    run(fileSystem);

    // Item 5 lands at Birthday-005. Birthday-004 keeps its earlier content because the failing
    // copy to it never replaced it.
    EXPECT_EQ(names("Party"), Texts({"Birthday-001.JPG", "Birthday-004.JPG", "Birthday-005.JPG"}));
    EXPECT_EQ(content("Party/Birthday-004.JPG"), "an earlier run's copy");
    EXPECT_EQ(m_view.messages,
              Texts({"Done.\n\n2 of 6 files copied. Not copied:\n"
                     + m_tree.path("Pics/IMG_0002.JPG") + ": the destination folder cannot be written (permission denied)\n"
                     + m_tree.path("Other/DSC5.jpeg") + ": the file cannot be read (permission denied)\n"
                     + m_tree.path("Pics/IMG_0003.JPG") + ": the disk is full\n"
                     + m_tree.path("Pics/IMG_0005.JPG") + ": the file is missing"}));
    EXPECT_EQ(m_view.shown.back().substr(0, 13), "message Done.");
    EXPECT_TRUE(m_reporter.reports.empty());
}

TEST_F(RenameRunTest, AFolderThatCannotBeWrittenIsNeverReportedAsSuccess)
{
    FaultyCopyFileSystem fileSystem;
    // Every copy fails, yet the run still ends normally, with the bar reaching 100 once and a Done
    // message that names all three items.
    fileSystem.refuseWritingInto(m_tree.path("Party"));
    run(fileSystem);
    EXPECT_EQ(names("Party"), Texts());
    const std::string reason = ": the destination folder cannot be written (permission denied)";
    EXPECT_EQ(m_view.messages, Texts({"Done.\n\n0 of 3 files copied. Not copied:\n" + m_tree.path("Pics/IMG_0001.JPG")
                                      + reason + "\n" + m_tree.path("Pics/IMG_0002.JPG") + reason + "\n"
                                      + m_tree.path("Other/DSC5.jpeg") + reason}));
    EXPECT_EQ(m_view.shown.front(), "pointer 11");
    EXPECT_EQ(std::count(m_view.shown.begin(), m_view.shown.end(), "bar 100"), 1);
}

TEST_F(RenameRunTest, ItemsSharingANameLeaveTheLastCopyAndSaySo)
{
    // A format with no zeros gives every item the same count text. Both .JPG items want
    // Birthday-x-.JPG, and the later one's copy is the one left.
    m_view.countFormatText = "-x-";
    run();
    EXPECT_EQ(names("Party"), Texts({"Birthday-x-.JPG", "Birthday-x-.jpeg"}));
    EXPECT_EQ(content("Party/Birthday-x-.JPG"), "second photo");
    EXPECT_EQ(m_view.messages, Texts({"Done.\n\n2 of 3 files copied. Not copied:\n" + m_tree.path("Pics/IMG_0001.JPG")
                                      + ": its copy was replaced by that of " + m_tree.path("Pics/IMG_0002.JPG")
                                      + ", which got the same name"}));
}

TEST_F(RenameRunTest, TheMessageNamesTenItemsAndCountsTheRest)
{
    // Fourteen missing items: the message lists ten and counts the other four.
    m_view.items.assign(14, m_tree.path("Pics/gone.jpg"));
    run();
    ASSERT_EQ(m_view.messages.size(), 1u);
    const std::string& message = m_view.messages[0];
    // The first 42 characters are the heading plus the first character of a listed path.
    EXPECT_EQ(message.substr(0, 42), "Done.\n\n0 of 14 files copied. Not copied:\n" + m_tree.path("").substr(0, 1));
    // Thirteen newlines: three in the heading, nine between the ten listed items, and one before
    // the count of the rest.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 2 + 10 + 1);
    EXPECT_TRUE(message.ends_with("\n... and 4 more."));
}

} // namespace

namespace {

// The real file system, as a user without search right on one folder sees it.
class SearchRefusedFileSystem : public ForwardingFileSystem
{
public:
    explicit SearchRefusedFileSystem(std::string folder)
        : m_folder(std::move(folder))
    {
    }

    // Queries below the folder fail, and copies from it or entries in it raise EACCES, as the
    // system does without search right.
    bool openForQuery(const std::string& path) const override
    {
        return !inside(path) && ForwardingFileSystem::openForQuery(path);
    }
    std::optional<FileIdentity> copyFile(const std::string& source, const std::string& target, bool replace,
                                         const BetweenChunks& betweenChunks) const override
    {
        if (inside(source))
            throw PlatformError::fromErrno(EACCES, source);
        return ForwardingFileSystem::copyFile(source, target, replace, betweenChunks);
    }
    std::optional<Entry> entry(const std::string& path) const override
    {
        if (inside(path))
            throw PlatformError::fromErrno(EACCES, path);
        return ForwardingFileSystem::entry(path);
    }

private:
    // Only paths strictly below the folder count; the folder's own path does not.
    bool inside(const std::string& path) const { return path.starts_with(m_folder + Separator()); }

    std::string m_folder;
};

#ifdef _WIN32
// A path longer than the long form reaches: Windows makes no such file at all.
std::string DeepPath(const TempTree& tree)
{
    // Adds 200-character folder names until the system length reaches LongestPath. The folders are
    // never made.
    std::string path = tree.root();
    while (SystemLength(path) < LongestPath)
        path += "\\" + std::string(200, 'd');
    return path + "\\deep.JPG";
}
#else
// A path deeper than the system walks: folders made one inside the other, each reached
// from the one before, as no single path reaches them.
std::string DeepPath(const TempTree& tree)
{
    const std::string folder(200, 'd');
    // Each folder is made and opened relative to the one before, so no call takes the whole path.
    // The loop stops once the path passes 4200 characters.
    int at = open(tree.root().c_str(), O_RDONLY | O_DIRECTORY);
    std::string path = tree.root();
    while (path.size() < 4200) {
        mkdirat(at, folder.c_str(), 0755);
        const int next = openat(at, folder.c_str(), O_RDONLY | O_DIRECTORY);
        close(at);
        at = next;
        path += "/" + folder;
    }
    // The file is made in the same relative way, and the full path is returned for the run to try.
    const int file = openat(at, "deep.JPG", O_WRONLY | O_CREAT, 0644);
    close(file);
    close(at);
    return path + "/deep.JPG";
}
#endif

struct ReasonCase
{
    const char* name;
    // Makes the listed file and gives its path.
    std::function<std::string(const TempTree&)> listed;
    const char* reason;
    // The run's prefix. One case gives a 300-character prefix so that the new name is too long for
    // the file system.
    std::string prefix = "Birthday";
    // When set, the run uses the SearchRefusedFileSystem over Locked instead of the native one.
    bool searchRefused = false;
};

class RenameRunReasonTest : public RenameRunTest, public ::testing::WithParamInterface<ReasonCase>
{
};

TEST_P(RenameRunReasonTest, TheEndMessageSaysWhyInPlainWords)
{
    const ReasonCase& c = GetParam();
    const std::string listed = c.listed(m_tree);
    m_view.items = {listed};
    m_view.prefixText = c.prefix;
    // Built for every case, but used only when searchRefused is set.
    const SearchRefusedFileSystem refused(m_tree.path("Locked"));
    if (c.searchRefused)
        run(refused);
    else
        run();
    EXPECT_EQ(m_view.messages, Texts({"Done.\n\n0 of 1 files copied. Not copied:\n" + listed + ": " + c.reason}));
    // No case leaves a copy in Party.
    EXPECT_EQ(names("Party"), Texts());
}

// Each case makes its listed file, or leaves it absent, and gives the reason the end message must
// show for it.
const ReasonCase ReasonCases[] = {
    {"missing", [](const TempTree& tree) { return tree.path("Pics/gone.JPG"); }, "the file is missing"},
    {"a_folder",
     [](const TempTree& tree) {
         tree.createDir("Pics/folder.JPG");
         return tree.path("Pics/folder.JPG");
     },
     "it is a folder"},
    {"in_a_folder_without_search_right",
     [](const TempTree& tree) {
         tree.createFile("Locked/a.JPG", "photo");
         return tree.path("Locked/a.JPG");
     },
     "the file cannot be read (permission denied)", "Birthday", true},
    {"path_longer_than_the_system_walks", DeepPath, "the path is too long"},
    {"new_name_too_long_for_the_file_system", [](const TempTree& tree) { return tree.path("Pics/IMG_0001.JPG"); },
     "the new name is too long for this file system",
     std::string(300, 'x')},
    {"name_that_could_not_be_read",
     [](const TempTree& tree) { return tree.path("Pics/caf\xEF\xBF\xBD.JPG"); }, "its name cannot be read"},
};
INSTANTIATE_NAMED_CASES(Table, RenameRunReasonTest, ReasonCases);

} // namespace
