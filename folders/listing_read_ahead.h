#pragma once

#include "common/worker_pool.h"
#include "platform/file_system.h"

#include <exception>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tarvos {

// Lists the files of folders on threads beside the caller's, as soon as they are
// named: a walk names each folder it finds, and its files are listed while the walk goes
// on; the caller then takes the listings in its own order.
class ListingReadAhead
{
public:
    // The files of one folder, or why they could not be listed.
    struct Listing
    {
        std::vector<FoundFile> files;
        std::exception_ptr failure;
    };

    // Listings not taken when it is destroyed are left unread: they are only names.
    ListingReadAhead(std::string pattern, const FileSystem& fileSystem);
    ListingReadAhead(const ListingReadAhead&) = delete;
    ListingReadAhead& operator=(const ListingReadAhead&) = delete;

    // folder ends in a separator, as the walk's entries do.
    void add(const std::string& folder);
    // The listing of folder: waited for when it was added, else made at once.
    Listing take(const std::string& folder);

private:
    Listing list(const std::string& folder) const;

    const std::string m_pattern;
    const FileSystem& m_fileSystem;
    WorkerPool<std::pair<std::string, Listing>> m_pool;
    // Every folder added and not yet taken, with its listing once the pool gave it; only
    // the caller's thread uses it.
    std::unordered_map<std::string, std::optional<Listing>> m_listings;
};

} // namespace tarvos
