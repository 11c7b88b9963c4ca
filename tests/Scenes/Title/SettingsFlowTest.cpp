// The settings panel and the invitation from the title menu, through the
// in-process Java side (the social login) and the backend stand-in
// ("FaceBook_Login"): music off and stored, connect with its alert and the
// disconnect text, the back key closing the panel; a disconnect from the
// panel, then the question button's invitation closed by a login.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "Scenes/Title/GameSettingLayer.h"
#include "Scenes/Title/GameView_ConnectFB.h"
#include "Scenes/Title/GameView_MainMenu.h"
#include "TitleStartFixture.h"
#include "UI/AlertPanel.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "net/FakeJavaSide.h"
#include "platform/UserDefault.h"
#include "ui/Button.h"

namespace {

class SettingsFlowTest : public TitleStartFixture {
protected:
    template <class T>
    std::vector<T*> onTitle() const {
        std::vector<T*> found;
        for (eng::Node* child : title()->getChildren()) {
            if (auto* typed = dynamic_cast<T*>(child)) {
                found.push_back(typed);
            }
        }
        return found;
    }
    // The alerts shown over the title or the panel.
    std::vector<AlertPanel*> alerts() const {
        std::vector<AlertPanel*> found = onTitle<AlertPanel>();
        for (GameSettingLayer* panel : onTitle<GameSettingLayer>()) {
            for (eng::Node* child : panel->getChildren()) {
                if (auto* alert = dynamic_cast<AlertPanel*>(child)) {
                    found.push_back(alert);
                }
            }
        }
        return found;
    }
    // The kind of the one alert shown; 0 for none, -n for n of them.
    int shownAlert() const {
        const std::vector<AlertPanel*> found = alerts();
        return found.size() == 1 ? found[0]->getAlertType() : -static_cast<int>(found.size());
    }
    void closeAlert() {
        const std::vector<AlertPanel*> found = alerts();
        ASSERT_EQ(found.size(), 1u);
        advance(0.6);
        ASSERT_TRUE(tapWidget(found[0], "OkButton"));
        advance(0.8);
        EXPECT_TRUE(alerts().empty());
    }
    bool waitingDialogShown() const {
        const eng::Node* layer = app()->getGameLayer()->getSystemDialogLayer();
        return layer != nullptr && layer->isVisible() && !layer->getChildren().empty();
    }
    GameSettingLayer* openSettings() {
        eng::ui::Button* settings = title()->getSettingButton();
        EXPECT_NE(settings, nullptr);
        if (settings == nullptr) {
            return nullptr;
        }
        const eng::Size size = settings->getContentSize();
        tapAt(settings->convertToWorldSpace(eng::Vec2(size.width / 2.0f, size.height / 2.0f)));
        advance(0.6);
        const auto panels = onTitle<GameSettingLayer>();
        EXPECT_EQ(panels.size(), 1u);
        return panels.size() == 1 ? panels[0] : nullptr;
    }
};

TEST_F(SettingsFlowTest, FromTheTitleMenuThePanelConnectsAndTheInvitationClosesOnALogin) {
    // The Java side reports the social service's state (32) before it
    // answers a login (33), and after a logout, as a device does.
    eng::FakeJavaSide& java = eng::FakeJavaSide::instance();
    java.setAnswers(33,
                    {{"32", "1"}, {"33", "fake-user-1@_@Fake Player@_@https://127.0.0.1/pictures/fake-user-1.jpg"}});
    java.setAnswers(34, {{"32", "0"}});
    ASSERT_TRUE(runUntilMenu());
    advance(0.5);
    for (GameView_ConnectFB* shown : onTitle<GameView_ConnectFB>()) {
        shown->removeFromParent();
    }
    ASSERT_FALSE(GameData::getInstance()->isFBLogined());

    GameSettingLayer* panel = openSettings();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getMode(), 0);
    EXPECT_EQ(textOf(panel, "Connect"), "Connect");
    ASSERT_TRUE(tapWidget(panel, "MusicButton"));
    EXPECT_FALSE(app()->sound_isOn());
    EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey("sound", true));

    advance(0.3);
    ASSERT_TRUE(tapWidget(panel, "FacebookButton"));
    ASSERT_TRUE(runUntil([&] { return shownAlert() == AlertType_Connected; }));
    EXPECT_TRUE(GameData::getInstance()->isFBLogined());
    EXPECT_EQ(textOf(panel, "Connect"), "Disconnect");
    EXPECT_FALSE(isShown(panel, "GoldIcon")) << "the first login paid the reward";
    EXPECT_TRUE(runUntil([] { return backend().bodiesOf("FaceBook_Login").size() == 1; }));
    // The waiting dialog covers the screen until the backend's reply is
    // back: only then does the alert take a tap.
    ASSERT_TRUE(runUntil([this] { return !waitingDialogShown(); }));
    closeAlert();

    panel->retain();
    pressBack();
    advance(0.8);
    EXPECT_EQ(panel->getParent(), nullptr);
    panel->release();
    EXPECT_TRUE(onTitle<GameSettingLayer>().empty());

    // A disconnect from the panel: the title shows its question button again.
    panel = openSettings();
    ASSERT_NE(panel, nullptr);
    advance(0.3);
    ASSERT_TRUE(tapWidget(panel, "FacebookButton"));
    ASSERT_TRUE(runUntil([&] { return shownAlert() == AlertType_Disconnected; }))
        << "alert " << shownAlert() << ", logged in " << GameData::getInstance()->isFBLogined() << ", "
        << bus().count("notify_fb_disconnect") << " disconnect notices";
    EXPECT_EQ(textOf(panel, "Connect"), "Connect");
    closeAlert();
    pressBack();
    advance(0.8);
    EXPECT_TRUE(onTitle<GameSettingLayer>().empty());
    ASSERT_TRUE(isShown(title(), "QuestionButton"));

    ASSERT_TRUE(tapWidget(title(), "QuestionButton"));
    advance(0.6);
    const auto invitations = onTitle<GameView_ConnectFB>();
    ASSERT_EQ(invitations.size(), 1u);
    GameView_ConnectFB* invitation = invitations[0];
    EXPECT_EQ(invitation->getLocalZOrder(), 1);
    EXPECT_FALSE(isShown(invitation, "GoldIcon"));
    ASSERT_TRUE(tapWidget(invitation, "btnFB"));
    ASSERT_TRUE(runUntil([&] { return onTitle<GameView_ConnectFB>().empty(); }));
    EXPECT_TRUE(GameData::getInstance()->isFBLogined());
}

}  // namespace
