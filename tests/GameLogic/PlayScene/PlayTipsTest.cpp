// The tip panel on a running game: its build, its times (a tap before the
// minimum swallowed and ignored, a tap after it, the auto-close, the
// callback after the slide-out), the owner's pointer, a rebuild, a size
// change and a panel without content.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "GameLogic/PlayScene/GameWidget_PlayTips.h"
#include "core/EventDispatcher.h"
#include "core/EventListenerTouchOneByOne.h"
#include "core/LayerColor.h"
#include "render/Label.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "support/ScreenTest.h"

namespace {

// The callback and the panel share m_pOwned: the panel writes null through the address it was
// given, and the callback then reads the member. Times are taken relative to m_fShownAt, so a test
// that restarts the panel has to move that mark as well.
class PlayTipsTest : public orbis::test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Something under the panel that would take a touch.
        m_pUnder = eng::LayerColor::create();
        // Returning true claims the touch and counts it. The layer sits at z-order 1 and the
        // panels at 132, so with scene-graph priority the panel is asked first and the counter
        // stays 0 as long as the panel swallows.
        auto* listener = eng::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](eng::Touch*, eng::Event*) {
            ++m_nUnderTouches;
            return true;
        };
        m_pUnder->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, m_pUnder);
        home()->addChild(m_pUnder, 1);
    }

    // A panel as the play screen makes it, on the home view; its callback
    // notes when it ran and whether the owner's pointer was already null.
    GameWidget_PlayTips* show(float minimum, float autoClose, const std::string& text = "Goal complete!") {
        GameWidget_PlayTips* tips = GameWidget_PlayTips::create();
        EXPECT_NE(tips, nullptr);
        m_pOwned = tips;
        // The panel receives the address of the fixture's pointer, not a copy of its value, so
        // that it can null it on closing. That variable has to outlive the panel, which is why it
        // is a member and not a local of show().
        tips->setRefObj(&m_pOwned);
        tips->setContentSize(home()->getContentSize());
        tips->setPosition(eng::Vec2(0.0f, 0.0f));
        tips->setTimeInfo(minimum, autoClose);
        tips->setTips(text);
        home()->addChild(tips, 132);
        tips->setFunc([this]() {
            m_vClosedAt.push_back(elapsed() - m_fShownAt);
            m_bOwnerClearedFirst = m_pOwned == nullptr;
        });
        // The callback reads this mark only when it runs, so setting it after setFunc is in time.
        m_fShownAt = elapsed();
        return tips;
    }

    // The middle of the home view is where the strip comes to rest. The point is converted because
    // tapAt takes world coordinates.
    void tapMiddle() {
        const eng::Size& size = home()->getContentSize();
        tapAt(home()->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2)));
    }

    // Frames until the panel's state changes from `state`; the seconds.
    double until(GameWidget_PlayTips* tips, int state) {
        // The wait is limited to 5 s from this call, so a panel stuck in a state fails the test
        // and does not hang it. The result counts from m_fShownAt, not from here: called at 0.3 s
        // for a state that ends at 0.8 s, it returns about 0.8. If the state has already changed,
        // no frame runs.
        const double from = elapsed();
        while (tips->getState() == state && elapsed() - from < 5.0) {
            frames(1);
        }
        return elapsed() - m_fShownAt;
    }

    eng::LayerColor* m_pUnder = nullptr;
    int m_nUnderTouches = 0;
    // Null again once the panel has closed.
    GameWidget_PlayTips* m_pOwned = nullptr;
    double m_fShownAt = 0.0;
    // One entry for each run of the callback, in seconds since m_fShownAt; the size shows whether
    // it ran twice.
    std::vector<double> m_vClosedAt;
    bool m_bOwnerClearedFirst = false;
};

