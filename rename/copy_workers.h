#pragma once

#include "platform/file_system.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tarvos {

// Copies to names known to be free, on threads beside the window's, so that the window
// thread keeps to the steps of each photo while the disk works. Finished copies come
// back in any order, for the window thread to take in.
class CopyWorkers
{
public:
    struct Result
    {
        std::size_t item = 0;
        // Empty when the name was taken meanwhile, or when the copy failed.
        std::optional<FileIdentity> copy;
        std::exception_ptr failure;
    };

    explicit CopyWorkers(const FileSystem& fileSystem);
    ~CopyWorkers();
    CopyWorkers(const CopyWorkers&) = delete;
    CopyWorkers& operator=(const CopyWorkers&) = delete;

    // Queues a copy of source to the free name target, and gives the results finished
    // so far. While too many are under way it waits, and runs betweenParts once for each
    // part of a long copy finished meanwhile, as a copy on the window thread would.
    std::vector<Result> add(std::size_t item, std::string source, std::string target,
                            const std::function<void()>& betweenParts);
    // Waits for every queued copy in the same way, and gives every result not yet given.
    std::vector<Result> finishAll(const std::function<void()>& betweenParts);

private:
    struct Job
    {
        std::size_t item;
        std::string source;
        std::string target;
    };

    void work();
    void waitUntil(std::unique_lock<std::mutex>& lock, const std::function<bool()>& done,
                   const std::function<void()>& betweenParts);

    const FileSystem& m_fileSystem;
    std::mutex m_mutex;
    std::condition_variable m_jobsWaiting;
    std::condition_variable m_progress;
    std::deque<Job> m_jobs;
    std::vector<Result> m_results;
    std::size_t m_underWay = 0;
    int m_partsDone = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace tarvos
