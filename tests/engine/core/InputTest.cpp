/*
 * Tests how injected touches and keys travel through the event dispatcher to listeners. Each test
 * builds a small node tree under the fixture's scene, registers listeners bound to nodes or to
 * fixed priorities, and then drives input through the fixture's input object. Callbacks append
 * strings to a vector, and comparing that vector with an expected list checks both who was called
 * and in what order. Listeners must be registered before a touch begins, because one that misses
 * the began phase takes no part in the rest of that touch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "base/CheckRecorder.h"
#include "core/EventDispatcher.h"
#include "core/EventListenerKeyboard.h"
#include "core/EventListenerTouchOneByOne.h"
#include "core/Layer.h"
#include "core/Touch.h"

namespace eng {
namespace {

class InputTest : public CoreFixture {
protected:
    EventDispatcher* dispatcher() const { return director->getEventDispatcher(); }

    // A listener that logs "<name>:<phase>" and claims when asked.
    EventListenerTouchOneByOne* logger(const std::string& name, bool claim, bool swallow) {
        // The callbacks capture the fixture by pointer, so every listener writes to the one shared
        // log and the entries show the order across listeners. The name and the claim flag are
        // captured by copy because the parameters are gone by the time a touch arrives.
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        return l;
    }
    Node* child(Node* parent, const std::string& name, int z = 0) {
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
        return n;
    }
    // The log name is taken from the node, so the node must be named before this call. With the
    // default flags the listener logs only the began phase, since a listener that does not claim
    // hears nothing later.
    void listenOn(Node* node, bool claim = false, bool swallow = false) {
        dispatcher()->addEventListenerWithSceneGraphPriority(logger(node->getName(), claim, swallow), node);
    }
    // Reduces the log to the names that heard a began, in call order and separated by spaces. For
    // example, "a:began", "a:ended", "b:began" gives "a b".
    std::string began() const {
        std::string s;
        for (const auto& e : log) {
            // The suffix ":began" is 6 characters long. The size test comes first so that the
            // subtraction cannot wrap around on shorter entries; it also skips an entry with an
            // empty name.
            if (e.size() > 6 && e.compare(e.size() - 6, 6, ":began") == 0) {
                s += (s.empty() ? "" : " ") + e.substr(0, e.size() - 6);
            }
        }
        return s;
    }

    std::vector<std::string> log;
};

// Nobody claims here, so one tap reaches all ten listeners and the log shows the complete order.
// Among the scene's children hiddenTop (z 9) comes first, then the popup subtree (z 5), then the
// screen subtree (z 0). Within screen, button (z 0) precedes its parent and below (z -1) follows
// it.
TEST_F(InputTest, DispatchOrderIsFixedNegativeThenFrontToBackThenFixedPositive) {
    Node* screen = child(scene, "screen");
    Node* below = child(screen, "below", -1);
    Node* button = child(screen, "button");
    Node* popup = child(scene, "popup", 5);
    Node* popupBack = child(popup, "popupBack", -2);
    Node* hiddenTop = child(scene, "hiddenTop", 9);
    hiddenTop->setVisible(false);
    for (Node* n : {screen, below, button, popup, popupBack, hiddenTop}) {
        listenOn(n);
    }
    // The fixed listeners are added as +2, +1, -1, -9, the reverse of the expected order, so the
    // result can only come from sorting by priority and not from the order of registration.
    dispatcher()->addEventListenerWithFixedPriority(logger("fixed+2", false, false), 2);
    dispatcher()->addEventListenerWithFixedPriority(logger("fixed+1", false, false), 1);
    dispatcher()->addEventListenerWithFixedPriority(logger("fixed-1", false, false), -1);
    dispatcher()->addEventListenerWithFixedPriority(logger("fixed-9", false, false), -9);

    input()->tap(10, 10);
    // Invisible nodes still hear touches (listeners do their own hit tests);
    // children of z >= 0 come before their parent, the parent before its
    // children of z < 0.
    EXPECT_EQ(began(), "fixed-9 fixed-1 hiddenTop popup popupBack button screen below fixed+1 fixed+2");
}

TEST_F(InputTest, SetPriorityMovesANodeListenerAheadButKeepsItsBinding) {
    Node* screen = child(scene, "screen");
    Node* first = child(scene, "popup1", 1);
    Node* second = child(scene, "popup2", 2);
    listenOn(screen);
    auto* l1 = logger("popup1", false, false);
    auto* l2 = logger("popup2", false, false);
    dispatcher()->addEventListenerWithSceneGraphPriority(l1, first);
    dispatcher()->addEventListenerWithSceneGraphPriority(l2, second);
    // Lower numbers run earlier, so popup2 at -130 is called before popup1 at -129, and both come
    // before screen, which keeps its place in the scene graph order.
    dispatcher()->setPriority(l1, -129);
    dispatcher()->setPriority(l2, -130);
    input()->tap(0, 0);
    EXPECT_EQ(began(), "popup2 popup1 screen");

    // Still bound to its node: it pauses when the node leaves, and goes
    // with the node's cleanup.
    log.clear();
    // The extra reference keeps the node alive after it leaves its parent, so that cleanup can be
    // called on it separately below. The release at the end of the test balances it.
    second->retain();
    // Passing false detaches the node without cleaning it up. That separates the two effects: the
    // listener falls silent at once but stays registered until cleanup runs.
    second->removeFromParentAndCleanup(false);
    input()->tap(0, 0);
    EXPECT_EQ(began(), "popup1 screen");
    EXPECT_TRUE(dispatcher()->hasListener(l2));
    second->cleanup();
    EXPECT_FALSE(dispatcher()->hasListener(l2));
    second->release();
}

// One row of the claim table: the flags given to the two listeners and the exact log expected from
// a drag with a single move.
struct ClaimCase {
    const char* name;
    bool frontClaims, frontSwallows, backClaims;
    std::vector<std::string> expected;
};

// Swallowing takes effect only together with a claim. In the third row the front listener has
// swallow set but answers false, so the touch still reaches the back one, and only the back one
// gets the move and the end.
TEST_F(InputTest, ClaimAndSwallowDecideWhoSeesTheTouch) {
    const ClaimCase cases[] = {
        {"swallowing claimer hides the touch", true, true, true, {"front:began", "front:moved", "front:ended"}},
        {"non-swallowing claimer shares the stream",
         true,
         false,
         true,
         {"front:began", "back:began", "front:moved", "back:moved", "front:ended", "back:ended"}},
        {"only claimers get the rest", false, true, true, {"front:began", "back:began", "back:moved", "back:ended"}},
        {"nobody claims", false, false, false, {"front:began", "back:began"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Node* back = child(scene, "back");
        // Both nodes have z 0, so the sibling added later is the one in front. Swapping these two
        // lines would reverse the order that the table expects.
        Node* front = child(scene, "front");
        dispatcher()->addEventListenerWithSceneGraphPriority(logger("front", c.frontClaims, c.frontSwallows), front);
        dispatcher()->addEventListenerWithSceneGraphPriority(logger("back", c.backClaims, false), back);
        input()->drag(Vec2(0, 0), Vec2(10, 0), 1);
        EXPECT_EQ(log, c.expected);
        // The nodes are removed at the end of each row so that their listeners go with them;
        // leftovers would also log in the next row. The count of zero confirms that nothing
        // carries over.
        back->removeFromParent();
        front->removeFromParent();
        EXPECT_EQ(dispatcher()->listenerCount(), 0u);
    }
}

TEST_F(InputTest, ListenerRemovedDuringATouchGetsNothingMore) {
    Node* back = child(scene, "back");
    Node* front = child(scene, "front");
    auto* l = logger("front", true, false);
    dispatcher()->addEventListenerWithSceneGraphPriority(l, front);
    auto* remover = EventListenerTouchOneByOne::create();
    remover->onTouchBegan = [](Touch*, Event*) { return true; };
    // Removes the other listener in the middle of a dispatch, while that listener still holds a
    // claim on the same touch.
    remover->onTouchMoved = [this, l](Touch*, Event*) {
        log.push_back("back:moved");
        dispatcher()->removeEventListener(l);
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(remover, back);
    // Listeners are ordered front first: the front one hears the first move
    // before the back one removes it.
    input()->injectTouchBegan(0, 1, 1);
    input()->injectTouchMoved(0, 2, 2);
    input()->injectTouchMoved(0, 3, 3);
    input()->injectTouchEnded(0, 3, 3);
    // The first move is logged by both listeners and the second only by the back one. No ended
    // entry appears because the front listener is gone and the remover sets no ended callback.
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "front:moved", "back:moved", "back:moved"}));

    // A listener added during a touch does not join it.
    log.clear();
    input()->injectTouchBegan(1, 1, 1);
    // The late listener would claim, but it is added after the began of touch 1 and so never gets
    // the chance. The remover does claim this touch, yet it logs only moves, so the log stays
    // empty.
    dispatcher()->addEventListenerWithSceneGraphPriority(logger("late", true, false), front);
    input()->injectTouchEnded(1, 1, 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, NodeListenersPauseOffTheTreeAndGoWithTheNode) {
    Node* node = Node::create();
    node->setName("n");
    // The node has no parent yet, so the listener is registered in a paused state and starts to
    // hear touches only after the node is added to the scene.
    listenOn(node, true, true);
    input()->tap(0, 0);
    EXPECT_TRUE(log.empty()) << "paused until the node enters";
    scene->addChild(node);
    input()->tap(0, 0);
    EXPECT_EQ(began(), "n");
    EXPECT_EQ(dispatcher()->listenerCount(), 1u);
    node->removeFromParent();  // cleanup, then destruction at the drain
    EXPECT_EQ(dispatcher()->listenerCount(), 0u);

    Node* parent = child(scene, "parent");
    Node* kid = child(parent, "kid");
    listenOn(parent);
    listenOn(kid);
    // The second argument extends the removal to the target's descendants, so the kid's listener
    // goes as well and the count drops from 2 to 0.
    dispatcher()->removeEventListenersForTarget(parent, true);
    EXPECT_EQ(dispatcher()->listenerCount(), 0u);
}

TEST_F(InputTest, TouchLocationsTrackStartPreviousAndCurrent) {
    Node* node = child(scene, "n");
    std::vector<Vec2> seen;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    // Pushes three points per move, in the order start, previous, current, so the expected list
    // reads in groups of three.
    l->onTouchMoved = [&seen](Touch* t, Event*) {
        seen.push_back(t->getStartLocation());
        seen.push_back(t->getPreviousLocation());
        seen.push_back(t->getLocation());
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    // Two steps from (100,100) to (140,120) advance by (20,10) each. The first move reports
    // previous (100,100) and current (120,110); the second reports previous (120,110) and current
    // (140,120), while the start stays at (100,100).
    input()->drag(Vec2(100, 100), Vec2(140, 120), 2);
    EXPECT_EQ(seen, (std::vector<Vec2>{{100, 100}, {100, 100}, {120, 110}, {100, 100}, {120, 110}, {140, 120}}));
    EXPECT_EQ(input()->activeTouchCount(), 0u);
}

TEST_F(InputTest, FrameCoordinatesGoThroughTheDesignMapping) {
    GLView* view = GLView::createWithFrameSize("t", 1920, 1080);
    director->setOpenGLView(view);
    // NO_BORDER takes the larger of the scales 1920/1280 = 1.5 and 1080/1280 = 0.84. The frame
    // then shows 1080/1.5 = 720 of the 1280 design units in height, centred, which leaves 280
    // hidden at the bottom and at the top.
    view->setDesignResolutionSize(1280, 1280, ResolutionPolicy::NO_BORDER);
    Node* node = child(scene, "n");
    Vec2 at;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&at](Touch* t, Event*) {
        at = t->getLocation();
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    input()->injectTouchBegan(0, 960, 540, Coords::Frame);
    EXPECT_NEAR(at.x, 640.0f, 1e-3f);
    EXPECT_NEAR(at.y, 640.0f, 1e-3f);
    // Frame y runs downwards and design y upwards, so the top left corner of the frame maps to x 0
    // and y 280 + 720 = 1000. The frame centre above maps to 280 + 540/1.5 = 640.
    input()->injectTouchBegan(0, 0, 0, Coords::Frame);
    EXPECT_NEAR(at.x, 0.0f, 1e-3f);
    EXPECT_NEAR(at.y, 1000.0f, 1e-3f);
    input()->injectTouchCancelled(0, 0, 0);
}

TEST_F(InputTest, TapNodeHitsTheCentreOfItsWorldBox) {
    Node* parent = child(scene, "parent");
    parent->setPosition(100, 200);
    parent->setScale(2.0f);
    Node* target = child(parent, "target");
    target->setContentSize(Size(50, 20));
    target->setPosition(10, 10);
    Vec2 local;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&local, target](Touch* t, Event*) {
        // Converting back to node space undoes the parent's offset and scale, so the expected
        // point is half of the unscaled 50 by 20 content size, (25,10), although the box is twice
        // as large in the world.
        local = target->convertTouchToNodeSpace(t);
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, target);
    EXPECT_TRUE(input()->tapNode(target));
    EXPECT_NEAR(local.x, 25.0f, 1e-3f);
    EXPECT_NEAR(local.y, 10.0f, 1e-3f);
    // Created just before the null tap so that it collects the failed check's message for
    // comparison. A null node makes tapNode return false.
    CheckRecorder checks;
    EXPECT_FALSE(input()->tapNode(nullptr));
    EXPECT_EQ(checks.messages(), std::vector<std::string>{"tapNode of a null node"});
}

TEST_F(InputTest, QueuedInputWaitsForTheNextFrame) {
    Node* node = child(scene, "n");
    listenOn(node, true, true);
    input()->setQueued(true);
    // A tap is two events, a began and an ended, so the queue holds 2 entries. A single step then
    // delivers both in order; the listener claims, otherwise the ended would not be logged.
    input()->tap(5, 5);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(input()->queuedCount(), 2u);
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"n:began", "n:ended"}));
    input()->setQueued(false);
}

TEST_F(InputTest, BackKeyHasCodeSixAndReachesEveryKeyboardListener) {
    EXPECT_EQ(static_cast<int>(EventKeyboard::KeyCode::KEY_BACK), 6);
    EXPECT_EQ(EventKeyboard::KeyCode::KEY_ESCAPE, EventKeyboard::KeyCode::KEY_BACK);
    Node* root = child(scene, "root");
    Node* top = child(scene, "top");
    std::vector<std::string> keys;
    // Builds a listener that writes to the local vector. The vector is captured by reference and
    // the name by copy, since the name parameter ends when this lambda returns.
    auto keyboard = [&keys](const std::string& name) {
        auto* l = EventListenerKeyboard::create();
        l->onKeyPressed = [&keys, name](EventKeyboard::KeyCode code, Event*) {
            keys.push_back(name + " down " + std::to_string(static_cast<int>(code)));
        };
        l->onKeyReleased = [&keys, name](EventKeyboard::KeyCode code, Event*) {
            keys.push_back(name + " up " + std::to_string(static_cast<int>(code)));
        };
        return l;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(keyboard("root"), root);
    dispatcher()->addEventListenerWithSceneGraphPriority(keyboard("top"), top);
    input()->pressBack();
    // The press goes to both listeners before the release goes to either, and in each phase the
    // node in front comes first. Neither listener stops the event, so both hear it.
    EXPECT_EQ(keys, (std::vector<std::string>{"top down 6", "root down 6", "top up 6", "root up 6"}));

    keys.clear();
    auto* stopper = EventListenerKeyboard::create();
    stopper->onKeyReleased = [](EventKeyboard::KeyCode, Event* e) { e->stopPropagation(); };
    // A negative fixed priority runs ahead of the node listeners, so stopping the event here keeps
    // the release from both of them.
    dispatcher()->addEventListenerWithFixedPriority(stopper, -1);
    input()->injectKeyReleased(EventKeyboard::KeyCode::KEY_ENTER);
    EXPECT_TRUE(keys.empty());
}

TEST_F(InputTest, DisabledListenersAreSkippedAndInvalidAddsRefused) {
    Node* node = child(scene, "n");
    auto* l = logger("n", true, true);
    dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    // Disabling a listener silences it without unregistering it, which is why it still accounts
    // for the count of 1 checked below.
    l->setEnabled(false);
    input()->tap(0, 0);
    EXPECT_TRUE(log.empty());

    CheckRecorder checks;
    auto* noBegan = EventListenerTouchOneByOne::create();
    // Three adds that must be refused, each with one message: a touch listener without a began
    // callback, a fixed priority of 0, and a listener that is already registered.
    dispatcher()->addEventListenerWithSceneGraphPriority(noBegan, node);
    dispatcher()->addEventListenerWithFixedPriority(logger("zero", true, true), 0);
    dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    EXPECT_EQ(dispatcher()->listenerCount(), 1u);
    EXPECT_EQ(checks.messages(), (std::vector<std::string>{
                                     "invalid listener or node, or the listener is already added",
                                     "invalid listener or priority 0, or the listener is already added",
                                     "invalid listener or node, or the listener is already added",
                                 }));
}

// A layer that logs its touch hooks and claims when told to.
class HookLayer : public Layer {
public:
    // Constructs, initialises and autoreleases the layer, so the caller must add it to a parent to
    // keep it. The log is borrowed and must outlive the layer.
    static HookLayer* create(std::vector<std::string>* log, bool claim) {
        auto* layer = new HookLayer(log, claim);
        layer->init();
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(Touch* touch, Event* /*event*/) override {
        // Only x is logged, cut to a whole number, so the tests drag along x between values whose
        // steps are whole.
        m_log->push_back("began " + std::to_string(static_cast<int>(touch->getLocation().x)));
        return m_claim;
    }
    void onTouchMoved(Touch* touch, Event* /*event*/) override {
        m_log->push_back("moved " + std::to_string(static_cast<int>(touch->getLocation().x)));
    }
    void onTouchEnded(Touch* touch, Event* /*event*/) override {
        m_log->push_back("ended " + std::to_string(static_cast<int>(touch->getLocation().x)));
    }
    void onTouchCancelled(Touch* touch, Event* /*event*/) override {
        m_log->push_back("cancelled " + std::to_string(static_cast<int>(touch->getLocation().x)));
    }

