#include "platform/path_style.h"
#include "rename/placing_journal.h"
#include "support/temp_tree.h"
#include "support/named_cases.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

using Names = std::vector<std::string>;

class PlacingJournalTest : public ::testing::Test
{
protected:
    std::string content(const std::string& relative) const { return m_tree.read(relative); }
    Names names() const { return m_tree.names(); }

    Fingerprint fingerprint(const std::string& relative) const { return m_fileSystem.entry(m_tree.path(relative))->fingerprint; }

    PlacingStep place(const std::string& waiting, const std::string& target, const std::string& keeper) const
    {
        return {PlacingStep::Action::Place, m_tree.path(waiting), m_tree.path(target), fingerprint(target),
                m_tree.path(keeper)};
    }

    TempTree m_tree;
    const FileSystem& m_fileSystem = FileSystem::native();
};

// A step is carried out only on the files it was planned on: a photo that changed or
// went meanwhile is never replaced on the strength of a copy that no longer holds it.
struct StepCase
{
    const char* name;
    // Done between planning and carrying out.
    std::function<void(const TempTree&)> meanwhile;
    bool carriedOut;
    Names after;
};

class CarryOutTest : public PlacingJournalTest, public ::testing::WithParamInterface<StepCase>
{
};

TEST_P(CarryOutTest, PlacesTheWaitingCopyOnlyOnWhatItWasPlannedOn)
{
    m_tree.createFile("Birthday-001 (Tarvos, waiting).JPG", "photo two");
    m_tree.createFile("Birthday-001.JPG", "photo one");
    m_tree.createFile("Birthday-002 (Tarvos, waiting).JPG", "photo one");
    const PlacingStep step =
        place("Birthday-001 (Tarvos, waiting).JPG", "Birthday-001.JPG", "Birthday-002 (Tarvos, waiting).JPG");
    GetParam().meanwhile(m_tree);
    EXPECT_EQ(CarryOut(step, m_fileSystem), GetParam().carriedOut);
    EXPECT_EQ(names(), GetParam().after);
}

const StepCase StepCases[] = {
    {"as_planned", [](const TempTree&) {}, true, {"Birthday-001.JPG", "Birthday-002 (Tarvos, waiting).JPG"}},
    {"new_name_now_holds_another_photo",
     [](const TempTree& tree) { tree.createFile("Birthday-001.JPG", "a photo put there since"); }, false,
     {"Birthday-001 (Tarvos, waiting).JPG", "Birthday-001.JPG", "Birthday-002 (Tarvos, waiting).JPG"}},
    {"the_other_copy_of_what_goes_is_gone",
     [](const TempTree& tree) { tree.remove("Birthday-002 (Tarvos, waiting).JPG"); }, false,
     {"Birthday-001 (Tarvos, waiting).JPG", "Birthday-001.JPG"}},
    {"new_name_free_since", [](const TempTree& tree) { tree.remove("Birthday-001.JPG"); },
     true, {"Birthday-001.JPG", "Birthday-002 (Tarvos, waiting).JPG"}},
    {"done_before", [](const TempTree& tree) { tree.remove("Birthday-001 (Tarvos, waiting).JPG"); },
     true, {"Birthday-001.JPG", "Birthday-002 (Tarvos, waiting).JPG"}},
};
INSTANTIATE_NAMED_CASES(Table, CarryOutTest, StepCases);

// Names on POSIX may hold tabs and line ends; names on Windows cannot, but may hold what
// the journal writes for them.
#ifdef _WIN32
const std::string OddName = "100% and %09, not a tab; %0A, not a line end";
#else
const std::string OddName = "tab\there, line\nend and 100%";
#endif

