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
{
    for (int i = 0; i < Threads; ++i)
        m_threads.emplace_back([this] { work(); });
}

ListingReadAhead::~ListingReadAhead()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_queued.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void ListingReadAhead::add(const std::string& folder)
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_listings.try_emplace(folder).second)
            return;
        m_queue.push_back(folder);
    }
    m_queued.notify_one();
}

ListingReadAhead::Listing ListingReadAhead::take(const std::string& folder)
{
    std::unique_lock lock(m_mutex);
    const auto found = m_listings.find(folder);
    if (found == m_listings.end()) {
        lock.unlock();
        return list(folder);
    }
    m_listed.wait(lock, [&] { return found->second.has_value(); });
    Listing listing = std::move(*found->second);
    m_listings.erase(found);
    return listing;
}

void ListingReadAhead::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_queued.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping)
            return;
        const std::string folder = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        Listing listing = list(folder);
        lock.lock();
        if (const auto found = m_listings.find(folder); found != m_listings.end())
            found->second = std::move(listing);
        m_listed.notify_all();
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
