/*
 * Checks the queue through which other threads hand functions to the main thread. The test body
 * plays the main thread: it calls runPending while std::thread workers post functions or block in
 * runAndWait and runAndWaitFor. The queue is one shared instance, so each test runs or drops what
 * it queued before it ends. Workers are joined before their plain results are read.
 */
#include "base/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "support/TestSupport.h"

using eng::MainThreadQueue;

class MainThreadQueueTest : public ::testing::Test {
protected:
    void SetUp() override { orbis::test::TestSupport::beginTest(); }
    void TearDown() override { orbis::test::TestSupport::endTest(); }
};

TEST_F(MainThreadQueueTest, RunsInArrivalOrderAndDefersWhatASnapshotPosts) {
    auto& q = MainThreadQueue::instance();
    std::vector<int> order;
    // The first runPending takes the two functions queued when it starts. The push of 3 is posted
    // while that batch runs, so it stays behind as the one pending entry for the second call.
    q.post([&] {
        order.push_back(1);
        q.post([&] { order.push_back(3); });
    });
    q.post([&] { order.push_back(2); });
    EXPECT_EQ(q.runPending(), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(q.pending(), 1u);
    EXPECT_EQ(q.runPending(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(MainThreadQueueTest, KeepsEachThreadsOrderWhenPostedFromManyThreads) {
    auto& q = MainThreadQueue::instance();
    std::vector<std::pair<int, int>> seen;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&q, &seen, t] {
            for (int i = 0; i < 50; ++i) {
                // The vector needs no lock: workers only queue this function, and its body runs in
                // runPending on the test's thread after the joins.
                q.post([&seen, t, i] { seen.emplace_back(t, i); });
            }
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    q.runPending();
    ASSERT_EQ(seen.size(), 200u);
    // Holds the index expected next from each thread. Threads may interleave freely, but the
    // values 0 to 49 of one thread must arrive in sequence.
    int next[4] = {0, 0, 0, 0};
    for (auto& [t, i] : seen) {
        EXPECT_EQ(i, next[t]);
        next[t] = i + 1;
    }
}

// Unbounded, or with a bound that the main thread keeps.
TEST_F(MainThreadQueueTest, RunAndWaitBlocksAWorkerUntilTheMainThreadRunsIt) {
    auto& q = MainThreadQueue::instance();
    EXPECT_TRUE(q.isMainThread());
    const struct {
        const char* what;
        std::function<bool(const std::function<void()>&)> wait;
    } waits[] = {
        {"unbounded",
         [&q](const std::function<void()>& fn) {
             q.runAndWait(fn);
             return true;
         }},
        {"bounded", [&q](const std::function<void()>& fn) { return q.runAndWaitFor(fn, std::chrono::hours(1)); }},
    };
    for (const auto& w : waits) {
        SCOPED_TRACE(w.what);
        std::atomic<bool> ran{false};
        std::atomic<bool> returned{false};
        bool answered = false;
        std::thread worker([&] {
            EXPECT_FALSE(q.isMainThread());
            answered = w.wait([&] { ran = true; });
            returned = true;
        });
        // Spins until the worker has queued its function. Nothing has run it by then, so the
        // worker must still be blocked when returned is checked.
        while (q.pending() == 0) {
            std::this_thread::yield();
        }
        EXPECT_FALSE(returned.load());
        q.runPending();
        worker.join();
        EXPECT_TRUE(ran.load());
        EXPECT_TRUE(returned.load());
        EXPECT_TRUE(answered);
    }
}

TEST_F(MainThreadQueueTest, RunAndWaitOnTheMainThreadRunsAtOnce) {
    bool ran = false;
    MainThreadQueue::instance().runAndWait([&] { ran = true; });
    EXPECT_TRUE(ran);
    // Whatever the bound.
    bool bounded = false;
    // A zero bound would run out at once if the call queued and waited, so a true answer shows
    // that the bound plays no part on this thread.
    EXPECT_TRUE(MainThreadQueue::instance().runAndWaitFor([&] { bounded = true; }, std::chrono::milliseconds(0)));
    EXPECT_TRUE(bounded);
}

// A bounded wait that runs out gives up and says so; the function is then
// dropped, so it never runs after its caller has gone on.
TEST_F(MainThreadQueueTest, ABoundedWaitGivesUpWhenTheMainThreadDoesNotRunItAndDropsIt) {
    auto& q = MainThreadQueue::instance();
    std::atomic<bool> ran{false};
    // Starts as true so that the false checked below can only come from the call.
    bool answered = true;
    // The main thread sits in join and drains nothing, so the function cannot run before the zero
    // bound is over.
    std::thread worker([&] { answered = q.runAndWaitFor([&] { ran = true; }, std::chrono::milliseconds(0)); });
    worker.join();
    EXPECT_FALSE(answered);
    q.runPending();
    EXPECT_FALSE(ran.load());
}
