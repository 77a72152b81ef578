#pragma once

#include "platform/file_system.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvos {

// One step of giving the waiting copies their new names at the end of a run. The same
// steps serve the run and, when the program was killed on the way, the next run into
// that folder or the next start, which carry out what is left.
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
    std::string target;
    // Place: what the new name holds when the step is planned; empty when it is free.
    std::optional<Fingerprint> replaced;
    // Another file that holds what the step does away with (the replaced file's content,
    // or the discarded copy's); empty when nothing that matters goes.
    std::string keeper;
};

// Carries out the step unless the files are no longer as it was planned on; false then,
// and nothing changed. A failing rename or removal throws.
bool CarryOut(const PlacingStep& step, const FileSystem& fileSystem);

// The notes a run keeps beside its waiting copies, one file in each folder that holds
// some: which copies wait, and before the first of them takes its name, every step of
// the placing. They are written before what they describe and removed when it is done.
class PlacingJournal
{
public:
    static constexpr const char* FileName = "Tarvos unfinished run.txt";

    explicit PlacingJournal(const FileSystem& fileSystem);

    void noteWaiting(const std::string& waiting, const std::string& target, const std::string& source);
    // Writes the steps and returns once they and every waiting copy are on disk.
    void writePlan(const std::vector<PlacingStep>& steps);
    // Removes the journals: everything they describe is done.
    void close();

private:
    void append(const std::string& folder, const std::string& text);

    const FileSystem& m_fileSystem;
    // The journal of each folder that holds waiting copies.
    std::map<std::string, std::unique_ptr<FileSystem::Log>> m_journals;
};

// Finishes what a run killed while it named its copies in folder left undone, or takes
// back the waiting copies of a run killed before that. A photo whose copy cannot be
// placed safely keeps that copy under its waiting name, which says what it is.
void RecoverInterruptedRun(const std::string& folder, const FileSystem& fileSystem);

// The visible name under which the copy of a photo waits for newName, beside it: the
// new name with "(Tarvos, waiting)" before its extension, numbered from the second on.
std::string WaitingName(const std::string& newName, int number);

} // namespace tarvos
