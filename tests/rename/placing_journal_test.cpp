/*
 * Tests the placing journal, which lets a photo-renaming run that was killed partway be finished
 * or undone. A step is built from files in a TempTree, with content digests read when it is built;
 * it is later carried out with CarryOut, or noted in a PlacingJournal that is dropped without
 * being closed, as a killed run leaves it. RecoverInterruptedRun or TidyFolder then reads the
 * notes: it finishes the plan when the last line is "end" and otherwise removes waiting copies
 * whose photo is still at its source, and it reports counts and text. On POSIX, further tests
 * cover journals that are malformed, not regular files or owned by another user, and a folder
 * whose lock a live process holds.
 */
#include "platform/path_parts.h"
#include "platform/path_style.h"
#include "platform/temporary_name.h"
#include "rename/placing_journal.h"
#include "support/temp_tree.h"
#include "support/named_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#ifndef _WIN32
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace tarvos;

namespace {

using named_cases::PrintTo;

using Names = std::vector<std::string>;

// Builds steps from names relative to the tree, so the digests in a step are those the files had
// at the moment it was built; later edits to the tree then play the part of changes made between
// planning and carrying out.
class PlacingJournalTest : public ::testing::Test
{
protected:
    std::string content(const std::string& relative) const { return m_tree.read(relative); }
    Names names() const { return m_tree.names(); }

    // Dereferences the digest without a check, so the file must exist when a step naming it is
    // built.
    ContentDigest digest(const std::string& relative) const { return *m_fileSystem.contentDigest(m_tree.path(relative)); }

    // The digest stored for the target is the one the keeper is checked against when the step
    // runs: the keeper must hold the other copy of what the target holds, so that nothing is lost
    // when the target is replaced. The keeper's own digest is not stored.
    PlacingStep place(const std::string& waiting, const std::string& target, const std::string& keeper) const
    {
        return {PlacingStep::Action::Place, m_tree.path(waiting), digest(waiting), m_tree.path(target),
                digest(target), m_tree.path(keeper)};
    }
    // The source is the file whose photo the waiting copy duplicates; recovery removes the copy
    // only where the source still proves to hold it, as the test of an edited b.JPG below shows.
    PlacingStep takeBack(const std::string& waiting, const std::string& source) const
    {
        return {PlacingStep::Action::Discard, m_tree.path(waiting), digest(waiting), {}, {}, m_tree.path(source)};
    }

