#pragma once

#include "platform/file_system.h"
#include "rename/journal_notes.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvos {

// Carries out the step unless the files are no longer as it was planned on: the waiting
// copy must be the one the run made, and whatever goes must have its bytes in the
// keeper at that moment. False then, and nothing changed. A failing rename or removal
// throws.
bool CarryOut(const PlacingStep& step, const FileSystem& fileSystem);

// The notes a run keeps in each folder where copies wait, in "Tarvos unfinished run.txt":
// which waiting copies it made, and before the first of them takes its name, every step
// of the placing. They are written after what they note was made and before what they
// plan is done, and removed at the end of the run.
class PlacingJournal
{
public:
    static constexpr const char* FileName = JournalFileName;

    explicit PlacingJournal(const FileSystem& fileSystem);

    // Notes a waiting copy this run has just made, as the step that takes it back.
    void noteWaiting(const PlacingStep& takeBack);
    // Writes the steps and returns once they and every waiting copy are on disk.
    void writePlan(const std::vector<PlacingStep>& steps);
    // Removes the journals this run wrote; gives those that could not be removed.
    std::vector<std::string> close();

private:
    void append(const std::string& folder, const std::string& text);

    const FileSystem& m_fileSystem;
    // The journal of each folder that holds waiting copies.
    std::map<std::string, std::unique_ptr<FileSystem::Log>> m_journals;
};

// What became of the notes of an earlier run in a folder.
struct Recovery
{
    enum class Outcome {
        NothingLeft,
        Finished,
        // Another run holds the folder: its notes are its own.
        Busy,
        // The notes did not prove to be this program's, for this user: left alone.
        Untrusted,
    };

    Recovery() = default;
    Recovery(Outcome outcome, std::string why)
        : outcome(outcome)
        , why(std::move(why))
    {
    }

    Outcome outcome = Outcome::NothingLeft;
    // Untrusted: why, in plain words.
    std::string why;
    // Finished: the folder, without a separator at its end, and what became of the
    // waiting copies the notes named.
    std::string folder;
    // Photos that now have their new names, given by this recovery or before the kill.
    std::size_t placed = 0;
    // Waiting copies removed, so that their photos keep the names they had.
    std::size_t takenBack = 0;
    // Waiting copies that could neither take their names nor go safely: they keep their
    // waiting names.
    std::vector<std::string> kept;
};

// Who finished the notes of a killed run: the program's start, or a run into the folder
// before its first copy.
enum class RecoveredBy { Start, Run };

// Finishes what a run killed while it named its copies in folder left undone, or takes
// back the waiting copies of a run killed before that; then its notes go. Only notes that
// prove themselves are obeyed, and only where each file is as noted; a copy that cannot
// be placed safely keeps its waiting name, which says what it is. The caller holds the
// folder's lock.
Recovery RecoverInterruptedRun(const std::string& folder, const FileSystem& fileSystem);

// What a killed run left in folder, under the folder's lock, which proves the run gone:
// its notes are finished as RecoverInterruptedRun says, and the hidden remains of its
// copies go.
Recovery TidyLockedFolder(const std::string& folder, const FileSystem& fileSystem);

// At the program's start: the same for folder, unless a live run holds it. A folder
// where no run left anything is not touched.
Recovery TidyFolder(const std::string& folder, const FileSystem& fileSystem);

// The visible name under which the copy of a photo waits for newName, beside it: the
// new name with "(Tarvos, waiting)" before its extension, numbered from the second on,
// and cut short where the whole would be longer than a file system allows.
std::string WaitingName(const std::string& newName, int number);
// The visible name under which a file that stood at newName is kept beside it where its
// volume has no trash: "(replaced by Tarvos)" before its extension, numbered likewise.
std::string KeptName(const std::string& newName, int number);
// The visible name under which a copy that holds a listed photo's bytes waits beside that
// photo's name while a run is taken back, until the name is free again.
std::string MovedAsideName(const std::string& name, int number);

// A count and its noun, one or many: "1 copy", "2 copies".
std::string Counted(std::size_t count, const std::string& one, const std::string& many);

// What the end message says of notes that were left alone in folder.
std::string UntrustedNotesText(const std::string& folder, const std::string& why);

// What a person is told of a recovery that changed or kept a file: empty when it found
// nothing to do.
std::string RecoveryText(const Recovery& recovery, RecoveredBy by);

} // namespace tarvos
