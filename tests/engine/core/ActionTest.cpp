/*
 * Drives timed and instant actions on nodes frame by frame and checks where they end, how they
 * nest and what they keep alive. A test hangs a node on the fixture's scene, gives it an action
 * with runAction, then moves time with step or runFrames. Results are read from the node's
 * properties, from counters that callbacks raise, or from the progress values a Recorder writes to
 * a vector. Nodes and actions come autoreleased, so past the next drain they live on through the
 * scene, the action manager or a retain of the test's own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "base/CheckRecorder.h"
#include "core/ActionEase.h"
#include "core/ActionInstant.h"
#include "core/ActionManager.h"
#include "core/ComposedActions.h"
#include "core/IntervalActions.h"
#include "core/Node.h"

namespace eng {
namespace {

using ActionTest = CoreFixture;

// Records every update it gets.
class Recorder : public ActionInterval {
public:
    // The vector is borrowed, so it must outlive the action and its clones. The duration is set
    // before the first step, since progress is measured against it.
    static Recorder* create(float duration, std::vector<float>* seen) {
        auto* r = new Recorder();
        r->initWithDuration(duration);
        r->m_seen = seen;
        // Hands the creating reference to the pool. The action is freed at the next drain unless
        // something such as runAction has retained it.
        r->autorelease();
        return r;
    }
    // The clone writes to the same vector, so updates from both would be mixed in one list.
    Recorder* clone() const override { return create(getDuration(), m_seen); }
    Recorder* reverse() const override { return nullptr; }
    void update(float t) override { m_seen->push_back(t); }

private:
    std::vector<float>* m_seen = nullptr;
};

// Offers plain member functions as targets for the selector macros. The static create returns the
// derived type, so that tests can read the two public fields without a cast; lastNode is a
// borrowed pointer.
class ActionTestNode : public Node {
public:
    static ActionTestNode* create() {
        auto* n = new ActionTestNode();
        n->autorelease();
        return n;
    }
    void hit() { ++hits; }
    void hitNode(Node* n) { lastNode = n; }
    int hits = 0;
    Node* lastNode = nullptr;
};

// The caller gets a borrowed pointer: the scene keeps the node alive until it is removed, after
// which the pool may free it.
Node* addNode(Scene* scene) {
    Node* n = ActionTestNode::create();
    scene->addChild(n);
    return n;
}

int countOnes(const std::vector<float>& seen) {
    int ones = 0;
    for (float t : seen) {
        // Compares exactly on purpose. The last update has to be 1.0 itself, and a value such as
        // 0.9999999 must not count as the end.
        ones += t == 1.0f ? 1 : 0;
    }
    return ones;
}

// Adding 1/60 thirty times in floats need not give exactly 0.5, yet the end must fall on frame 30
// and not 31. A duration that is no multiple is cut off at its end: 0.25 s in steps of 0.1 gives
// progress 0.4, 0.8 and then 1.
TEST_F(ActionTest, FinalUpdateRunsOnceOnTheFrameThatReachesTheDuration) {
    const struct {
        const char* name;
        float duration;
        float dt;
        size_t frames;
    } cases[] = {
        {"half a second at 60 Hz", 0.5f, 1.0f / 60.0f, 30},
        {"0.3 s in tenths", 0.3f, 0.1f, 3},
        {"not a multiple", 0.25f, 0.1f, 3},
        {"zero length", 0.0f, 0.1f, 1},
        {"shorter than a frame", 0.01f, 0.1f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> seen;
        Node* node = addNode(scene);
        Action* action = node->runAction(Recorder::create(c.duration, &seen));
        EXPECT_EQ(seen.size(), 0u) << "nothing before the first step";
        // The five extra frames would expose an update sent after the final one.
        director->runFrames(static_cast<int>(c.frames) + 5, c.dt);
        ASSERT_EQ(seen.size(), c.frames);
        EXPECT_EQ(seen.back(), 1.0f);
        EXPECT_EQ(countOnes(seen), 1);
        // The first step counts its whole delta time.
        if (c.frames > 1) {
            // For 0.25 s in tenths the first value is 0.1 / 0.25 = 0.4. One-frame cases are left
            // out, since their first value is already the final 1.
            EXPECT_NEAR(seen.front(), c.dt / c.duration, 1e-5f);
        }
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        // Only the pointer value is compared. The action has finished and may have been freed, so
        // it must not be dereferenced here.
        EXPECT_FALSE(action == node->getActionByTag(Action::INVALID_TAG));
        node->removeFromParent();
    }
}

TEST_F(ActionTest, BuiltInsEndOnTheirExactTargets) {
    Node* node = addNode(scene);
    node->setPosition(3.3f, 7.7f);
    node->setOpacity(10);
    // The four parts end at different times, the longest at 0.7 s, so seven frames of 0.1 s finish
    // the spawn. The shorter parts must keep their final values while the longer ones go on.
    node->runAction(Spawn::create(MoveTo::create(0.7f, Vec2(101.1f, -33.3f)), ScaleTo::create(0.3f, 1.7f, -0.3f),
                                  FadeTo::create(0.5f, 178), RotateBy::create(0.7f, 1440.0f), nullptr));
    director->runFrames(7, 0.1f);
    // Compared exactly: 3.3 plus the float difference to 101.1 need not give 101.1 back, so the
    // last update has to land on the target itself. The rotation is relative and gets the usual
    // float tolerance.
    EXPECT_EQ(node->getPosition(), Vec2(101.1f, -33.3f));
    EXPECT_EQ(node->getScaleX(), 1.7f);
    EXPECT_EQ(node->getScaleY(), -0.3f);
    EXPECT_EQ(node->getOpacity(), 178);
    EXPECT_FLOAT_EQ(node->getRotation(), 1440.0f);

    // Runs 0 + 0.4 + 0.2 = 0.6 s, which is six frames of 0.1 s: one in the step below and five in
    // the runFrames after it.
    node->runAction(Sequence::create(FadeOut::create(0.0f), JumpTo::create(0.4f, Vec2(5, 5), 50, 2),
                                     MoveBy::create(0.2f, Vec2(1, 2)), nullptr));
    step(0.1f);
    EXPECT_EQ(node->getOpacity(), 0) << "a zero-length fade acts on the first frame";
    // The jump starts in the same frame: a quarter through, at the top of
    // the first of two arcs.
    EXPECT_NEAR(node->getPositionY(), -33.3f + 50.0f + 38.3f * 0.25f, 1e-3f);
    director->runFrames(5, 0.1f);
    // The jump ends at (5, 5) and the relative move then adds (1, 2).
    EXPECT_EQ(node->getPosition(), Vec2(6, 7));
}

TEST_F(ActionTest, EasedActionsStillEndExactly) {
    // Captureless lambdas convert to plain function pointers, which lets creators with different
    // parameters share one table.
    const struct {
        const char* name;
        ActionInterval* (*make)(ActionInterval*);
    } eases[] = {
        {"sine in", [](ActionInterval* a) -> ActionInterval* { return EaseSineIn::create(a); }},
        {"sine out", [](ActionInterval* a) -> ActionInterval* { return EaseSineOut::create(a); }},
        {"sine in out", [](ActionInterval* a) -> ActionInterval* { return EaseSineInOut::create(a); }},
        {"elastic out", [](ActionInterval* a) -> ActionInterval* { return EaseElasticOut::create(a); }},
        {"elastic in", [](ActionInterval* a) -> ActionInterval* { return EaseElasticIn::create(a); }},
        {"back in", [](ActionInterval* a) -> ActionInterval* { return EaseBackIn::create(a); }},
        {"back out", [](ActionInterval* a) -> ActionInterval* { return EaseBackOut::create(a); }},
        {"in rate 3", [](ActionInterval* a) -> ActionInterval* { return EaseIn::create(a, 3.0f); }},
        {"in out", [](ActionInterval* a) -> ActionInterval* { return EaseInOut::create(a, 2.0f); }},
    };
    for (const auto& e : eases) {
        SCOPED_TRACE(e.name);
        Node* node = addNode(scene);
        // Starts well away from the target, so that an action that did nothing could not pass.
        node->setScale(0.2f);
        ActionInterval* eased = e.make(ScaleTo::create(0.5f, 1.13f));
        EXPECT_FLOAT_EQ(eased->getDuration(), 0.5f);
        node->runAction(eased);
        director->runFrames(30, 1.0f / 60.0f);
        // An ease curve evaluated at 1 can miss 1 by a rounding error. The exact comparison
        // requires that such an error does not reach the node.
        EXPECT_EQ(node->getScale(), 1.13f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        node->removeFromParent();
    }
}

TEST_F(ActionTest, EaseCurvesHaveTheirShape) {
    // The inner action is never run here. The ease needs one to be created at all, as the null
    // case at the end shows, while ease() is called directly with a progress value.
    auto* inner = DelayTime::create(1.0f);
    // The sine curves at the halfway point: 1 - cos(45 degrees) is about 0.293 for easing in, and
    // sin(45 degrees) is about 0.707 for easing out.
    EXPECT_NEAR(EaseSineIn::create(inner)->ease(0.5f), 1.0f - std::cos(3.14159265f / 4.0f), 1e-6f);
    EXPECT_NEAR(EaseSineOut::create(inner)->ease(0.5f), std::sin(3.14159265f / 4.0f), 1e-6f);
    EXPECT_NEAR(EaseSineInOut::create(inner)->ease(0.5f), 0.5f, 1e-6f);
    // The rate is the exponent: 0.5 to the power of 3 is 0.125.
    EXPECT_NEAR(EaseIn::create(inner, 3.0f)->ease(0.5f), 0.125f, 1e-6f);
    EXPECT_LT(EaseBackIn::create(inner)->ease(0.2f), 0.0f) << "backs off first";
    EXPECT_GT(EaseBackOut::create(inner)->ease(0.8f), 1.0f) << "overshoots";
    // Period 0.3 by default: the first overshoot peaks above 1.
    auto* elastic = EaseElasticOut::create(inner);
    EXPECT_FLOAT_EQ(elastic->getRate(), 0.3f);
    // Samples at half of the 0.3 period, inside the first swing past the target.
    EXPECT_GT(elastic->ease(0.15f), 1.0f);
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
}

TEST_F(ActionTest, NullEntryCutsTheSequenceShort) {
    Node* node = addNode(scene);
    int first = 0, after = 0;
    // An empty std::function yields no action. This null is then used as a list entry below.
    CallFunc* missing = CallFunc::create(std::function<void()>());
    EXPECT_EQ(missing, nullptr);

    // The argument list ends at its first null, so a null entry looks just like the terminator:
    // one action is kept and the callback behind it is not part of the sequence.
    Sequence* cut =
        Sequence::create(CallFunc::create([&] { ++first; }), missing, CallFunc::create([&] { ++after; }), nullptr);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->getActionCount(), 1u);
    // The vector form knows its length, yet it stops at the null entry too, so both forms build
    // the same one-action sequence.
    Sequence* fromVector = Sequence::create(std::vector<FiniteTimeAction*>{CallFunc::create([&] { ++first; }), nullptr,
                                                                           CallFunc::create([&] { ++after; })});
    ASSERT_NE(fromVector, nullptr);
    EXPECT_EQ(fromVector->getActionCount(), 1u);
    node->runAction(cut);
    node->runAction(fromVector);
    // A one-action sequence works; so does a literal 0 as terminator.
    node->runAction(Sequence::create(CallFunc::create([&] { ++first; }), 0));
    director->runFrames(2, 0.1f);
    // One call each from the cut list, the vector and the sequence closed by a literal 0.
    EXPECT_EQ(first, 3);
    EXPECT_EQ(after, 0);

    // With the null in first place nothing is left to run, and the result is null rather than an
    // empty sequence.
    EXPECT_EQ(Sequence::create(missing, DelayTime::create(1.0f), nullptr), nullptr);
    EXPECT_EQ(Spawn::create(nullptr), nullptr);
    // Set up just before the bad call, so that the list compared below holds that call's message
    // alone.
    CheckRecorder checks;
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    EXPECT_EQ(checks.messages(), std::vector<std::string>{"runAction with a null action"});
}

// The callback at 0.2 s stops the very action that is running it. What could follow is an instant
// step in the same frame, a step 0.5 s later, or another branch of the same spawn, and none of
// them may still happen.
TEST_F(ActionTest, StoppingAllActionsFromACallbackCancelsTheRest) {
    const struct {
        const char* name;
        bool sameFrame;
        bool insideSpawn;
    } cases[] = {
        {"next step is instant", true, false},
        {"next step after a delay", false, false},
        {"sequence inside a spawn", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode(scene);
        int before = 0, boss = 0, sibling = 0;
        FiniteTimeAction* bossArrival = CallFunc::create([&] { ++boss; });
        if (!c.sameFrame) {
            // With the delay, the step would be due at 0.2 + 0.5 = 0.7 s; without it, in the same
            // frame as the stop.
            bossArrival = Sequence::create(DelayTime::create(0.5f), bossArrival, nullptr);
        }
        FiniteTimeAction* chain = Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] {
                                                       ++before;
                                                       // Called from inside the sequence's own step, so the
                                                       // sequence has to notice on return that it was
                                                       // stopped.
                                                       node->stopAllActions();
                                                   }),
                                                   bossArrival, nullptr);
        if (c.insideSpawn) {
            chain = Spawn::create(
                chain, Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++sibling; }), nullptr),
                nullptr);
        }
        node->runAction(chain);
        // A separate action on the same node, due at 0.3 s and so after the stop. It checks that
        // the stop reaches beyond the action that made the call.
        node->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([&] { ++sibling; }), nullptr));
        // Two seconds, well past the latest time at which a cancelled step was due.
        director->runFrames(20, 0.1f);
        EXPECT_EQ(before, 1);
        EXPECT_EQ(boss, 0);
        EXPECT_EQ(sibling, 0);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        node->removeFromParent();
    }
}

TEST_F(ActionTest, ComposedDurationsAndClones) {
    // A sequence adds its parts up: 0.25 + 0.5 + 0 for the instant = 0.75 s. The spawn below takes
    // its longest part, also 0.75 s; three repeats of the sequence make 2.25 s, and an ease keeps
    // the 0.3 s of what it holds.
    FiniteTimeAction* seq =
        Sequence::create(DelayTime::create(0.25f), MoveBy::create(0.5f, Vec2(1, 0)), CallFunc::create([] {}), nullptr);
    FiniteTimeAction* spawn = Spawn::create(DelayTime::create(0.25f), ScaleTo::create(0.75f, 2.0f), nullptr);
    FiniteTimeAction* repeat = Repeat::create(seq, 3);
    FiniteTimeAction* eased =
        EaseSineInOut::create(Sequence::create(DelayTime::create(0.1f), MoveTo::create(0.2f, Vec2()), nullptr));
    const struct {
        FiniteTimeAction* action;
        float duration;
    } cases[] = {{seq, 0.75f}, {spawn, 0.75f}, {repeat, 2.25f}, {eased, 0.3f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.action->getDuration(), c.duration);
        // The clone has to be a new object with the same duration; for composed actions that
        // covers the parts inside as well.
        FiniteTimeAction* copy = c.action->clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, c.action);
        EXPECT_FLOAT_EQ(copy->getDuration(), c.duration);
    }

    // A clone runs on its own node like the original.
    Node* a = addNode(scene);
    Node* b = addNode(scene);
    Action* original = Sequence::create(MoveBy::create(0.3f, Vec2(30, 0)), MoveBy::create(0.2f, Vec2(0, 20)), nullptr);
    a->runAction(original);
    // Each node needs its own action object, as the running state, such as the start position and
    // the elapsed time, belongs to one target.
    b->runAction(original->clone());
    // Stops at 0.3 s, where the first move ends and the second begins, to compare the nodes part
    // of the way through.
    director->runFrames(3, 0.1f);
    EXPECT_EQ(a->getPosition(), b->getPosition());
    // Eight frames in total pass the 0.5 s end; the extra ones must leave both nodes where they
    // are.
    director->runFrames(5, 0.1f);
    EXPECT_EQ(a->getPosition(), Vec2(30, 20));
    EXPECT_EQ(b->getPosition(), Vec2(30, 20));
}

TEST_F(ActionTest, ReversesUndoTheirForwardAction) {
    Node* node = addNode(scene);
    node->setPosition(100, 100);
    // Takes 0.2 + 0.1 = 0.3 s and moves by (50, 30) in total. The spawn adds a scaling that ends
    // after 0.1 s, so the reverse has to cope with parts of unequal length.
    ActionInterval* forward =
        Sequence::create(MoveBy::create(0.2f, Vec2(50, 0)), MoveBy::create(0.1f, Vec2(0, 30)), nullptr);
    ActionInterval* eased = EaseSineIn::create(Spawn::create(forward, ScaleBy::create(0.1f, 2.0f), nullptr));
    ActionInterval* back = eased->reverse();
    ASSERT_NE(back, nullptr);
    // Undoing a curve runs it backwards in time, which turns an ease in into an ease out.
    EXPECT_NE(dynamic_cast<EaseSineOut*>(back), nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), 0.3f);
    // Forward and back run as one sequence of 0.6 s. The first three frames reach (150, 130) at
    // scale 2, the next three return to (100, 100) at scale 1.
    node->runAction(Sequence::create(eased, back, nullptr));
    director->runFrames(3, 0.1f);
    EXPECT_NEAR(node->getPositionX(), 150.0f, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 130.0f, 1e-4f);
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
    director->runFrames(3, 0.1f);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 100.0f, 1e-4f);
    EXPECT_FLOAT_EQ(node->getScale(), 1.0f);

    // Absolute actions have no reverse, nor has anything that holds one.
    EXPECT_EQ(MoveTo::create(1.0f, Vec2())->reverse(), nullptr);
    EXPECT_EQ(Sequence::create(DelayTime::create(1.0f), MoveTo::create(1.0f, Vec2()), nullptr)->reverse(), nullptr);
    // The ease can be reversed only if its inner action can, and ScaleTo, being absolute, cannot.
    EXPECT_EQ(EaseElasticOut::create(ScaleTo::create(1.0f, 2.0f))->reverse(), nullptr);
    // Fading in has a named opposite, so it gives a FadeOut and not null.
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1.0f)->reverse()), nullptr);
}

TEST_F(ActionTest, RepeatCountsRunsAndRepeatForeverKeepsGoing) {
    Node* node = addNode(scene);
    int calls = 0;
    node->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] { ++calls; }), nullptr), 3));
    // Two seconds against the 0.6 s that three runs need, so a fourth run would show in the
    // counter.
    director->runFrames(20, 0.1f);
    EXPECT_EQ(calls, 3);

    int pulses = 0;
    Action* pulse = RepeatForever::create(Sequence::create(ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.2f, 1.0f),
                                                           CallFunc::create([&] { ++pulses; }), nullptr));
    pulse->setTag(1001);
    node->runAction(pulse);
    director->runFrames(40, 0.1f);
    // One cycle lasts 0.2 + 0.2 = 0.4 s, or four frames, so forty frames make ten pulses. The
    // callback at the end of a cycle takes no time and does not stretch it.
    EXPECT_EQ(pulses, 10);
    EXPECT_EQ(node->getActionByTag(1001), pulse);
    node->stopActionByTag(1001);
    EXPECT_EQ(node->getActionByTag(1001), nullptr);
    // Ten more frames would bring at least two more pulses if stopping by tag had left the action
    // running.
    director->runFrames(10, 0.1f);
    EXPECT_EQ(pulses, 10);
}

TEST_F(ActionTest, ManagerRetainsTheTargetWhileItHasActions) {
    ActionTestNode* node = ActionTestNode::create();
    scene->addChild(node);
    // The frame drains the pool, which gives up the creating reference and leaves the parent's as
    // the only one.
    step();
    EXPECT_EQ(node->getReferenceCount(), 1u);
    node->runAction(DelayTime::create(0.2f));
    node->runAction(DelayTime::create(0.4f));
    // Two actions add one reference and not two: the manager holds the target once for as long as
    // its action list is not empty.
    EXPECT_EQ(node->getReferenceCount(), 2u);
    director->runFrames(2, 0.1f);
    // At 0.2 s the first action has ended, but the second still needs the node.
    EXPECT_EQ(node->getReferenceCount(), 2u);
    director->runFrames(2, 0.1f);
    EXPECT_EQ(node->getReferenceCount(), 1u);

    node->runAction(DelayTime::create(1.0f));
    node->stopAllActions();
    // Stopping gives the reference back at once, without waiting for the next frame.
    EXPECT_EQ(node->getReferenceCount(), 1u);
    EXPECT_EQ(director->getActionManager()->getNumberOfTargets(), 0u);
}

TEST_F(ActionTest, ActionsPauseWhileTheNodeIsOffTheTreeAndStopOnCleanup) {
    Node* node = Node::create();
    // The node starts outside the tree, where no parent holds it, and the frames below drain the
    // pool. This reference keeps it for the whole test and is given back at the end.
    node->retain();
    node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    director->runFrames(3, 0.1f);
    // The action is attached but paused, so these 0.3 s must not count towards its progress.
    EXPECT_EQ(node->getPositionX(), 0.0f) << "not running yet";
    scene->addChild(node);
    director->runFrames(3, 0.1f);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-4f);
    // Without cleanup the action stays on the node and keeps its progress, at 0.3 of 1 s.
    node->removeFromParentAndCleanup(false);
    director->runFrames(3, 0.1f);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-4f);
    scene->addChild(node);
    step(0.1f);
    // Goes on from 30 to 40, which shows that the time spent off the tree was not caught up on.
    EXPECT_NEAR(node->getPositionX(), 40.0f, 1e-4f);
    // This removal cleans up, which drops the unfinished action.
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->release();
}

TEST_F(ActionTest, ActionStartedDuringTheActionStepWaitsForTheNextFrame) {
    Node* node = addNode(scene);
    std::vector<float> seen;
    // The callback adds an action to the manager while the manager is stepping. Were it stepped in
    // that same frame, it would be charged a delta time from before it began.
    node->runAction(CallFunc::create([&] { node->runAction(Recorder::create(1.0f, &seen)); }));
    step(0.1f);
    EXPECT_TRUE(seen.empty());
    step(0.1f);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], 0.1f, 1e-6f);

    // The same holds for an action stopped and run again before its turn.
    Node* other = addNode(scene);
    other->runAction(DelayTime::create(10.0f));  // keeps the node's action list
    std::vector<float> again;
    // The pool still holds this action when the callback runs, since the pool is drained at the
    // end of the frame. So stopAction cannot free it before runAction takes it again.
    Action* later = Recorder::create(1.0f, &again);
    // This node was given its action list before the other one would get its turn for the later
    // action, so the stop and rerun come first. The rerun counts as a fresh start.
    node->runAction(CallFunc::create([other, later] {
        other->stopAction(later);
        other->runAction(later);
    }));
    other->runAction(later);
    step(0.1f);
    EXPECT_TRUE(again.empty());
    step(0.1f);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NEAR(again[0], 0.1f, 1e-6f);
}

TEST_F(ActionTest, InstantsActOnTheirNode) {
    ActionTestNode* node = ActionTestNode::create();
    scene->addChild(node);
    // RemoveSelf takes away the parent's reference, and the node is still read after that.
    node->retain();
    node->runAction(Sequence::create(Hide::create(), CallFunc::create(node, ENG_CALLFUNC_SELECTOR(ActionTestNode::hit)),
                                     CallFuncN::create(node, ENG_CALLFUNCN_SELECTOR(ActionTestNode::hitNode)),
                                     DelayTime::create(0.1f), Show::create(), RemoveSelf::create(), nullptr));
    // Instants take no time: hiding and both callbacks run in this first step, until the 0.1 s
    // delay holds the sequence back.
    step(0.05f);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->hits, 1);
    EXPECT_EQ(node->lastNode, node);
    EXPECT_EQ(node->getParent(), scene);
    // Completes the delay at 0.05 + 0.05 = 0.1 s, and showing and removal follow in the same step.
    step(0.05f);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->release();
}

TEST_F(ActionTest, RemoveSelfFreesANodeOnlyItsParentHeldAndEndsTheSequence) {
    // Taken before the node and its actions exist, so that an equal count later means that all of
    // them were freed.
    const int64_t before = Ref::liveObjectCount();
    Node* node = Node::create();
    scene->addChild(node);
    // Gives up the node's creating reference, so that its removal in the middle of an action step
    // meets a node that the parent and the manager alone hold.
    PoolManager::getInstance()->drain();
    ASSERT_EQ(node->getReferenceCount(), 1u);
    int after = 0;
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                     CallFunc::create([&after] { ++after; }), nullptr));
    step(0.05f);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    step(0.05f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Releases what the pool still holds before the objects are counted.
    PoolManager::getInstance()->drain();
    EXPECT_EQ(Ref::liveObjectCount(), before) << "the node and its actions are gone";
    EXPECT_EQ(after, 0) << "the cleanup stopped the rest of the sequence";
    EXPECT_EQ(director->getActionManager()->getNumberOfTargets(), 0u);
    // One more frame after the node is gone, to show that the manager kept no pointer to it.
    step(0.05f);
}

}  // namespace
}  // namespace eng