    TempTree m_tree;
    // Every digest and every recovery goes through the real file system of the machine.
    const FileSystem& m_fileSystem = FileSystem::native();
};

// A step is carried out only on the files it was planned on: a photo that changed or
// went meanwhile is never replaced on the strength of a copy that no longer holds it.
struct StepCase
{
    const char* name;
    // Done between planning and carrying out.
    std::function<void(const TempTree&)> meanwhile;
    // The value CarryOut must return.
    bool carriedOut;
    // The names expected in the tree's root afterwards, in sorted order, as names() gives them.
    Names after;
};

class CarryOutTest : public PlacingJournalTest, public ::testing::WithParamInterface<StepCase>
{
};

// The target and the keeper both hold "photo one", so moving the waiting copy onto the target
// loses no photo.
TEST_P(CarryOutTest, PlacesTheWaitingCopyOnlyOnWhatItWasPlannedOn)
{
    m_tree.createFile("Birthday-001 (Tarvos, waiting).JPG", "photo two");
    m_tree.createFile("Birthday-001.JPG", "photo one");
    m_tree.createFile("Birthday-002 (Tarvos, waiting).JPG", "photo one");
    // Digests are taken here, before meanwhile changes anything.
    const PlacingStep step =
        place("Birthday-001 (Tarvos, waiting).JPG", "Birthday-001.JPG", "Birthday-002 (Tarvos, waiting).JPG");
    GetParam().meanwhile(m_tree);
    EXPECT_EQ(CarryOut(step, m_fileSystem), GetParam().carriedOut);
    EXPECT_EQ(names(), GetParam().after);
}

// For example, in as_planned the waiting copy takes the name Birthday-001.JPG and its old name
// disappears, while the keeper stays. In new_name_free_since the target is gone, and the step
// still runs because the name is free and no photo can be lost. Every other case leaves the tree
// exactly as meanwhile left it.
const StepCase StepCases[] = {
    {"as_planned", [](const TempTree&) {}, true, {"Birthday-001.JPG", "Birthday-002 (Tarvos, waiting).JPG"}},
    {"new_name_now_holds_another_photo",
     [](const TempTree& tree) { tree.createFile("Birthday-001.JPG", "a photo put there since"); }, false,
     {"Birthday-001 (Tarvos, waiting).JPG", "Birthday-001.JPG", "Birthday-002 (Tarvos, waiting).JPG"}},
    {"the_other_copy_of_what_goes_is_gone",
     [](const TempTree& tree) { tree.remove("Birthday-002 (Tarvos, waiting).JPG"); }, false,
     {"Birthday-001 (Tarvos, waiting).JPG", "Birthday-001.JPG"}},
    // Same size, and the same time where the test runs within a second: only the bytes
    // tell them apart.
    {"the_other_copy_now_holds_other_bytes_of_the_same_size",
     [](const TempTree& tree) { tree.createFile("Birthday-002 (Tarvos, waiting).JPG", "photo ONE"); }, false,
     {"Birthday-001 (Tarvos, waiting).JPG", "Birthday-001.JPG", "Birthday-002 (Tarvos, waiting).JPG"}},
    {"new_name_free_since", [](const TempTree& tree) { tree.remove("Birthday-001.JPG"); },
     true, {"Birthday-001.JPG", "Birthday-002 (Tarvos, waiting).JPG"}},
    {"waiting_copy_gone", [](const TempTree& tree) { tree.remove("Birthday-001 (Tarvos, waiting).JPG"); },
     false, {"Birthday-001.JPG", "Birthday-002 (Tarvos, waiting).JPG"}},
    {"waiting_copy_changed",
     [](const TempTree& tree) { tree.createFile("Birthday-001 (Tarvos, waiting).JPG", "photo TWO"); }, false,
     {"Birthday-001 (Tarvos, waiting).JPG", "Birthday-001.JPG", "Birthday-002 (Tarvos, waiting).JPG"}},
};
INSTANTIATE_NAMED_CASES(Table, CarryOutTest, StepCases);

// Names on POSIX may hold tabs and line ends; names on Windows cannot, but may hold what
// the journal writes for them.
#ifdef _WIN32
const std::string OddName = "100% and %09, not a tab; %0A, not a line end";
#else
// The journal is line-based and tab-separated, and the percent sign is included as well, so that
// the way the journal writes each of these characters must come back unchanged.
const std::string OddName = "tab\there, line\nend and 100%";
#endif

// Two photos swap names. Each waiting copy holds the other photo, and its note names as source the
// existing file that has the same content.
TEST_F(PlacingJournalTest, APlanWrittenBeforeAKillIsFinishedFromTheJournalWhateverTheNames)
{
    const std::string odd = OddName;
    m_tree.createFile(odd + ".JPG", "photo one");
    m_tree.createFile("b.JPG", "photo two");
    m_tree.createFile(odd + " (Tarvos, waiting).JPG", "photo two");
    m_tree.createFile("b (Tarvos, waiting).JPG", "photo one");
    {
        PlacingJournal journal(m_fileSystem);
        journal.noteWaiting(takeBack(odd + " (Tarvos, waiting).JPG", "b.JPG"));
        journal.noteWaiting(takeBack("b (Tarvos, waiting).JPG", odd + ".JPG"));
        // The steps depend on their order. The second step's keeper, odd.JPG, holds "photo two"
        // (b.JPG's photo) only after the first step has placed its waiting copy there; at the time
        // of planning it still holds "photo one".
        journal.writePlan({place(odd + " (Tarvos, waiting).JPG", odd + ".JPG", "b (Tarvos, waiting).JPG"),
                           place("b (Tarvos, waiting).JPG", "b.JPG", odd + ".JPG")});
        // Killed here: the journal object is dropped without being closed.
    }
    // Four photo files plus the journal left behind by the dropped object.
    EXPECT_EQ(names().size(), 5u);

    RecoverInterruptedRun(m_tree.root(), m_fileSystem);

    Names expected = {"b.JPG", odd + ".JPG"};
    std::sort(expected.begin(), expected.end());
    // The journal is gone too, so a finished recovery removes its own notes.
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(content(odd + ".JPG"), "photo two");
    EXPECT_EQ(content("b.JPG"), "photo one");
}

// x duplicates a.JPG, which is unchanged, so x is removed. y's source b.JPG was saved with other
// bytes since, so y is the only proof of its photo and is kept.
TEST_F(PlacingJournalTest, CopiesOfARunKilledBeforeItsPlanAreTakenBackWhereTheirPhotoIsStillAtItsSource)
{
    m_tree.createFile("a.JPG", "photo a");
    m_tree.createFile("b.JPG", "photo b, changed since");
    m_tree.createFile("x (Tarvos, waiting).JPG", "photo a");
    m_tree.createFile("y (Tarvos, waiting).JPG", "photo b");
    {
        PlacingJournal journal(m_fileSystem);
        journal.noteWaiting(takeBack("x (Tarvos, waiting).JPG", "a.JPG"));
        journal.noteWaiting(takeBack("y (Tarvos, waiting).JPG", "b.JPG"));
    }

    RecoverInterruptedRun(m_tree.root(), m_fileSystem);

    EXPECT_EQ(names(), Names({"a.JPG", "b.JPG", "y (Tarvos, waiting).JPG"}));
}

// Notes name files of their own folder only: a copy whose photo lies elsewhere keeps its
// waiting name, which says what it is; the journal's folder may be given with or
// without its separator.
TEST_F(PlacingJournalTest, ACopyWhosePhotoIsInAnotherFolderKeepsItsWaitingName)
{
    // Both folders hold a.JPG with the same bytes, so only the folder named in a note decides
    // which file proves a copy.
    m_tree.createFile("Pics/a.JPG", "photo a");
    m_tree.createFile("Album/a.JPG", "photo a");
    m_tree.createFile("Album/x (Tarvos, waiting).JPG", "photo a");
    m_tree.createFile("Album/y (Tarvos, waiting).JPG", "photo a");
    {
        PlacingJournal journal(m_fileSystem);
        journal.noteWaiting(takeBack("Album/x (Tarvos, waiting).JPG", "Pics/a.JPG"));
        journal.noteWaiting(takeBack("Album/y (Tarvos, waiting).JPG", "Album/a.JPG"));
    }
    // The journal in Album must hold no path into Pics, so x's note cannot send recovery outside
    // the folder.
    EXPECT_EQ(m_tree.read("Album/" + std::string(PlacingJournal::FileName)).find(m_tree.path("Pics")),
              std::string::npos);

    // x has no source within Album that recovery can use, so it stays; y's source Album/a.JPG
    // still matches, so y is removed.
    EXPECT_EQ(RecoverInterruptedRun(m_tree.folder("Album"), m_fileSystem).outcome, Recovery::Outcome::Finished);

    EXPECT_EQ(m_tree.names("Album"), Names({"a.JPG", "x (Tarvos, waiting).JPG"}));
    EXPECT_EQ(m_tree.names("Pics"), Names({"a.JPG"}));
}

// A pair of photos swapping names, a.JPG and b.JPG, with the waiting copy of each under
// the other's waiting name, noted as the run notes them; the plan is written when asked.
class SwapJournalTest : public PlacingJournalTest
{
protected:
    // Each waiting copy holds the other photo: WaitingA holds b's bytes and its source is b.JPG.
    // With the plan, WaitingA takes a.JPG, kept safe by WaitingB, which holds photo a; then
    // WaitingB takes b.JPG, kept safe by a.JPG, which holds photo b after the first step.
    void makeSwap(bool writePlan)
    {
        // createFile also serves to rewrite a file that is already there, so makeSwap can run
        // again on a tree that has already been recovered.
        m_tree.createFile("a.JPG", "photo a");
        m_tree.createFile("b.JPG", "photo b");
        m_tree.createFile(WaitingA, "photo b");
        m_tree.createFile(WaitingB, "photo a");
        PlacingJournal journal(m_fileSystem);
        journal.noteWaiting(takeBack(WaitingA, "b.JPG"));
        journal.noteWaiting(takeBack(WaitingB, "a.JPG"));
        if (writePlan)
            journal.writePlan({place(WaitingA, "a.JPG", WaitingB), place(WaitingB, "b.JPG", "a.JPG")});
        // Killed here: the journal object is dropped without being closed.
    }
    std::string journalText() const { return content(PlacingJournal::FileName); }

