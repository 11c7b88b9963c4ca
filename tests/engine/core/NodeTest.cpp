/*
 * Builds small trees of nodes and compares reference counts, child order, coordinates and
 * displayed colours with exact values. The factories leave a node's first reference to the
 * autorelease pool, so a step, which drains that pool, separates what the factory held from what a
 * parent or another owner holds. Two helper nodes take part: one writes its life-cycle calls to a
 * log, the other changes the tree while it is being emptied. The fixture supplies the running
 * scene and compares live object counts at tear-down, so a leaked node fails its test there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "base/CheckRecorder.h"
#include "base/Log.h"
#include "core/EventDispatcher.h"
#include "core/EventListenerTouchOneByOne.h"
#include "core/IntervalActions.h"
#include "core/Layer.h"
#include "core/Node.h"

namespace eng {
namespace {

// Records its life-cycle calls and its count at each.
class Probe : public Node {
public:
    // The caller gets a node it does not own: it must be added or retained before the next step.
    // The log is borrowed and has to outlive the probe, because the destructor still writes to it.
    static Probe* create(std::vector<std::string>* log, const std::string& name) {
        auto* p = new Probe();
        p->m_log = log;
        p->setName(name);
        p->autorelease();
        return p;
    }
    // Noted after the base call, while onExit and cleanup note before theirs, so the exit and
    // cleanup counts are taken before the base class has done its part.
    void onEnter() override {
        Node::onEnter();
        note("enter");
    }
    void onExit() override {
        note("exit");
        Node::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Node::cleanup();
    }
    ~Probe() override {
        if (m_log) {
            m_log->push_back(getName() + ":deleted");
        }
    }

private:
    // An entry reads name:call:count, so "c:enter:2" means that c was entered while two references
    // were held. The destructor's entry has no count.
    void note(const char* what) {
        if (m_log) {
            m_log->push_back(getName() + ":" + what + ":" + std::to_string(getReferenceCount()));
        }
    }
    std::vector<std::string>* m_log = nullptr;
};

using NodeTest = CoreFixture;

// Follows one child's count: 1 from the factory, 2 with the parent, 1 after the drain, 2 with the
// test's own retain. The log shows 3 during exit and cleanup because the removal holds one more
// reference for its duration.
TEST_F(NodeTest, AddAndRemoveChangeCountsAfterExitAndCleanup) {
    std::vector<std::string> log;
    Probe* child = Probe::create(&log, "c");
    EXPECT_EQ(child->getReferenceCount(), 1u);
    scene->addChild(child);
    EXPECT_EQ(child->getReferenceCount(), 2u);
    EXPECT_TRUE(child->isRunning());
    step();  // the factory's reference is drained
    EXPECT_EQ(child->getReferenceCount(), 1u);

    // Without this reference the removal would destroy the child, and the reads after it would
    // touch freed memory.
    child->retain();
    child->removeFromParent();
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->getParent(), nullptr);
    // Exit and cleanup run while the parent still holds the child.
    EXPECT_EQ(log, (std::vector<std::string>{"c:enter:2", "c:exit:3", "c:cleanup:3"}));
    child->release();
    EXPECT_EQ(log.back(), "c:deleted");
}

TEST_F(NodeTest, RemoveAllChildrenReleasesEveryChildOnce) {
    std::vector<std::string> log;
    Node* parent = Node::create();
    scene->addChild(parent);
    for (const char* name : {"a", "b", "c"}) {
        parent->addChild(Probe::create(&log, name));
    }
    // Drains the factory references, which leaves the parent as the sole owner. Otherwise the pool
    // would keep the children alive past the removal and no deletion would be logged.
    step();
    for (Node* child : parent->getChildren()) {
        EXPECT_EQ(child->getReferenceCount(), 1u);
    }
    // Drops the enter entries, which were logged on adding because the parent was already in the
    // running scene.
    log.clear();
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // Each child leaves in order; the removal's snapshot holds them until
    // the last one has left.
    EXPECT_EQ(log, (std::vector<std::string>{"a:exit:3", "a:cleanup:3", "b:exit:3", "b:cleanup:3", "c:exit:3",
                                             "c:cleanup:3", "a:deleted", "b:deleted", "c:deleted"}));
}

// Removes a sibling when it leaves the tree.
class SiblingRemover : public Node {
public:
    static SiblingRemover* create() {
        auto* n = new SiblingRemover();
        n->autorelease();
        return n;
    }
    // The parent check skips a victim that has already left the tree.
    void onExit() override {
        Node::onExit();
        if (victim && victim->getParent()) {
            victim->removeFromParent();
        }
    }
    // Not retained, so something else must keep the victim alive until this node has exited.
    Node* victim = nullptr;
};

// The first child's exit takes the second out of the list while removeAllChildren is still working
// through it, so the removal later meets a child without a parent. The step before it drains the
// factory references, so the pool cannot hide a release too many.
TEST_F(NodeTest, RemovingASiblingFromOnExitDuringRemoveAllIsSafe) {
    Node* parent = Node::create();
    scene->addChild(parent);
    SiblingRemover* first = SiblingRemover::create();
    Node* second = Node::create();
    Node* third = Node::create();
    first->victim = second;
    parent->addChild(first);
    parent->addChild(second);
    parent->addChild(third);
    step();
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    step();
}

// Timers, updates and listeners must not retain their node: if one did, the drain would not
// destroy it and the live count would stay above the starting value. A running action is the
// opposite case, since it does hold its node.
TEST_F(NodeTest, ADestroyedNodeLeavesNoTimerListenerOrActionBehind) {
    const int64_t before = Ref::liveObjectCount();
    {
        Node* node = Node::create();
        node->schedule([](float) { FAIL() << "a timer of a destroyed node ran"; }, "t");
        node->scheduleUpdate();
        auto* listener = EventListenerTouchOneByOne::create();
        // ADD_FAILURE instead of FAIL, because FAIL returns without a value and this lambda has to
        // return a bool.
        listener->onTouchBegan = [](Touch*, Event*) {
            ADD_FAILURE() << "a listener of a destroyed node ran";
            return false;
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    }
    step();  // the node was never added: the drain destroys it
    EXPECT_EQ(Ref::liveObjectCount(), before);
    EXPECT_EQ(scheduler()->timerCount(), 0u);
    EXPECT_EQ(director->getEventDispatcher()->listenerCount(), 0u);
    // The tap and the frames give a leftover listener or timer the chance to run and fail the
    // test.
    input()->tap(1, 1);
    director->runFrames(3);

    // A running action keeps its node alive until the action ends.
    Node* mover = Node::create();
    scene->addChild(mover);
    mover->runAction(MoveBy::create(0.2f, Vec2(1, 1)));
    // Passing false skips the cleanup, so the action stays registered but paused. The next step
    // drains the factory's reference, and the one left belongs to the action.
    mover->removeFromParentAndCleanup(false);
    step();
    EXPECT_EQ(mover->getReferenceCount(), 1u) << "held by its paused action";
    // Gives up the last reference to the node, so mover must not be read after this.
    mover->stopAllActions();
    step();
    EXPECT_EQ(Ref::liveObjectCount(), before);
}

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrival) {
    struct Add {
        const char* name;
        int z;
    };
    // The two at -1 come first in order of arrival (b, e), then those at 0 (a, c, f), then d at 2,
    // which gives "beacfd".
    const Add adds[] = {{"a", 0}, {"b", -1}, {"c", 0}, {"d", 2}, {"e", -1}, {"f", 0}};
    Node* parent = Node::create();
    for (const auto& add : adds) {
        Node* n = Node::create();
        n->setName(add.name);
        parent->addChild(n, add.z);
    }
    // Reads the child list with no step in between, so the order has to be right as soon as a
    // change returns.
    auto names = [parent] {
        std::string s;
        for (Node* c : parent->getChildren()) {
            s += c->getName();
        }
        return s;
    };
    EXPECT_EQ(names(), "beacfd");
    // A z change counts as a new arrival: "a" goes behind "c" and "f".
    parent->getChildByName("a")->setLocalZOrder(0);
    EXPECT_EQ(names(), "becfad");
    parent->reorderChild(parent->getChildByName("d"), -5);
    EXPECT_EQ(names(), "dbecfa");
    EXPECT_EQ(parent->getChildren().back()->getName(), "a");
}

TEST_F(NodeTest, LookupsAndRefusedAdds) {
    Node* parent = Node::create();
    Node* other = Node::create();
    Node* child = Node::create();
    parent->addChild(child, 0, 7);
    Node* second = Node::create();
    // The same tag twice is allowed: the lookup finds the earlier child, and removing by tag takes
    // out that one and leaves the second.
    parent->addChild(second, 0, 7);
    EXPECT_EQ(parent->getChildByTag(7), child);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    parent->addChild(Node::create(), 1, std::string("named"));
    EXPECT_NE(parent->getChildByName("named"), nullptr);

    // Started after the valid adds, so the four messages and four log lines below belong to the
    // refused ones alone.
    LogCapture capture;
    CheckRecorder checks;
    other->addChild(child);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    // The parent has no parent itself, so it is the ancestor check that stops this cycle.
    child->addChild(parent);
    EXPECT_EQ(parent->getParent(), nullptr);
    // The child already has a parent, so adding it to itself is reported as that error and not as
    // an ancestor.
    child->addChild(child);
    other->addChild(nullptr);
    EXPECT_EQ(checks.messages(),
              (std::vector<std::string>{"addChild of a node that already has a parent", "addChild of an ancestor",
                                        "addChild of a node that already has a parent", "addChild of a null node"}));
    EXPECT_EQ(capture.count(LogLevel::Error), 4);
    EXPECT_EQ(capture.lineCount(), 4);

    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), second);
}

TEST_F(NodeTest, UserObjectIsRetainedWhileSet) {
    Node* node = Node::create();
    Node* object = Node::create();
    node->setUserObject(object);
    EXPECT_EQ(object->getReferenceCount(), 2u);
    node->setUserObject(nullptr);
    EXPECT_EQ(object->getReferenceCount(), 1u);
    node->setUserObject(object);
    // Keeps the node through the drain, which takes the factory references of both. After it the
    // node's reference is the object's last one, so releasing the node destroys two objects.
    node->retain();
    step();
    EXPECT_EQ(object->getReferenceCount(), 1u);
    const int64_t before = Ref::liveObjectCount();
    node->release();
    EXPECT_EQ(Ref::liveObjectCount(), before - 2);
}

// One placement of a 40 by 20 node without a parent, so its world space and the parent space of
// the bounding box are the same.
struct TransformCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    bool ignoreAnchor;
    float scaleX, scaleY, rotation;
    Vec2 local;
    Vec2 expectedWorld;
    Rect expectedBox;
};

// Scaling works about the anchor: local (40, 20) lies (20, 10) from the centre, scaled by (2, 3)
// that is (40, 30), and from (100, 50) it lands on (140, 80). A mirrored node still has a box of
// positive width.
TEST_F(NodeTest, TransformsPlaceContentInTheParent) {
    const TransformCase cases[] = {
        {"anchor at origin", {100, 50}, {0, 0}, false, 1, 1, 0, {10, 10}, {110, 60}, {100, 50, 40, 20}},
        {"centre anchor", {100, 50}, {0.5f, 0.5f}, false, 1, 1, 0, {0, 0}, {80, 40}, {80, 40, 40, 20}},
        {"ignored anchor", {100, 50}, {0.5f, 0.5f}, true, 1, 1, 0, {0, 0}, {100, 50}, {100, 50, 40, 20}},
        {"scaled about the anchor", {100, 50}, {0.5f, 0.5f}, false, 2, 3, 0, {40, 20}, {140, 80}, {60, 20, 80, 60}},
        {"mirrored", {100, 50}, {0.5f, 0.5f}, false, -1, 1, 0, {40, 20}, {80, 60}, {80, 40, 40, 20}},
        {"clockwise 90", {0, 0}, {0, 0}, false, 1, 1, 90, {10, 0}, {0, -10}, {0, -40, 20, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        node->setContentSize(Size(40, 20));
        node->setAnchorPoint(c.anchor);
        node->ignoreAnchorPointForPosition(c.ignoreAnchor);
        node->setPosition(c.position);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        const Vec2 world = node->convertToWorldSpace(c.local);
        EXPECT_NEAR(world.x, c.expectedWorld.x, 1e-3f);
        EXPECT_NEAR(world.y, c.expectedWorld.y, 1e-3f);
        const Vec2 back = node->convertToNodeSpace(world);
        EXPECT_NEAR(back.x, c.local.x, 1e-3f);
        EXPECT_NEAR(back.y, c.local.y, 1e-3f);
        const Rect box = node->getBoundingBox();
        EXPECT_NEAR(box.origin.x, c.expectedBox.origin.x, 1e-3f);
        EXPECT_NEAR(box.origin.y, c.expectedBox.origin.y, 1e-3f);
        EXPECT_NEAR(box.size.width, c.expectedBox.size.width, 1e-3f);
        EXPECT_NEAR(box.size.height, c.expectedBox.size.height, 1e-3f);
    }
}

TEST_F(NodeTest, WorldTransformComposesTheParents) {
    Node* outer = Node::create();
    outer->setPosition(200, 100);
    outer->setScale(2.0f);
    Node* inner = Node::create();
    inner->setPosition(10, 5);
    inner->setContentSize(Size(10, 10));
    inner->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    outer->addChild(inner);
    scene->addChild(outer);

    // The AR conversions measure from the anchor, so zero is inner's position: (10, 5) doubled
    // plus (200, 100) is (220, 110). In reverse, 10 world points from there are 5 local ones.
    const Vec2 centre = inner->convertToWorldSpaceAR(Vec2::ZERO);
    EXPECT_NEAR(centre.x, 220.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 110.0f, 1e-4f);
    const Vec2 local = inner->convertToNodeSpaceAR(Vec2(230, 120));
    EXPECT_NEAR(local.x, 5.0f, 1e-4f);
    EXPECT_NEAR(local.y, 5.0f, 1e-4f);
    // Unlike the AR calls, this transform starts at the content's corner: 5 local points left of
    // the centre are 10 in the world, hence 210.
    const Rect worldBox =
        RectApplyAffineTransform(Rect(Vec2::ZERO, inner->getContentSize()), inner->getNodeToWorldAffineTransform());
    EXPECT_NEAR(worldBox.origin.x, 210.0f, 1e-4f);
    EXPECT_NEAR(worldBox.size.width, 20.0f, 1e-4f);
    EXPECT_EQ(inner->getScene(), scene);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 0, 0));
    child->setOpacity(200);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);
    // The flags belong to the parent, and setting them updates a child that is already there. The
    // opacity is an integer product: 200 * 128 / 255 gives 100.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 200 * 128 / 255);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 0));
}

// The size comes from the fixture's 1280x720 design resolution. A layer ignores its anchor for
// positioning, while a plain node does not by default.
TEST_F(NodeTest, LayersFillTheWindow) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(1280, 720));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_FALSE(Node::create()->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(scene->getContentSize(), Size(1280, 720));
}

}  // namespace
}  // namespace eng
