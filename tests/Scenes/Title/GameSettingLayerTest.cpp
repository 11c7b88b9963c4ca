// The settings panel: what each mode shows, the two tabs of the map's mode
// with the activity news and the opener's tab callback, the music and
// effect switches with their stored settings across a restart, the social
// account's connect and disconnect with their texts, hint and alerts, the
// guide closing a visible panel, and the extra action against the back key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameData/FBComponent.h"
#include "GameData/GameData.h"
#include "Scenes/Title/ActivityNode.h"
#include "Scenes/Title/GameSettingLayer.h"
#include "SettingsScreenTest.h"
#include "UI/AlertPanel.h"
#include "Vesk/Vesk_App.h"
#include "platform/UserDefault.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/ListView.h"

namespace {

// Opens panels and reads their pictures, tabs and alerts as plain values, so the tests can compare
// them directly and a missing widget shows up as a readable difference.
class GameSettingLayerTest : public SettingsScreenTest {
protected:
    // The mode is passed as text. Without a parent the panel ends up on the home node; tests that
    // press the back key pass the root content layer.
    GameSettingLayer* openPanel(const std::string& mode, eng::Node* parent = nullptr) {
        return show(GameSettingLayer::createMe(mode), 1, parent);
    }
    std::string pictureOf(eng::Node* panel, const std::string& name) const {
        auto* image = dynamic_cast<eng::ui::ImageView*>(widget(panel, name));
        return image != nullptr ? image->getTextureName() : "missing";
    }
    // Joins the picture and the mirroring into one string, because the two change together and a
    // tab with the right picture but the wrong direction has to fail.
    std::string tabOf(eng::Node* panel, const std::string& name) const {
        auto* button = dynamic_cast<eng::ui::Button*>(widget(panel, name));
        if (button == nullptr) {
            return "missing";
        }
        return button->getNormalTextureName() + (button->isFlippedX() ? " mirrored" : "");
    }
    // Gives the type of the single alert on the panel, 0 for none and -1 for several, so a doubled
    // alert cannot pass for a correct one.
    static int alertOn(eng::Node* panel) {
        const auto alerts = childrenOf<AlertPanel>(panel);
        if (alerts.size() != 1) {
            return alerts.empty() ? 0 : -1;
        }
        EXPECT_EQ(alerts[0]->getLocalZOrder(), GameSettingLayer::kAlertZOrder);
        return alerts[0]->getAlertType();
    }
    // Needed between two steps that each show an alert: one left from the step before would make
    // alertOn return -1.
    void closeAlerts(eng::Node* panel) {
        for (AlertPanel* alert : childrenOf<AlertPanel>(panel)) {
            alert->removeFromParent();
        }
        frames(1);
    }
};

// The parameter is read as a number in a lenient way: " +1" gives mode 1 and "x" gives 0. Mode 1
// alone has the map's look, and mode 2 alone hides the social button.
TEST_F(GameSettingLayerTest, EachModeShowsItsTitleBarPagesExtraActionAndSocialButton) {
    setLevel(20);
    struct Case {
        const char* parameter;
        int mode;
        bool mapLook;  // title bar 2, both tabs, the activity list
        const char* extraText;
        bool socialButton;
    } cases[] = {
        {"0", 0, false, "Contact us", true}, {"1", 1, true, "Main menu", true},    {" +1", 1, true, "Main menu", true},
        {"3", 3, false, "Contact us", true}, {"2", 2, false, "Contact us", false}, {"x", 0, false, "Contact us", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("parameter \"") + c.parameter + "\"");
        GameSettingLayer* panel = openPanel(c.parameter);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getMode(), c.mode);
        EXPECT_EQ(isShown(panel, "TitleLayer_1"), !c.mapLook);
        EXPECT_EQ(isShown(panel, "TitleLayer_2"), c.mapLook);
        // The settings page comes first in every mode, also where there is an activity tab.
        EXPECT_TRUE(isShown(panel, "SettingLayer"));
        EXPECT_FALSE(isShown(panel, "ActivityLayer"));
        EXPECT_FLOAT_EQ(widget(panel, "SettingIcon")->getScale(), c.mapLook ? 0.8f : 1.0f);
        // Modes other than 0 and 1 keep the layout's caption.
        EXPECT_EQ(textOf(panel, "ConnectUs"), c.extraText);
        EXPECT_EQ(isShown(panel, "FacebookButton"), c.socialButton);
        EXPECT_EQ(textOf(panel, "TitleLabel"), "Settings");
        ASSERT_NE(panel->getActivityList(), nullptr);
        if (c.mapLook) {
            // An assertion, since the next line takes the third item and would go past the end of
            // a shorter list. Its id of 3 shows that the cards are in the order of their ids.
            ASSERT_EQ(panel->getActivityList()->getItems().size(), 3u);
            EXPECT_EQ(dynamic_cast<ActivityNode*>(panel->getActivityList()->getItems().at(2))->getActivityId(), 3);
        } else {
            EXPECT_TRUE(panel->getActivityList()->getItems().empty());
        }
        panel->removeFromParent();
    }
    expectLayoutMatchesLookups(GameSettingLayer::kLayoutFile);
    expectLanguageKeys(GameSettingLayer::kSection,
                       {"title", "connect_button", "disconnect_button", "contact_us_button", "main_menu_button"});
    expectFramesExist({"btn_yinliang.png", "btn_yinliangclose.png", "btn_yinyue.png", "btn_yinyueclose.png",
                       "btn_huodong_close.png", "btn_huodong_open.png", "icon_hongdian.png"});
}

