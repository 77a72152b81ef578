#include "folders/listing_read_ahead.h"

#include "folders/list_files.h"

namespace tarvos {

namespace {

// Two listings at once keep a disk busy; more only wait on it.
constexpr int Threads = 2;

} // namespace

ListingReadAhead::ListingReadAhead(std::string pattern, const FileSystem& fileSystem)
    : m_pattern(std::move(pattern))
    , m_fileSystem(fileSystem)
    , m_pool(Threads, [](std::vector<std::pair<std::string, Listing>>) {})
{
}

void ListingReadAhead::add(const std::string& folder)
{
    if (!m_listings.try_emplace(folder).second)
        return;
    m_pool.submit([this, folder](const JobContext&) { return std::pair(folder, list(folder)); });
}

// The listings finished meanwhile are filed as they come, until the one asked for is among them.
ListingReadAhead::Listing ListingReadAhead::take(const std::string& folder)
{
    if (!m_listings.contains(folder))
        return list(folder);
    for (;;) {
        for (auto& [listed, listing] : m_pool.take())
            m_listings[listed] = std::move(listing);
        if (const auto found = m_listings.find(folder); found->second) {
            Listing listing = std::move(*found->second);
            m_listings.erase(found);
            return listing;
        }
        m_pool.waitUntil([](const auto& status) { return status.finished > 0; }, {});
    }
}

ListingReadAhead::Listing ListingReadAhead::list(const std::string& folder) const
{
    Listing listing;
    try {
        listing.files = FindFiles(folder.substr(0, folder.size() - 1), m_pattern, m_fileSystem);
    } catch (...) {
        listing.failure = std::current_exception();
    }
    return listing;
}

} // namespace tarvos
