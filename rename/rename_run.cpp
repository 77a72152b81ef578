#include "rename/rename_run.h"

#include "folders/path_rules.h"
#include "platform/error_trap.h"
#include "platform/event_pump.h"
#include "platform/platform_error.h"
#include "rename/copy_batch.h"
#include "rename/naming_rule.h"
#include "rename/rename_run_view.h"

#include <string>
#include <vector>

namespace {

// The list may have been emptied meanwhile, by a second run that ended and cleared the
// busy mark; that is reported as the division it is.
double BarPosition(int number, int currentCount)
{
    if (currentCount == 0)
        throw PlatformError(11, "Division by zero");
    return static_cast<double>(number) / currentCount * 100;
}

// "Done.", followed by what fell short when something did.
std::string DoneMessage(const std::string& shortfall)
{
    return shortfall.empty() ? "Done." : "Done.\n\n" + shortfall;
}

} // namespace

RenameRun::RenameRun(const FileSystem& fileSystem, EventPump& pump, RenameRunView& view)
    : m_fileSystem(fileSystem)
    , m_pump(pump)
    , m_view(view)
{
}

void RenameRun::run(ErrorTrap& trap)
{
    if (trap.test(100, [&] { return m_view.itemCount() == 0; })) {
        trap.step(150, [&] { m_view.showMessage("No files added."); });
        return;
    }
    if (trap.test(102, [&] { return !IsFolder(m_view.destination(), m_fileSystem); })) {
        trap.step(148, [&] { m_view.showMessage("Folder does not exist. Please select another folder."); });
        return;
    }
    trap.step(104, [&] { m_view.setMousePointer(RenameRunView::Hourglass); });

    CopyBatch batch(m_fileSystem, m_pump);
    int count = 0;
    trap.step(106, [&] {
        count = m_view.itemCount();
        noteListedSources(batch, count);
    });
    std::string source;
    std::string newName;
    std::string target;
    for (int number = 1; number <= count; ++number) {
        trap.step(108, [&] { source = m_view.itemText(number); });
        trap.step(110, [&] { m_view.setBarText("Processing: " + FileNamePart(source)); });
        trap.step(112, [&] { m_pump.processPendingEvents(); });
        trap.step(114, [&] { newName = BuildNewName(source, number, m_view.prefix(), m_view.countFormat()); });
        trap.step(130, [&] { target = m_view.destination() + Separator() + newName; });
        trap.step(132, [&] { target = CleanPath(target); });
        trap.step(134, [&] { batch.CopyIfPossible(source, target); });
        trap.step(136, [&] { m_view.setBarPosition(BarPosition(number, m_view.itemCount())); });
    }
    trap.step(134, [&] { batch.finish(); });

    trap.step(144, [&] { m_view.setMousePointer(RenameRunView::DefaultPointer); });
    trap.step(140, [&] { m_view.setBarPosition(0); });
    trap.step(142, [&] { m_view.setBarText("Progress Bar"); });
    trap.step(146, [&] { m_view.showMessage(DoneMessage(batch.shortfall(count))); });
}

void RenameRun::noteListedSources(CopyBatch& batch, int count)
{
    std::vector<std::string> sources;
    sources.reserve(static_cast<std::size_t>(count));
    for (int position = 1; position <= count; ++position)
        sources.push_back(m_view.itemText(position));
    batch.noteListedSources(sources);
}