// Going to the activity page has to mark the news read, hide the badge and switch the tabs before
// the opener is told; returning to the settings page tells the opener nothing.
TEST_F(GameSettingLayerTest, TheActivityTabMarksTheNewsReadHidesTheBadgeMirrorsTheTabsAndTellsTheOpener) {
    // Set before the panel is opened, so that the badge is visible to begin with.
    GameData::getInstance()->setIsNewActivity(true);
    GameSettingLayer* panel = openPanel("1");
    ASSERT_NE(panel, nullptr);
    std::vector<bool> newsAtCallback;
    // Stores the flag as it is when the callback runs. A value of true would mean that the opener
    // was told before the news was marked read.
    panel->setActivityTabCallback([&newsAtCallback, panel](eng::Ref* sender) {
        EXPECT_EQ(sender, panel);
        newsAtCallback.push_back(GameData::getInstance()->getIsNewActivity());
    });
    EXPECT_TRUE(isShown(panel, "RedDotIcon"));
    // The chosen tab carries the picture ending in "close" and the other one that ending in
    // "open". On the activity page the two swap and both are mirrored.
    EXPECT_EQ(tabOf(panel, "SettingButton"), "btn_huodong_close.png");
    EXPECT_EQ(tabOf(panel, "ActivityButton"), "btn_huodong_open.png");

    // The number of callbacks is a running total: it stays at 1 when the settings tab is tapped
    // and reaches 2 at the second visit to the activities.
    struct Step {
        const char* tap;
        bool settingsPage;
        const char* settingTab;
        const char* activityTab;
        size_t callbacks;
    } steps[] = {
        {"ActivityButton", false, "btn_huodong_open.png mirrored", "btn_huodong_close.png mirrored", 1},
        {"SettingButton", true, "btn_huodong_close.png", "btn_huodong_open.png", 1},
        {"ActivityButton", false, "btn_huodong_open.png mirrored", "btn_huodong_close.png mirrored", 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tap);
        advance(0.3);
        ASSERT_TRUE(tapWidget(panel, s.tap));
        EXPECT_EQ(isShown(panel, "SettingLayer"), s.settingsPage);
        EXPECT_EQ(isShown(panel, "ActivityLayer"), !s.settingsPage);
        EXPECT_EQ(tabOf(panel, "SettingButton"), s.settingTab);
        EXPECT_EQ(tabOf(panel, "ActivityButton"), s.activityTab);
        EXPECT_EQ(newsAtCallback.size(), s.callbacks);
        // Holds after the return to the settings page as well: once read, the news does not become
        // new again by changing tabs.
        EXPECT_FALSE(GameData::getInstance()->getIsNewActivity());
        EXPECT_FALSE(isShown(panel, "RedDotIcon"));
    }
    // Run only once the news was marked read.
    EXPECT_EQ(newsAtCallback, (std::vector<bool>{false, false}));
    // The list was built once and is not rebuilt by the tabs.
    EXPECT_EQ(panel->getActivityList()->getItems().size(), 3u);
}

