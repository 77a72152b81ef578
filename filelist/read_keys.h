#pragma once

#include "common/worker_pool.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvos {

// Runs on the caller's thread after each batch of keys read, with how many of all are
// read; the window shows it and handles its events there. False gives the reading up.
using ReadingProgress = std::function<bool(std::size_t done, std::size_t total)>;

// Paths read by one job: few enough that progress shows several times a second even
// where each file takes milliseconds, many enough that a job costs little beside them.
inline constexpr std::size_t KeysReadByAJob = 32;

// Reads one key for each path (a date taken, a file's date) on threads beside the
// caller's, one batch of paths a job, while the caller's thread waits here. read runs on
// several threads at once and must not throw. Gives the keys in the order of the paths,
// or nothing when progress gave the reading up: then batches not started are not read,
// those under way stop after their path at hand, and what was read is dropped, so that
// nothing the caller orders by the keys changes.
template<typename Key>
std::optional<std::vector<Key>> ReadKeys(const std::vector<std::string>& paths,
                                         const std::function<Key(const std::string& path)>& read, int threads,
                                         const ReadingProgress& progress, const ThreadStarter& start = StartThread)
{
    struct Batch
    {
        std::size_t first = 0;
        std::vector<Key> keys;
    };
    const auto readBatch = [&](std::size_t first, const JobContext& context) {
        Batch batch {first, {}};
        const std::size_t end = std::min(first + KeysReadByAJob, paths.size());
        batch.keys.reserve(end - first);
        for (std::size_t at = first; at < end && !context.stopToken().stop_requested(); ++at)
            batch.keys.push_back(read(paths[at]));
        return batch;
    };

    WorkerPool<Batch> pool(threads, [](std::vector<Batch>) {}, start);
    for (std::size_t first = 0; first < paths.size(); first += KeysReadByAJob)
        pool.submit([&readBatch, first](const JobContext& context) { return readBatch(first, context); });

    std::vector<Key> keys(paths.size());
    for (std::size_t done = 0; done < paths.size();) {
        pool.waitUntil([](const auto& status) { return status.finished > 0; }, {});
        for (Batch& batch : pool.take()) {
            std::move(batch.keys.begin(), batch.keys.end(), keys.begin() + static_cast<std::ptrdiff_t>(batch.first));
            done += batch.keys.size();
        }
        if (!progress(done, paths.size()))
            return std::nullopt;
    }
    return keys;
}

} // namespace tarvos
