// The social-connect invitation: its texts and the gold hint decided once,
// the connect button starting the social login, the answers that close it
// and those that leave it open, and its back key during a guide.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameData/FBComponent.h"
#include "GameData/GameData.h"
#include "Scenes/Title/GameView_ConnectFB.h"
#include "SettingsScreenTest.h"
#include "Vesk/Vesk_App.h"
#include "ui/Text.h"

namespace {

// Adds to its base the reset of the guide flag, which one of the tests below switches on.
class ConnectFBTest : public SettingsScreenTest {
protected:
    // The flag lives in the GameData singleton and outlasts the test object. Reset here, it is
    // cleared even when a test stops at a failed assertion while the guide is on.
    void TearDown() override {
        GameData::getInstance()->m_bGuideRunning = false;
        SettingsScreenTest::TearDown();
    }
};

// The hint is the opposite of the reward flag as it stood when the popup was opened. Both values
// are tried, and the flag is then flipped under the open popup to show that it is not read again.
TEST_F(ConnectFBTest, TheTextsComeFromTheirSectionAndTheGoldHintIsDecidedOnce) {
    for (const bool rewardTaken : {false, true}) {
        SCOPED_TRACE(rewardTaken ? "reward taken" : "reward not taken");
        // Has to be set before createMe, since a later change no longer affects the icon.
        FBComponent::getInstance()->m_bFBReward = rewardTaken;
        GameView_ConnectFB* popup = show(GameView_ConnectFB::createMe(""));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getViewType(), "GameView_ConnectFB");
        EXPECT_EQ(isShown(popup, "GoldIcon"), !rewardTaken);
        EXPECT_EQ(textOf(popup, "Title"), "Play with friends");
        EXPECT_EQ(textOf(popup, "txt_4"), "Connect for the first time and get a gold bonus!");
        EXPECT_EQ(textOf(popup, "Connect"), "Connect");
        auto* line = dynamic_cast<eng::ui::Text*>(widget(popup, "txt_1"));
        ASSERT_NE(line, nullptr);
        // An upper bound and not an exact size, because a line may be given a smaller font than
        // the design's.
        EXPECT_LE(line->getFontSize(), GameView_ConnectFB::kTipsFontSize);
        // The reward taken meanwhile does not change the hint.
        FBComponent::getInstance()->m_bFBReward = !rewardTaken;
        advance(0.5);
        EXPECT_EQ(isShown(popup, "GoldIcon"), !rewardTaken);
        popup->removeFromParent();
    }
    expectLayoutMatchesLookups(GameView_ConnectFB::kLayoutFile);
    expectLanguageKeys(GameView_ConnectFB::kSection,
                       {"title", "tips_1", "tips_2", "tips_3", "tips_4", "connect_button"});
}

// The payloads "1" and "true" count as a successful login and close the popup; "0" and an empty
// payload leave it open.
TEST_F(ConnectFBTest, TheConnectButtonStartsTheLoginAndOnlyATrueAnswerClosesThePopup) {
    struct Case {
        const char* payload;
        bool closes;
    } cases[] = {{"1", true}, {"true", true}, {"0", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("payload \"") + c.payload + "\"");
        int logins = 0;
        // Starts from a copy of the current platform, so functions other than the two replaced
        // here stay as they were.
        FBComponent::SocialPlatform platform = FBComponent::socialPlatform();
        platform.isAuthorized = [] { return false; };
        // Counts the request and drops the callback, so the login never finishes by itself. The
        // answer comes from the notification posted below, which lets the test look at the waiting
        // popup first.
        platform.login = [&logins](FBComponent::LoginCallback /*answer*/) { ++logins; };
        FBComponent::setSocialPlatform(platform);
        GameView_ConnectFB* popup = show(GameView_ConnectFB::createMe(""));
        ASSERT_NE(popup, nullptr);
        // Keeps the popup alive after it has left its parent, as its parent is read once more
        // after closing.
        popup->retain();
        ASSERT_TRUE(tapWidget(popup, "btnFB"));
        advance(0.3);
        EXPECT_EQ(logins, 1);
        EXPECT_EQ(popup->getParent(), home()) << "the popup waits for the answer";

        app()->postNotify("notify_fb_connect", c.payload, true);
        advance(0.6);
        EXPECT_EQ(popup->getParent() == nullptr, c.closes);
        // A popup that stayed open must still work: its close button removes it. This also leaves
        // nothing behind for the next payload.
        if (popup->getParent() != nullptr) {
            ASSERT_TRUE(tapWidget(popup, "btnClose"));
            advance(0.6);
            EXPECT_EQ(popup->getParent(), nullptr);
        }
        popup->release();
    }
}

// The same key press is sent with the guide flag on and then off, so the flag is the one thing
// that can explain the different results.
TEST_F(ConnectFBTest, TheBackKeyIsIgnoredDuringAGuideAndItsQuitDoesNothing) {
    GameView_ConnectFB* popup = show(GameView_ConnectFB::createMe(""), 1, rootContent());
    ASSERT_NE(popup, nullptr);
    popup->retain();
    // Called directly, the quit event leaves the popup where it is, even with no guide running;
    // the back key has to close it by another route.
    popup->doQuitEvent();
    advance(0.6);
    EXPECT_EQ(popup->getParent(), rootContent());

    GameData::getInstance()->m_bGuideRunning = true;
    pressBack();
    advance(0.6);
    EXPECT_EQ(popup->getParent(), rootContent());

    GameData::getInstance()->m_bGuideRunning = false;
    pressBack();
    advance(0.6);
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
}

}  // namespace
