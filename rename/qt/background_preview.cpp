/*
 * Plans a run's preview on a worker thread for each request and posts its answers back to the
 * window's thread. Each answer carries its job's generation and is delivered only while that still
 * equals m_generation, so a newer start or a cancel drops an older job's answers. Jobs are joined
 * only once they have marked themselves done, so cancel never waits; the destructor cancels and
 * joins them all.
 */
#include "rename/qt/background_preview.h"

#include "platform/qt/path_text.h"
#include "rename/run_preview.h"

#include <atomic>
#include <thread>

namespace tarvos {

struct BackgroundPreview::Job
{
    std::atomic<bool> cancelled = false;
    std::atomic<bool> done = false;
    std::thread thread;
};

namespace {

// The item list starts empty in the initializer and is filled one path at a time.
RunRequest PlainRequest(const BackgroundPreview::Request& request)
{
    RunRequest plain{{}, TextToPath(request.prefix), TextToPath(request.countFormat), TextToPath(request.destination)};
    plain.items.reserve(static_cast<std::size_t>(request.items.size()));
    for (const QString& item : request.items)
        plain.items.push_back(TextToPath(item));
    return plain;
}

} // namespace

BackgroundPreview::BackgroundPreview(const FileSystem& fileSystem, QObject* parent)
    : QObject(parent)
    , m_fileSystem(fileSystem)
{
}

BackgroundPreview::~BackgroundPreview()
{
    for (const std::unique_ptr<Job>& job : m_jobs)
        job->cancelled = true;
    for (const std::unique_ptr<Job>& job : m_jobs)
        job->thread.join();
}

void BackgroundPreview::cancel()
{
    for (const std::unique_ptr<Job>& job : m_jobs)
        job->cancelled = true;
    ++m_generation;
    joinEnded();
}

void BackgroundPreview::start(const Request& request)
{
    cancel();
    Job& job = *m_jobs.emplace_back(std::make_unique<Job>());
    // Both cancel and this line raise the generation. A first start makes it 1, then 2, and the
    // job gets 2; a second start makes it 3, then 4, so job 2's queued answers are dropped.
    job.thread = std::thread([this, &job, request, generation = ++m_generation] { work(job, request, generation); });
}

// Runs on the job's thread; what it finds is handed to the window's thread, which drops
// it when a newer request came meanwhile.
void BackgroundPreview::work(Job& job, const Request& request, int generation)
{
    const auto post = [this, generation](auto deliver) {
        QMetaObject::invokeMethod(
            this,
            [this, generation, deliver] {
                if (generation == m_generation)
                    deliver();
            },
            Qt::QueuedConnection);
    };
    const RunRequest plain = PlainRequest(request);
    auto pending = std::make_shared<std::vector<PreviewRow>>(PendingRows(plain));
    post([this, pending] { emit named(pending); });
    auto preview = std::make_shared<RunPreview>(PreviewRun(
        m_fileSystem, plain, [&job] { return job.cancelled.load(); },
        [&](double percent) { post([this, percent] { emit progressed(static_cast<int>(percent)); }); }));
    if (!job.cancelled)
        post([this, preview] { emit finished(preview); });
    // Set last, after every post, so that joinEnded's join waits only for the thread to return.
    job.done = true;
}

void BackgroundPreview::joinEnded()
{
    std::erase_if(m_jobs, [](const std::unique_ptr<Job>& job) {
        if (!job->done)
            return false;
        job->thread.join();
        return true;
    });
}

} // namespace tarvos