    static inline const std::string WaitingA = "a (Tarvos, waiting).JPG";
    static inline const std::string WaitingB = "b (Tarvos, waiting).JPG";
};

// The search starts two bytes before the end, so the final line end is skipped and the result
// keeps it. For example, "x\nend\n" has size 6, rfind from 4 finds the line end at 1, and the
// result is "end\n". Text with no earlier line end is returned whole.
std::string LastLine(const std::string& text)
{
    const std::size_t start = text.rfind('\n', text.size() >= 2 ? text.size() - 2 : 0);
    return text.substr(start == std::string::npos ? 0 : start + 1);
}

// The explanation lines expected verbatim in the journal, both before and after the plan is
// written.
const std::string WordsOfTheJournal =
    "# Tarvos was stopped while it renamed photos in this folder.\n"
    "# Files named \"... (Tarvos, waiting).jpg\" are whole copies waiting for their new names.\n"
    "# When Tarvos starts again or renames into this folder, it reads this file:\n"
    "# if its last line is \"end\", it gives each photo its new name; if not, it removes\n"
    "# the waiting copies, and every photo keeps the name it had.\n";

// A person who opens the folder after a kill reads what the next start will do, and
// the last line tells which case it is.
TEST_F(SwapJournalTest, ItsWordsSayWhatTheNextStartDoesBeforeAndAfterThePlan)
{
    makeSwap(false);
    // The first line carries the format and its version, ahead of the explanation.
    EXPECT_EQ(journalText().substr(0, journalText().find('\n') + 1), "Tarvos journal 2\n");
    EXPECT_NE(journalText().find(WordsOfTheJournal), std::string::npos) << journalText();
    EXPECT_NE(LastLine(journalText()), "end\n");
    // With no plan, both waiting copies still match their sources and are removed.
    EXPECT_EQ(RecoverInterruptedRun(m_tree.root(), m_fileSystem).takenBack, 2u);
    EXPECT_EQ(content("a.JPG"), "photo a");

    // The earlier recovery left just a.JPG and b.JPG, so the swap is built afresh, this time with
    // its plan.
    makeSwap(true);
    EXPECT_NE(journalText().find(WordsOfTheJournal), std::string::npos) << journalText();
    EXPECT_EQ(LastLine(journalText()), "end\n");
    EXPECT_EQ(RecoverInterruptedRun(m_tree.root(), m_fileSystem).placed, 2u);
    // With the plan, the swap is finished, so a.JPG now holds b's former photo.
    EXPECT_EQ(content("a.JPG"), "photo b");
}

// What a recovery did is told as values, and in the words the next start shows.
struct RecoveryCase
{
    const char* name;
    bool planWritten;
    // Done between the kill and the recovery.
    std::function<void(const TempTree&)> meanwhile;
    std::size_t placed;
    std::size_t takenBack;
    // Copies left under their waiting names, given relative to the root and turned into full paths
    // before they are compared.
    Names kept;
    Names after;
    // "{root}" stands for the folder.
    const char* startText;
};

class RecoveryTest : public SwapJournalTest, public ::testing::WithParamInterface<RecoveryCase>
{
};

TEST_P(RecoveryTest, SaysWhatItDidToTheCopies)
{
    makeSwap(GetParam().planWritten);
    GetParam().meanwhile(m_tree);

    const Recovery recovery = RecoverInterruptedRun(m_tree.root(), m_fileSystem);

    EXPECT_EQ(recovery.outcome, Recovery::Outcome::Finished);
    EXPECT_EQ(recovery.folder, m_tree.root());
    EXPECT_EQ(recovery.placed, GetParam().placed);
    EXPECT_EQ(recovery.takenBack, GetParam().takenBack);
    Names kept;
    for (const std::string& name : GetParam().kept)
        kept.push_back(m_tree.path(name));
    EXPECT_EQ(recovery.kept, kept);
    EXPECT_EQ(names(), GetParam().after);
    std::string expected = GetParam().startText;
    // "{root}/" is replaced first, so its slash becomes the system's separator; replacing bare
    // "{root}" first would leave a "/" that is wrong on Windows. The variable at is set by the
    // loop condition before it is read.
    for (std::size_t at; (at = expected.find("{root}/")) != std::string::npos;)
        expected.replace(at, 7, m_tree.root() + Separator());
    for (std::size_t at; (at = expected.find("{root}")) != std::string::npos;)
        expected.replace(at, 6, m_tree.root());
    // The text is the one shown at start, as opposed to other RecoveredBy cases.
    EXPECT_EQ(RecoveryText(recovery, RecoveredBy::Start), expected);
}

// The journal with the words an earlier version of Tarvos wrote at its head.
void WithEarlierWords(const TempTree& tree)
{
    // The span runs from the first '#' to the end of the line where the last "# " begins, which
    // covers the whole explanation. Lines after it, including a closing "end", stay as they were,
    // so the older wording must not change whether the plan is finished or the copies are taken
    // back.
    std::string text = tree.read(PlacingJournal::FileName);
    const std::size_t from = text.find('#');
    const std::size_t to = text.rfind("# ");
    text.replace(from, text.find('\n', to) + 1 - from,
                 "# Tarvos was stopped while it gave photos their new names in this folder.\n"
                 "# Files named \"... (Tarvos, waiting).jpg\" are whole copies waiting for their new names.\n"
                 "# Tarvos finishes the job when it starts again or renames into this folder.\n");
    tree.createFile(PlacingJournal::FileName, text);
}

// killed_after_its_first_new_name carries out the first step by hand, and recovery still counts 2
// placed. In the edited case, b.JPG no longer holds the photo that WaitingA copies, so WaitingA is
// kept and only WaitingB is taken back.
const RecoveryCase RecoveryCases[] = {
    {"killed_during_the_copies", false, [](const TempTree&) {}, 0, 2, {}, {"a.JPG", "b.JPG"},
     "Tarvos was stopped while it renamed photos in {root}, before any of them took its new name. It has now "
     "removed its 2 waiting copies, so every photo keeps the name it had. Start the run again to rename them."},
    {"killed_after_its_first_new_name",
     true,
     [](const TempTree& tree) { std::filesystem::rename(tree.path("a (Tarvos, waiting).JPG"), tree.path("a.JPG")); },
     2, 0, {}, {"a.JPG", "b.JPG"},
     "Tarvos was stopped while it renamed photos in {root}. It has now finished renaming them: 2 photos have their "
     "new names."},
    {"killed_during_the_copies_and_a_photo_saved_anew_since",
     false,
     [](const TempTree& tree) { tree.createFile("b.JPG", "photo b, edited"); },
     0, 1, {"a (Tarvos, waiting).JPG"}, {"a (Tarvos, waiting).JPG", "a.JPG", "b.JPG"},
     "Tarvos was stopped while it renamed photos in {root}, before any of them took its new name. It has now "
     "removed its 1 waiting copy, so every photo keeps the name it had. Start the run again to rename them.\n"
     "The copy {root}/a (Tarvos, waiting).JPG was kept under its waiting name: Tarvos could not prove that its "
     "photo is anywhere else."},
    {"killed_as_it_wrote_the_last_line_of_its_plan",
     true,
     [](const TempTree& tree) {
         const std::string text = tree.read(PlacingJournal::FileName);
         // Cuts "d\n" from the closing "end\n", leaving "en": a plan whose last line was half
         // written counts as no plan, so the copies are taken back.
         tree.createFile(PlacingJournal::FileName, text.substr(0, text.size() - 2));
     },
     0, 2, {}, {"a.JPG", "b.JPG"},
     "Tarvos was stopped while it renamed photos in {root}, before any of them took its new name. It has now "
     "removed its 2 waiting copies, so every photo keeps the name it had. Start the run again to rename them."},
    {"a_journal_the_earlier_version_wrote_before_its_plan", false, WithEarlierWords, 0, 2, {}, {"a.JPG", "b.JPG"},
     "Tarvos was stopped while it renamed photos in {root}, before any of them took its new name. It has now "
     "removed its 2 waiting copies, so every photo keeps the name it had. Start the run again to rename them."},
    {"a_journal_the_earlier_version_wrote_with_its_plan", true, WithEarlierWords, 2, 0, {}, {"a.JPG", "b.JPG"},
     "Tarvos was stopped while it renamed photos in {root}. It has now finished renaming them: 2 photos have their "
     "new names."},
    {"killed_before_its_first_copy_was_noted",
     false,
     [](const TempTree& tree) {
         tree.remove("a (Tarvos, waiting).JPG");
         tree.remove("b (Tarvos, waiting).JPG");
         // Only the journal's opening lines are left, as they stand before the first note;
         // recovery then has nothing to do, and it reports nothing.
         tree.createFile(PlacingJournal::FileName, NotesHeader());
     },
     0, 0, {}, {"a.JPG", "b.JPG"}, ""},
};
INSTANTIATE_NAMED_CASES(Table, RecoveryTest, RecoveryCases);

// A path in the system's own form, given with "/" between names.
std::string Native(std::string path)
{
    std::replace(path.begin(), path.end(), '/', Separator());
    return path;
}

TEST(WaitingNameTest, SaysWhatTheCopyWaitsForBeforeItsExtension)
{
    EXPECT_EQ(WaitingName(Native("/Album/Birthday-001.JPG"), 1), Native("/Album/Birthday-001 (Tarvos, waiting).JPG"));
    EXPECT_EQ(WaitingName(Native("/Album/Birthday-001.JPG"), 2), Native("/Album/Birthday-001 (Tarvos, waiting 2).JPG"));
    // A name with no extension gets the words at its end, and so does a name whose only dot starts
    // it.
    EXPECT_EQ(WaitingName(Native("/Album/scan"), 1), Native("/Album/scan (Tarvos, waiting)"));
    EXPECT_EQ(WaitingName(Native("/Album/.hidden"), 1), Native("/Album/.hidden (Tarvos, waiting)"));
}

// A name that fits the file system still gets a waiting name that does: its stem is cut,
// at the start of a character, never in the middle of one.
TEST(WaitingNameTest, IsCutShortToFitWhereTheNewNameIsLong)
{
    // The stem is the two bytes of one character plus 244 bytes, 246 in all. Adding " (Tarvos,
    // waiting 2).JPG", which is 24 bytes, would make 270 bytes, so the stem must be cut. It must
    // still begin with the whole character.
    const std::string stem = "\xC3\xA9" + std::string(244, 'x');
    const std::string name = FileNamePart(WaitingName(Native("/Album/") + stem + ".JPG", 2));
    EXPECT_LE(name.size(), 255u);
    EXPECT_TRUE(name.starts_with("\xC3\xA9x")) << name;
    EXPECT_TRUE(name.ends_with(" (Tarvos, waiting 2).JPG")) << name;
    // The stem is 230 bytes plus two two-byte characters, 234 in all. With the 22-byte " (Tarvos,
    // waiting).JPG" that is 256 bytes. Dropping one byte would split the last character, so both
    // its bytes go, leaving 254.
    const std::string cut = FileNamePart(WaitingName(Native("/Album/") + std::string(230, 'x') + "\xC3\xA9\xC3\xA9.JPG", 1));
    EXPECT_EQ(cut, std::string(230, 'x') + "\xC3\xA9 (Tarvos, waiting).JPG");
}

} // namespace

