// The notification bus, the message queue and the logic tick.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FrameworkHarness.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Message.h"
#include "Vesk/Vesk_NotificationMessage_Request.h"
#include "core/Director.h"
#include "core/Scheduler.h"
#include "object/PoolManager.h"

namespace {

// A bus target that writes "<tag>:<payload>" for each call and may act.
class Probe : public eng::Ref {
public:
    // The log is borrowed, not owned. Listeners can keep a probe alive for a long time, so the
    // vector has to outlive the last reference to it.
    Probe(std::string tag, std::vector<std::string>* log) : m_tag(std::move(tag)), m_log(log) {}
    ~Probe() override {
        if (logDestruction) {
            m_log->push_back("~" + m_tag);
        }
    }

    void onNotify(const std::string& payload) {
        // The line is written before the action runs, so anything the action causes appears after
        // it in the log.
        m_log->push_back(m_tag + ":" + payload);
        if (action) {
            action(payload);
        }
    }

    std::function<void(const std::string&)> action;
    bool logDestruction = false;

private:
    std::string m_tag;
    std::vector<std::string>* m_log;
};

// Runs each test against a started application and collects what the probes hear in one log, whose
// order is the order of delivery. Tests drive the tick by calling run() directly, or by stepping
// frames when the timing itself matters.
class BusTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.startApp();
        app = Vesk_App::getInstance();
    }

    Probe* probe(const std::string& tag) {
        auto* p = new Probe(tag, &log);
        // The pool holds the creating reference until it is drained. After that the probe lives
        // through its listeners, so a test that uses it later, or counts references, retains it
        // first.
        p->autorelease();
        return p;
    }

    void listen(const std::string& name, Probe* target) {
        app->addNotifyListener(name, target, vesk_notify_selector(Probe::onNotify));
    }

    std::vector<std::string> log;  // outlives the harness: probes log their end
    FrameworkHarness harness;
    Vesk_App* app = nullptr;
};

TEST_F(BusTest, ImmediateAndDeferredDeliveryCallTheNewestListenerFirst) {
    listen("n", probe("L1"));
    listen("n", probe("L2"));
    listen("other", probe("X"));

    // With true as last argument the listeners run inside the call; with false the post waits in a
    // queue for the next run().
    app->postNotify("n", "now", true);
    EXPECT_EQ(log, (std::vector<std::string>{"L2:now", "L1:now"}));

    log.clear();
    app->postNotify("n", "later", false);
    EXPECT_TRUE(log.empty());
    app->run(0.2f);
    EXPECT_EQ(log, (std::vector<std::string>{"L2:later", "L1:later"}));
}

TEST_F(BusTest, NamesMatchExactlyAndCaseMatters) {
    listen("notify_Money", probe("A"));
    // Near misses: two differ in case, one has a trailing space and one lacks the last letter.
    for (const char* name : {"notify_money", "NOTIFY_MONEY", "notify_Money ", "notify_Mone"}) {
        app->postNotify(name, "x", true);
    }
    EXPECT_TRUE(log.empty());
    app->postNotify("notify_Money", "x", true);
    EXPECT_EQ(log, std::vector<std::string>{"A:x"});
}

TEST_F(BusTest, HandlerRemovingItsOwnListenersDuringDelivery) {
    Probe* a = probe("A");
    Probe* b = probe("B");
    listen("n", a);  // oldest
    listen("n", b);
    listen("n", a);
    listen("n", b);  // newest: called first, removes every listener of b
    // The list is walked newest first as b, a, b, a. The first call to b removes both of its
    // entries, so the second b is skipped although delivery is under way, while both entries of a
    // are still called.
    b->action = [this, b](const std::string&) { app->removeNotifyListener(b); };

    app->postNotify("n", "p", true);
    EXPECT_EQ(log, (std::vector<std::string>{"B:p", "A:p", "A:p"}));
}

TEST_F(BusTest, ListenerAddedDuringDeliveryWaitsForTheNextOne) {
    Probe* a = probe("A");
    Probe* late = probe("New");
    listen("n", a);
    a->action = [this, late](const std::string&) {
        // The empty action doubles as a "not yet added" mark, so New is registered once although A
        // is called for both posts.
        if (late->action == nullptr) {
            late->action = [](const std::string&) {};
            listen("n", late);
        }
    };
    app->postNotify("n", "1", true);
    EXPECT_EQ(log, std::vector<std::string>{"A:1"});
    log.clear();
    app->postNotify("n", "2", true);
    // New was registered last, so from the second post on it comes before A.
    EXPECT_EQ(log, (std::vector<std::string>{"New:2", "A:2"}));
}

