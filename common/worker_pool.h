#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace tarvos {

// What a job sees of its pool while it runs.
class JobContext
{
public:
    JobContext(std::stop_token stop, std::function<void()> partDone);

    // Set once the pool is closed: a long job may end early and say so in its result.
    const std::stop_token& stopToken() const { return m_stop; }
    // Wakes the caller waiting in WorkerPool::waitUntil, which then runs its callback;
    // a long job calls it between its parts.
    void partDone() const;

private:
    std::stop_token m_stop;
    std::function<void()> m_partDone;
};

// Starts a thread that runs body with the thread's stop token; throws std::system_error
// when the system gives no thread, as std::jthread's constructor does.
using ThreadStarter = std::function<std::jthread(std::function<void(std::stop_token)> body)>;
std::jthread StartThread(std::function<void(std::stop_token)> body);

// Runs jobs on threads beside the caller's, in the order they were given, and keeps
// their results until the caller's thread takes them.
//
// Where the system gives fewer threads than asked, the pool works with those it got;
// where it gives none, the caller's own thread runs the queued jobs while it waits in
// waitUntil, so every job still runs and nothing is lost (threads() tells which).
//
// Closing the pool (its destructor) stops it through the threads' stop tokens: jobs not
// yet started are not run, those under way are waited for, and every result not taken
// goes to the abandoned callback, which the owner must give, so that what becomes of
// a run's finished work is always decided by its owner.
//
// A job gives its failure in its result: it must not throw.
template<typename Result>
class WorkerPool
{
public:
    using Job = std::function<Result(const JobContext&)>;
    using Abandoned = std::function<void(std::vector<Result> results)>;

    struct Status
    {
        // Jobs queued or under way.
        std::size_t unfinished = 0;
        // Results finished and not yet taken.
        std::size_t finished = 0;
    };

    WorkerPool(int threads, Abandoned abandoned, const ThreadStarter& start = StartThread)
        : m_abandoned(std::move(abandoned))
    {
        for (int i = 0; i < threads; ++i) {
            try {
                m_threads.push_back(start([this](std::stop_token stop) { work(stop); }));
            } catch (const std::system_error&) {
                // Fewer threads only make the work slower; with none the caller works.
                break;
            }
        }
    }

    // The threads are woken through the pool's own flag rather than a callback on their
    // stop tokens, which MinGW's runtime can leave waiting forever under Wine.
    ~WorkerPool()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
            for (std::jthread& thread : m_threads)
                thread.request_stop();
        }
        m_jobsWaiting.notify_all();
        for (std::jthread& thread : m_threads)
            thread.join();
        if (!m_results.empty())
            m_abandoned(std::exchange(m_results, {}));
    }

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The threads that started; 0 when the caller's thread runs the jobs.
    int threads() const { return static_cast<int>(m_threads.size()); }

    void submit(Job job)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(job));
            ++m_unfinished;
        }
        m_jobsWaiting.notify_one();
    }

    // Queues the job and gives every result finished so far, in one hold of the lock
    // that the workers share, for a caller that queues thousands of short jobs.
    std::vector<Result> submitAndTake(Job job)
    {
        std::vector<Result> finished;
        {
            const std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(job));
            ++m_unfinished;
            finished = std::exchange(m_results, {});
        }
        m_jobsWaiting.notify_one();
        return finished;
    }

    // Every result finished so far, in the order the jobs finished.
    std::vector<Result> take()
    {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_results, {});
    }

    // Waits until done holds for the pool's status, or until no job is left unfinished.
    // Each time jobs reported parts done meanwhile, whileWaiting runs once on the
    // caller's thread, so that a window can handle its events while it waits.
    void waitUntil(const std::function<bool(const Status&)>& done, const std::function<void()>& whileWaiting)
    {
        std::unique_lock lock(m_mutex);
        const auto settled = [&] { return m_unfinished == 0 || done(status()); };
        while (!settled()) {
            if (m_threads.empty()) {
                runHere(lock, whileWaiting);
                continue;
            }
            m_progress.wait(lock, [&] { return settled() || m_partsDone > 0; });
            if (m_partsDone > 0) {
                m_partsDone = 0;
                if (whileWaiting) {
                    lock.unlock();
                    whileWaiting();
                    lock.lock();
                }
            }
        }
    }

private:
    Status status() const { return {m_unfinished, m_results.size()}; }

    void work(std::stop_token stop)
    {
        const JobContext context(stop, [this] {
            {
                const std::lock_guard lock(m_mutex);
                ++m_partsDone;
            }
            m_progress.notify_one();
        });
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_jobsWaiting.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            Result result = job(context);
            lock.lock();
            finish(std::move(result));
        }
    }

    // The caller's thread runs the next job itself; its parts are answered at once.
    void runHere(std::unique_lock<std::mutex>& lock, const std::function<void()>& whileWaiting)
    {
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        Result result = job(JobContext({}, whileWaiting));
        lock.lock();
        finish(std::move(result));
    }

    void finish(Result result)
    {
        m_results.push_back(std::move(result));
        --m_unfinished;
        m_progress.notify_one();
    }

    const Abandoned m_abandoned;
    std::mutex m_mutex;
    std::condition_variable m_jobsWaiting;
    bool m_stopping = false;
    std::condition_variable m_progress;
    std::deque<Job> m_jobs;
    std::vector<Result> m_results;
    std::size_t m_unfinished = 0;
    int m_partsDone = 0;
    std::vector<std::jthread> m_threads;
};

} // namespace tarvos
