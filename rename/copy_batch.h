#pragma once

#include "platform/file_system.h"

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class EventPump;

// The copies of one rename run, made in list order. A copy replaces what its target
// held, except where that is a listed photo whose content would then exist nowhere:
// a photo still to be copied is only replaced once its copy is made (the earlier
// copy waits under a temporary name), and one without any copy is never replaced.
// The batch remembers what became of every item, for the end-of-run message.
class CopyBatch
{
public:
    CopyBatch(const FileSystem& fileSystem, EventPump& pump);

    // Every source of the run is noted, in list order, before the first copy.
    void noteListedSources(const std::vector<std::string>& sources);

    // Copies source to target when source is a file and target's folder exists.
    void CopyIfPossible(const std::string& source, const std::string& target);
    // Gives the copies that had to wait their names, in list order.
    void finish();

    // Empty when every one of itemCount items got its copy; otherwise how many did, and
    // which did not and why.
    std::string shortfall(int itemCount) const;

private:
    enum class State { Copied, InPlace, Waiting, NotCopied, Replaced };
    enum class Replacing { Now, Later, Never };

    struct Item
    {
        std::string source;
        std::string target;
        std::optional<FileIdentity> sourceIdentity;
        std::optional<FileIdentity> copyIdentity;
        std::string temporary;
        State state = State::NotCopied;
        std::string reason;
        std::size_t replacedBy = 0;
    };

    void CopyWithOverwrite(std::size_t index);
    void copyNow(std::size_t index, const std::optional<FileIdentity>& replaced);
    void copyToWait(std::size_t index);
    void giveWaitingCopyItsName(std::size_t index);
    void dropWaitingCopy(std::size_t index, const std::string& reason);
    bool removeWaitingCopy(std::size_t index);

    Replacing mayReplace(const std::optional<FileIdentity>& existing, bool laterItemsToCome) const;
    bool survivesWithout(const Item& item) const;
    int liveCopies(const FileIdentity& source) const;
    void becameCopy(std::size_t index, const FileIdentity& copy);
    void noteReplaced(const std::optional<FileIdentity>& existing, std::size_t by);
    void notCopied(std::size_t index, std::string reason);
    std::string reasonFor(const std::exception& error, const std::string& source) const;
    std::string takenReason(const std::string& target) const;
    FileSystem::BetweenChunks pause() const;

    struct NotedSource
    {
        std::string path;
        std::optional<FileIdentity> identity;
    };

    std::optional<FileIdentity> sourceIdentity(const std::string& source) const;

    const FileSystem& m_fileSystem;
    EventPump& m_pump;
    std::vector<NotedSource> m_noted;
    std::vector<Item> m_items;
    std::unordered_set<FileIdentity> m_listedSources;
    std::unordered_map<FileIdentity, int> m_sourcesToCome;
    std::unordered_map<FileIdentity, int> m_liveCopies;
    std::unordered_map<FileIdentity, std::size_t> m_copyOwners;
    std::unordered_set<FileIdentity> m_replacedOriginals;
};