TEST_F(BusTest, NestedImmediateNotificationIsDeliveredCompletelyFirst) {
    Probe* outer1 = probe("O1");
    Probe* outer2 = probe("O2");
    Probe* inner = probe("I");
    listen("outer", outer1);
    listen("outer", outer2);
    listen("inner", inner);
    outer2->action = [this](const std::string&) { app->postNotify("inner", "in", true); };
    app->postNotify("outer", "out", true);
    EXPECT_EQ(log, (std::vector<std::string>{"O2:out", "I:in", "O1:out"}));
}

TEST_F(BusTest, DuplicateRegistrationsAreEachCalledAndRemovedTogether) {
    Probe* a = probe("A");
    listen("n", a);
    listen("n", a);
    eng::PoolManager::getInstance()->drain();  // a frame later
    // The drain has taken away the creating reference, leaving the two held by the listeners. This
    // one makes three, and it keeps the probe alive when both listeners are removed below.
    a->retain();
    app->postNotify("n", "x", true);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(a->getReferenceCount(), 3u);  // ours and two listeners
    app->removeNotifyListener(a);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->release();
    log.clear();
    app->postNotify("n", "x", true);
    EXPECT_TRUE(log.empty());
}

TEST_F(BusTest, RemoveByNameLeavesOtherNames) {
    Probe* a = probe("A");
    listen("n", a);
    listen("m", a);
    // The explicit std::string picks removal by name; the other form takes the target.
    app->removeNotifyListener(std::string("n"));
    app->postNotify("n", "x", true);
    app->postNotify("m", "y", true);
    EXPECT_EQ(log, std::vector<std::string>{"A:y"});
}

TEST_F(BusTest, NullTargetsHandlersAndRequestsAreIgnored) {
    app->addNotifyListener("n", nullptr, vesk_notify_selector(Probe::onNotify));
    // A missing handler is ignored just like a missing target, so the post to "n" below finds
    // nobody to call.
    app->addNotifyListener("n", probe("A"), nullptr);
    app->postNotify(nullptr, true);
    app->postNotify(nullptr, false);
    app->postMsg(nullptr);
    app->postNotify("n", "x", true);
    app->run(0.2f);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(harness.logic().messages.empty());
}

TEST_F(BusTest, AnObserverHearsEveryPostOnceWhenItIsMadeBeforeAnyDelivery) {
    std::vector<std::string> heard;
    app->setPostObserver([&heard, this](const std::string& name, const std::string& payload, bool immediate) {
        // The size of the log at this moment shows how many deliveries came before the post was
        // heard. "n:1 now after 0" means the observer ran before L, although the post was
        // immediate.
        heard.push_back(name + ":" + payload + (immediate ? " now" : " later") + " after " +
                        std::to_string(log.size()));
    });
    listen("n", probe("L"));
    app->postNotify("n", "1", true);
    app->postNotify("n", "2", false);
    app->postNotify(Vesk_NotificationMessage_Request::create("nobody", "3"), false);
    app->run(0.2f);
    // The deferred posts were heard when posted, not again when delivered;
    // a name without listeners is heard all the same.
    EXPECT_EQ(heard, (std::vector<std::string>{"n:1 now after 0", "n:2 later after 1", "nobody:3 later after 1"}));
    EXPECT_EQ(log, (std::vector<std::string>{"L:1", "L:2"}));

    // A null observer takes the old one away: the fourth post still reaches L, but heard stays at
    // three entries.
    app->setPostObserver(nullptr);
    app->postNotify("n", "4", true);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(log.back(), "L:4");
}

TEST_F(BusTest, DeferredPostedDuringTheTickWaitsForTheFollowingTick) {
    Probe* a = probe("A");
    listen("first", a);
    listen("second", probe("B"));
    // A deferred post made from a handler does not join the batch being delivered, so a handler
    // that posts again each time cannot keep one tick going forever.
    a->action = [this](const std::string&) { app->postNotify("second", "from tick", false); };
    app->postNotify("first", "1", false);

    app->run(0.2f);
    EXPECT_EQ(log, std::vector<std::string>{"A:1"});
    app->run(0.2f);
    EXPECT_EQ(log, (std::vector<std::string>{"A:1", "B:from tick"}));
}

