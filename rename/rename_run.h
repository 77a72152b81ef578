#pragma once

#include <string>

namespace tarvos {

class CopyBatch;
class ErrorTrap;
class EventPump;
class FileSystem;
class RenameRunView;

// The run of "Start Renaming Images": a copy of every listed file, in list order, in
// the destination folder under its new name. Each step carries the number that the
// error report names when it fails; the run then goes on with the next step, but an
// item whose path, name or target could not be made gets no copy.
class RenameRun
{
public:
    RenameRun(const FileSystem& fileSystem, EventPump& pump, RenameRunView& view);

    void run(ErrorTrap& trap);

private:
    void copyItem(ErrorTrap& trap, CopyBatch& batch, int number);
    bool refusedFolder(CopyBatch& batch);

    const FileSystem& m_fileSystem;
    EventPump& m_pump;
    RenameRunView& m_view;
};

} // namespace tarvos
