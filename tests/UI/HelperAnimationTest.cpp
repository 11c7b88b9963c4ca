/*
 * Checks the timing, end positions and callbacks of the GameHelper animations on plain nodes in a
 * test scene. Each test starts a helper, moves the clock with advance() or step(), and samples the
 * node at moments chosen just before and after a stage should end. Finished stages add a name to a
 * shared list through mark(), so both the order and the absence of callbacks can be seen. The last
 * test covers the click sound and the short lock of a touched button.
 */
#include <gmock/gmock.h>

#include "UI/GameHelper.h"
#include "UIKitFixture.h"
#include "core/ActionInstant.h"
#include "core/ComposedActions.h"
#include "core/IntervalActions.h"
#include "render/Label.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace {

class HelperAnimationTest : public UIKitTest {
protected:
    eng::Node* box(float width, float height, eng::Node* parent) {
        eng::Node* node = eng::Node::create();
        node->setContentSize(eng::Size(width, height));
        parent->addChild(node);
        return node;
    }
    // Makes an action that appends the name when it runs. It holds a pointer to the fixture, so it
    // must not run after the test is over.
    eng::CallFuncN* mark(const std::string& name) {
        return eng::CallFuncN::create([this, name](eng::Node*) { calls.push_back(name); });
    }
    std::vector<std::string> calls;
};

TEST_F(HelperAnimationTest, PopupsEnterFromAboveOrTheLeftAndSettleWhereTheyStood) {
    eng::Node* background = box(720, 1280, scene());
    for (bool vertical : {true, false}) {
        eng::Node* content = box(400, 300, background);
        content->setPosition(360, 600);
        const int sounds = effectPlays("fx_6");
        EXPECT_EQ(GameHelper::doEnterAnimation(vertical, content, background), GameHelper::kEnterDuration);
        EXPECT_EQ(effectPlays("fx_6"), sounds + 1);
        // The start lies outside the background by half the popup's size and 20 more: 1280 + 150 +
        // 20 = 1450 from above, or -(200 + 20) = -220 from the left. It is set at once, before a
        // frame runs.
        EXPECT_EQ(content->getPosition(), vertical ? eng::Vec2(360, 1280 + 150 + 20) : eng::Vec2(-220, 600));
        advance(0.2);
        // The popup goes 20 past its resting place before it settles: down to 580 for a rest at
        // 600, or right to 380 for a rest at 360.
        EXPECT_NEAR(vertical ? content->getPositionY() : content->getPositionX(), vertical ? 580 : 380, 1.0f)
            << "the overshoot";
        advance(0.3);
        EXPECT_EQ(content->getPosition(), eng::Vec2(360, 600));
    }
    const int sounds = effectPlays("fx_6");
    // Without content there is nothing to wait for, so the duration is 0 and no sound plays.
    EXPECT_EQ(GameHelper::doEnterAnimation(true, nullptr, background), 0.0f);
    EXPECT_EQ(effectPlays("fx_6"), sounds);
}

TEST_F(HelperAnimationTest, PopupsLeaveOverTheEdgeThenRunBothCallbacks) {
    eng::Node* background = box(720, 1280, scene());
    eng::Node* content = box(400, 300, background);
    content->setPosition(360, 600);
    GameHelper::doRemoveAnimation(true, content, background, mark("first"), mark("second"));
    advance(0.31);
    EXPECT_EQ(content->getPosition(), eng::Vec2(360, 1280 + 150 + 20));
    EXPECT_TRUE(calls.empty()) << "the 0.1 s wait comes first";
    // Brings the total to 0.43 s, just past the slide of about 0.3 s and the 0.1 s wait.
    advance(0.12);
    EXPECT_THAT(calls, testing::ElementsAre("first", "second"));

    calls.clear();
    eng::Node* side = box(400, 300, background);
    side->setPosition(360, 600);
    GameHelper::doRemoveAnimation(false, side, background, nullptr, mark("second"));
    advance(0.5);
    EXPECT_EQ(side->getPosition(), eng::Vec2(-220, 600));
    EXPECT_THAT(calls, testing::ElementsAre("second")) << "a null first step still lets the second run";
}