TEST_F(BusTest, TickOrderMessagesThenRunThenAbandonedThenDeferred) {
    Probe* kept = probe("Kept");
    kept->retain();  // a screen still holds it
    listen("n", kept);
    {
        Probe* abandoned = new Probe("Gone", &log);
        abandoned->logDestruction = true;
        listen("n", abandoned);
        // The creating reference and the listener's make two; giving up the first leaves the
        // target with its listener alone, which the tick takes as abandoned. Kept has the extra
        // reference from retain() and stays.
        abandoned->release();  // only its listener holds it now
    }
    eng::PoolManager::getInstance()->drain();  // registered a frame ago
    harness.logic().onRun = [this]() { log.push_back("doRun"); };
    harness.logic().onMessage = [this](Vesk_Message* m) {
        log.push_back("msg" + std::to_string(m->m_nID));
        // Posted during the tick: next tick.
        Vesk_Message* again = Vesk_Message::create();
        // Adding 10 marks the second generation: messages 1 and 2 post 11 and 12, which must not
        // show up before the second run.
        again->setID(m->m_nID + 10, 0);
        app->postMsg(again);
    };
    for (int id : {1, 2}) {
        Vesk_Message* m = Vesk_Message::create();
        m->setID(id, 0);
        app->postMsg(m);
    }
    app->postNotify("n", "d", false);

    app->run(0.2f);
    // The abandoned target is dropped after doRun and before the deferred
    // delivery, and destroyed with its listener.
    EXPECT_EQ(log, (std::vector<std::string>{"msg1", "msg2", "doRun", "~Gone", "Kept:d"}));

    log.clear();
    app->run(0.2f);
    // There is no "Kept:d" this time, because a deferred post is delivered once and then leaves
    // the queue.
    EXPECT_EQ(log, (std::vector<std::string>{"msg11", "msg12", "doRun"}));
    app->removeNotifyListener(kept);
    kept->release();
}

TEST_F(BusTest, QueuesPostedBeforeTheStartWaitForTheFirstTick) {
    FrameworkHarness::Logic* logic = nullptr;
    harness.stopApp();
    // Fetching the instance after stopApp() makes a new application that has not been started yet.
    app = Vesk_App::getInstance();
    Vesk_Message* m = Vesk_Message::create();
    m->setID(1, 7);
    app->postMsg(m);
    Probe* early = probe("E");
    early->retain();  // a screen holds it
    listen("early", early);
    app->postNotify("early", "q", false);
    app->run(0.2f);  // not running yet: nothing delivered, the queues are dropped
    EXPECT_TRUE(log.empty());

    // The first post was dropped with its queue, so message and notification are both posted
    // again, still before the start.
    app->postMsg(m);
    app->postNotify("early", "q", false);
    logic = &harness.startApp();
    // The tick comes 0.1 s after the first scene runs.
    harness.stepFrames(5, 1.0f / 60.0f);
    EXPECT_TRUE(logic->messages.empty());
    harness.stepFrames(2, 1.0f / 60.0f);
    ASSERT_EQ(logic->messages.size(), 1u);
    EXPECT_EQ(logic->messages[0], std::make_pair(1, 7));
    EXPECT_EQ(log, std::vector<std::string>{"E:q"});
    app->removeNotifyListener(early);
    early->release();
}

TEST_F(BusTest, TickRunsEveryFifthOfASecondAfterTheFirstTenth) {
    harness.stepFrames(6, 1.0f / 60.0f);  // 0.1 s
    EXPECT_EQ(harness.logic().runs, 1);
    // 17 frames are about 0.283 s, so the second tick at 0.3 s is still one frame away.
    harness.stepFrames(11, 1.0f / 60.0f);
    EXPECT_EQ(harness.logic().runs, 1);
    harness.stepFrames(1, 1.0f / 60.0f);  // 0.3 s
    EXPECT_EQ(harness.logic().runs, 2);
    harness.stepFrames(60, 1.0f / 60.0f);  // 1.3 s
    // The ticks at 0.5, 0.7, 0.9, 1.1 and 1.3 s add five to the two already counted.
    EXPECT_EQ(harness.logic().runs, 7);
}

