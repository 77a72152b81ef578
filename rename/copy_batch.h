#pragma once

#include "common/paced_events.h"
#include "platform/file_system.h"
#include "rename/copy_workers.h"
#include "rename/guard_item.h"
#include "rename/guard_planner.h"
#include "rename/placing_journal.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tarvos {

class EventPump;
class PlatformError;
class RunRecord;

// The copies of one rename run, made in list order, and the guard that no photo is ever
// lost by them. Sources are only read, and no listed photo is replaced while copies are
// being made: a new name that a listed photo holds gets a copy under a visible waiting
// name beside it. When every copy is made, the waiting copies take their new names as
// PlanPlacing decides; the steps of that are written down first, so that a program
// killed meanwhile is finished later, and each step checks its files again on the spot.
// A new name that the destination's listing shows free is copied to on worker threads;
// a taken one is decided by DecideTakenName once every copy under way is done. Each
// folder the run changes is locked for the run's length: one run at a time in a folder.
class CopyBatch
{
public:
    // The list as it stands: its item count and the text of the item at a position from 1.
    struct ListedItems
    {
        std::function<int()> count;
        std::function<std::string(int position)> text;
    };

    CopyBatch(const FileSystem& fileSystem, EventPump& pump, ListedItems listed);
    ~CopyBatch();
    CopyBatch(const CopyBatch&) = delete;
    CopyBatch& operator=(const CopyBatch&) = delete;

    // Notes each change in record before it is made, from now on; none when never set.
    void setRecord(RunRecord* record) { m_record = record; }
    // Takes the run's destination folder, finishing what an earlier run left there.
    // Busy when another run holds it, Untrusted when notes there do not prove to be ours.
    Recovery open(const std::string& folder);
    // The next item: copies source to target when source is a file and target's folder
    // exists.
    void CopyIfPossible(const std::string& source, const std::string& target);
    // The next item, left without a copy because a step before its copy failed.
    void skip(const std::string& source, const std::string& reason);
    // Gives the waiting copies their names, or takes them back, in list order.
    void finish();

    const std::vector<GuardItem>& items() const { return m_items; }
    // The items as they ended, once the batch is finished.
    std::vector<GuardItem> takeItems() { return std::move(m_items); }
    // The run's notes that could not be removed at its end (a folder turned read-only).
    const std::vector<std::string>& notesLeft() const { return m_notesLeft; }
    // What the run finished of killed runs in the folders it took, in the order it took them.
    std::vector<Recovery> recoveries() const;

private:
    // A destination folder as the run found it: whether it exists, whether the run may
    // change it, and the names it held or that the run gave, in upper case so that a name
    // in another letter case counts as taken too. Names are kept as hashes: two that meet
    // only make a free name be looked at closely.
    struct Folder
    {
        bool exists = false;
        std::unique_ptr<FileSystem::FolderLock> lock;
        Recovery recovery;
        std::unordered_set<std::size_t> names;
    };

    Folder& folderOf(const std::string& target);
    void take(Folder& folder, const std::string& path, const std::string& target);
    void noteName(const std::string& path);
    std::size_t addItem(const std::string& source);
    void enter(std::size_t index, GuardItem::State state);
    void notCopied(std::size_t index, std::string reason);
    void supersede(std::size_t earlier, std::size_t later);

    void copyToFreeName(std::size_t index);
    void waitForCopies();
    void takeIn(const std::vector<CopyWorkers::Result>& results);
    void decide(std::size_t index);
    bool isListed(const std::string& target, const Entry& entry);
    std::optional<std::size_t> found(const std::unordered_map<FileIdentity, std::size_t>& index,
                                     const FileIdentity& file) const;
    std::optional<std::string> respell(std::size_t index);
    void copyOver(std::size_t index, std::optional<std::size_t> replacing);
    void setAsideThenCopy(std::size_t index);
    std::optional<std::string> setAside(std::size_t index);
    void putBack(std::size_t index);
    void copyToWait(std::size_t index, const Entry& listedPhoto, std::optional<std::size_t> supersedes);
    std::optional<std::string> makeWaitingCopy(std::size_t index);

    void place();
    void recordPlacing(const std::vector<PlacingStep>& steps);
    void notePhotosOfCopies();
    std::vector<PlacingStep> stepsFor(const std::vector<PlacingChoice>& choices);
    void takeBackEverything(const std::string& why);
    void carryOut(const std::vector<PlacingStep>& steps);
    std::string whyStepRefused(const PlacingStep& step) const;

    FileSystem::BetweenChunks pause() const;

    const FileSystem& m_fileSystem;
    EventPump& m_pump;
    // Once every copy is made, the loops over the items let the window handle its events
    // now and then, as they take seconds for a hundred thousand photos; during the copies
    // the window handles them once for each photo.
    PacedEvents m_betweenItems;
    ListedItems m_listed;
    std::vector<GuardItem> m_items;
    // The indexes the decisions need, kept by enter() alone: the file that holds each
    // copy made or waiting, and the listed file each waiting copy is to replace.
    std::unordered_map<FileIdentity, std::size_t> m_copies;
    std::unordered_map<FileIdentity, std::size_t> m_waitingFor;
    // Waiting copies that a later item's copy took the place of, to be taken back.
    std::vector<std::size_t> m_superseded;
    // The listed items' paths and the files they led to, read at the first taken name.
    std::optional<std::unordered_set<std::string>> m_listedPaths;
    std::unordered_set<FileIdentity> m_listedPhotos;
    // Each folder once, however its path is spelled: the run holds one lock on it.
    std::vector<std::unique_ptr<Folder>> m_folders;
    std::unordered_map<std::string, Folder*> m_folderAt;
    std::unordered_map<FileIdentity, Folder*> m_folderWith;
    std::unique_ptr<CopyWorkers> m_workers;
    PlacingJournal m_journal;
    RunRecord* m_record = nullptr;
    std::vector<std::string> m_notesLeft;
};

} // namespace tarvos
