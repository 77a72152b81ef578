#include "rename/copy_workers.h"

#include <utility>

namespace tarvos {

namespace {

// Two copies overlap the disk's work with the window thread's; more only wait on the disk.
constexpr int Threads = 2;
// The bar runs at most this many photos ahead of the copies.
constexpr std::size_t MostUnderWay = 64;

} // namespace

// Results not taken when the run is given up belong to copies that are complete under
// their new names, as those taken before; with no run left to count them, they stay.
CopyWorkers::CopyWorkers(const FileSystem& fileSystem)
    : m_fileSystem(fileSystem)
    , m_pool(Threads, [](std::vector<Result>) {})
{
}

std::vector<CopyWorkers::Result> CopyWorkers::add(std::size_t item, std::string source, std::string target,
                                                  const std::function<void()>& betweenParts)
{
    m_pool.waitUntil([](const auto& status) { return status.unfinished < MostUnderWay; }, betweenParts);
    return m_pool.submitAndTake([this, item, source = std::move(source), target = std::move(target)](const JobContext& context) {
        Result result{item, std::nullopt, nullptr};
        try {
            result.copy = m_fileSystem.copyFile(source, target, false, [&] { context.partDone(); });
        } catch (...) {
            result.failure = std::current_exception();
        }
        return result;
    });
}

// Parts of copies finished since the window last handled its events while waiting here
// are answered with one round of event handling, as between the parts of a copy made on
// the window thread.
std::vector<CopyWorkers::Result> CopyWorkers::finishAll(const std::function<void()>& betweenParts)
{
    m_pool.waitUntil([](const auto& status) { return status.unfinished == 0; }, betweenParts);
    return m_pool.take();
}

} // namespace tarvos