TEST_F(PlacingJournalTest, APlanWrittenBeforeAKillIsFinishedFromTheJournalWhateverTheNames)
{
    const std::string odd = OddName;
    m_tree.createFile(odd + ".JPG", "photo one");
    m_tree.createFile("b.JPG", "photo two");
    m_tree.createFile(odd + " (Tarvos, waiting).JPG", "photo two");
    m_tree.createFile("b (Tarvos, waiting).JPG", "photo one");
    {
        PlacingJournal journal(m_fileSystem);
        journal.noteWaiting(m_tree.path(odd + " (Tarvos, waiting).JPG"), m_tree.path(odd + ".JPG"), m_tree.path("b.JPG"));
        journal.noteWaiting(m_tree.path("b (Tarvos, waiting).JPG"), m_tree.path("b.JPG"), m_tree.path(odd + ".JPG"));
        journal.writePlan({place(odd + " (Tarvos, waiting).JPG", odd + ".JPG", "b (Tarvos, waiting).JPG"),
                           place("b (Tarvos, waiting).JPG", "b.JPG", odd + ".JPG")});
        // Killed here: the journal object is dropped without being closed.
    }
    EXPECT_EQ(names().size(), 5u);

    RecoverInterruptedRun(m_tree.root(), m_fileSystem);

    Names expected = {"b.JPG", odd + ".JPG"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(content(odd + ".JPG"), "photo two");
    EXPECT_EQ(content("b.JPG"), "photo one");
}

TEST_F(PlacingJournalTest, CopiesOfARunKilledBeforeItsPlanAreTakenBackWhereTheirPhotoIsStillAtItsSource)
{
    m_tree.createFile("a.JPG", "photo a");
    m_tree.createFile("b.JPG", "photo b, changed since");
    m_tree.createFile("x (Tarvos, waiting).JPG", "photo a");
    m_tree.createFile("y (Tarvos, waiting).JPG", "photo b");
    {
        PlacingJournal journal(m_fileSystem);
        journal.noteWaiting(m_tree.path("x (Tarvos, waiting).JPG"), m_tree.path("x.JPG"), m_tree.path("a.JPG"));
        journal.noteWaiting(m_tree.path("y (Tarvos, waiting).JPG"), m_tree.path("y.JPG"), m_tree.path("b.JPG"));
    }

    RecoverInterruptedRun(m_tree.root(), m_fileSystem);

    EXPECT_EQ(names(), Names({"a.JPG", "b.JPG", "y (Tarvos, waiting).JPG"}));
}

// A source in another folder is noted by its whole path, separators and all, and found
// again from it; the journal's folder may be given with or without its separator.
TEST_F(PlacingJournalTest, SourcesInOtherFoldersAreFoundAgainByTheirWholePath)
{
    m_tree.createFile("Pics/a.JPG", "photo a");
    m_tree.createFile("Pics/b.JPG", "photo b, changed since");
    m_tree.createFile("Album/x (Tarvos, waiting).JPG", "photo a");
    m_tree.createFile("Album/y (Tarvos, waiting).JPG", "photo b");
    {
        PlacingJournal journal(m_fileSystem);
        journal.noteWaiting(m_tree.path("Album/x (Tarvos, waiting).JPG"), m_tree.path("Album/x.JPG"),
                            m_tree.path("Pics/a.JPG"));
        journal.noteWaiting(m_tree.path("Album/y (Tarvos, waiting).JPG"), m_tree.path("Album/y.JPG"),
                            m_tree.path("Pics/b.JPG"));
    }
    EXPECT_NE(m_tree.read("Album/" + std::string(PlacingJournal::FileName)).find(m_tree.path("Pics/a.JPG")),
              std::string::npos);

    RecoverInterruptedRun(m_tree.folder("Album"), m_fileSystem);

    EXPECT_EQ(m_tree.names("Album"), Names({"y (Tarvos, waiting).JPG"}));
    EXPECT_EQ(m_tree.names("Pics"), Names({"a.JPG", "b.JPG"}));
}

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
    EXPECT_EQ(WaitingName(Native("/Album/scan"), 1), Native("/Album/scan (Tarvos, waiting)"));
    EXPECT_EQ(WaitingName(Native("/Album/.hidden"), 1), Native("/Album/.hidden (Tarvos, waiting)"));
}

} // namespace
