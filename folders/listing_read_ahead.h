#pragma once

#include "platform/file_system.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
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

    ListingReadAhead(std::string pattern, const FileSystem& fileSystem);
    ~ListingReadAhead();
    ListingReadAhead(const ListingReadAhead&) = delete;
    ListingReadAhead& operator=(const ListingReadAhead&) = delete;

    // folder ends in a separator, as the walk's entries do.
    void add(const std::string& folder);
    // The listing of folder: waited for when it was added, else made at once.
    Listing take(const std::string& folder);

private:
    void work();
    Listing list(const std::string& folder) const;

    const std::string m_pattern;
    const FileSystem& m_fileSystem;
    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_listed;
    std::deque<std::string> m_queue;
    // Every folder added, with its listing once made.
    std::unordered_map<std::string, std::optional<Listing>> m_listings;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace tarvos
