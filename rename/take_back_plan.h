#pragma once

#include "rename/run_record.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvos {

// One step of taking back a run. Each is checked again on the spot when carried out,
// and one whose files are no longer as planned is left, with a line that says so.
struct TakeBackStep
{
    enum class Action {
        // A copy of the run that holds a listed photo's bytes goes to a visible name
        // beside the photo's own, until that name is free.
        MoveAside,
        // A copy of the run goes: the same bytes are at keeper.
        Remove,
        // A file the run put in the trash comes back to its name.
        Restore,
        // A file the run kept beside its name comes back to it.
        PutBack,
        // A listed photo's bytes, moved aside, come back to its name.
        MoveIn,
        // A listed photo's bytes come back to its name as a copy of a file that stays.
        CopyIn,
        // A photo's name gets its old spelling back.
        Respell,
    };

    Action action = Action::Remove;
    std::string from;
    std::string to;
    // MoveAside, MoveIn and CopyIn: the bytes the file must hold.
    std::optional<ContentDigest> bytes;
    // Remove: the file that must hold the same bytes. MoveIn: where the bytes stood before
    // they were moved aside, to go back to where the name stays taken.
    std::string keeper;
};

struct TakeBackPlan
{
    // The destination folders, the first the run's own.
    std::vector<std::string> folders;
    // Every step, in the order they are carried out: copies that move are moved aside
    // first, then the other copies go, then files come back to their names.
    std::vector<TakeBackStep> steps;
    // What the take back cannot bring back, in plain words, one line each.
    std::vector<std::string> left;
    std::size_t copies = 0;
    std::size_t putBack = 0;
};

// What the take back finds on disk, as values: whether a path holds anything, and the
// digest of the file there (empty when none can be read).
struct FoundOnDisk
{
    std::function<bool(const std::string&)> exists;
    std::function<std::optional<ContentDigest>(const std::string&)> digest;
};

// Plans the take back of a recorded run on what is there now. Decides without touching
// the disk.
TakeBackPlan PlanTakeBack(const RecordedRun& run, const FoundOnDisk& found);

// The plan as the take back writes it down before its first step, and reads it back
// when it was stopped on the way; the steps already done are noted after it.
inline constexpr const char* TakeBackPlanFileName = "taking back.txt";
std::vector<std::vector<std::string>> PlanLines(const TakeBackPlan& plan);
extern const std::string TakeBackPlanFirstLine;
std::vector<std::string> StepDoneLine(std::size_t step);

// What a written plan says: the plan, and how many of its steps were done.
struct WrittenPlan
{
    TakeBackPlan plan;
    // Written to its end before its first step was taken; otherwise nothing was done.
    bool whole = false;
    std::size_t done = 0;
};
std::optional<WrittenPlan> ReadTakeBackPlan(const std::string& text, std::string& why);

} // namespace tarvos