TEST_F(PlayTipsTest, TheStripHoldsTheFramePictureAndTextAtThePanelsWidth) {
    GameWidget_PlayTips* tips = show(0.8f, 1.8f);
    eng::Node* content = tips->getContent();
    ASSERT_NE(content, nullptr);
    const eng::Size size = home()->getContentSize();
    EXPECT_EQ(content->getContentSize(), eng::Size(size.width, 200.0f));
    EXPECT_EQ(content->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    ASSERT_EQ(content->getChildrenCount(), 2u);
    auto* frame = dynamic_cast<eng::Scale9Sprite*>(content->getChildren().at(0));
    ASSERT_NE(frame, nullptr);
    // Centred in the strip, the frame reaches 250 to either side of the middle. A label of the
    // full 350, centred 50 right of the middle, would run from -125 to +225 and stay inside it.
    EXPECT_EQ(frame->getContentSize(), eng::Size(500.0f, 200.0f));
    EXPECT_EQ(frame->getPosition(), eng::Vec2(size.width / 2, 100.0f));
    ASSERT_EQ(frame->getChildrenCount(), 1u);
    eng::Node* picture = frame->getChildren().at(0);
    EXPECT_EQ(picture->getPosition(), eng::Vec2(40.0f, -9.0f));
    EXPECT_EQ(picture->getAnchorPoint(), eng::Vec2(0.5f, 0.0f));
    EXPECT_EQ(picture->getLocalZOrder(), 2);
    auto* label = dynamic_cast<eng::Label*>(content->getChildren().at(1));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Goal complete!");
    EXPECT_EQ(label->getPosition(), eng::Vec2(size.width / 2 + 50.0f, 100.0f));
    EXPECT_LE(label->getContentSize().width, 350.0f);
    expectFramesExist({GameWidget_PlayTips::kFrame, GameWidget_PlayTips::kPicture});
    // It drops in and settles at the middle.
    const int drops = effectPlays("fx_6");
    // The count was read after show(), so the one extra play has to come from the first frame, not
    // from building the panel.
    frames(1);
    EXPECT_EQ(effectPlays("fx_6"), drops + 1);
    // Half a second is longer than the 0.45 s entrance, so the strip is at rest.
    advance(0.5);
    EXPECT_EQ(content->getPosition(), eng::Vec2(size.width / 2, size.height / 2));
    screenshot("play_tips");
}

// The states as these tests meet them: 1 until the first frame, 2 until the minimum time, 3 while
// a tap may close the panel, 4 for the one frame after a close was asked for, 5 during the
// slide-out.
TEST_F(PlayTipsTest, ATapBeforeTheMinimumIsSwallowedAndIgnoredOneAfterItClosesThePanel) {
    GameWidget_PlayTips* tips = show(0.8f, 1.8f);
    advance(0.3);
    EXPECT_EQ(tips->getState(), 2);
    tapMiddle();
    frames(1);
    EXPECT_EQ(tips->getState(), 2);
    EXPECT_EQ(m_nUnderTouches, 0);
    EXPECT_NEAR(until(tips, 2), 0.8, 0.04);
    EXPECT_EQ(tips->getState(), 3);
    advance(0.2);
    tapMiddle();
    EXPECT_EQ(tips->getState(), 4);
    EXPECT_EQ(m_nUnderTouches, 0);
    const double tapped = elapsed() - m_fShownAt;
    frames(1);
    EXPECT_EQ(tips->getState(), 5);
    // The panel leaves its parent when the slide ends, which could free it; the extra reference
    // keeps it readable for the checks below and is given back at the end.
    tips->retain();
    advance(0.6);
    ASSERT_EQ(m_vClosedAt.size(), 1u);
    EXPECT_NEAR(m_vClosedAt[0] - tapped, 0.5, 0.04);
    EXPECT_TRUE(m_bOwnerClearedFirst);
    EXPECT_EQ(tips->getParent(), nullptr);
    // Another half second shows that the callback does not run again.
    advance(0.5);
    EXPECT_EQ(m_vClosedAt.size(), 1u);
    tips->release();
}

TEST_F(PlayTipsTest, WithoutATapThePanelClosesAtTheAutoCloseTimeAndCallsBackHalfASecondLater) {
    GameWidget_PlayTips* tips = show(0.8f, 1.8f);
    EXPECT_NEAR(until(tips, 1), 0.0, 0.02);
    EXPECT_NEAR(until(tips, 2), 0.8, 0.04);
    EXPECT_NEAR(until(tips, 3), 1.8, 0.04);
    // It slides up by the panel's height in 0.5 s, then calls back.
    const float height = tips->getContentSize().height;
    const float y = tips->getContent()->getPositionY();
    frames(1);
    ASSERT_EQ(tips->getState(), 5);
    // 0.45 s of the 0.5 s slide is nine tenths of it, so at an even pace the strip has risen about
    // 0.9 of the height; the limit of 0.85 leaves room for frame steps.
    advance(0.45);
    EXPECT_TRUE(m_vClosedAt.empty());
    EXPECT_GT(tips->getContent()->getPositionY(), y + 0.85f * height);
    advance(0.2);
    ASSERT_EQ(m_vClosedAt.size(), 1u);
    // Entering, leaving and closing each take their own frame.
    EXPECT_NEAR(m_vClosedAt[0], 1.8 + 0.5, 4 * kFrame + 0.01);
    EXPECT_EQ(m_pOwned, nullptr);
}

TEST_F(PlayTipsTest, AMinimumBelowTheEntranceIsRaisedToIt) {
    GameWidget_PlayTips* tips = show(0.1f, 3.0f);
    frames(1);
    // The raised value is read after a frame has run, not straight after setTimeInfo.
    EXPECT_FLOAT_EQ(tips->getMinimumTime(), 0.45f);
    advance(0.3);
    // At about 0.3 s the tap is past the 0.1 s asked for but before the raised 0.45 s, so it must
    // change nothing.
    tapMiddle();
    EXPECT_EQ(tips->getState(), 2);
    EXPECT_NEAR(until(tips, 2), 0.45, 0.04);
    tapMiddle();
    EXPECT_EQ(tips->getState(), 4);
}

TEST_F(PlayTipsTest, SetTipsAgainRebuildsTheStripAndRunsTheEntranceAgain) {
    GameWidget_PlayTips* tips = show(0.8f, 1.8f);
    // One second lies between the minimum of 0.8 s and the auto-close at 1.8 s.
    advance(1.0);
    ASSERT_EQ(tips->getState(), 3);
    eng::Node* first = tips->getContent();
    tips->setTips("Again");
    EXPECT_NE(tips->getContent(), first);
    EXPECT_EQ(tips->getChildrenCount(), 1u);
    EXPECT_EQ(tips->getState(), 1);
    EXPECT_EQ(tips->getTimer(), 0.0f);
    // The rebuild set the timer to 0, and until() measures from this mark; left alone, the minimum
    // would seem to end at about 1.8 s.
    m_fShownAt = elapsed();
    EXPECT_NEAR(until(tips, 1), 0.0, 0.04);
    EXPECT_NEAR(until(tips, 2), 0.8, 0.04);
}

TEST_F(PlayTipsTest, ASizeChangeKeepsTheStripAtTheSameFractionOfThePanel) {
    GameWidget_PlayTips* tips = show(0.8f, 1.8f);
    // The entrance is over by now, so only the size change can move the strip.
    advance(0.5);
    const eng::Size old = tips->getContentSize();
    eng::Node* content = tips->getContent();
    const eng::Vec2 at = content->getPosition();
    tips->setContentSize(eng::Size(old.width * 2, old.height / 2));
    EXPECT_FLOAT_EQ(content->getPositionX(), at.x * 2);
    EXPECT_FLOAT_EQ(content->getPositionY(), at.y / 2);
    EXPECT_EQ(tips->getContentSize(), eng::Size(old.width * 2, old.height / 2));
    // During the drop-in the entrance stops where the strip is.
    GameWidget_PlayTips* other = show(0.8f, 1.8f);
    frames(2);
    // The size is the one the panel already has, so the fraction rule moves nothing. What is
    // checked is that the call halts the entrance: 0.3 s later the strip has not gone on dropping.
    other->setContentSize(old);
    const eng::Vec2 stopped = other->getContent()->getPosition();
    advance(0.3);
    EXPECT_EQ(other->getContent()->getPosition(), stopped);
}

TEST_F(PlayTipsTest, APanelWithoutContentStillRunsItsTimesAndCallsBack) {
    GameWidget_PlayTips* tips = GameWidget_PlayTips::create();
    ASSERT_NE(tips, nullptr);
    m_pOwned = tips;
    tips->setRefObj(&m_pOwned);
    // Without setTips there is no strip, yet the clock runs: nothing at 1.7 s, and by 2.5 s the
    // 1.8 s plus the 0.5 s closing time have passed.
    tips->setTimeInfo(0.8f, 1.8f);
    int called = 0;
    tips->setFunc([&called]() { ++called; });
    home()->addChild(tips, 132);
    EXPECT_EQ(tips->getContent(), nullptr);
    advance(1.7);
    EXPECT_EQ(called, 0);
    advance(0.8);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(m_pOwned, nullptr);
}

TEST_F(PlayTipsTest, AnEmptyCallbackIsSkipped) {
    GameWidget_PlayTips* tips = show(0.8f, 1.8f);
    // This replaces the callback that show() installed, so m_vClosedAt must stay empty although
    // the panel closes as usual.
    tips->setFunc(nullptr);
    tips->retain();
    advance(3.0);
    EXPECT_EQ(tips->getParent(), nullptr);
    EXPECT_TRUE(m_vClosedAt.empty());
    tips->release();
}

}  // namespace
