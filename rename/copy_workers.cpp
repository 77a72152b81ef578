#include "rename/copy_workers.h"

#include <utility>

namespace tarvos {

namespace {

// Two copies overlap the disk's work with the window thread's; more only wait on the disk.
constexpr int Threads = 2;
// The bar runs at most this many photos ahead of the copies.
constexpr std::size_t MostUnderWay = 64;

} // namespace

CopyWorkers::CopyWorkers(const FileSystem& fileSystem)
    : m_fileSystem(fileSystem)
{
    for (int i = 0; i < Threads; ++i)
        m_threads.emplace_back([this] { work(); });
}

CopyWorkers::~CopyWorkers()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_jobsWaiting.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

std::vector<CopyWorkers::Result> CopyWorkers::add(std::size_t item, std::string source, std::string target,
                                                  const std::function<void()>& betweenParts)
{
    std::unique_lock lock(m_mutex);
    waitUntil(lock, [this] { return m_underWay < MostUnderWay; }, betweenParts);
    m_jobs.push_back({item, std::move(source), std::move(target)});
    ++m_underWay;
    std::vector<Result> finished = std::exchange(m_results, {});
    lock.unlock();
    m_jobsWaiting.notify_one();
    return finished;
}

std::vector<CopyWorkers::Result> CopyWorkers::finishAll(const std::function<void()>& betweenParts)
{
    std::unique_lock lock(m_mutex);
    waitUntil(lock, [this] { return m_underWay == 0; }, betweenParts);
    return std::exchange(m_results, {});
}

// Parts of copies finished since the window last handled its events while waiting here
// are answered with one round of event handling, as between the parts of a copy made on
// the window thread.
void CopyWorkers::waitUntil(std::unique_lock<std::mutex>& lock, const std::function<bool()>& done,
                            const std::function<void()>& betweenParts)
{
    while (!done()) {
        m_progress.wait(lock, [&] { return done() || m_partsDone > 0; });
        if (m_partsDone > 0) {
            m_partsDone = 0;
            lock.unlock();
            betweenParts();
            lock.lock();
        }
    }
}

void CopyWorkers::work()
{
    const FileSystem::BetweenChunks partDone = [this] {
        {
            const std::lock_guard lock(m_mutex);
            ++m_partsDone;
        }
        m_progress.notify_one();
    };
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_jobsWaiting.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_stopping)
            return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        Result result{job.item, std::nullopt, nullptr};
        try {
            result.copy = m_fileSystem.copyFile(job.source, job.target, false, partDone);
        } catch (...) {
            result.failure = std::current_exception();
        }
        lock.lock();
        m_results.push_back(std::move(result));
        --m_underWay;
        m_progress.notify_one();
    }
}

} // namespace tarvos
