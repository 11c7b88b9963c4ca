/*
 * Checks the frame loop and what depends on it: the order of work within a frame, time, scene
 * changes, view sizes, draw records and the application life cycle. Test nodes and actions write
 * words to a shared log or queue commands, a call to step runs one frame, and the log or the
 * renderer's records then show what happened and in which order. Drawing has two phases: the visit
 * calls draw on the nodes, which queue commands, and the render pass runs those commands
 * afterwards. Several tests replace the singleton director and must then fetch the fixture's
 * pointer again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "core/Action.h"
#include "core/Application.h"
#include "core/CreateFunc.h"
#include "core/CustomCommand.h"
#include "core/EventListenerTouchOneByOne.h"
#include "core/EventDispatcher.h"
#include "core/HeadlessApp.h"
#include "core/LayerColor.h"

namespace eng {
namespace {

using DirectorTest = CoreFixture;

// An action that logs each step.
class LogAction : public ActionInterval {
public:
    // The ten seconds keep the action running through the few frames of a test, so it logs once a
    // frame. The log is borrowed and must outlive the action.
    static LogAction* create(std::vector<std::string>* log) {
        auto* a = new LogAction();
        a->initWithDuration(10.0f);
        a->m_log = log;
        a->autorelease();
        return a;
    }
    LogAction* clone() const override { return create(m_log); }
    LogAction* reverse() const override { return nullptr; }
    void update(float) override { m_log->push_back("action"); }

private:
    std::vector<std::string>* m_log = nullptr;
};

// A node that logs its update and its draw command.
class LogNode : public Node {
public:
    // The log is borrowed as well, and it must outlive the node, because the destructor still
    // writes to it.
    static LogNode* create(std::vector<std::string>* log) {
        auto* n = new LogNode();
        n->m_log = log;
        n->autorelease();
        return n;
    }
    void update(float) override { m_log->push_back("update"); }
    // Writes nothing during the visit: the word is logged when the render pass runs the command,
    // which is what lets a test see the two phases apart.
    void draw(Renderer* renderer, const Mat4&, uint32_t) override {
        CustomCommand cmd(0.0f);
        // Copies the pointer so that the command captures the log and not the node, and does not
        // depend on the node living until the render pass.
        std::vector<std::string>* log = m_log;
        cmd.func = [log] { log->push_back("draw"); };
        renderer->addCommand(cmd);
    }
    ~LogNode() override { m_log->push_back("deleted"); }

protected:
    LogNode() = default;
    // Lets a derived test node pass its log along, as its own create cannot go through the one
    // above.
    explicit LogNode(std::vector<std::string>* log) : m_log(log) {}

private:
    std::vector<std::string>* m_log = nullptr;
};

TEST_F(DirectorTest, FrameRunsInputActionsUpdatesTimersHandOversDrawThenDrain) {
    std::vector<std::string> log;
    LogNode* node = LogNode::create(&log);
    node->setContentSize(Size(100, 100));
    scene->addChild(node);
    node->scheduleUpdate();
    node->schedule([&log](float) { log.push_back("timer"); }, "t");
    node->runAction(LogAction::create(&log));
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&log](Touch*, Event*) {
        log.push_back("input");
        // Declines the touch: the listener is wanted for its log entry and claims nothing.
        return false;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    // A first frame brings the scene and the node's action and timers into their steady state; its
    // log entries are thrown away, so that the next frame is judged alone.
    step();
    log.clear();

    // With queueing on, the touch is delivered at the start of the next frame and not inside the
    // inject call.
    input()->setQueued(true);
    input()->injectTouchBegan(0, 10, 10);
    scheduler()->performFunctionInMainThread([&log] { log.push_back("handover"); });
    renderer()->runAfterDraw([&log] { log.push_back("after draw"); });
    // Released by the drain at the end of the frame, after the draw.
    LogNode::create(&log);
    EXPECT_TRUE(log.empty()) << "queued input must wait for the frame";

    step();
    // The steps depend on this order: updates see the frame's input, drawing sees the results of
    // updates, timers and handed-over functions, and objects go when nothing in the frame can
    // still use them.
    EXPECT_EQ(log, (std::vector<std::string>{"input", "action", "update", "timer", "handover", "draw", "after draw",
                                             "deleted"}));
    // Lifts the touch that was put down above, and the frame after it delivers the queued event.
    input()->injectTouchEnded(0, 10, 10);
    step();
    // Frees the node while the log still exists, since its destructor writes there and the scene
    // outlives this function.
    node->removeFromParent();
}

TEST_F(DirectorTest, ObjectsAutoreleasedBeforeTheFirstFrameAreDrainedAtItsEnd) {
    std::vector<std::string> log;
    // Nothing retains this node, so the pool holds its only reference and the drain that ends the
    // first frame deletes it.
    LogNode::create(&log);
    EXPECT_TRUE(log.empty());
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"deleted"}));
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFrame) {
    int calls = 0;
    Node* node = Node::create();
    scene->addChild(node);
    node->schedule([&calls](float) { ++calls; }, 0.1f, "tick");
    director->stopAnimation();
    // Asks for sixty frames while stopped. Neither the timer nor the frame counter may move, so
    // the time is not made up after the restart either.
    director->runFrames(60, 0.1f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(director->getTotalFrames(), 0u);
    director->startAnimation();
    director->runFrames(3, 0.1f);
    // Three frames of 0.1 s match the timer's interval, one call for each.
    EXPECT_EQ(calls, 3);
}

TEST_F(DirectorTest, SteppingAccumulatesTimeAndFeedsTheWallClock) {
    // A fixed start makes the wall clock predictable, and the next call makes it move by the time
    // the frames simulate.
    Clock::setNow(1000.0);
    Clock::advanceWithFrames(true);
    director->setAnimationInterval(1.0 / 30.0);
    // With no delta time given, a frame lasts the animation interval, so thirty frames add up to
    // one second.
    director->runFrames(30);
    EXPECT_NEAR(director->getTotalTime(), 1.0, 1e-6);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 1.0f / 30.0f);
    // Splits 0.5 s into frames of 0.25 s and returns their number, 2, which brings the total to
    // 32.
    EXPECT_EQ(director->advance(0.5, 0.25f), 2);
    EXPECT_EQ(director->getTotalFrames(), 32u);
    // 1000 plus 1 s from the thirty frames plus 0.5 s from the two long ones.
    EXPECT_NEAR(Clock::now(), 1001.5, 1e-4);
    director->step();  // a frame of the animation interval
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 1.0f / 30.0f);
    EXPECT_NEAR(director->getTotalTime(), 1.5 + 1.0 / 30.0, 1e-6);
    // The clock is set through static calls and does not belong to the director, so the test puts
    // it back to system time itself.
    Clock::advanceWithFrames(false);
    Clock::useSystem();
}

TEST_F(DirectorTest, AFreshDirectorHasNoSceneAndPhysicsScenesCarryAWorld) {
    // This leaves the fixture's director pointer dangling, so it is fetched again at once; step
    // and the tear-down then work on the new instance.
    Director::destroyInstance();
    director = Director::getInstance();
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getOpenGLView(), nullptr);
    // The size reported while no view is set.
    EXPECT_EQ(director->getWinSize(), Size(960, 640));
    step();  // a frame without a scene is harmless
    Scene* physics = Scene::createWithPhysics();
    ASSERT_NE(physics, nullptr);
    EXPECT_NE(physics->getPhysicsWorld(), nullptr);
    // A world comes with createWithPhysics alone; a plain scene answers null.
    EXPECT_EQ(Scene::create()->getPhysicsWorld(), nullptr);
    director->runWithScene(physics);
    EXPECT_EQ(director->getRunningScene(), physics);
    EXPECT_TRUE(physics->isRunning());
}

// A stand-in for the render library's cache: the director only stores the
// pointer, so any address will do.
int g_fakeCache = 0;
// A global because the factories are plain function pointers and cannot capture a counter of the
// test.
int g_factoryCalls = 0;
TextureCache* fakeCache() { return reinterpret_cast<TextureCache*>(&g_fakeCache); }
TextureCache* makeCache() {
    ++g_factoryCalls;
    return fakeCache();
}
// Like the render library's own factory: it installs itself, and asks the
// director on the way.
TextureCache* makeCacheAndInstall() {
    ++g_factoryCalls;
    Director* director = Director::getInstance();
    // Calls the getter again from inside the factory that the getter started. That inner call has
    // to answer null and not start the factory a second time, or the two would call each other
    // without end.
    if (director->getTextureCache() != fakeCache()) {
        director->setTextureCache(fakeCache());
    }
    return fakeCache();
}
TextureCache* makeNothing() {
    ++g_factoryCalls;
    return nullptr;
}

TEST_F(DirectorTest, TextureCacheFactoryMakesTheCacheOnFirstUse) {
    EXPECT_EQ(director->getTextureCache(), nullptr) << "no factory: nothing is made";
    const struct {
        const char* name;
        Director::TextureCacheFactory factory;
        TextureCache* expected;
    } cases[] = {
        {"plain factory", &makeCache, fakeCache()},
        {"factory that installs the cache itself", &makeCacheAndInstall, fakeCache()},
        {"factory that fails", &makeNothing, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new director holds no cache, so each case starts from the first use.
        Director::destroyInstance();
        director = Director::getInstance();
        Director::setTextureCacheFactory(c.factory);
        g_factoryCalls = 0;
        EXPECT_EQ(director->getTextureCache(), c.expected);
        EXPECT_EQ(g_factoryCalls, 1);
        EXPECT_EQ(director->getTextureCache(), c.expected);
        // The second get tells the cases apart: with a cache in place the factory stays at one
        // call, while a null result is not remembered and brings the count to two.
        EXPECT_EQ(g_factoryCalls, c.expected ? 1 : 2) << "a made cache is kept, a failure tried again";
    }
    // A cache set by hand needs no factory.
    Director::destroyInstance();
    director = Director::getInstance();
    g_factoryCalls = 0;
    // The factory of the last case, which makes nothing, is still set here, so a count of 0 shows
    // that the getter did not turn to it.
    director->setTextureCache(fakeCache());
    EXPECT_EQ(director->getTextureCache(), fakeCache());
    EXPECT_EQ(g_factoryCalls, 0);
    // The factory is set through a static call and outlived the directors destroyed above, so it
    // is cleared for the tests that follow.
    Director::setTextureCacheFactory(nullptr);
}

TEST_F(DirectorTest, ReplaceSceneSwapsBeforeTheNextDraw) {
    Scene* next = Scene::create();
    director->replaceScene(next);
    // The replacement is only noted for now: the old scene runs on until the next frame.
    EXPECT_EQ(director->getRunningScene(), scene);
    // The director lets go of the old scene during the step, and its state is still read
    // afterwards.
    scene->retain();
    step();
    EXPECT_EQ(director->getRunningScene(), next);
    EXPECT_TRUE(next->isRunning());
    EXPECT_FALSE(scene->isRunning());
    scene->release();
}

// One row of the policy table. The first three values after the name go in; designAfter is the
// size getWinSize reports, and visible and origin give the part of the design area that the frame
// shows.
struct PolicyCase {
    const char* name;
    Size frame;
    Size design;
    ResolutionPolicy policy;
    Size designAfter;
    Size visible;
    Vec2 origin;
};

TEST_F(DirectorTest, DesignResolutionPolicies) {
    // No border uses the larger scale and crops the rest: for 1920x1080 over 1280x1280 it is 1920
    // / 1280 = 1.5, so 1080 / 1.5 = 720 points of height stay visible, starting at (1280 - 720) /
    // 2 = 280. Fixed width keeps 1024 and derives the height: 1920 / 1024 = 1.875, and 1080 /
    // 1.875 = 576.
    const PolicyCase cases[] = {
        {"landscape no border",
         {1920, 1080},
         {1280, 1280},
         ResolutionPolicy::NO_BORDER,
         {1280, 1280},
         {1280, 720},
         {0, 280}},
        {"portrait no border",
         {720, 1280},
         {1280, 1280},
         ResolutionPolicy::NO_BORDER,
         {1280, 1280},
         {720, 1280},
         {280, 0}},
        {"square no border",
         {1024, 1024},
         {1280, 1280},
         ResolutionPolicy::NO_BORDER,
         {1280, 1280},
         {1280, 1280},
         {0, 0}},
        {"fixed width", {1920, 1080}, {1024, 1024}, ResolutionPolicy::FIXED_WIDTH, {1024, 576}, {1024, 576}, {0, 0}},
        {"show all", {1920, 1080}, {1280, 1280}, ResolutionPolicy::SHOW_ALL, {1280, 1280}, {1280, 1280}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GLView* view = GLView::createWithFrameSize("t", c.frame.width, c.frame.height);
        director->setOpenGLView(view);
        view->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
        // Compared exactly, while the visible values below come out of divisions by the scale and
        // get a tolerance.
        EXPECT_EQ(director->getWinSize(), c.designAfter);
        EXPECT_NEAR(director->getVisibleSize().width, c.visible.width, 1e-3f);
        EXPECT_NEAR(director->getVisibleSize().height, c.visible.height, 1e-3f);
        EXPECT_NEAR(director->getVisibleOrigin().x, c.origin.x, 1e-3f);
        EXPECT_NEAR(director->getVisibleOrigin().y, c.origin.y, 1e-3f);
    }
}

TEST_F(DirectorTest, FrameSizeChangesKeepThePolicy) {
    GLView* view = director->getOpenGLView();
    view->setDesignResolutionSize(1280, 1280, ResolutionPolicy::NO_BORDER);
    // The scale is worked out again from the stored policy: the larger of 1080 / 1280 and 1920 /
    // 1280 is 1.5, so 1080 / 1.5 = 720 points of width are visible, from (1280 - 720) / 2 = 280.
    view->setFrameSize(1080, 1920);
    EXPECT_NEAR(director->getVisibleSize().width, 720.0f, 1e-3f);
    EXPECT_NEAR(director->getVisibleOrigin().x, 280.0f, 1e-3f);
    // Frame pixels (y down) to design points (y up): the top-left pixel is
    // the top-left corner of the visible area.
    const Vec2 topLeft = view->frameToDesign(Vec2(0, 0));
    EXPECT_NEAR(topLeft.x, 280.0f, 1e-3f);
    EXPECT_NEAR(topLeft.y, 1280.0f, 1e-3f);
    const Vec2 bottomRight = view->frameToDesign(Vec2(1080, 1920));
    // The right edge of the visible area, 280 + 720.
    EXPECT_NEAR(bottomRight.x, 1000.0f, 1e-3f);
    EXPECT_NEAR(bottomRight.y, 0.0f, 1e-3f);
    const Vec2 back = view->designToFrame(Vec2(640, 640));
    // The way back: x is (640 - 280) * 1.5 = 540, and y, counted from the top, is (1280 - 640) *
    // 1.5 = 960.
    EXPECT_NEAR(back.x, 540.0f, 1e-3f);
    EXPECT_NEAR(back.y, 960.0f, 1e-3f);
    // A rectangle: the visible area is the whole frame, and one a quarter
    // of its size in the top-left corner starts at pixel (0, 0).
    const Rect visible = view->designToFrame(Rect(280, 0, 720, 1280));
    EXPECT_NEAR(visible.origin.x, 0.0f, 1e-3f);
    EXPECT_NEAR(visible.origin.y, 0.0f, 1e-3f);
    EXPECT_NEAR(visible.size.width, 1080.0f, 1e-3f);
    EXPECT_NEAR(visible.size.height, 1920.0f, 1e-3f);
    // A design rectangle starts at its bottom left and a frame rectangle at its top left, so the
    // conversion has to use the upper edge: 640 + 640 = 1280 is the top, which is pixel row 0. The
    // size becomes 360 * 1.5 = 540 by 640 * 1.5 = 960.
    const Rect corner = view->designToFrame(Rect(280, 640, 360, 640));
    EXPECT_NEAR(corner.origin.x, 0.0f, 1e-3f);
    EXPECT_NEAR(corner.origin.y, 0.0f, 1e-3f);
    EXPECT_NEAR(corner.size.width, 540.0f, 1e-3f);
    EXPECT_NEAR(corner.size.height, 960.0f, 1e-3f);
}

TEST_F(DirectorTest, LayerColorRecordsItsWorldRectangleInGlobalZOrder) {
    LayerColor* back = LayerColor::create(Color4B(10, 20, 30, 130), 200, 100);
    back->setName("back");
    back->setPosition(50, 60);
    LayerColor* front = LayerColor::create(Color4B(255, 0, 0, 255), 10, 10);
    front->setName("front");
    // The front layer is added first, so without this value it would be drawn first; the global
    // order must outweigh the order of the children.
    front->setGlobalZOrder(5);
    LayerColor* hidden = LayerColor::create(Color4B::WHITE, 10, 10);
    // An invisible layer leaves no record, which is why two are expected below and not three.
    hidden->setVisible(false);
    scene->addChild(front);
    scene->addChild(back);
    scene->addChild(hidden);
    step();

    const auto records = renderer()->findRecords(DrawRecord::kColorRect);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].nodeName, "back");
    EXPECT_EQ(records[1].nodeName, "front");
    EXPECT_EQ(records[0].worldRect, Rect(50, 60, 200, 100));
    // The alpha of the four-part colour turns up as the record's opacity, and the other three
    // parts as its colour.
    EXPECT_EQ(records[0].opacity, 130);
    EXPECT_EQ(records[0].color, Color3B(10, 20, 30));
    EXPECT_FALSE(records[0].clipped);
    EXPECT_EQ(LayerColor::create()->getColor4B(), Color4B(0, 0, 0, 0));
}

// Turns the view's scissor on or off from the render pass, as clipping
// code does.
class ScissorNode : public Node {
public:
    // Tests use these in pairs around the nodes to be clipped, one that turns the scissor on and
    // one that turns it off.
    static ScissorNode* create(bool on) {
        auto* n = new ScissorNode();
        n->m_on = on;
        n->autorelease();
        return n;
    }
    void draw(Renderer* renderer, const Mat4&, uint32_t) override {
        // The change has to happen in the render pass. Made directly during the visit, both nodes
        // would have switched the scissor before the first command ran.
        CustomCommand cmd(getGlobalZOrder());
        // A copy, so that the command does not have to reach into the node later.
        const bool on = m_on;
        cmd.func = [on] {
            GLView* view = Director::getInstance()->getOpenGLView();
            view->setScissorInPoints(0, 0, 100, 100);
            view->setScissorEnabled(on);
        };
        renderer->addCommand(cmd);
    }

private:
    bool m_on = false;
};

TEST_F(DirectorTest, RecordsCarryTheScissorAndClipInForce) {
    Node* holder = Node::create();
    // The order of the children is the point here: on, inside, off, outside. Their commands share
    // one global order and so run in the order they were queued.
    holder->addChild(ScissorNode::create(true));
    LayerColor* inside = LayerColor::create(Color4B::WHITE, 300, 300);
    inside->setName("inside");
    holder->addChild(inside);
    holder->addChild(ScissorNode::create(false));
    LayerColor* outside = LayerColor::create(Color4B::WHITE, 300, 300);
    outside->setName("outside");
    holder->addChild(outside);
    scene->addChild(holder);
    step();
    const auto in = renderer()->findRecordsByName("inside");
    const auto out = renderer()->findRecordsByName("outside");
    ASSERT_EQ(in.size(), 1u);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(in[0].clipped);
    // The clip is the scissor's 100x100 rectangle and not the 300x300 of the layer that was drawn.
    EXPECT_EQ(in[0].clipRect, Rect(0, 0, 100, 100));
    EXPECT_FALSE(out[0].clipped);

    // The scissor rectangle set during the frame is still (0, 0, 100, 100). It covers x and y from
    // 0 to 100 and the pushed one from 50 to 150, so the clip in force is their overlap, 50 to 100
    // on both axes.
    renderer()->pushClipRect(Rect(50, 50, 100, 100));
    director->getOpenGLView()->setScissorEnabled(true);
    Rect clip;
    EXPECT_TRUE(renderer()->currentClip(&clip));
    EXPECT_EQ(clip, Rect(50, 50, 50, 50));
    // Takes back both clips, so that neither reaches into later drawing.
    renderer()->popClipRect();
    director->getOpenGLView()->setScissorEnabled(false);
}

// A type of its own, so that a dynamic_cast can prove that the payload arrived as the object that
// was attached.
struct NumberPayload : DrawPayload {
    int number = 0;
};

// Draws one record with a key and a payload; with `late` set, its command
// also queues a record from the render pass, once.
class KeyedNode : public Node {
public:
    // The late flag is used up by the first draw, so such a node queues its extra record one time
    // in its life.
    static KeyedNode* create(const std::string& key, bool late = false) {
        auto* n = new KeyedNode();
        n->m_key = key;
        n->m_late = late;
        n->autorelease();
        return n;
    }
    void draw(Renderer* renderer, const Mat4& transform, uint32_t) override {
        // The reference points into the renderer's own storage, so the record is filled in before
        // another command is added.
        DrawRecord& record = renderer->addRecordCommand(getGlobalZOrder());
        record.setForNode("keyed", *this, transform);
        record.key = m_key;
        auto payload = std::make_shared<NumberPayload>();
        payload->number = 7;
        record.payload = payload;
        if (!m_late) return;
        // Cleared during the visit, before the command has run, so the next frame's draw cannot
        // queue a second one.
        m_late = false;
        CustomCommand cmd(getGlobalZOrder());
        // Captures the node itself, so the node must live until the render pass; in the test that
        // uses it the scene holds it. The record is added while the renderer is working through
        // its commands.
        cmd.func = [renderer, this] { renderer->addRecordCommand(0.0f).setForNode("late", *this, Mat4::IDENTITY); };
        renderer->addCommand(cmd);
    }

private:
    std::string m_key;
    bool m_late = false;
};

TEST_F(DirectorTest, ARecordKeepsNothingOfAnEarlierFramesRecords) {
    Node* holder = Node::create();
    holder->addChild(ScissorNode::create(true));
    holder->addChild(KeyedNode::create("a frame name long enough to need its own storage"));
    holder->addChild(KeyedNode::create("second"));
    holder->addChild(KeyedNode::create("third"));
    holder->addChild(ScissorNode::create(false));
    scene->addChild(holder);
    // Two frames, so that the storage of both display lists has held them.
    step();
    step();
    // The result is kept in a local vector of the test's own, because it is read again at the end,
    // after later frames have replaced the renderer's records.
    const auto keyed = renderer()->findRecords("keyed");
    ASSERT_EQ(keyed.size(), 3u);
    // The long key needs heap storage, so a record reused carelessly would still carry it in the
    // frames below.
    EXPECT_EQ(keyed[0].key, "a frame name long enough to need its own storage");
    EXPECT_TRUE(keyed[0].clipped);
    ASSERT_NE(dynamic_cast<const NumberPayload*>(keyed[2].payload.get()), nullptr);

    // Fewer records, with no key, payload or clip, where those were.
    holder->removeFromParent();
    LayerColor* first = LayerColor::create(Color4B::WHITE, 10, 10);
    first->setName("first");
    scene->addChild(first);
    scene->addChild(LayerColor::create(Color4B::WHITE, 10, 10));
    step();
    // A reference to the renderer's current list, read here before another frame can change it.
    const std::vector<DrawRecord>& records = renderer()->getDrawRecords();
    ASSERT_EQ(records.size(), 2u);
    // The two records now take the places of earlier ones that had a key, a payload and a clip,
    // and they set none of these themselves. What is not reset would show up here.
    for (const DrawRecord& r : records) {
        EXPECT_EQ(r.kind, DrawRecord::kColorRect);
        EXPECT_EQ(r.key, "");
        EXPECT_EQ(r.payload, nullptr);
        EXPECT_FALSE(r.clipped);
        EXPECT_EQ(r.clipRect, Rect::ZERO);
    }
    EXPECT_EQ(records[0].nodeName, "first");
    // The second layer was given no name, so an old name in this place would also be noticed.
    EXPECT_EQ(records[1].nodeName, "");
    // A record copied out keeps its payload while later frames draw on.
    EXPECT_EQ(dynamic_cast<const NumberPayload*>(keyed[2].payload.get())->number, 7);
}

TEST_F(DirectorTest, ARecordQueuedDuringTheRenderIsDrawnInTheNextFrame) {
    scene->addChild(KeyedNode::create("one", true));
    scene->addChild(KeyedNode::create("two"));
    step();
    // The record was added in the middle of the first frame's render pass, so that frame does not
    // contain it.
    EXPECT_TRUE(renderer()->findRecords("late").empty());
    EXPECT_EQ(renderer()->findRecords("keyed").size(), 2u);
    step();
    const std::vector<DrawRecord>& records = renderer()->getDrawRecords();
    ASSERT_EQ(records.size(), 3u);
    // It comes first in the second frame: it was already queued before the visit added the two
    // keyed records, and all three share global order 0.
    EXPECT_EQ(records[0].kind, "late");
    EXPECT_EQ(records[1].key, "one");
    EXPECT_EQ(records[2].key, "two");
    step();
    // The flag is cleared after one use, so the third frame is back to the two keyed records.
    EXPECT_TRUE(renderer()->findRecords("late").empty());
    EXPECT_EQ(renderer()->getDrawRecords().size(), 2u);
}

TEST_F(DirectorTest, MatrixStackHoldsTheNodeTransformDuringDraw) {
    class Probe : public Node {
    public:
        static Probe* create() {
            auto* p = new Probe();
            p->autorelease();
            return p;
        }
        void draw(Renderer*, const Mat4& transform, uint32_t) override {
            // Reads the top of the stack in the middle of the visit, when it should equal the
            // transform passed to draw.
            seen = Director::getInstance()->getMatrix(MatrixStackType::MODELVIEW);
            given = transform;
        }
        Mat4 seen, given;
    };
    Node* parent = Node::create();
    parent->setPosition(10, 20);
    Probe* probe = Probe::create();
    probe->setPosition(5, 5);
    parent->addChild(probe);
    scene->addChild(parent);
    step();
    EXPECT_EQ(probe->seen, probe->given);
    // The origin of the probe lands at the sum of both positions: 10 + 5 and 20 + 5.
    EXPECT_EQ(probe->given.transformPoint(Vec2(0, 0)), Vec2(15, 25));
    // After the frame, what the visit pushed has been popped again and the identity is left.
    EXPECT_TRUE(director->getMatrix(MatrixStackType::MODELVIEW).isIdentity());
}

TEST_F(DirectorTest, ANodeRemovedDuringTheVisitIsNotDrawn) {
    // Draws, and removes a sibling that only its parent holds.
    class Remover : public LogNode {
    public:
        static Remover* create(std::vector<std::string>* log) {
            auto* n = new Remover(log);
            n->autorelease();
            return n;
        }
        void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override {
            // Queues its own word first; the command runs in the render pass, well after the
            // removal below.
            LogNode::draw(renderer, transform, flags);
            if (victim) {
                // Changes the parent's list of children while the parent is walking through it,
                // and frees the very node that would be visited next.
                victim->removeFromParent();
                // The pointer dangles once the victim is freed, and clearing it also stops a
                // second removal in a later frame.
                victim = nullptr;
            }
        }
        Node* victim = nullptr;

    private:
        explicit Remover(std::vector<std::string>* log) : LogNode(log) {}
    };
    std::vector<std::string> log;
    Remover* remover = Remover::create(&log);
    scene->addChild(remover);
    scene->addChild(LogNode::create(&log));
    // The node added last, which comes after the remover in the visit. The pointer is borrowed and
    // adds no reference.
    remover->victim = scene->getChildren().back();
    // Gives up the pool's references, so that the removal deletes the victim on the spot and not
    // at the end of the frame.
    PoolManager::getInstance()->drain();
    step();
    // The victim is deleted during the visit and the remover's word follows in the render pass. A
    // second draw entry would mean that the freed node had been visited.
    EXPECT_EQ(log, (std::vector<std::string>{"deleted", "draw"}));
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    scene->removeAllChildren();  // the log goes with the test
}

// Records the life-cycle calls it gets. Launching installs a scene whose timer counts frames, so
// ticks shows how many frames ran with that scene.
class TestApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        ++launches;
        Scene* s = Scene::create();
        // With no interval given the timer fires once a frame. It captures the application, which
        // therefore has to outlive the frames that run the scene.
        s->schedule([this](float) { ++ticks; }, "tick");
        // Takes effect in the next frame, as replacing a scene is deferred.
        Director::getInstance()->replaceScene(s);
        return launchResult;
    }
    void applicationDidEnterBackground() override {
        events.push_back("background");
        // Stops the frames from here, so that time in the background does not reach the timers.
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        events.push_back("foreground");
        Director::getInstance()->startAnimation();
    }
    void applicationScreenSizeChanged(int w, int h) override {
        events.push_back("resize " + std::to_string(w) + "x" + std::to_string(h));
    }
    bool launchResult = true;
    int launches = 0;
    int ticks = 0;
    std::vector<std::string> events;
};

TEST_F(DirectorTest, HeadlessAppLaunchesOnceAndRunsFrames) {
    TestApp app;
    // Constructing an application registers it as the current one, which is how the run below
    // finds it without an argument.
    EXPECT_EQ(Application::getInstance(), &app);
    EXPECT_EQ(HeadlessApp::run(5), 0);
    // A second run goes on with the launched application and does not launch it again.
    EXPECT_EQ(HeadlessApp::run(app, 3), 0);
    EXPECT_EQ(app.launches, 1);
    // The scene replaced in the launch enters before the first draw, so
    // its timer runs from the second frame.
    EXPECT_EQ(app.ticks, 7);

    app.simulateBackground();
    // Ten frames are asked for while the animation is stopped, so the count stays at 7.
    director->runFrames(10);
    app.simulateForeground();
    app.simulateResize(1080, 1920);
    EXPECT_EQ(app.ticks, 7);
    // The resize has to reach the view as well as the application's callback.
    EXPECT_EQ(director->getOpenGLView()->getFrameSize(), Size(1080, 1920));
    EXPECT_EQ(app.events, (std::vector<std::string>{"background", "foreground", "resize 1080x1920"}));

    director->end();
    // A director that has ended runs no more frames. The run still reports success, and the tick
    // count stays as it was.
    EXPECT_EQ(HeadlessApp::run(app, 10), 0);
    EXPECT_EQ(app.ticks, 7);
}

TEST_F(DirectorTest, RunLoopsInRealTimeUntilTheDirectorEnds) {
    TestApp app;
    // One millisecond a frame keeps this real-time test short.
    director->setAnimationInterval(0.001);
    int frames = 0;
    scheduler()->schedule(
        [this, &frames](float dt) {
            // Real time passes here, so a busy machine may stall between frames; even then a
            // single delta time must not exceed a quarter of a second.
            EXPECT_LE(dt, 0.25f);
            if (++frames == 3) {
                // Ends the loop from inside a frame. The count of exactly 3 below shows that no
                // further frame is started.
                director->end();
            }
        },
        this, 0.0f, false, "ender");
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(app.launches, 1);
    // The timer captures a local variable of this function, so it must be gone before the function
    // returns.
    scheduler()->unscheduleAllForTarget(this);
}

class TwoPhase : public Node {
public:
    ENG_CREATE_FUNC(TwoPhase)
    bool init() override { return s_initResult; }
    // Static because init runs inside create, before the test has an object on which it could set
    // anything.
    static bool s_initResult;
};
bool TwoPhase::s_initResult = true;

TEST_F(DirectorTest, TwoPhaseCreateDeletesWhatFailsToInit) {
    TwoPhase* ok = TwoPhase::create();
    ASSERT_NE(ok, nullptr);
    // The single reference is the creating one, and the pool now answers for it.
    EXPECT_EQ(ok->getReferenceCount(), 1u);
    EXPECT_TRUE(PoolManager::getInstance()->contains(ok));
    TwoPhase::s_initResult = false;
    // Counted before the failing call, so that an object left over from it would show as one too
    // many.
    const int64_t before = Ref::liveObjectCount();
    LogCapture capture;
    EXPECT_EQ(TwoPhase::create(), nullptr);
    // Put back straight away, since a static value would carry over into later uses of the class.
    TwoPhase::s_initResult = true;
    // No drain has run in between, so the failed object was deleted inside create and not left to
    // the pool.
    EXPECT_EQ(Ref::liveObjectCount(), before);
    EXPECT_TRUE(capture.contains("TwoPhase::create: init failed"));
}

TEST_F(DirectorTest, FailedLaunchIsReported) {
    TestApp app;
    app.launchResult = false;
    // A launch that returns false ends the run with code 1 before the first frame, so the timer of
    // the scene it set up does not tick.
    EXPECT_EQ(HeadlessApp::run(app, 5), 1);
    EXPECT_EQ(app.ticks, 0);
}

TEST_F(DirectorTest, LanguageCodesMapToTheirValues) {
    TestApp app;
    const struct {
        const char* code;
        LanguageType value;
    } cases[] = {{"en", LanguageType::ENGLISH},   {"zh", LanguageType::CHINESE}, {"ja", LanguageType::JAPANESE},
                 {"nb", LanguageType::NORWEGIAN}, {"pl", LanguageType::POLISH},  {"xx", LanguageType::ENGLISH}};
    // The code is kept as it was given, while the language value falls back: the unknown code xx
    // still reads as xx but maps to English.
    for (const auto& c : cases) {
        app.setCurrentLanguageCode(c.code);
        EXPECT_EQ(app.getCurrentLanguageCode(), c.code);
        EXPECT_EQ(app.getCurrentLanguage(), c.value) << c.code;
    }
    // The direct lookup has no such fallback. It answers false for a code it does not know, and
    // here it is given no place to store a result.
    EXPECT_FALSE(Application::languageForCode("eng", nullptr));
    app.setCurrentCountryCode("HK");
    EXPECT_EQ(app.getCurrentCountryCode(), "HK");
}

}  // namespace
}  // namespace eng
