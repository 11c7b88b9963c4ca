#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "CoreFixture.h"
#include "core/Node.h"

namespace eng {
namespace {

using SchedulerTest = CoreFixture;

// A non-node target whose member function is the timer.
class Ticker : public Ref {
public:
    Ticker() = default;
    void tick(float dt) {
        ++calls;
        lastDt = dt;
        times.push_back(Director::getInstance()->getTotalTime());
    }
    int calls = 0;
    float lastDt = 0.0f;
    std::vector<double> times;
};

struct TimerCase {
    const char* name;
    float interval;
    unsigned int repeat;
    float delay;
    float dt;
    int frames;
    std::vector<double> expectedTimes;
};

TEST_F(SchedulerTest, TimerCallTimesFollowIntervalRepeatAndDelay) {
    const double f = 1.0 / 60.0;
    const TimerCase cases[] = {
        {"repeat 2 gives three calls", 0.1f, 2, 0.0f, 0.1f, 10, {0.1, 0.2, 0.3}},
        {"delay first, then interval", 0.2f, Scheduler::REPEAT_FOREVER, 0.1f, 0.1f, 6, {0.1, 0.3, 0.5}},
        {"delay 0 waits one interval", 0.5f, 0, 0.0f, 0.25f, 8, {0.5}},
        {"interval 0 fires every frame", 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, float(f), 3, {f, 2 * f, 3 * f}},
        {"catch-up in a long frame", 0.016f, 4, 0.0f, 0.05f, 2, {0.05, 0.05, 0.05, 0.1, 0.1}},
        {"six 60 Hz frames reach 0.1", 0.1f, 0, 0.0f, float(f), 6, {6 * f}},
        {"once after a delay", 0.0f, 0, 1.0f, 0.25f, 8, {1.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ticker ticker;
        scheduler()->schedule(ENG_SCHEDULE_SELECTOR(Ticker::tick), &ticker, c.interval, c.repeat, c.delay, false);
        const double start = director->getTotalTime();
        director->runFrames(c.frames, c.dt);
        ASSERT_EQ(ticker.times.size(), c.expectedTimes.size());
        for (size_t i = 0; i < c.expectedTimes.size(); ++i) {
            EXPECT_NEAR(ticker.times[i] - start, c.expectedTimes[i], 1e-5) << "call " << i;
        }
        EXPECT_EQ(scheduler()->isScheduled(ENG_SCHEDULE_SELECTOR(Ticker::tick), &ticker),
                  c.repeat == Scheduler::REPEAT_FOREVER);
        scheduler()->unscheduleAllForTarget(&ticker);
    }
}

TEST_F(SchedulerTest, ReschedulingAKeyKeepsOneTimerWithTheNewSettings) {
    Ticker ticker;
    const SEL_SCHEDULE sel = ENG_SCHEDULE_SELECTOR(Ticker::tick);
    scheduler()->schedule(sel, &ticker, 0.1f, false);
    scheduler()->schedule(sel, &ticker, 0.1f, false);
    EXPECT_EQ(scheduler()->timerCount(), 1u);
    director->runFrames(5, 0.1f);
    EXPECT_EQ(ticker.calls, 5);
    scheduler()->schedule(sel, &ticker, 1.0f, 0, 0.0f, false);
    EXPECT_EQ(scheduler()->timerCount(), 1u);
    director->runFrames(20, 0.1f);
    EXPECT_EQ(ticker.calls, 6);
    EXPECT_FALSE(scheduler()->isScheduled(sel, &ticker));

    int lambdaCalls = 0;
    for (int i = 0; i < 3; ++i) {
        scheduler()->schedule([&lambdaCalls](float) { ++lambdaCalls; }, &ticker, 0.1f, false, "count");
    }
    director->runFrames(2, 0.1f);
    EXPECT_EQ(lambdaCalls, 2);
    scheduler()->unscheduleAllForTarget(&ticker);
}

TEST_F(SchedulerTest, ATimerRescheduledDuringAFrameCountsFromTheNextLikeANewOne) {
    Ticker target;
    std::vector<std::string> calls;
    auto record = [&calls, this](const char* name) {
        return [&calls, this, name](float) {
            calls.push_back(std::string(name) + "@" + std::to_string(director->getTotalFrames()));
        };
    };
    int frames = 0;
    scheduler()->schedule(
        [&, this](float) {
            if (++frames == 2) {
                scheduler()->schedule(record("rescheduled"), &target, 0.1f, 0, 0.0f, false, "b");
                scheduler()->schedule(record("new"), &target, 0.1f, 0, 0.0f, false, "c");
            }
        },
        &target, 0.0f, false, "a");
    scheduler()->schedule(record("original"), &target, 10.0f, false, "b");
    director->runFrames(4, 0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"rescheduled@3", "new@3"}));
    scheduler()->unscheduleAllForTarget(&target);
}

TEST_F(SchedulerTest, UnschedulingInsideTheCallbackStopsAtOnce) {
    const struct {
        const char* name;
        bool allForTarget;
    } cases[] = {{"unschedule the key", false}, {"unschedule all for the target", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        int other = 0;
        Ticker target;
        scheduler()->schedule(
            [&, this](float) {
                ++calls;
                if (c.allForTarget) {
                    scheduler()->unscheduleAllForTarget(&target);
                } else {
                    scheduler()->unschedule("self", &target);
                }
            },
            &target, 0.01f, false, "self");
        scheduler()->schedule([&other](float) { ++other; }, &target, 0.0f, false, "later");
        // A long frame would make several catch-up calls.
        director->runFrames(3, 0.1f);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(other, c.allForTarget ? 0 : 3);
        scheduler()->unscheduleAllForTarget(&target);
    }
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenRegistration) {
    std::vector<std::string> order;
    Ticker a, b, c;
    scheduler()->scheduleUpdateCallback([&](float) { order.push_back("a"); }, &a, 0, false);
    scheduler()->scheduleUpdateCallback([&](float) { order.push_back("b"); }, &b, -5, false);
    scheduler()->scheduleUpdateCallback([&](float) { order.push_back("c"); }, &c, 0, false);
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c"}));
    scheduler()->unscheduleAllForTarget(&a);
    scheduler()->unscheduleAllForTarget(&b);
    scheduler()->unscheduleAllForTarget(&c);
}

class Counter : public Node {
public:
    static Counter* create() {
        auto* n = new Counter();
        n->autorelease();
        return n;
    }
    void update(float) override { ++updates; }
    void onTick(float) { ++ticks; }
    int updates = 0;
    int ticks = 0;
};

TEST_F(SchedulerTest, NodeTimersWaitForEnterPauseOnExitAndStopOnCleanup) {
    Counter* node = Counter::create();
    node->retain();
    node->scheduleUpdate();
    node->schedule(ENG_SCHEDULE_SELECTOR(Counter::onTick), 0.1f);
    director->runFrames(3, 0.1f);
    EXPECT_EQ(node->updates, 0);
    EXPECT_EQ(node->ticks, 0);

    scene->addChild(node);
    director->runFrames(3, 0.1f);
    EXPECT_EQ(node->updates, 3);
    EXPECT_EQ(node->ticks, 3);

    node->removeFromParentAndCleanup(false);
    director->runFrames(3, 0.1f);
    EXPECT_EQ(node->ticks, 3);
    EXPECT_TRUE(node->isScheduled(ENG_SCHEDULE_SELECTOR(Counter::onTick)));

    scene->addChild(node);
    director->runFrames(2, 0.1f);
    EXPECT_EQ(node->ticks, 5);
    EXPECT_EQ(node->updates, 5);

    node->removeFromParent();
    EXPECT_FALSE(node->isScheduled(ENG_SCHEDULE_SELECTOR(Counter::onTick)));
    scene->addChild(node);
    director->runFrames(2, 0.1f);
    EXPECT_EQ(node->ticks, 5);
    EXPECT_EQ(node->updates, 5);
    node->release();
}

TEST_F(SchedulerTest, ANodeRemovedDuringTheFrameGetsNoFurtherCalls) {
    Counter* first = Counter::create();
    Counter* second = Counter::create();
    scene->addChild(first);
    scene->addChild(second);
    first->schedule([second](float) { second->removeFromParent(); }, "remove");
    second->scheduleUpdate();
    second->schedule(ENG_SCHEDULE_SELECTOR(Counter::onTick), 0.0f);
    second->retain();
    step();
    EXPECT_EQ(second->ticks, 0);
    // Updates run before timers in the frame.
    EXPECT_EQ(second->updates, 1);
    second->release();
}

TEST_F(SchedulerTest, HandOversKeepArrivalOrderAndLaterPostsWaitAFrame) {
    std::vector<int> ran;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t, &ran] {
            for (int i = 0; i < 25; ++i) {
                scheduler()->performFunctionInMainThread([t, i, &ran] { ran.push_back(t * 100 + i); });
            }
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    EXPECT_EQ(scheduler()->pendingHandOvers(), 100u);
    bool innerRan = false;
    scheduler()->performFunctionInMainThread(
        [this, &innerRan] { scheduler()->performFunctionInMainThread([&innerRan] { innerRan = true; }); });
    step();
    ASSERT_EQ(ran.size(), 100u);
    // Each thread's own posts stay in order.
    for (int t = 0; t < 4; ++t) {
        int last = -1;
        for (int v : ran) {
            if (v / 100 == t) {
                EXPECT_GT(v % 100, last);
                last = v % 100;
            }
        }
    }
    EXPECT_FALSE(innerRan);
    step();
    EXPECT_TRUE(innerRan);
}

TEST_F(SchedulerTest, RunInMainThreadAndWaitBlocksTheWorkerUntilTheFrame) {
    std::atomic<bool> done{false};
    int value = 0;
    std::thread worker([&] {
        scheduler()->runInMainThreadAndWait([&value] { value = 42; });
        done = true;
    });
    while (scheduler()->pendingHandOvers() == 0) {
        std::this_thread::yield();
    }
    EXPECT_FALSE(done.load());
    step();
    worker.join();
    EXPECT_TRUE(done.load());
    EXPECT_EQ(value, 42);
    // On the main thread it runs at once.
    scheduler()->runInMainThreadAndWait([&value] { value = 7; });
    EXPECT_EQ(value, 7);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

using ScopedKeyTest = CoreFixture;

TEST_F(ScopedKeyTest, TheKeyIsUnscheduledWhenItsHandleGoes) {
    Ticker ticker;
    int keyed = 0;
    scheduler()->schedule(ENG_SCHEDULE_SELECTOR(Ticker::tick), &ticker, 0.0f, false);
    scheduler()->schedule([&keyed](float) { ++keyed; }, &ticker, 0.0f, false, "k");
    {
        ScopedHandle bySelector = scheduler()->scopedKey(ENG_SCHEDULE_SELECTOR(Ticker::tick), &ticker);
        ScopedHandle byName = scheduler()->scopedKey("k", &ticker);
        step();
        EXPECT_EQ(ticker.calls, 1);
        EXPECT_EQ(keyed, 1);
        byName.reset();
        EXPECT_FALSE(scheduler()->isScheduled("k", &ticker));
        EXPECT_TRUE(scheduler()->isScheduled(ENG_SCHEDULE_SELECTOR(Ticker::tick), &ticker));
    }
    EXPECT_FALSE(scheduler()->isScheduled(ENG_SCHEDULE_SELECTOR(Ticker::tick), &ticker));
    step();
    EXPECT_EQ(ticker.calls, 1);
    EXPECT_EQ(keyed, 1);
}

TEST_F(ScopedKeyTest, TheHandleKeepsItsSchedulerAlive) {
    Ticker ticker;
    Scheduler* old = scheduler();
    old->schedule(ENG_SCHEDULE_SELECTOR(Ticker::tick), &ticker, 0.0f, false);
    const unsigned int held = old->getReferenceCount();
    ScopedHandle handle = old->scopedKey(ENG_SCHEDULE_SELECTOR(Ticker::tick), &ticker);
    EXPECT_EQ(old->getReferenceCount(), held + 1);
    // The director and its scheduler go; the handle still reaches the
    // scheduler it was made by (not the next director's).
    Director::destroyInstance();
    EXPECT_EQ(old->getReferenceCount(), 1u);
    EXPECT_TRUE(old->isScheduled(ENG_SCHEDULE_SELECTOR(Ticker::tick), &ticker));
    const int64_t before = Ref::liveObjectCount();
    handle.reset();
    EXPECT_EQ(Ref::liveObjectCount(), before - 1);
}

}  // namespace
}  // namespace eng
