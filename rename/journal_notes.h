#pragma once

#include "platform/file_system.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tarvos {

// The text of a run's notes: how each step is written down, and how notes found on disk
// are read back, only when every line of them is as the program writes it. Files are
// named in the notes by their plain names in the notes' own folder, never the notes
// themselves nor the folder's lock.

inline constexpr const char* JournalFileName = "Tarvos unfinished run.txt";
// What every waiting copy's name holds, and a name the notes may move or remove must.
inline constexpr const char* WaitingMark = " (Tarvos, waiting";
// The mark of a file that stood at a new name, kept beside it where there is no trash.
inline constexpr const char* ReplacedMark = " (replaced by Tarvos";
// The mark of a listed photo's bytes waiting for its name while a run is taken back.
inline constexpr const char* MovedAsideMark = " (Tarvos, taking back";
// A journal of 100,000 waiting copies takes about 20 MB; anything far larger is no journal.
inline constexpr std::size_t MostNotesBytes = 64u << 20;
// The longest name in bytes that ext4, FAT and exFAT (in UTF-16 units) all take.
inline constexpr std::size_t MostNameBytes = 255;

// One step of giving the waiting copies their new names at the end of a run, or of
// taking them back. The same steps serve the run and, when the program was killed on the
// way, the next start or run into that folder, which carry out what is left.
struct PlacingStep
{
    enum class Action {
        // The waiting copy takes its new name.
        Place,
        // The waiting copy goes: its photo is held elsewhere.
        Discard,
    };

    Action action = Action::Place;
    std::string waiting;
    // The waiting copy as the run made it.
    ContentDigest waitingDigest;
    std::string target;
    // Place: what the new name held when the step was planned; empty when it was free
    // or held a link.
    std::optional<ContentDigest> replaced;
    // Another file that holds the bytes the step does away with (the replaced file's,
    // or the discarded copy's); empty when nothing of a photo goes.
    std::string keeper;
};

// What a journal says, once every line of it has proved to be the program's.
struct Notes
{
    std::vector<PlacingStep> takeBack;
    std::vector<PlacingStep> plan;
    // The plan was written to its end before the first step of it was taken.
    bool planWhole = false;
};

// The version line and the words for a person who opens the file.
std::string NotesHeader();
// The line that notes a waiting copy, as the step that takes it back.
std::string WaitLine(const PlacingStep& takeBack, const std::string& folder);
// The whole plan of the placing, from its first line to its last.
std::string PlanText(const std::vector<PlacingStep>& steps, const std::string& folder);
// Empty, with why set in plain words, unless every line proves itself.
std::optional<Notes> ReadNotes(const std::string& text, const std::string& folder, std::string& why);

} // namespace tarvos
