/*
 * Tests scripted input in two halves: parsing text into timed events or an error, and feeding
 * those events to the injector while the director steps. The drive tests share a fixture with a
 * single widget that records the touch events it gets. There, load() must come before run(),
 * because it fills the script and notes the time its events count from.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputScript.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/EventListenerKeyboard.h"
#include "core/GLView.h"
#include "core/InputInjector.h"
#include "object/PoolManager.h"
#include "object/Ref.h"
#include "core/Scene.h"
#include "ui/Widget.h"
#include "support/SceneTestSupport.h"

namespace orbis {
namespace {

using Type = eng::ui::Widget::TouchEventType;

TEST(InputScriptParseTest, ReadsTapsDragsAndBackInTimeOrder) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(
        InputScript::parse("# a walk\n"
                           "2.0 back\n"
                           "\n"
                           "0.5 tap 360 640   # play\n"
                           "1 drag 10 20 30 40 0.5\n"
                           "1.5 drag 1 2 3 4\n",
                           &script, &error))
        << error;
    const auto& e = script.events();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].kind, InputScript::Kind::Tap);
    EXPECT_DOUBLE_EQ(e[0].time, 0.5);
    EXPECT_FLOAT_EQ(e[0].x, 360);
    EXPECT_FLOAT_EQ(e[0].y, 640);
    EXPECT_EQ(e[0].line, 4);
    EXPECT_EQ(e[1].kind, InputScript::Kind::Drag);
    EXPECT_FLOAT_EQ(e[1].toY, 40);
    EXPECT_DOUBLE_EQ(e[1].duration, 0.5);
    EXPECT_DOUBLE_EQ(e[2].duration, 0.2) << "the default drag length";
    EXPECT_EQ(e[3].kind, InputScript::Kind::Back);
}

TEST(InputScriptParseTest, BadLinesNameTheLineAndTheReason) {
    // The whole message is compared, so a change of wording in the parser has to be made here too.
    // A coordinate of nan is refused like a missing one.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"tap 1 2", "line 1: starts with no time"},
        {"0.5", "line 1: no event after the time"},
        {"\n-1 back", "line 2: the time must be zero or more seconds"},
        {"0 tap 1", "line 1: tap needs x y"},
        {"0 drag 1 2 3", "line 1: drag needs x1 y1 x2 y2 [seconds]"},
        {"0 drag 1 2 3 4 -1", "line 1: a drag lasts zero or more seconds"},
        {"0 drag 1 2 3 4 fast", "line 1: unexpected [fast]"},
        {"0 swipe 1 2", "line 1: unknown event [swipe]"},
        {"0 back now", "line 1: unexpected [now]"},
        {"0 tap nan 2", "line 1: tap needs x y"},
    };
    for (const Case& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, &script, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// A 720x1280 frame showing a 360x640 design area (two pixels per point)
// with one touch-enabled widget at design (100, 100), 50 x 50.
class InputScriptDriveTest : public ::testing::Test {
protected:
    void SetUp() override {
        orbis::test::SceneTestSupport::beginTest();
        // Taken before the view, scene and widget exist, so that TearDown can tell whether all of
        // them were freed.
        m_baseline = eng::Ref::liveObjectCount();
        director = eng::Director::getInstance();
        eng::GLView* view = eng::GLView::createWithFrameSize("test", 720, 1280);
        view->setDesignResolutionSize(360, 640, eng::ResolutionPolicy::NO_BORDER);
        director->setOpenGLView(view);
        eng::Scene* scene = eng::Scene::create();
        director->runWithScene(scene);
        widget = eng::ui::Widget::create();
        // With the anchor at zero the position is the lower left corner. The widget spans 100 to
        // 150 in design points, which is frame pixels 200 to 300 across and 980 to 1080 down from
        // the top.
        widget->setAnchorPoint(eng::Vec2::ZERO);
        widget->setPosition(eng::Vec2(100, 100));
        widget->setContentSize(eng::Size(50, 50));
        widget->setTouchEnabled(true);
        widget->addTouchEventListener([this](eng::Ref*, Type type) { events.push_back(type); });
        scene->addChild(widget);
        // Drops the pool's references now, leaving the objects to those that hold them, such as
        // the scene for the widget.
        eng::PoolManager::getInstance()->drain();
    }
    void TearDown() override {
        orbis::test::SceneTestSupport::endTest();
        // Compared after endTest, which has to tear the scene down first; `widget` must not be
        // used from then on.
        EXPECT_EQ(eng::Ref::liveObjectCount(), m_baseline);
    }

    void load(const std::string& text) {
        std::string error;
        ASSERT_TRUE(InputScript::parse(text, &script, &error)) << error;
        m_start = director->getTotalTime();
    }
    // Runs frames of 1/60 s, feeding the script before each step as the
    // host does (its times count from the load).
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Fed before the step, so an event that falls due is played in that same frame.
            script.feed(director->getTotalTime() - m_start, director->getInputInjector());
            director->step(1.0f / 60.0f);
        }
    }

    eng::Director* director = nullptr;
    eng::ui::Widget* widget = nullptr;
    InputScript script;
    std::vector<Type> events;

private:
    int64_t m_baseline = 0;
    double m_start = 0.0;
};

TEST_F(InputScriptDriveTest, ATapInFramePixelsReachesTheWidgetAsBeganThenEnded) {
    // Design (125, 125) is frame pixel (250, 1280 - 250).
    load("0.09 tap 250 1030\n");
    run(6);  // up to 5/60 s
    EXPECT_TRUE(events.empty()) << "nothing before its time";
    EXPECT_FALSE(script.finished());
    // The seventh feed sees 6/60 = 0.1 s, the first time past 0.09; the lift follows one frame
    // later.
    run(1);
    EXPECT_EQ(events, std::vector<Type>{Type::BEGAN});
    run(1);
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::ENDED}));
    EXPECT_TRUE(script.finished());
}

TEST_F(InputScriptDriveTest, DragsAndTapsGoWhereTheirPointsAre) {
    // Halved and counted from the bottom, pixel (260, 1020) is design (130, 130), inside the
    // widget, so that drag ends normally. Pixel (600, 200) is design (300, 540), far outside, so
    // lifting there cancels.
    struct Case {
        const char* script;
        std::vector<Type> expected;  // with the moves left out
        bool moves;
    } cases[] = {
        {"0 tap 10 10\n", {}, false},  // outside the widget
        {"0 drag 250 1030 260 1020 0.1\n", {Type::BEGAN, Type::ENDED}, true},
        {"0 drag 250 1030 600 200 0.1\n", {Type::BEGAN, Type::CANCELED}, true},
        // The second tap waits for the first to lift.
        {"0 tap 250 1030\n0 tap 250 1030\n", {Type::BEGAN, Type::ENDED, Type::BEGAN, Type::ENDED}, false},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so the events of the case before must go first.
        events.clear();
        load(c.script);
        // Twelve frames are 0.2 s, enough for a 0.1 s drag of about six frames or for two taps in
        // a row.
        run(12);
        std::vector<Type> withoutMoves;
        int moves = 0;
        for (Type t : events) {
            if (t == Type::MOVED) {
                ++moves;
            } else {
                withoutMoves.push_back(t);
            }
        }
        EXPECT_EQ(withoutMoves, c.expected) << c.script;
        // A 0.1 s drag has to move step by step, not jump to its end, so at least four moves are
        // asked for; the exact number is left open.
        EXPECT_EQ(moves >= 4, c.moves) << c.script << " moved " << moves << " times";
        EXPECT_TRUE(script.finished()) << c.script;
        // A touch still held here would carry over into the next case.
        EXPECT_EQ(director->getInputInjector()->activeTouchCount(), 0u) << c.script;
    }
}

TEST_F(InputScriptDriveTest, BackPressesTheBackKey) {
    std::vector<int> released;
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [&](eng::EventKeyboard::KeyCode code, eng::Event*) {
        released.push_back(static_cast<int>(code));
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, widget);
    load("0 back\n0.05 back\n");
    // The five feeds see 0 to 4/60 s, about 0.067, so the event at 0.05 falls due within the run
    // as well.
    run(5);
    EXPECT_EQ(released, (std::vector<int>{6, 6}));
}

}  // namespace
}  // namespace orbis