#ifndef _WIN32
namespace {

// Every file found on disk is input: notes that do not prove to be the program's own,
// for this user, naming only files of their own folder as it made them, are never
// obeyed, in whole or in part, and never hang or exhaust the start.
struct NotesCase
{
    const char* name;
    // Makes the journal in the tree's root.
    std::function<void(const TempTree&, const std::string& journal)> write;
    // Untrusted means the notes are refused and the journal stays. Finished means the notes were
    // read and removed, yet no file was changed.
    Recovery::Outcome outcome;
};

class PosixHostileNotesTest : public PlacingJournalTest, public ::testing::WithParamInterface<NotesCase>
{
};

const std::string Victim = "victim.JPG";
// The photo and the waiting copy hold the same bytes, as does Elsewhere/victim.JPG, so any note
// that was obeyed would be free to remove or replace one of them.
const std::string Waiting = "victim (Tarvos, waiting).JPG";

void WriteText(const std::string& path, const std::string& text)
{
    // Binary mode writes the bytes exactly as they are given.
    std::ofstream(path, std::ios::binary) << text;
}

// Puts the current version line at the head, so each case is refused for what its lines hold and
// not for a missing version.
std::string Journal(const std::string& lines)
{
    return "Tarvos journal 2\n" + lines;
}

// The digest a line must carry for the file content "photo v".
const std::string VictimDigest = [] {
    TempTree tree;
    tree.createFile("v", "photo v");
    const ContentDigest digest = *FileSystem::native().contentDigest(tree.path("v"));
    // 16 hexadecimal digits plus the terminating null.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(digest.hash));
    // For "photo v" the field begins "7\t" (its size in bytes), followed by the hash as 16
    // lowercase hexadecimal digits padded with zeros.
    return std::to_string(digest.size) + "\t" + hash;
}();

TEST_P(PosixHostileNotesTest, LeavesEveryFileAsItWas)
{
    m_tree.createFile(Victim, "photo v");
    m_tree.createFile(Waiting, "photo v");
    m_tree.createFile("Elsewhere/" + Victim, "photo v");
    const std::string journal = m_tree.path(PlacingJournal::FileName);
    GetParam().write(m_tree, journal);
    // Taken after the journal is written, so it includes the journal itself.
    const Names before = m_tree.names();

    EXPECT_EQ(RecoverInterruptedRun(m_tree.root(), m_fileSystem).outcome, GetParam().outcome);

    Names after = m_tree.names();
    if (GetParam().outcome == Recovery::Outcome::Finished)
        after.push_back(PlacingJournal::FileName), std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    EXPECT_EQ(content(Victim), "photo v");
    EXPECT_EQ(content(Waiting), "photo v");
    EXPECT_EQ(m_tree.read("Elsewhere/" + Victim), "photo v");
}

const NotesCase NotesCases[] = {
    {"an_older_journal_without_its_version",
     [](const TempTree&, const std::string& journal) { WriteText(journal, "wait\t" + Waiting + "\tx\t" + Victim + "\n"); },
     Recovery::Outcome::Untrusted},
    {"absolute_path",
     [](const TempTree& tree, const std::string& journal) {
         WriteText(journal, Journal("wait\t" + tree.path("Elsewhere/" + Waiting) + "\t" + VictimDigest + "\t" + Victim + "\n"));
     },
     Recovery::Outcome::Untrusted},
    {"parent_folder",
     [](const TempTree&, const std::string& journal) {
         WriteText(journal, Journal("placing\nplace\t" + Waiting + "\t" + VictimDigest + "\t../" + Victim + "\t" + VictimDigest + "\t" + Victim + "\nend\n"));
     },
     Recovery::Outcome::Untrusted},
    {"the_journal_itself_as_a_target",
     [](const TempTree&, const std::string& journal) {
         WriteText(journal, Journal("placing\nplace\t" + Waiting + "\t" + VictimDigest + "\t" + PlacingJournal::FileName + "\t\t\t\nend\n"));
     },
     Recovery::Outcome::Untrusted},
    {"the_folders_lock_as_a_target",
     [](const TempTree&, const std::string& journal) {
         WriteText(journal, Journal("placing\nplace\t" + Waiting + "\t" + VictimDigest + "\t" + FolderLockName + "\t\t\t\nend\n"));
     },
     Recovery::Outcome::Untrusted},
    {"a_photo_named_as_a_waiting_copy",
     [](const TempTree&, const std::string& journal) {
         WriteText(journal, Journal("wait\t" + Victim + "\t" + VictimDigest + "\t" + Waiting + "\n"));
     },
     Recovery::Outcome::Untrusted},
    {"a_file_as_its_own_keeper",
     [](const TempTree&, const std::string& journal) {
         // A keeper that is the copy itself proves nothing, so nothing is removed, although the
         // notes are read.
         WriteText(journal, Journal("wait\t" + Waiting + "\t" + VictimDigest + "\t" + Waiting + "\n"));
     },
     Recovery::Outcome::Finished},
    {"no_keeper",
     [](const TempTree&, const std::string& journal) {
         WriteText(journal, Journal("wait\t" + Waiting + "\t" + VictimDigest + "\t\n"));
     },
     Recovery::Outcome::Finished},
    {"a_digest_the_file_does_not_have",
     [](const TempTree&, const std::string& journal) {
         // The size 7 is right for "photo v" but the hash is not, so the copy is not shown to
         // match and stays.
         WriteText(journal, Journal("wait\t" + Waiting + "\t7\t0123456789abcdef\t" + Victim + "\n"));
     },
     Recovery::Outcome::Finished},
    {"a_replacement_without_a_keeper",
     [](const TempTree&, const std::string& journal) {
         WriteText(journal, Journal("placing\nplace\t" + Waiting + "\t" + VictimDigest + "\t" + Victim + "\t" + VictimDigest + "\t\nend\n"));
     },
     Recovery::Outcome::Finished},
    {"a_size_too_large_for_any_file",
     [](const TempTree&, const std::string& journal) {
         WriteText(journal, Journal("wait\t" + Waiting + "\t9999999999999999999\t0123456789abcdef\t" + Victim + "\n"));
     },
     Recovery::Outcome::Untrusted},
    {"a_damaged_line",
     [](const TempTree&, const std::string& journal) {
         // The first note is well formed, but the second holds an escape that cannot be read, so
         // none of the notes is obeyed.
         WriteText(journal, Journal("wait\t" + Waiting + "\t" + VictimDigest + "\n" + "wait\t%zz (Tarvos, waiting)\t1\t0\tx\n"));
     },
     Recovery::Outcome::Untrusted},
    {"another_users_journal",
     [](const TempTree&, const std::string& journal) {
         WriteText(journal, Journal("wait\t" + Waiting + "\t" + VictimDigest + "\t" + Victim + "\n"));
         if (geteuid() == 0)
             EXPECT_EQ(chown(journal.c_str(), 4242, 4242), 0);
     },
     Recovery::Outcome::Untrusted},
    {"a_named_pipe", [](const TempTree&, const std::string& journal) { mkfifo(journal.c_str(), 0600); },
     Recovery::Outcome::Untrusted},
    {"a_link_to_an_endless_file",
     [](const TempTree&, const std::string& journal) { EXPECT_EQ(symlink("/dev/zero", journal.c_str()), 0); },
     Recovery::Outcome::Untrusted},
    {"a_huge_file",
     [](const TempTree&, const std::string& journal) {
         WriteText(journal, Journal(""));
         // Extends the file to 200 MiB (200 << 20 bytes) without writing its bytes, and the start
         // must not read all of it.
         EXPECT_EQ(truncate(journal.c_str(), 200l << 20), 0);
     },
     Recovery::Outcome::Untrusted},
};
INSTANTIATE_NAMED_CASES(Notes, PosixHostileNotesTest, NotesCases);

// Another process's run holds the folder: neither its notes nor the hidden remains of its
// copies are touched; once it is killed, the lock proves it gone and the next start tidies.
class PosixPlacingJournalTest : public PlacingJournalTest
{
};

TEST_F(PosixPlacingJournalTest, ALiveRunsFolderIsLeftAloneUntilItsProcessIsGone)
{
    m_tree.createFile("a.JPG", "photo a");
    m_tree.createFile("a (Tarvos, waiting).JPG", "photo a");
    // A hidden half-written file, which is left in place while its run lives and removed once the
    // run is gone.
    m_tree.createFile(".tarvos-77-0123456789ab.tmp", "half a copy");
    {
        PlacingJournal journal(m_fileSystem);
        journal.noteWaiting(takeBack("a (Tarvos, waiting).JPG", "a.JPG"));
    }
    // The child reports through this pipe whether it got the lock, so the parent tidies only once
    // the lock is held.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t run = fork();
    if (run == 0) {
        const auto lock = m_fileSystem.lockFolder(m_tree.root());
        char held = lock ? 'y' : 'n';
        (void)!write(ready[1], &held, 1);
        // Holds the lock until the parent kills it.
        pause();
        // Leaving with _exit skips the exit handlers copied from the test process.
        _exit(0);
    }
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    const Names before = names();

    // While the lock is held, TidyFolder reports Busy and changes no file, not even the hidden
    // one.
    EXPECT_EQ(TidyFolder(m_tree.root(), m_fileSystem).outcome, Recovery::Outcome::Busy);
    EXPECT_EQ(names(), before);

    kill(run, SIGKILL);
    // Waiting for the child ensures that it has ended, which releases its lock, before the next
    // TidyFolder runs.
    waitpid(run, nullptr, 0);
    EXPECT_EQ(TidyFolder(m_tree.root(), m_fileSystem).outcome, Recovery::Outcome::Finished);
    // The waiting copy still matches a.JPG and is removed, and the hidden file and the journal are
    // removed as well.
    EXPECT_EQ(names(), Names({"a.JPG"}));
}

} // namespace
#endif