// In mode 0 the title bar with the tabs is hidden, so switchUi is called directly. The request has
// to be refused as a whole: had the flag been cleared here, the player would lose the badge
// without having seen the list.
TEST_F(GameSettingLayerTest, OutsideTheMapModeTheActivityTabKeepsTheSettingsPageAndTheNews) {
    GameData::getInstance()->setIsNewActivity(true);
    GameSettingLayer* panel = openPanel("0");
    ASSERT_NE(panel, nullptr);
    int callbacks = 0;
    panel->setActivityTabCallback([&callbacks](eng::Ref* /*panel*/) { ++callbacks; });
    panel->switchUi(GameSettingLayer::kActivityTab);
    EXPECT_TRUE(isShown(panel, "SettingLayer"));
    EXPECT_FALSE(isShown(panel, "ActivityLayer"));
    EXPECT_TRUE(GameData::getInstance()->getIsNewActivity());
    EXPECT_EQ(callbacks, 0);
}

// Each switch goes from on to off, through a restart, and back to on. The setting, the picture and
// the app's own state have to agree along the way.
TEST_F(GameSettingLayerTest, TheSwitchesAreStoredAtOnceAndShowTheirStateAgainAfterARestart) {
    struct Toggle {
        const char* button;
        const char* image;
        const char* key;
        const char* on;
        const char* off;
    } toggles[] = {
        {"MusicButton", "MusicImage", "sound", "btn_yinyue.png", "btn_yinyueclose.png"},
        {"SoundButton", "VolumeImage", "effect", "btn_yinliang.png", "btn_yinliangclose.png"},
    };
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.button);
        GameSettingLayer* panel = openPanel("0");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(pictureOf(panel, t.image), t.on);
        ASSERT_TRUE(tapWidget(panel, t.button));
        // The default is the opposite of the expected value, here and at the switch back on, so a
        // setting that was never stored fails the check.
        EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey(t.key, true));
        EXPECT_EQ(pictureOf(panel, t.image), t.off);

        // The panel from before the restart is not touched again; the pointer is given a new panel
        // before its next use.
        restartGame();
        panel = openPanel("0");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(pictureOf(panel, t.image), t.off);
        // The picture could be right while the sound still played, so the state that the app took
        // from the settings is checked too.
        EXPECT_FALSE(std::string(t.key) == "sound" ? app()->sound_isOn() : app()->effect_isOn());
        ASSERT_TRUE(tapWidget(panel, t.button));
        EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey(t.key, false));
        EXPECT_EQ(pictureOf(panel, t.image), t.on);
        panel->removeFromParent();
    }
}

// One panel goes through a failed login, a successful one and a logout. The platform's functions
// just note that they were asked, and the test posts the answers itself.
TEST_F(GameSettingLayerTest, ConnectingAndDisconnectingChangeTheTextTheGoldHintAndShowTheirAlerts) {
    std::vector<std::string> asked;
    bool authorized = false;
    FBComponent::SocialPlatform platform = FBComponent::socialPlatform();
    // Bound to the local variable, so changing that later changes the platform's answer without
    // installing a new platform.
    platform.isAuthorized = [&authorized] { return authorized; };
    platform.login = [&asked](FBComponent::LoginCallback /*answer*/) { asked.push_back("login"); };
    platform.logout = [&asked] { asked.push_back("logout"); };
    FBComponent::setSocialPlatform(platform);
    // The reward is still open when the panel is created, so the hint starts out visible.
    FBComponent::getInstance()->m_bFBReward = false;

    GameSettingLayer* panel = openPanel("0");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(textOf(panel, "Connect"), "Connect");
    EXPECT_TRUE(isShown(panel, "GoldIcon"));
    ASSERT_TRUE(tapWidget(panel, "FacebookButton"));
    EXPECT_EQ(asked, std::vector<std::string>{"login"});

    // A failed login: no text changes, alert 3.
    app()->postNotify("notify_fb_connect", "0", true);
    EXPECT_EQ(textOf(panel, "Connect"), "Connect");
    EXPECT_TRUE(isShown(panel, "GoldIcon"));
    EXPECT_EQ(alertOn(panel), AlertType_NoNetwork);
    // Clears the alert of the failed login, so that the next check finds exactly one.
    closeAlerts(panel);

    // The login paid the reward: the hint hides.
    authorized = true;
    // The reward and the authorization are both changed before the notification is posted, so the
    // panel finds the new state when it handles the answer.
    FBComponent::getInstance()->m_bFBReward = true;
    app()->postNotify("notify_fb_connect", "1", true);
    EXPECT_EQ(textOf(panel, "Connect"), "Disconnect");
    EXPECT_FALSE(isShown(panel, "GoldIcon"));
    EXPECT_EQ(alertOn(panel), AlertType_Connected);
    closeAlerts(panel);

    advance(0.3);
    ASSERT_TRUE(tapWidget(panel, "FacebookButton"));
    // The same button now asks for a logout, because the platform reports the player as
    // authorized.
    EXPECT_EQ(asked, (std::vector<std::string>{"login", "logout"}));
    app()->postNotify("notify_fb_disconnect", "", true);
    // The authorized variable is still true here, so the caption follows the notification and not
    // a new question to the platform.
    EXPECT_EQ(textOf(panel, "Connect"), "Connect");
    EXPECT_FALSE(isShown(panel, "GoldIcon")) << "a disconnect leaves the hint";
    EXPECT_EQ(alertOn(panel), AlertType_Disconnected);
}

