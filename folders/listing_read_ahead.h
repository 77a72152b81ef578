#pragma once

#include "platform/file_system.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tarvos {

// Lists the files of many folders on threads beside the caller's, which takes the
// listings in the folders' own order: the disk works ahead while the caller goes
// through what is listed already.
class ListingReadAhead
{
public:
    // The files of one folder, or why they could not be listed.
    struct Listing
    {
        std::vector<FoundFile> files;
        std::exception_ptr failure;
    };

    ListingReadAhead(const std::vector<std::string>& folders, const std::string& pattern,
                     const FileSystem& fileSystem);
    ~ListingReadAhead();
    ListingReadAhead(const ListingReadAhead&) = delete;
    ListingReadAhead& operator=(const ListingReadAhead&) = delete;

    // Waits for the listing of the folder at index, then hands it over.
    Listing take(std::size_t index);

private:
    void work();

    const std::vector<std::string>& m_folders;
    const std::string m_pattern;
    const FileSystem& m_fileSystem;
    std::mutex m_mutex;
    std::condition_variable m_listed;
    std::vector<std::optional<Listing>> m_listings;
    std::size_t m_next = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace tarvos
