#pragma once

#include "platform/file_system.h"
#include "rename/take_back_plan.h"

#include <memory>
#include <string>
#include <vector>

namespace tarvos {

class EventPump;

// Takes back the last run: each of its destination folders gets back what it held
// before, as far as the files are still as the run left them. Copies go only where
// their photo's bytes are elsewhere, files come back from the trash or from beside
// their names only to a free name, and a file the run did not make is never removed.
// The plan is written down before its first step, and each step done is noted, so that
// a take back stopped on the way is finished by the program's next start.
class TakeBack
{
public:
    // Reads the record of the last run in dataFolder, takes the locks of the data folder
    // and of the run's folders, and plans on what is there now. A take back that was
    // stopped is carried on from where it stopped.
    TakeBack(const FileSystem& fileSystem, std::string dataFolder);
    ~TakeBack();
    TakeBack(const TakeBack&) = delete;
    TakeBack& operator=(const TakeBack&) = delete;

    // Whether it carries on a take back that was stopped on its way.
    bool resumed() const { return m_resumed; }
    // Why there is nothing to take back, as the message to show; empty when there is.
    const std::string& refusal() const { return m_refusal; }
    // "Take back the last run into <folder>? ..."
    std::string question() const;
    // Carries out the plan; gives the message that says what came of it.
    std::string carryOut(EventPump& pump);

private:
    struct Tally
    {
        std::size_t removed = 0;
        std::size_t putBack = 0;
        std::vector<std::string> left;
    };

    void resumeWrittenPlan(const std::string& text);
    void planFromRecord();
    bool lockFolders();
    void carryOutStep(std::size_t index, Tally& tally);
    void giveBack(const TakeBackStep& step, Tally& tally);
    std::string finish(const Tally& tally);

    const FileSystem& m_fileSystem;
    std::string m_dataFolder;
    std::unique_ptr<FileSystem::FolderLock> m_dataLock;
    std::vector<std::unique_ptr<FileSystem::FolderLock>> m_folderLocks;
    TakeBackPlan m_plan;
    bool m_resumed = false;
    std::vector<std::string> m_recoveries;
    std::string m_refusal;
};

// Whether dataFolder holds the record of a run to take back, or a take back to finish.
bool RunToTakeBack(const FileSystem& fileSystem, const std::string& dataFolder);

// At the program's start: finishes a take back that was stopped on its way, and gives
// what to tell the person; empty when there was none.
std::string FinishStoppedTakeBack(const FileSystem& fileSystem, const std::string& dataFolder);

} // namespace tarvos
