#include "common/worker_pool.h"
#include "support/named_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

// Starts threads until the given number of starts, then fails as a system out of
// threads does.
ThreadStarter StartingOnly(int starts)
{
    return [left = std::make_shared<int>(starts)](std::function<void(std::stop_token)> body) {
        if ((*left)-- <= 0)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return StartThread(std::move(body));
    };
}

// A one-time signal between threads. Waiting spins rather than sleeping on an atomic
// wait, which the MinGW runtime can leave waiting forever under Wine.
class Signal
{
public:
    void give() { m_given = true; }
    void wait() const
    {
        while (!m_given)
            std::this_thread::yield();
    }

private:
    std::atomic<bool> m_given = false;
};

struct StartCase
{
    const char* name;
    int asked;
    int systemGives;
    int started;
};

const StartCase StartCases[] = {
    {"EveryThreadStarts", 2, 2, 2},
    {"TheSecondStartFails", 2, 1, 1},
    {"NoThreadStarts", 2, 0, 0},
};

class WorkerPoolStart : public ::testing::TestWithParam<StartCase>
{
};

TEST_P(WorkerPoolStart, EveryJobRunsOnceAndItsResultIsGivenOnce)
{
    const StartCase& c = GetParam();
    WorkerPool<int> pool(c.asked, [](std::vector<int>) { FAIL() << "a result was left behind"; },
                         StartingOnly(c.systemGives));
    ASSERT_EQ(pool.threads(), c.started);

    for (int job = 0; job < 50; ++job)
        pool.submit([job](const JobContext&) { return job; });
    pool.waitUntil([](const auto& status) { return status.unfinished == 0; }, [] {});
    std::vector<int> results = pool.take();
    std::sort(results.begin(), results.end());

    std::vector<int> expected(50);
    for (int job = 0; job < 50; ++job)
        expected[job] = job;
    EXPECT_EQ(results, expected);
    EXPECT_TRUE(pool.take().empty());
}

// Without threads the caller's own thread runs the jobs, where it waits; with them it
// never does.
TEST_P(WorkerPoolStart, TheCallersThreadRunsJobsOnlyWhenNoThreadStarted)
{
    const StartCase& c = GetParam();
    WorkerPool<std::thread::id> pool(c.asked, [](std::vector<std::thread::id>) {}, StartingOnly(c.systemGives));
    for (int job = 0; job < 10; ++job)
        pool.submit([](const JobContext&) { return std::this_thread::get_id(); });
    pool.waitUntil([](const auto& status) { return status.unfinished == 0; }, [] {});

    const std::vector<std::thread::id> ranOn = pool.take();
    ASSERT_EQ(ranOn.size(), 10u);
    const auto onCaller = std::count(ranOn.begin(), ranOn.end(), std::this_thread::get_id());
    EXPECT_EQ(onCaller, c.started == 0 ? 10 : 0);
}

// A job reports a part done and goes on only once the caller has answered it; a caller
// that slept through the report would never finish waiting.
TEST_P(WorkerPoolStart, APartDoneIsAnsweredByTheWaitingCaller)
{
    const StartCase& c = GetParam();
    WorkerPool<int> pool(c.asked, [](std::vector<int>) {}, StartingOnly(c.systemGives));
    Signal answered;
    pool.submit([&](const JobContext& context) {
        context.partDone();
        answered.wait();
        return 1;
    });
    int answers = 0;
    pool.waitUntil([](const auto& status) { return status.unfinished == 0; }, [&] {
        if (answers++ == 0)
            answered.give();
    });

    EXPECT_EQ(answers, 1);
    EXPECT_EQ(pool.take(), std::vector<int>{1});
}

// The wait ends once nothing is left to finish, even where its condition cannot hold.
TEST_P(WorkerPoolStart, AWaitEndsWhenNoJobIsLeft)
{
    const StartCase& c = GetParam();
    WorkerPool<int> pool(c.asked, [](std::vector<int>) {}, StartingOnly(c.systemGives));
    pool.submit([](const JobContext&) { return 7; });
    pool.waitUntil([](const auto& status) { return status.finished > 5; }, [] {});
    EXPECT_EQ(pool.take(), std::vector<int>{7});
}

INSTANTIATE_NAMED_CASES(Starts, WorkerPoolStart, StartCases);

// Closing the pool: the job under way is stopped through its token and waited for, the
// job not started never runs, and every result not taken is handed over.
TEST(WorkerPool, ClosingHandsOverEveryResultNotTaken)
{
    std::vector<int> abandoned;
    Signal secondStarted;
    std::atomic<bool> thirdRan = false;
    auto pool = std::make_unique<WorkerPool<int>>(1, [&](std::vector<int> results) { abandoned = std::move(results); });
    ASSERT_EQ(pool->threads(), 1);

    pool->submit([](const JobContext&) { return 1; });
    pool->submit([&](const JobContext& context) {
        secondStarted.give();
        while (!context.stopToken().stop_requested())
            std::this_thread::yield();
        return 2;
    });
    pool->submit([&](const JobContext&) {
        thirdRan = true;
        return 3;
    });
    secondStarted.wait();
    pool.reset();

    EXPECT_EQ(abandoned, (std::vector<int>{1, 2}));
    EXPECT_FALSE(thirdRan);
}

TEST(WorkerPool, ClosingWithoutThreadsHandsOverWhatTheCallerFinished)
{
    std::vector<int> abandoned;
    bool secondRan = false;
    {
        WorkerPool<int> pool(2, [&](std::vector<int> results) { abandoned = std::move(results); }, StartingOnly(0));
        pool.submit([](const JobContext&) { return 1; });
        pool.waitUntil([](const auto& status) { return status.finished == 1; }, [] {});
        pool.submit([&](const JobContext&) {
            secondRan = true;
            return 2;
        });
    }
    EXPECT_EQ(abandoned, std::vector<int>{1});
    EXPECT_FALSE(secondRan);
}

TEST(WorkerPool, ClosingWithEveryResultTakenHandsOverNothing)
{
    bool handedOver = false;
    {
        WorkerPool<int> pool(2, [&](std::vector<int>) { handedOver = true; });
        pool.submit([](const JobContext&) { return 1; });
        pool.waitUntil([](const auto& status) { return status.unfinished == 0; }, [] {});
        EXPECT_EQ(pool.take(), std::vector<int>{1});
    }
    EXPECT_FALSE(handedOver);
}

} // namespace

namespace {

TEST(WorkerPool, AJobQueuedHandsOverWhatFinishedBefore)
{
    std::vector<int> abandoned;
    WorkerPool<int> pool(1, [&](std::vector<int> results) { abandoned = std::move(results); }, StartingOnly(0));
    EXPECT_TRUE(pool.submitAndTake([](const JobContext&) { return 1; }).empty());
    pool.waitUntil([](const auto& status) { return status.finished == 1; }, [] {});
    EXPECT_EQ(pool.submitAndTake([](const JobContext&) { return 2; }), std::vector<int>{1});
    pool.waitUntil([](const auto& status) { return status.unfinished == 0; }, [] {});
    EXPECT_EQ(pool.take(), std::vector<int>{2});
    EXPECT_TRUE(abandoned.empty());
}

} // namespace