TEST_F(HelperAnimationTest, EdgeSlidesEndAtTheEdgeWithTheOffset) {
    eng::Node* parent = box(720, 1280, scene());
    struct Case {
        int edge;
        float offset;
        eng::Vec2 in;   // where the slide-in ends
        eng::Vec2 out;  // where the slide-out from there ends
    };
    // The nodes are 50 wide and high at scale 2, so the distances use 100. On the right, with
    // offset 5, the slide-in ends at 720 - 100 - 5 = 615 and the slide-out at 720, fully outside.
    // The other coordinate keeps its starting value of 100 or 500.
    const Case cases[] = {
        {EDGE_TYEP_TOP, 0, {100, 1280 - 100}, {100, 1280}},
        {EDGE_TYEP_BOTTOM, 30, {100, 30}, {100, -100}},
        {EDGE_TYEP_LEFT, 10, {10, 500}, {-100, 500}},
        {EDGE_TYEP_RIGHT, 5, {720 - 100 - 5, 500}, {720, 500}},
    };
    for (const Case& c : cases) {
        eng::Node* node = box(50, 50, parent);
        node->setScale(2.0f);
        node->setPosition(100, 500);
        calls.clear();
        GameHelper::doEdgeMoveInAnimation(c.edge, node, parent, 0.1f, c.offset, mark("in"));
        // Too early for the slide-in to have finished; the next 0.4 s must complete it.
        advance(0.2);
        EXPECT_TRUE(calls.empty());
        advance(0.4);
        EXPECT_EQ(node->getPosition(), c.in) << "edge " << c.edge;
        // Starts from where the slide-in ended and takes no offset, so the end depends on the edge
        // and the scaled size alone.
        GameHelper::doEdgeMoveOutAnimation(c.edge, node, parent, 0.0f, mark("out"));
        advance(0.4);
        EXPECT_EQ(node->getPosition(), c.out) << "edge " << c.edge;
        EXPECT_THAT(calls, testing::ElementsAre("in", "out"));
    }
}

TEST_F(HelperAnimationTest, ShakeAndPulseComeBackToTheStartingScale) {
    eng::Node* node = box(10, 10, scene());
    node->setScale(2.0f);
    GameHelper::doShakeAnimation(node, 0.1f, mark("done"));
    // The squash to 80% of the starting scale, 2.0 * 0.8 = 1.6, is applied in the call itself,
    // before the wait.
    EXPECT_EQ(node->getScale(), 1.6f);
    advance(0.5);
    EXPECT_TRUE(calls.empty()) << "0.1 s of wait and 25 frames of squash";
    // At 60 frames a second the whole takes 0.1 + 25 / 60, about 0.517 s, which falls between the
    // checks at 0.5 s and 0.55 s.
    advance(0.05);
    EXPECT_EQ(node->getScaleX(), 2.0f);
    EXPECT_EQ(node->getScaleY(), 2.0f);
    EXPECT_THAT(calls, testing::ElementsAre("done"));

    eng::Node* pulsing = box(10, 10, scene());
    GameHelper::doZoomAnimation(pulsing, 0.1f);
    float low = 1.0f;
    float high = 1.0f;
    // Samples after every step, long enough for the endless pulse to reach both ends, 0.1 below
    // and 0.1 above the starting scale.
    for (int i = 0; i < 300; ++i) {
        step();
        low = std::min(low, pulsing->getScale());
        high = std::max(high, pulsing->getScale());
    }
    EXPECT_NEAR(low, 0.9f, 0.002f);
    EXPECT_NEAR(high, 1.1f, 0.002f);
    GameHelper::removeZoomAnimation(pulsing);
    // The pulse may be stopped at any point of its swing, so removing it also has to set the scale
    // back.
    EXPECT_EQ(pulsing->getScale(), 1.0f);
    EXPECT_EQ(pulsing->getActionByTag(GameHelper::kZoomActionTag), nullptr);
}

