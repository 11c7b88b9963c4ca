/*
 * Runs the UI actions on real nodes in a scene and moves time forward by hand, so each effect can
 * be checked just before and just after the moment it is due. The fixture supplies the scene, the
 * input and the log; advance() covers a span of seconds, while step() moves a single frame for
 * tests that watch every position. The motion factories are also tested for what they refuse: they
 * return nullptr for impossible arguments, so a result has to be checked before it is run.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include "UI/AniFrames.h"
#include "UI/GameAction_Helper.h"
#include "UI/GameAction_NodeSwitchZorder.h"
#include "UI/GameAction_Shake2D.h"
#include "UI/GameAction_WidgetDelayTouch.h"
#include "UIKitFixture.h"
#include "Vesk/Vesk_RandomStream.h"
#include "core/ActionInstant.h"
#include "core/ComposedActions.h"
#include "core/IntervalActions.h"
#include "render/Animate.h"
#include "render/Animation.h"
#include "render/MenuItem.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "ui/Widget.h"
#include "ui/extension/ScrollView.h"

namespace {

class ActionsTest : public UIKitTest {};

TEST_F(ActionsTest, DelayTouchLocksAWidgetForItsDuration) {
    eng::ui::Widget* widget = eng::ui::Widget::create();
    widget->setContentSize(eng::Size(100, 100));
    widget->setPosition(200, 200);
    widget->setTouchEnabled(true);
    scene()->addChild(widget);
    int touches = 0;
    widget->addTouchEventListener([&touches](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        touches += type == eng::ui::Widget::TouchEventType::BEGAN ? 1 : 0;
    });
    widget->runAction(GameAction_WidgetDelayTouch::create(1.0f));
    EXPECT_FALSE(widget->isTouchEnabled());
    // The first tap comes at 0.5 s, inside the 1 s lock. A further 0.52 s makes 1.02 s, just past
    // the end, so the same tap then counts.
    advance(0.5);
    input()->tap(200, 200);
    EXPECT_EQ(touches, 0);
    EXPECT_FALSE(widget->isTouchEnabled());
    advance(0.52);
    EXPECT_TRUE(widget->isTouchEnabled());
    input()->tap(200, 200);
    EXPECT_EQ(touches, 1);

    // A menu item and a scroll view (the one layer with a touch switch) are
    // not switched off, only switched on at the end.
    eng::MenuItem* item = eng::MenuItem::create();
    // Both targets start switched off. Were they on, the check at 0.5 s could not show that the
    // action leaves the switch alone until its end.
    item->setEnabled(false);
    eng::extension::ScrollView* scroll = eng::extension::ScrollView::create(eng::Size(100, 100));
    ASSERT_NE(scroll, nullptr);
    scroll->setTouchEnabled(false);
    struct Case {
        const char* name;
        eng::Node* target;
        std::function<bool()> on;
    };
    const Case cases[] = {
        {"menu item", item, [item] { return item->isEnabled(); }},
        {"scroll view", scroll, [scroll] { return scroll->isTouchEnabled(); }},
    };
    for (const Case& c : cases) {
        scene()->addChild(c.target);
    }
    for (const Case& c : cases) {
        c.target->runAction(GameAction_WidgetDelayTouch::create(1.0f));
        advance(0.5);
        EXPECT_FALSE(c.on()) << c.name;
        advance(0.52);
        EXPECT_TRUE(c.on()) << c.name;
    }
}

TEST_F(ActionsTest, SwitchZorderActsAtItsPlaceInASequence) {
    eng::Node* node = eng::Node::create();
    node->setLocalZOrder(1);
    scene()->addChild(node);
    // The changes are due at 0.5 s and 1.0 s. The checks stand at 0.4, 0.6 and 1.1 s, on either
    // side of each, and so show that the action takes effect in its turn and not when the sequence
    // starts.
    node->runAction(eng::Sequence::create(eng::DelayTime::create(0.5f), GameAction_NodeSwitchZorder::create(5),
                                          eng::DelayTime::create(0.5f), GameAction_NodeSwitchZorder::create(-2),
                                          nullptr));
    advance(0.4);
    EXPECT_EQ(node->getLocalZOrder(), 1);
    advance(0.2);
    EXPECT_EQ(node->getLocalZOrder(), 5);
    advance(0.5);
    EXPECT_EQ(node->getLocalZOrder(), -2);
    GameAction_NodeSwitchZorder* action = GameAction_NodeSwitchZorder::create(7);
    EXPECT_EQ(action->clone()->getZOrder(), 7);
    // Reversing keeps the same target order. The action does not remember the order the node had
    // before, so a reversed one cannot be used to put it back.
    EXPECT_EQ(action->reverse()->getZOrder(), 7);
}

TEST_F(ActionsTest, ShakeAlternatesSidesShrinksAndRestoresTheOrigin) {
    // The shake draws random numbers from this stream; a fixed seed makes each run of the test see
    // the same offsets.
    Vesk_RandomStream::screens().seed(7);
    eng::Node* node = eng::Node::create();
    node->setPosition(100, 100);
    scene()->addChild(node);
    GameAction_Shake2D* shake = GameAction_Shake2D::create(10.0f, 10.0f);
    node->runAction(shake);
    const eng::Vec2 first = node->getPosition();
    // The first offset is applied as soon as the action is run, before any step, and at full
    // strength. Its side is not fixed, so the size alone is compared: x is 90 or 110.
    EXPECT_EQ(std::abs(first.x - 100), 10.0f);
    EXPECT_EQ(std::abs(first.y - 100), 10.0f);
    eng::Vec2 previous = first - eng::Vec2(100, 100);
    for (int i = 0; i < 5; ++i) {
        log().clear();
        step();
        const eng::Vec2 offset = node->getPosition() - eng::Vec2(100, 100);
        // Each step logs the new offset's size, taken towards the origin.
        float loggedX = 0.0f;
        float loggedY = 0.0f;
        const size_t at = log().text().find("shake ");
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(std::sscanf(log().text().c_str() + at, "shake %f %f", &loggedX, &loggedY), 2);
        EXPECT_NEAR(loggedX, -offset.x, 1e-3f);
        EXPECT_NEAR(loggedY, -offset.y, 1e-3f);
        // Each axis is checked by itself. A negative product means the offset has crossed the
        // origin, and its size must lie between 0.618 and 1 times the one before: after +10 comes
        // a value between -10 and -6.18. The small margin allows for float rounding.
        for (auto [now, before] : {std::pair{offset.x, previous.x}, std::pair{offset.y, previous.y}}) {
            EXPECT_LT(now * before, 0.0f) << "the offset changes sides";
            EXPECT_GE(std::abs(now), std::abs(before) * 0.618f - 1e-3f);
            EXPECT_LE(std::abs(now), std::abs(before) + 1e-3f);
        }
        previous = offset;
    }
    node->stopAction(shake);
    // Stopping in the middle of a shake must put the node back. Otherwise it would stay at the
    // last offset, and a later shake would take that as its origin.
    EXPECT_EQ(node->getPosition(), eng::Vec2(100, 100));

    GameAction_Shake2D* reversed = GameAction_Shake2D::createWithStrength(2.0f, 4.0f, 6.0f)->reverse();
    EXPECT_EQ(reversed->getDuration(), 2.0f);
    EXPECT_EQ(reversed->getStrengthX(), -4.0f);
    EXPECT_EQ(reversed->getStrengthY(), -6.0f);
}

TEST_F(ActionsTest, MotionFactoriesRefuseImpossibleMotionsAndTimeTheRest) {
    EXPECT_EQ(GameAction_Helper::create_ConstSpeedMotion_withVelocity({0, 0}, {10, 0}, 0.001f), nullptr);
    eng::ActionInterval* bySpeed = GameAction_Helper::create_ConstSpeedMotion_withVelocity({0, 0}, {10, 0}, 2.0f);
    ASSERT_NE(bySpeed, nullptr);
    // The distance of 10 at a speed of 2 takes 5 s. The speed of 0.001 above is too small to be
    // used and is refused.
    EXPECT_FLOAT_EQ(bySpeed->getDuration(), 5.0f);

    // Every point needs its own move time and pause. Three points with two times do not match, and
    // a path without points has nothing to run; both give nullptr.
    EXPECT_EQ(GameAction_Helper::create_ConstSpeedMotion_withTime({0, 0}, {{1, 1}, {2, 2}, {3, 3}}, {1, 1}, {0, 0, 0}),
              nullptr);
    EXPECT_EQ(GameAction_Helper::create_ConstSpeedMotion_withTime({0, 0}, {}, {}, {}), nullptr);
    eng::Node* node = eng::Node::create();
    scene()->addChild(node);
    // The second pause comes before the second move: 0.5 s of moving, 0.5 s of standing, then 0.5
    // s of moving. The checks at 0.5, 0.95 and 1.55 s fall at the end of the first move, inside
    // the pause and after the end.
    node->runAction(GameAction_Helper::create_ConstSpeedMotion_withTime({0, 0}, {{100, 0}, {100, 100}}, {0.5f, 0.5f},
                                                                        {0.0f, 0.5f}));
    advance(0.5);
    EXPECT_EQ(node->getPosition(), eng::Vec2(100, 0));
    advance(0.45);
    EXPECT_EQ(node->getPosition(), eng::Vec2(100, 0)) << "the pause before the second move";
    advance(0.6);
    EXPECT_EQ(node->getPosition(), eng::Vec2(100, 100));

    EXPECT_EQ(GameAction_Helper::create_AutoMotion_withTime({0, 0}, {100, 0}, 0, 0, 1), nullptr);
    EXPECT_EQ(GameAction_Helper::create_AcceleratedMotion_withTime({0, 0}, {100, 0}, 0.001f, 0), nullptr);
    auto* autoMotion =
        dynamic_cast<eng::Sequence*>(GameAction_Helper::create_AutoMotion_withTime({0, 0}, {100, 0}, 1, 0, 1));
    ASSERT_NE(autoMotion, nullptr);
    // A cruise time of 0 adds no action, so speeding up and slowing down make two; with a cruise
    // of 2 s below there are three. With equal ramps, half of the 100 is covered after the first
    // second.
    EXPECT_EQ(autoMotion->getActionCount(), 2u);
    EXPECT_FLOAT_EQ(autoMotion->getDuration(), 2.0f);
    eng::Node* mover = eng::Node::create();
    scene()->addChild(mover);
    mover->runAction(autoMotion);
    advance(1.0);
    EXPECT_NEAR(mover->getPositionX(), 50.0f, 0.5f);
    advance(1.05);
    EXPECT_EQ(mover->getPosition(), eng::Vec2(100, 0));
    auto* withCruise = GameAction_Helper::create_AutoMotion_withTime({0, 0}, {100, 0}, 1, 2, 1);
    ASSERT_NE(dynamic_cast<eng::Sequence*>(withCruise), nullptr);
    EXPECT_EQ(dynamic_cast<eng::Sequence*>(withCruise)->getActionCount(), 3u);
}

TEST_F(ActionsTest, AutoMotionEndsAtItsTargetOnTheSegmentForEverySplitOfTheTimes) {
    const struct Case {
        float accel, cruise, decel;
        eng::Vec2 end;
    } cases[] = {
        {1, 0, 1, {90, 200}},     {1, 2, 1, {90, 200}},       {0.5f, 0, 2, {90, 200}},
        {2, 1, 0.25f, {90, 200}}, {0.0005f, 1, 1, {90, 200}}, {1, 1, 0.0005f, {90, 200}},
        {1, 0, 1, {-300, 20}},    {1, 0, 1, {10, 20}},        {0.1f, 0, 0.1f, {5000, 20}},
    };
    const eng::Vec2 start(10, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "times " << c.accel << " " << c.cruise << " " << c.decel << " to ("
                                        << c.end.x << ", " << c.end.y << ")");
        eng::ActionInterval* motion =
            GameAction_Helper::create_AutoMotion_withTime(start, c.end, c.accel, c.cruise, c.decel);
        ASSERT_NE(motion, nullptr);
        EXPECT_NEAR(motion->getDuration(), c.accel + c.cruise + c.decel, 1e-5);
        eng::Node* mover = eng::Node::create();
        mover->setPosition(start);
        scene()->addChild(mover);
        mover->runAction(motion);
        const float length = (c.end - start).length();
        // A path of length 0 has no direction, and dividing by it would give values that are not
        // finite. With a zero direction the progress stays 0, and any movement at all counts as
        // being off the segment.
        const eng::Vec2 direction = length > 0 ? (c.end - start) / length : eng::Vec2(0, 0);
        float travelled = 0;
        bool offTheSegment = false;
        for (double t = 0; t < c.accel + c.cruise + c.decel + 0.1; t += 1.0 / 60.0) {
            step();
            const eng::Vec2 p = mover->getPosition();
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "after " << t << " s";
            const eng::Vec2 along = p - start;
            // The dot product with the unit direction gives the distance covered along the path;
            // what remains after taking that part away is the distance to the side of it.
            const float progress = along.dot(direction);
            const float aside = (along - direction * progress).length();
            offTheSegment = offTheSegment || progress < -0.01f || progress > length + 0.01f || aside > 0.01f;
            EXPECT_GE(progress, travelled - 0.01f) << "moved backwards after " << t << " s";
            travelled = progress;
        }
        EXPECT_FALSE(offTheSegment);
        EXPECT_NEAR(mover->getPositionX(), c.end.x, 1e-3);
        EXPECT_NEAR(mover->getPositionY(), c.end.y, 1e-3);
        mover->removeFromParent();
    }
    // A ramp of 0 or any negative time is refused, even if the sum is positive: -1, 3 and 1 add up
    // to 3 s but still give nullptr.
    const struct Times { float accel, cruise, decel; } refused[] = {{0, 0, 1}, {1, 0, 0}, {1, -1, 1}, {-1, 3, 1}};
    for (const Times& r : refused) {
        EXPECT_EQ(GameAction_Helper::create_AutoMotion_withTime(start, {100, 0}, r.accel, r.cruise, r.decel), nullptr)
            << r.accel << " " << r.cruise << " " << r.decel;
    }
}

TEST_F(ActionsTest, AcceleratedMotionWhoseStartSpeedCoversTheDistanceKeepsAConstantSpeed) {
    eng::Node* mover = eng::Node::create();
    scene()->addChild(mover);
    // Rate ((100 / 1) / 1 - 300 / 1) / 2 is -100: no ease-in can run at it.
    mover->runAction(GameAction_Helper::create_AcceleratedMotion_withTime({0, 0}, {100, 0}, 1.0f, 300.0f));
    advance(0.5);
    // Half the way after half the time means an even 100 per second. The start speed of 300 is not
    // kept, since it would reach the target after a third of a second.
    EXPECT_NEAR(mover->getPositionX(), 50.0f, 1.0f);
    advance(0.55);
    EXPECT_EQ(mover->getPosition(), eng::Vec2(100, 0));
}

TEST_F(ActionsTest, AniFramesCutsTheGridTopRowFirst) {
    AniFrames* frames = AniFrames::create("grid_400x200.png", 4, 2);
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->getContentSize(), eng::Size(100, 100));
    ASSERT_EQ(frames->getChildrenCount(), 1u);
    auto* sprite = dynamic_cast<eng::Sprite*>(frames->getChildren().at(0));
    ASSERT_NE(sprite, nullptr);
    scene()->addChild(frames);
    // The distinct pictures in the order shown: the eight cells, row by
    // row from the top, then the first again.
    std::vector<eng::Rect> shown{sprite->getSpriteFrame()->getRect()};
    for (int i = 0; i < 20; ++i) {
        // Twenty steps of 0.025 s make 0.5 s, in which all eight cells and the return to the first
        // must appear. Steps that still show the same cell add nothing to the list.
        step(0.025f);
        if (!(sprite->getSpriteFrame()->getRect() == shown.back())) {
            shown.push_back(sprite->getSpriteFrame()->getRect());
        }
    }
    ASSERT_GE(shown.size(), 9u);
    for (int i = 0; i < 8; ++i) {
        // The column is i % 4 and the row i / 4, counted from the top. Frame 5 is therefore column
        // 1 of row 1, at (100, 100).
        EXPECT_EQ(shown[static_cast<size_t>(i)],
                  eng::Rect(static_cast<float>(i % 4) * 100.0f, static_cast<float>(i / 4) * 100.0f, 100, 100))
            << "frame " << i;
    }
    EXPECT_EQ(shown[8], shown[0]) << "the animation loops";
    EXPECT_EQ(AniFrames::create("missing.png", 4, 2), nullptr);
    EXPECT_EQ(AniFrames::create("grid_400x200.png", 0, 2), nullptr);
}

}  // namespace