// Label and value are joined directly, and an empty user name leaves "Game id:" alone. The "%s" in
// the version has to appear unchanged, which it would not if the text were used as a format.
TEST_F(GameSettingLayerTest, TheGameIdAndTheVersionFollowTheirLabelsWithoutASpace) {
    app()->m_appInfo.m_sVersion = "1.2.%s";
    for (const std::string name : {"ann", ""}) {
        SCOPED_TRACE(name);
        GameData::getInstance()->setUserName(name);
        GameSettingLayer* panel = openPanel("0");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(textOf(panel, "UserId"), "Game id:" + name);
        EXPECT_EQ(textOf(panel, "VersionLabel"), "Version:1.2.%s");
        panel->removeFromParent();
    }
}

// Both panels hear the same notification and differ in nothing but their visibility, so that is
// what decides which one closes.
TEST_F(GameSettingLayerTest, AGuideStartingClosesAVisiblePanelOnly) {
    GameSettingLayer* hidden = openPanel("1");
    GameSettingLayer* shown = openPanel("1");
    ASSERT_NE(hidden, nullptr);
    ASSERT_NE(shown, nullptr);
    hidden->setVisible(false);
    hidden->retain();
    // The visible panel is expected to be removed, and the reference keeps it valid for the check
    // of its parent.
    shown->retain();
    app()->postNotify("notify_guide_hideface", "", true);
    // Long enough for the remove animation, after which the closed panel has left its parent.
    advance(0.6);
    EXPECT_EQ(shown->getParent(), nullptr);
    EXPECT_EQ(hidden->getParent(), home());
    hidden->release();
    shown->release();
}

// Three ways of closing are compared. All play the remove animation and end with the panel gone,
// but the opener's callback belongs to the extra button; the close button and the back key must
// not run it.
TEST_F(GameSettingLayerTest, OnlyTheExtraActionRunsTheOpenersCallbackAfterTheAnimationAndBeforeTheRemoval) {
    struct Case {
        const char* way;
        int callbacks;
    } cases[] = {{"ConnectUs_MainMenuButton", 1}, {"CloseButton", 0}, {"back", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        GameSettingLayer* panel = openPanel("1", rootContent());
        ASSERT_NE(panel, nullptr);
        panel->retain();
        // Taken before the tap, so the difference checked at the end covers the whole wait until
        // the callback.
        const double openedAt = elapsed();
        std::vector<double> ranAt;
        // The opener may still use the panel here, as the callback runs while it is attached. The
        // time is stored to show that the animation came first.
        panel->setMainMenuCallback([this, panel, &ranAt](eng::Ref* sender) {
            EXPECT_EQ(sender, panel);
            EXPECT_EQ(panel->getParent(), rootContent()) << "still on its parent";
            ranAt.push_back(elapsed());
        });
        if (std::string(c.way) == "back") {
            pressBack();
        } else {
            ASSERT_TRUE(tapWidget(panel, c.way));
        }
        // The button is disabled straight away, so a second tap during the animation cannot start
        // another close.
        if (std::string(c.way) == "CloseButton") {
            EXPECT_FALSE(dynamic_cast<eng::ui::Button*>(widget(panel, "CloseButton"))->isEnabled());
        }
        // At 0.2 seconds the animation is still playing and the panel is in place; at 0.7 it has
        // to be gone.
        advance(0.2);
        EXPECT_EQ(panel->getParent(), rootContent()) << "the remove animation plays first";
        advance(0.5);
        EXPECT_EQ(panel->getParent(), nullptr);
        // An assertion on the exact number, so a callback run twice fails as well. For the two
        // ways that expect none, the time check below is skipped.
        ASSERT_EQ(ranAt.size(), static_cast<size_t>(c.callbacks));
        if (!ranAt.empty()) {
            EXPECT_GE(ranAt[0] - openedAt, 0.3);
        }
        panel->release();
    }
}

}  // namespace