TEST_F(HelperAnimationTest, CountersPulseOnlyWhenTheirTextChanges) {
    eng::Label* label = eng::Label::createWithSystemFont("10", "", 20);
    scene()->addChild(label);
    // An endless action that serves as a marker: it still runs after the call with the same text,
    // and is gone after the call with a new one.
    label->runAction(eng::RepeatForever::create(eng::DelayTime::create(1.0f)));
    GameHelper::doScaleAniWhenStringChanged(label, "10", nullptr, 1.0f, 1.5f);
    step();
    EXPECT_EQ(label->getNumberOfRunningActions(), 1u) << "the same text stops nothing";
    EXPECT_EQ(label->getScale(), 1.0f);

    GameHelper::doScaleAniWhenStringChanged(label, "11", nullptr, 1.0f, 1.5f);
    step();
    EXPECT_EQ(label->getString(), "11");
    float peak = 0.0f;
    // The peak has to be caught on a frame, so the scale is read after each step; by the last one
    // the pulse is over.
    for (int i = 0; i < 21; ++i) {
        step();
        peak = std::max(peak, label->getScale());
    }
    EXPECT_FLOAT_EQ(peak, 1.5f);
    EXPECT_EQ(label->getScale(), 1.0f);
    EXPECT_EQ(label->getNumberOfRunningActions(), 0u);

    eng::ui::Text* text = eng::ui::Text::create("a", "", 20);
    eng::Node* frame = box(10, 10, scene());
    frame->addChild(text);
    // When a node is passed, that node pulses instead of the text. The frame began at scale 1 and
    // ends at 2, so the pulse settles at the scale given in the call, not at the one it found.
    GameHelper::doScaleAniWhenStringChanged(text, "b", frame, 2.0f, 1.2f);
    advance(0.4);
    EXPECT_EQ(text->getString(), "b");
    EXPECT_EQ(frame->getScale(), 2.0f);
    EXPECT_EQ(text->getScale(), 1.0f);

    // The text node may leave before the pulse of another node begins.
    eng::ui::Text* leaving = eng::ui::Text::create("a", "", 20);
    frame->addChild(leaving);
    step();  // only the frame holds the text now
    GameHelper::doScaleAniWhenStringChanged(leaving, "c", frame, 2.0f, 1.2f);
    // This destroys the text before the pulse has begun. The pulse on the frame must finish
    // without reaching for it.
    frame->removeChild(leaving);
    advance(0.4);
    EXPECT_EQ(frame->getScale(), 2.0f);
    EXPECT_EQ(frame->getNumberOfRunningActions(), 0u);
}

TEST_F(HelperAnimationTest, ButtonsClickOnBeganAndLockBrieflyOnEnded) {
    eng::ui::Button* button = eng::ui::Button::create("button_100.png");
    ASSERT_NE(button, nullptr);
    scene()->addChild(button);
    button->addTouchEventListener([button](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        GameHelper::updateButtonState(button, static_cast<int>(type), 5.0f, nullptr, true);
    });
    button->setPosition(300, 300);
    // One tap delivers both the press, which plays the click, and the release, which disables the
    // button.
    input()->tap(300, 300);
    EXPECT_EQ(effectPlays("fx_5"), 1);
    EXPECT_FALSE(button->isTouchEnabled());
    advance(0.1);
    input()->tap(300, 300);
    EXPECT_EQ(effectPlays("fx_5"), 1) << "locked";
    // 0.1 s and 0.12 s make 0.22 s, just past the lock, while the listener passes 5.0.
    advance(0.12);
    EXPECT_TRUE(button->isTouchEnabled()) << "0.2 s, whatever delay is given";

    // Touch types other than the press and the release neither lock the button nor play the click.
    for (int type : {1, 3}) {
        GameHelper::updateButtonState(button, type, 0.0f, nullptr, true);
        EXPECT_TRUE(button->isTouchEnabled());
    }
    // The release with the last argument false does not lock the button.
    GameHelper::updateButtonState(button, 2, 0.0f, nullptr, false);
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_EQ(effectPlays("fx_5"), 1);
    // A null button must be accepted without a crash.
    GameHelper::updateButtonState(nullptr, 0, 0.0f, nullptr, true);
}

}  // namespace
