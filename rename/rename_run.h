#pragma once

#include "rename/guard_item.h"

#include <string>
#include <vector>

namespace tarvos {

class CopyBatch;
class ErrorTrap;
class EventPump;
class FileSystem;
class RenameRunView;

// How a run ended: the check that stopped it before its first item, or the items as
// the run left them.
struct RunEnd
{
    enum class Stop { None, NoFiles, NoFolder, FolderBusy, FolderUntrusted };
    Stop stop = Stop::None;
    std::vector<GuardItem> items;
};

// The run of "Start Renaming Images": a copy of every listed file, in list order, in
// the destination folder under its new name. Each step carries the number that the
// error report names when it fails; the run then goes on with the next step, but an
// item whose path, name or target could not be made gets no copy.
class RenameRun
{
public:
    // With a record folder, each change is noted there first, so that the run can be
    // taken back.
    RenameRun(const FileSystem& fileSystem, EventPump& pump, RenameRunView& view, std::string recordFolder = {});

    RunEnd run(ErrorTrap& trap);

private:
    void copyItem(ErrorTrap& trap, CopyBatch& batch, int number);
    RunEnd::Stop refusedFolder(CopyBatch& batch);

    const FileSystem& m_fileSystem;
    EventPump& m_pump;
    RenameRunView& m_view;
    std::string m_recordFolder;
};

} // namespace tarvos