private:
    HookLayer(std::vector<std::string>* log, bool claim) : m_log(log), m_claim(claim) {}
    std::vector<std::string>* m_log;
    bool m_claim;
};

TEST_F(InputTest, LayerTouchHooksReceiveTheClaimedStreamThroughTheirListener) {
    auto* layer = HookLayer::create(&log, true);
    scene->addChild(layer);
    Node* back = child(scene, "back", -1);
    listenOn(back, true, false);
    // The hooks are reached through this listener, which has to be registered with the dispatcher;
    // the true argument makes it swallow the touches that the layer claims.
    dispatcher()->addEventListenerWithSceneGraphPriority(layer->createTouchListener(true), layer);

    // Two steps from x 5 to x 25 give moves at 15 and 25. The second touch uses id 1 and ends in a
    // cancel, so all four hooks are exercised.
    input()->drag(Vec2(5, 0), Vec2(25, 0), 2);
    input()->injectTouchBegan(1, 40, 0);
    input()->injectTouchCancelled(1, 45, 0);
    // The swallowing layer hides both touches from the node behind it.
    EXPECT_EQ(log,
              (std::vector<std::string>{"began 5", "moved 15", "moved 25", "ended 25", "began 40", "cancelled 45"}));
}

TEST_F(InputTest, LayerThatDoesNotClaimLetsTheTouchPass) {
    // The base layer's began hook claims nothing; neither does a layer
    // that answers false, and its other hooks then hear nothing.
    Layer* plain = Layer::create();
    scene->addChild(plain);
    auto* refusing = HookLayer::create(&log, false);
    scene->addChild(refusing);
    Node* back = child(scene, "back", -1);
    listenOn(back, true, false);
    dispatcher()->addEventListenerWithSceneGraphPriority(plain->createTouchListener(true), plain);
    dispatcher()->addEventListenerWithSceneGraphPriority(refusing->createTouchListener(true), refusing);

    input()->drag(Vec2(5, 0), Vec2(25, 0), 1);
    // Both layers have swallowing listeners, but neither claims, so the node behind gets the whole
    // touch. The plain layer writes nothing to the log, and the refusing one writes only its
    // began.
    EXPECT_EQ(log, (std::vector<std::string>{"began 5", "back:began", "back:moved", "back:ended"}));
}

}  // namespace
}  // namespace eng
