#pragma once

#include "common/worker_pool.h"
#include "platform/file_system.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvos {

// Copies to names known to be free, on threads beside the window's, so that the window
// thread keeps to the steps of each photo while the disk works. Finished copies come
// back in any order, for the window thread to take in. Copies queued and not started
// when the workers are destroyed are not made; see the constructor for those finished.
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
    const FileSystem& m_fileSystem;
    WorkerPool<Result> m_pool;
};

} // namespace tarvos
