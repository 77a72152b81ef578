#pragma once

#include "common/paced_events.h"
#include "platform/file_system.h"
#include "rename/copy_workers.h"
#include "rename/placing_journal.h"
#include "rename/run_outcome.h"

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

// The copies of one rename run, made in list order, and the guard that no photo is ever
// lost by them. Sources are only read, and no listed photo is replaced while copies
// are being made: a new name that a listed photo holds gets a copy under a visible
// waiting name beside it. When every copy is made, the waiting copies take their new
// names, each only where the photo it replaces is held by another file too; the steps
// of that are written down first, so that a program killed meanwhile is finished later.
// A new name that the destination's listing shows free is copied to on worker threads;
// a taken one is looked at closely once every copy under way is done.
class CopyBatch
{
public:
    // listedSource gives the text of the listed item at a position, from 1 to itemCount;
    // the batch reads the list only once some new name is found taken.
    CopyBatch(const FileSystem& fileSystem, EventPump& pump, int itemCount,
              std::function<std::string(int position)> listedSource);

    // The next item: copies source to target when source is a file and target's folder
    // exists.
    void CopyIfPossible(const std::string& source, const std::string& target);
    // The next item, left without a copy because a step before its copy failed.
    void skip(const std::string& source, const std::string& reason);
    // Gives the waiting copies their names, or takes them back, in list order.
    void finish();

    const std::vector<ItemOutcome>& outcomes() const { return m_outcomes; }

private:
    // A copy that waits beside its new name, which a listed photo holds.
    struct WaitingCopy
    {
        std::string path;
        Fingerprint fingerprint;
        // The listed photo at the new name, and that file's fingerprint.
        FileIdentity heldAtTarget;
        Fingerprint targetFingerprint;
        // It has taken its name in the placing, as planned.
        bool placed = false;
    };

    struct Item
    {
        std::optional<FileIdentity> photo;
        // The file that holds its copy.
        FileIdentity copy;
        std::string target;
        std::unique_ptr<WaitingCopy> waiting;
    };

    // What the run knows of a listed photo that some item copies.
    struct Photo
    {
        // The items whose copies (made, waiting or placed) hold it.
        std::vector<std::size_t> heldBy;
        // Its original file was given another photo's copy.
        bool originalReplaced = false;
        std::string originalPath;
    };

    struct Plan;

    // A destination folder as the run found it: whether it exists, and the names it
    // held or that the run gave, in upper case so that a name in another letter case
    // counts as taken too. Names are kept as hashes: two that meet only make a free
    // name be looked at closely.
    struct Folder
    {
        bool exists = false;
        std::unordered_set<std::size_t> names;
    };

    std::size_t addItem(const std::string& source);
    Folder& folderOf(const std::string& target);
    void noteName(const std::string& path);
    void waitForCopies();
    void takeIn(const std::vector<CopyWorkers::Result>& results, std::vector<std::size_t>& takenMeanwhile);
    void takeIn(const CopyWorkers::Result& result);
    std::optional<std::size_t> copyOwner(const FileIdentity& file);
    bool waits(std::size_t index) const;
    void notePhotosOfCopies();
    void decide(std::size_t index, const std::string& source);
    void copyNow(std::size_t index, const std::string& source, std::optional<std::size_t> replacing);
    void copyToWait(std::size_t index, const std::string& source, const Entry& listedPhoto);
    void setHolds(std::size_t index, bool holds);
    void notCopied(std::size_t index, std::string reason);
    bool isListedPhoto(const FileIdentity& file);

    Plan planPlacing() const;
    void carryOut(const Plan& plan);
    int holders(const FileIdentity& photo) const;
    std::string pathOf(std::size_t index) const;

    std::string reasonFor(const PlatformError& error, const std::string& source) const;
    FileSystem::BetweenChunks pause() const;

    const FileSystem& m_fileSystem;
    EventPump& m_pump;
    // Once every copy is made, the loops over the items and the waiting copies let the
    // window handle its events now and then, as they take seconds for a hundred thousand
    // photos; during the copies the window handles them once for each photo.
    PacedEvents m_betweenItems;
    int m_itemCount;
    std::function<std::string(int)> m_listedSource;
    std::vector<Item> m_items;
    std::vector<ItemOutcome> m_outcomes;
    std::unordered_map<FileIdentity, Photo> m_photos;
    // The copies this run made, by the file that holds each, with the item it belongs
    // to; gathered only once some new name is found taken.
    std::unordered_map<FileIdentity, std::size_t> m_copyOwners;
    bool m_ownersGathered = false;
    std::optional<std::unordered_set<FileIdentity>> m_listedPhotos;
    std::vector<std::size_t> m_waiting;
    std::unordered_map<std::string, Folder> m_folders;
    std::unique_ptr<CopyWorkers> m_workers;
    PlacingJournal m_journal;
};

} // namespace tarvos
