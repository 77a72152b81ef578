#include "folders/listing_read_ahead.h"

#include "folders/list_files.h"

namespace tarvos {

namespace {

// Two listings at once keep a disk busy; more only wait on it.
constexpr int Threads = 2;

} // namespace

ListingReadAhead::ListingReadAhead(const std::vector<std::string>& folders, const std::string& pattern,
                                   const FileSystem& fileSystem)
    : m_folders(folders)
    , m_pattern(pattern)
    , m_fileSystem(fileSystem)
    , m_listings(folders.size())
{
    for (int i = 0; i < Threads && i < static_cast<int>(folders.size()); ++i)
        m_threads.emplace_back([this] { work(); });
}

ListingReadAhead::~ListingReadAhead()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    for (std::thread& thread : m_threads)
        thread.join();
}

ListingReadAhead::Listing ListingReadAhead::take(std::size_t index)
{
    std::unique_lock lock(m_mutex);
    m_listed.wait(lock, [&] { return m_listings[index].has_value(); });
    Listing listing = std::move(*m_listings[index]);
    m_listings[index].reset();
    return listing;
}

// A folder list names each folder with its trailing separator.
void ListingReadAhead::work()
{
    for (;;) {
        std::size_t index = 0;
        {
            const std::lock_guard lock(m_mutex);
            if (m_stopping || m_next == m_folders.size())
                return;
            index = m_next++;
        }
        const std::string& entry = m_folders[index];
        Listing listing;
        try {
            listing.files = FindFiles(entry.substr(0, entry.size() - 1), m_pattern, m_fileSystem);
        } catch (...) {
            listing.failure = std::current_exception();
        }
        {
            const std::lock_guard lock(m_mutex);
            m_listings[index] = std::move(listing);
        }
        m_listed.notify_all();
    }
}

} // namespace tarvos
