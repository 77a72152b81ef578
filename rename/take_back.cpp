/*
 * Takes back the last recorded run while holding locks on the data folder and on each of the run's
 * existing destination folders. The constructor either resumes a whole plan left by a stopped take
 * back, minus the steps noted done, or plans afresh from the run record. Any refusal or error
 * there releases every lock and leaves only a message. carryOut writes the plan under a side name,
 * moves it into place, then performs each step and notes it done; finish builds the message and
 * removes the record and the plan. FinishStoppedTakeBack runs the same path at startup when a plan
 * file is found.
 */
#include "rename/take_back.h"

#include "common/paced_events.h"
#include "folders/path_rules.h"
#include "platform/event_pump.h"
#include "platform/path_parts.h"
#include "platform/platform_error.h"
#include "rename/copy_reason.h"
#include "rename/placing_journal.h"
#include "rename/run_record.h"

#include <algorithm>

namespace tarvos {

namespace {

using Action = TakeBackStep::Action;

// A take back that leaves thousands of files names the first few, so that its message
// stays readable.
constexpr std::size_t NamedFiles = 10;
const std::string BusyText = "Another Tarvos window is renaming photos or taking back a run. Try again when it is done.";
// The plan is written under this name and only then moved onto TakeBackPlanFileName, so a stop
// while writing never leaves a partial plan under the real name.
const std::string NewPlanName = "taking back (new).txt";

} // namespace

TakeBack::TakeBack(const FileSystem& fileSystem, std::string dataFolder)
    : m_fileSystem(fileSystem)
    , m_dataFolder(std::move(dataFolder))
{
    // Each check sets m_refusal and returns, so the lock release after the try covers early exits
    // and thrown errors alike.
    try {
        if (!IsFolder(m_dataFolder, m_fileSystem)) {
            m_refusal = "There is no run to take back.";
            return;
        }
        m_dataLock = m_fileSystem.lockFolder(m_dataFolder);
        if (!m_dataLock) {
            m_refusal = BusyText;
            return;
        }
        const OwnTextFile plan =
            m_fileSystem.readOwnTextFile(InFolder(m_dataFolder, TakeBackPlanFileName), MostRecordBytes);
        // Refused means the file is there but readOwnTextFile would not accept it; a missing plan
        // falls through to planning from the record.
        if (plan.status == OwnTextFile::Status::Refused) {
            m_refusal = "The notes of a stopped take back, " + InFolder(m_dataFolder, TakeBackPlanFileName)
                + ", cannot be used (" + plan.whyRefused + "), so nothing was changed.";
            return;
        }
        if (plan.status == OwnTextFile::Status::Read)
            resumeWrittenPlan(plan.text);
        // When resumeWrittenPlan found a plan cut short while written, it removed that plan and
        // left m_resumed false, so the record is planned from as if no plan existed.
        if (m_refusal.empty() && !m_resumed)
            planFromRecord();
    } catch (const PlatformError& error) {
        m_refusal = "The last run could not be taken back (" + ReasonFor(error, {}) + "), so nothing was changed.";
    }
    // A refused take back holds nothing while its message is read.
    if (!m_refusal.empty()) {
        m_folderLocks.clear();
        m_dataLock.reset();
    }
}

TakeBack::~TakeBack() = default;

void TakeBack::resumeWrittenPlan(const std::string& text)
{
    std::string why;
    std::optional<WrittenPlan> written = ReadTakeBackPlan(text, why);
    if (!written) {
        m_refusal = "The notes of a stopped take back, " + InFolder(m_dataFolder, TakeBackPlanFileName)
            + ", do not prove to be Tarvos's (" + why + "), so nothing was changed. Move the file away to go on.";
        return;
    }
    // whole comes from the closing planned line, which PlanLines writes last.
    if (!written->whole) {
        // Cut short as it was written: no step of it was taken.
        m_fileSystem.removeFile(InFolder(m_dataFolder, TakeBackPlanFileName));
        return;
    }
    m_plan = std::move(written->plan);
    // Drops the steps noted done: a plan of five steps with three did lines keeps steps four and
    // five. The reader rejects a did count above the step count, so the erase stays in range.
    m_plan.steps.erase(m_plan.steps.begin(), m_plan.steps.begin() + static_cast<std::ptrdiff_t>(written->done));
    m_resumed = true;
    // A false result needs no check here, since lockFolders has already set m_refusal.
    lockFolders();
}

void TakeBack::planFromRecord()
{
    const OwnTextFile record = m_fileSystem.readOwnTextFile(InFolder(m_dataFolder, RunRecordFileName), MostRecordBytes);
    if (record.status == OwnTextFile::Status::Missing) {
        m_refusal = "There is no run to take back.";
        return;
    }
    std::string why = record.whyRefused;
    const std::optional<RecordedRun> run =
        record.status == OwnTextFile::Status::Read ? ReadRunRecord(record.text, why) : std::nullopt;
    if (!run) {
        m_refusal = "The record of the last run cannot be used (" + why + "), so nothing was changed.";
        return;
    }
    // The folders are set before planning so they are locked and tidied first, and the planner
    // sees them as they are after tidying.
    m_plan.folders = run->folders;
    if (!lockFolders())
        return;
    const auto exists = [this](const std::string& path) {
        try {
            return m_fileSystem.entry(path).has_value();
        } catch (const PlatformError&) {
            // What cannot be looked at is planned for, and checked again on the spot.
            return true;
        }
    };
    const auto digest = [this](const std::string& path) { return m_fileSystem.contentDigest(path); };
    m_plan = PlanTakeBack(*run, {exists, digest});
    // With no steps the record is removed as well, so RunToTakeBack stops offering this run; the
    // planner's left lines explain why.
    if (m_plan.steps.empty()) {
        m_refusal = "Nothing of the last run into " + m_plan.folders.front() + " is left to take back.";
        for (const std::string& line : m_plan.left)
            m_refusal += "\n" + line;
        m_fileSystem.removeFile(InFolder(m_dataFolder, RunRecordFileName));
    }
}

// No run may change a folder while its last run is taken back; what a killed run left
// there is finished first, as a run into it would.
bool TakeBack::lockFolders()
{
    for (const std::string& folder : m_plan.folders) {
        // A destination folder that no longer exists is neither locked nor tidied, and does not
        // stop the take back.
        if (!IsFolder(folder, m_fileSystem))
            continue;
        std::unique_ptr<FileSystem::FolderLock> lock = m_fileSystem.lockFolder(folder);
        if (!lock) {
            m_refusal = "Another Tarvos window is renaming photos into " + folder
                + ". Take back the last run when it is done.";
            return false;
        }
        m_folderLocks.push_back(std::move(lock));
        // Tidying waits until the lock is held; its texts lead finish's message.
        const Recovery recovery = TidyLockedFolder(folder, m_fileSystem);
        if (recovery.outcome == Recovery::Outcome::Untrusted) {
            m_refusal = UntrustedNotesText(folder, recovery.why);
            return false;
        }
        if (const std::string text = RecoveryText(recovery, RecoveredBy::Run); !text.empty())
            m_recoveries.push_back(text);
    }
    return true;
}

std::string TakeBack::question() const
{
    return "Take back the last run into " + m_plan.folders.front() + "? "
        + Counted(m_plan.copies, "copy", "copies") + " will be removed and "
        + Counted(m_plan.putBack, "replaced file", "replaced files") + " put back.";
}

std::string TakeBack::carryOut(EventPump& pump)
{
    const std::string planPath = InFolder(m_dataFolder, TakeBackPlanFileName);
    const std::string newPlanPath = InFolder(m_dataFolder, NewPlanName);
    std::unique_ptr<ChainedLines> notes;
    try {
        // Written whole beside, then given its name: a plan on disk is always a whole one.
        if (m_fileSystem.entry(newPlanPath))
            m_fileSystem.removeFile(newPlanPath);
        notes = std::make_unique<ChainedLines>(m_fileSystem.createLog(newPlanPath));
        for (const std::vector<std::string>& line : PlanLines(m_plan))
            notes->append(line);
        // The new file is flushed before taking the plan's name, and that name flushed after, so
        // the plan is on disk before any step changes a file.
        m_fileSystem.flushToDisk(newPlanPath);
        m_fileSystem.moveOnto(newPlanPath, planPath);
        m_fileSystem.flushToDisk(planPath);
    } catch (const PlatformError& error) {
        // No step has run yet, so no photo was touched.
        return "The last run could not be taken back: its plan could not be written (" + ReasonFor(error, {})
            + "), so nothing was changed.";
    }
    Tally tally;
    // The window handles its events now and then: a take back of thousands of files takes seconds.
    PacedEvents betweenSteps(pump, std::chrono::milliseconds(10));
    for (std::size_t index = 0; index < m_plan.steps.size(); ++index) {
        betweenSteps.processPendingEvents();
        carryOutStep(index, tally);
        try {
            // did numbers count from one over the plan just written, which after a resume holds
            // only the remaining steps; the reader accepts each did line only as the next number.
            notes->append(StepDoneLine(index + 1));
        } catch (const PlatformError&) {
            // A step found done is passed over when the plan is carried on.
        }
    }
    // Closes the notes before finish removes the plan file they write to.
    notes.reset();
    const std::string message = finish(tally);
    // Locks go only after finish removed the record and plan, so another window taking them finds
    // both gone.
    m_folderLocks.clear();
    m_dataLock.reset();
    return message;
}

// Each step looks at its files again: one found done already (the take back was stopped
// after it) is passed over, one whose files changed is left with a line that says so.
void TakeBack::carryOutStep(std::size_t index, Tally& tally)
{
    const TakeBackStep& step = m_plan.steps[index];
    const auto holds = [this](const std::string& path, const std::optional<ContentDigest>& bytes) {
        return m_fileSystem.contentDigest(path) == bytes;
    };
    try {
        // Looked at once per step; a missing source is how most cases recognise a step done before
        // a stop.
        const bool fromGone = !m_fileSystem.entry(step.from);
        switch (step.action) {
        case Action::MoveAside:
        case Action::MoveIn:
            // Source gone and target holding the planned bytes: this move already happened.
            if (fromGone && holds(step.to, step.bytes))
                return;
            if (fromGone || !holds(step.from, step.bytes)) {
                const std::string& name = step.action == Action::MoveIn ? step.to : step.from;
                tally.left.push_back(name + " was left as it is: the files it needs changed since the run.");
                return;
            }
            if (m_fileSystem.entry(step.to)) {
                if (step.action == Action::MoveIn)
                    giveBack(step, tally);
                else
                    tally.left.push_back(step.from + " was left as it is: " + step.to + " is taken.");
                return;
            }
            m_fileSystem.moveOnto(step.from, step.to);
            // Only MoveIn counts, because the planner counted each fill step toward putBack, and a
            // move aside only makes room.
            tally.putBack += step.action == Action::MoveIn ? 1 : 0;
            return;
        case Action::CopyIn:
            if (holds(step.to, step.bytes))
                return;
            // A failed copy is reported like a changed source or a target name now taken.
            if (!holds(step.from, step.bytes) || m_fileSystem.entry(step.to)
                || !m_fileSystem.copyFile(step.from, step.to, false, [] {})) {
                tally.left.push_back(step.to + " was left as it is: the files it needs changed since the run.");
                return;
            }
            ++tally.putBack;
            return;
        case Action::Remove:
            if (fromGone)
                return;
            // A copy is removed only while its bytes match the keeper's; the message tells a
            // changed copy from a keeper that is gone.
            if (!m_fileSystem.sameContent(step.from, step.keeper)) {
                tally.left.push_back(step.from + " was left: "
                                     + (m_fileSystem.identity(step.keeper) ? "it changed since the run."
                                                                          : "its photo is no longer at " + step.keeper + "."));
                return;
            }
            m_fileSystem.removeFile(step.from);
            ++tally.removed;
            return;
        case Action::Restore:
        case Action::PutBack:
            // Source gone while the name is filled again means this step ran before a stop.
            if (fromGone && m_fileSystem.entry(step.to))
                return;
            if (step.action == Action::Restore) {
                m_fileSystem.restoreFromTrash(step.from, step.to);
            } else {
                if (m_fileSystem.entry(step.to)) {
                    tally.left.push_back("The file that stood at " + step.to + " stays at " + step.from
                                         + ": the name is taken.");
                    return;
                }
                m_fileSystem.moveOnto(step.from, step.to);
            }
            ++tally.putBack;
            return;
        case Action::Respell: {
            // Renames only when both spellings reach one file, so on a case-sensitive file system
            // the step does nothing.
            const std::optional<Entry> now = m_fileSystem.entry(step.from);
            const std::optional<Entry> old = m_fileSystem.entry(step.to);
            // Both spellings reach one file only where the file system ignores letter case.
            if (now && old && now->identity == old->identity)
                m_fileSystem.moveOnto(step.from, step.to);
            return;
        }
        }
    } catch (const PlatformError& error) {
        // Errors name the path the step would change: the source for Remove and MoveAside, the
        // target otherwise.
        const std::string& name = step.action == Action::Remove || step.action == Action::MoveAside ? step.from : step.to;
        tally.left.push_back(name + " was left as it is (" + SystemWords(error) + ").");
    }
}

// A photo moved aside whose own name stays taken goes back to where the run left it.
void TakeBack::giveBack(const TakeBackStep& step, Tally& tally)
{
    // step.keeper is the name the copy bore after the run; the photo goes back there if it is
    // free, and either way it is not counted as put back.
    if (m_fileSystem.entry(step.keeper)) {
        tally.left.push_back(step.to + " does not get its photo back, as another file holds the name; the photo waits as "
                             + step.from + ".");
        return;
    }
    m_fileSystem.moveOnto(step.from, step.keeper);
    tally.left.push_back(step.to + " does not get its photo back, as another file holds the name; the photo stays at "
                         + step.keeper + ".");
}

std::string TakeBack::finish(const Tally& tally)
{
    std::string text;
    for (const std::string& recovery : m_recoveries)
        text += recovery + "\n\n";
    // The counts cover only steps done in this call, so a resumed take back reports what it
    // finished now.
    text += (m_resumed ? "Tarvos was stopped while it took back the last run into " + m_plan.folders.front()
                 + ". It has now finished: "
                       : "The last run into " + m_plan.folders.front() + " is taken back: ")
        + Counted(tally.removed, "copy", "copies") + " removed, " + Counted(tally.putBack, "file", "files")
        + " put back.";
    // The planner's left lines come first, then the steps' ones; with 13 in all, ten are shown,
    // then "... and 3 more."
    std::vector<std::string> left = m_plan.left;
    left.insert(left.end(), tally.left.begin(), tally.left.end());
    for (std::size_t i = 0; i < left.size() && i < NamedFiles; ++i)
        text += "\n" + left[i];
    if (left.size() > NamedFiles)
        text += "\n... and " + std::to_string(left.size() - NamedFiles) + " more.";
    // Taken back once: the record goes first, so that a stop now leaves a plan whose
    // steps are found done.
    for (const char* name : {RunRecordFileName, TakeBackPlanFileName}) {
        // A failed removal is added to the message, and the other file is still tried.
        try {
            if (m_fileSystem.entry(InFolder(m_dataFolder, name)))
                m_fileSystem.removeFile(InFolder(m_dataFolder, name));
        } catch (const PlatformError& error) {
            text += "\n" + InFolder(m_dataFolder, name) + " could not be removed (" + SystemWords(error) + ").";
        }
    }
    return text;
}

bool RunToTakeBack(const FileSystem& fileSystem, const std::string& dataFolder)
{
    try {
        // Either file counts, so a stopped take back is offered even after its record was removed;
        // an error while looking gives false.
        return fileSystem.entry(InFolder(dataFolder, RunRecordFileName))
            || fileSystem.entry(InFolder(dataFolder, TakeBackPlanFileName));
    } catch (const PlatformError&) {
        return false;
    }
}

std::string FinishStoppedTakeBack(const FileSystem& fileSystem, const std::string& dataFolder)
{
    try {
        // Without a plan file nothing was stopped; a run record alone waits until the person asks.
        if (!fileSystem.entry(InFolder(dataFolder, TakeBackPlanFileName)))
            return {};
    } catch (const PlatformError&) {
        return {};
    }
    // When the plan was cut short, the constructor plans from the record without carrying it out,
    // and a refusal from that planning is still returned here.
    TakeBack takeBack(fileSystem, dataFolder);
    if (!takeBack.refusal().empty())
        return takeBack.refusal();
    // A plan cut short as it was written took no step: the take back waits to be asked for.
    if (!takeBack.resumed())
        return {};
    NoEvents noEvents;
    return takeBack.carryOut(noEvents);
}

} // namespace tarvos
