/*
 * Carries out one rename run against the view. It checks the list and the folder, then opens the
 * folder through a CopyBatch, which refuses a busy folder or notes it cannot trust. It then starts
 * the record if a record folder was given, copies each item, and reports how the run ended. Every
 * step runs through the ErrorTrap under a number, and a failing step is passed over. A stop
 * request ends the loop after the current item and skips the closing message.
 */
#include "rename/rename_run.h"

#include "common/error_trap.h"
#include "folders/path_rules.h"
#include "platform/event_pump.h"
#include "platform/platform_error.h"
#include "rename/copy_batch.h"
#include "rename/naming_rule.h"
#include "rename/placing_journal.h"
#include "rename/rename_run_view.h"
#include "rename/run_outcome.h"
#include "rename/run_record.h"

#include <memory>

#include <string>

namespace tarvos {

namespace {

// Percent of the list done: item 3 of 12 gives 25. A count of zero throws instead of dividing.
double BarPosition(int number, int currentCount)
{
    if (currentCount == 0)
        throw PlatformError(11, "Division by zero");
    return static_cast<double>(number) / currentCount * 100;
}

} // namespace

RenameRun::RenameRun(const FileSystem& fileSystem, EventPump& pump, RenameRunView& view, std::string recordFolder)
    : m_fileSystem(fileSystem)
    , m_pump(pump)
    , m_view(view)
    , m_recordFolder(std::move(recordFolder))
{
}

RunEnd RenameRun::run(ErrorTrap& trap)
{
    if (trap.test(100, [&] { return m_view.itemCount() == 0; })) {
        trap.step(150, [&] { m_view.showMessage("No files added."); });
        return {RunEnd::Stop::NoFiles, {}};
    }
    if (trap.test(102, [&] { return !IsFolder(m_view.destination(), m_fileSystem); })) {
        trap.step(148, [&] { m_view.showMessage("Folder does not exist. Please select another folder."); });
        return {RunEnd::Stop::NoFolder, {}};
    }
    // Because the record is declared before the batch, it outlives it; the batch is handed only a
    // raw pointer to it.
    std::unique_ptr<RunRecord> record;
    CopyBatch batch(m_fileSystem, m_pump,
                    {[this] { return m_view.itemCount(); }, [this](int position) { return m_view.itemText(position); }});
    RunEnd::Stop refused = RunEnd::Stop::None;
    trap.step(104, [&] {
        // The hourglass goes on only for a folder that was accepted.
        refused = refusedFolder(batch);
        if (refused == RunEnd::Stop::None)
            m_view.setBusy(true);
    });
    if (refused != RunEnd::Stop::None)
        return {refused, {}};
    // The record starts only after the folder is accepted, so a refused run leaves no record.
    if (!m_recordFolder.empty()) {
        record = RunRecord::start(m_fileSystem, m_recordFolder);
        batch.setRecord(record.get());
    }

    int count = 0;
    // The count is read once here, while the bar below divides by the live count.
    trap.step(106, [&] { count = m_view.itemCount(); });
    for (int number = 1; number <= count && !m_view.stopRequested(); ++number) {
        copyItem(trap, batch, number);
        trap.step(136, [&] { m_view.setBarPosition(BarPosition(number, m_view.itemCount())); });
    }
    trap.step(134, [&] { batch.finish(); });
    if (record)
        record->end();
    // A stopped run leaves the bar, the hourglass and the message as they are, since the window is
    // closing.
    if (m_view.stopRequested())
        return {RunEnd::Stop::None, batch.takeItems()};

    trap.step(144, [&] { m_view.setBusy(false); });
    trap.step(140, [&] { m_view.setBarPosition(0); });
    trap.step(142, [&] { m_view.setBarText("Progress Bar"); });
    trap.step(146, [&] {
        std::string message = EndMessage(batch.items(), count, batch.notesLeft(), batch.recoveries());
        if (record && !record->failure().empty())
            message += "\n\nThis run cannot be taken back: " + record->failure() + ".";
        m_view.showMessage(message);
    });
    return {RunEnd::Stop::None, batch.takeItems()};
}

// A step that fails for an item costs that item its copy: nothing is copied under its
// number from a path, name or target that was not made for it.
void RenameRun::copyItem(ErrorTrap& trap, CopyBatch& batch, int number)
{
    std::string source;
    std::string newName;
    std::string target;
    int failedStep = 0;
    // Only the steps that make source, name and target count here. The first of them to fail is
    // the number named in the skip reason; the bar text and event pumping may fail without costing
    // the copy.
    const auto itemStep = [&](int step, const std::function<void()>& statement) {
        if (!trap.step(step, statement) && failedStep == 0)
            failedStep = step;
    };
    itemStep(108, [&] { source = m_view.itemText(number); });
    trap.step(110, [&] { m_view.setBarText("Processing: " + FileNamePart(source)); });
    // Pumping events for each item keeps the window answering and lets a close show up as
    // stopRequested.
    trap.step(112, [&] { m_pump.processPendingEvents(); });
    itemStep(114, [&] { newName = BuildNewName(source, number, m_view.prefix(), m_view.countFormat()); });
    itemStep(130, [&] { target = m_view.destination() + Separator() + newName; });
    itemStep(132, [&] { target = CleanPath(target); });
    if (failedStep != 0)
        batch.skip(source.empty() ? "Item " + std::to_string(number) : source,
                   "it got no copy after the error at line " + std::to_string(failedStep));
    else
        trap.step(134, [&] { batch.CopyIfPossible(source, target); });
}

// One run at a time in a folder: a run that another window holds there, or notes that
// do not prove to be ours, stop this one before it changes anything. What a run killed
// there left is finished first.
RunEnd::Stop RenameRun::refusedFolder(CopyBatch& batch)
{
    const std::string folder = m_view.destination();
    // Opening also finishes what a killed run left in the folder, before the outcome is read.
    const Recovery recovery = batch.open(folder);
    if (recovery.outcome == Recovery::Outcome::Busy) {
        m_view.showMessage("Another Tarvos window is renaming photos into " + folder + ". Start again when it is done.");
        return RunEnd::Stop::FolderBusy;
    }
    if (recovery.outcome == Recovery::Outcome::Untrusted) {
        m_view.showMessage(UntrustedNotesText(folder, recovery.why));
        return RunEnd::Stop::FolderUntrusted;
    }
    return RunEnd::Stop::None;
}

} // namespace tarvos