TEST_F(BusTest, TheTickIsUnscheduledWhenTheApplicationGoes) {
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    const eng::Ref* key = app;  // compared only, never used after the application goes
    EXPECT_TRUE(scheduler->isScheduled(ENG_SCHEDULE_SELECTOR(Vesk_App::run), key));
    Vesk_App::releaseInstance();
    EXPECT_FALSE(scheduler->isScheduled(ENG_SCHEDULE_SELECTOR(Vesk_App::run), key));
    // Half a second of frames spans more than two tick intervals, so a tick left in the scheduler
    // would come due here and call into the destroyed application.
    harness.stepFrames(30, 1.0f / 60.0f);
}

}  // namespace

namespace {

TEST_F(BusTest, AScopedListenerRemovesOnlyItselfWhenItsHandleGoes) {
    Probe* a = probe("A");
    a->retain();
    eng::PoolManager::getInstance()->drain();  // a frame later
    listen("n", a);
    // Same name, target and handler as the plain registration above, so the handle has to remember
    // its own entry rather than search for a matching one.
    eng::ScopedHandle scoped = app->addScopedNotifyListener("n", a, vesk_notify_selector(Probe::onNotify));
    EXPECT_TRUE(scoped.isActive());
    EXPECT_EQ(a->getReferenceCount(), 3u);  // ours and two listeners: the handle holds none
    app->postNotify("n", "x", true);
    EXPECT_EQ(log, (std::vector<std::string>{"A:x", "A:x"}));

    scoped.reset();
    eng::PoolManager::getInstance()->drain();  // the removed listener goes with the frame
    // What remains is the test's own reference and the plain listener's.
    EXPECT_EQ(a->getReferenceCount(), 2u);
    log.clear();
    app->postNotify("n", "y", true);
    EXPECT_EQ(log, std::vector<std::string>{"A:y"});  // the plain registration stays
    app->removeNotifyListener(a);
    a->release();
}

TEST_F(BusTest, AScopedListenerAlreadyDroppedLeavesTheOthersAlone) {
    {
        Probe* gone = new Probe("Gone", &log);
        gone->logDestruction = true;
        eng::ScopedHandle scoped = app->addScopedNotifyListener("n", gone, vesk_notify_selector(Probe::onNotify));
        eng::PoolManager::getInstance()->drain();  // registered a frame ago
        // This leaves the target to its listener, so the next tick drops both while the handle
        // still exists.
        gone->release();                           // only its listener holds it now
        app->run(0.2f);                            // the tick drops the listener, and the target with it
        EXPECT_EQ(log, std::vector<std::string>{"~Gone"});
        Probe* next = probe("Next");
        // Registered under the same name as the dropped listener. If the handle removed by name
        // when the block ends, this one would be lost too and "Next:z" would be missing.
        listen("n", next);
        // The handle goes after its listener: the newer one stays.
    }
    log.clear();
    app->postNotify("n", "z", true);
    EXPECT_EQ(log, std::vector<std::string>{"Next:z"});
}

TEST_F(BusTest, ScopedListenersOfNullTargetsAreEmptyAndHandlesMayOutliveTheApplication) {
    EXPECT_FALSE(app->addScopedNotifyListener("n", nullptr, vesk_notify_selector(Probe::onNotify)).isActive());
    // Nothing is registered without a handler, so the returned handle has nothing to remove and
    // reports itself inactive.
    EXPECT_FALSE(app->addScopedNotifyListener("n", probe("A"), nullptr).isActive());
    Probe* b = probe("B");
    b->retain();
    eng::ScopedHandle scoped = app->addScopedNotifyListener("n", b, vesk_notify_selector(Probe::onNotify));
    eng::PoolManager::getInstance()->drain();
    EXPECT_EQ(b->getReferenceCount(), 2u);  // ours and the listener's
    Vesk_App::releaseInstance();            // releases the listener list, and with it b's listener
    EXPECT_EQ(b->getReferenceCount(), 1u);
    // Resetting the handle must neither touch the released list nor bring the application back.
    // getInstance() makes a new one on demand, which is why hasInstance() is checked next.
    scoped.reset();
    EXPECT_FALSE(Vesk_App::hasInstance());
    b->release();
}

}  // namespace
