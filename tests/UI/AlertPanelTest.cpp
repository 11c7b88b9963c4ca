// The connection alert on a running game: its kinds, one panel at a time
// (also when a panel goes with its parent), the sideways slides and the
// callback it keeps but never runs.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "UI/AlertPanel.h"
#include "UI/GameHelper.h"
#include "Vesk/Vesk_GameLayer.h"
#include "core/Layer.h"
#include "support/ScreenTest.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

// The tests share one counter for the callback handed to show() and one "showing" flag kept in the
// GameHelper singleton. The flag belongs to no parent, so a panel anywhere blocks requests
// everywhere until it has gone.
class AlertPanelTest : public orbis::test::ScreenTest {
protected:
    // The alert panels that are children of `parent`.
    static std::vector<AlertPanel*> panelsIn(eng::Node* parent) {
        std::vector<AlertPanel*> found;
        for (eng::Node* child : parent->getChildren()) {
            if (auto* panel = dynamic_cast<AlertPanel*>(child)) {
                found.push_back(panel);
            }
        }
        return found;
    }
    // Asks for a panel and returns the last one found under the parent, or nullptr if there is
    // none. An older panel in the same parent would also be returned, so a dropped request can be
    // recognised by the result just when the parent was empty before.
    AlertPanel* show(int type, eng::Node* parent, int zOrder = 10) {
        AlertPanel::showAlertPanel(type, parent, zOrder, [this](AlertPanel*) { ++callbackRuns; });
        const std::vector<AlertPanel*> panels = panelsIn(parent);
        return panels.empty() ? nullptr : panels.back();
    }
    std::string picture(AlertPanel* panel, const std::string& name) {
        auto* image = dynamic_cast<eng::ui::ImageView*>(widget(panel, name));
        return image != nullptr ? image->getTextureName() : "<none>";
    }
    static bool flag() { return GameHelper::getInstance()->m_bAlertPanelShowing; }

    int callbackRuns = 0;
};

TEST_F(AlertPanelTest, APanelOfTheKindStandsInItsParentAtItsZOrder) {
    AlertPanel* panel = show(AlertType_NoNetwork, home(), 10);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), 10);
    EXPECT_EQ(panel->getViewType(), "AlertPanel");
    // The kind travels as the view's parameter, a text, and is turned back into a number: "3"
    // becomes alert type 3.
    EXPECT_EQ(panel->getParameter(), "3");
    EXPECT_EQ(panel->getAlertType(), 3);
    EXPECT_TRUE(panel->getCallback() != nullptr);
    EXPECT_TRUE(flag());
    expectLayoutMatchesLookups("AlertPanel.json");
    EXPECT_THAT(logLines("layout ["), testing::IsEmpty());
    EXPECT_EQ(textOf(panel, "OkLabel"), "OK");
    expectFramesExist({"icon_social.png", "icon_lianjie.png", "icon_lianjieduan.png", "icon_phonelv.png",
                       "icon_phoneh.png", "icon_wifi.png", "btn_ok.png", "btn_close.png", "btn_close2.png"});
    expectLanguageKeys("alert", {"title_1", "title_2", "title_3", "tips_1", "tips_2", "tips_3"});
    expectLanguageKeys("common", {"ok_button"});
    expectEffectsExist({"fx_5", "fx_6"});
}

TEST_F(AlertPanelTest, EachKindHasItsTextsAndPictures) {
    struct Case {
        int type;
        const char* title;
        const char* dialogue;
        bool social;  // the social picture, the link and the phone (else the network picture)
        const char* connect;
        const char* mobile;
    };
    // Kinds outside 1 to 3 keep the layout's (empty) texts and pictures.
    const Case cases[] = {
        {1, "Connected", "You are connected. Play on with your friends!", true, "icon_lianjie.png", "icon_phonelv.png"},
        {2, "Disconnected", "Your social account is no longer connected.", true, "icon_lianjieduan.png",
         "icon_phoneh.png"},
        {3, "No connection", "The network cannot be reached. Please check your connection and try again.", false,
         "icon_lianjie.png", "icon_phonelv.png"},
        {0, "", "", true, "icon_lianjie.png", "icon_phonelv.png"},
        {4, "", "", true, "icon_lianjie.png", "icon_phonelv.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.type));
        // Made directly and not through showAlertPanel, which lets the test look at each kind,
        // including 0 and 4, before the panel has any parent.
        AlertPanel* panel = AlertPanel::createMe(std::to_string(c.type));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(textOf(panel, "Title"), c.title);
        EXPECT_EQ(textOf(panel, "Dialogue"), c.dialogue);
        EXPECT_EQ(isShown(panel, "FImage"), c.social);
        EXPECT_EQ(isShown(panel, "ConnectImage"), c.social);
        EXPECT_EQ(isShown(panel, "MobileImage"), c.social);
        EXPECT_EQ(isShown(panel, "WifiImage"), !c.social);
        EXPECT_EQ(picture(panel, "ConnectImage"), c.connect);
        EXPECT_EQ(picture(panel, "MobileImage"), c.mobile);
        auto* title = dynamic_cast<eng::ui::Text*>(widget(panel, "Title"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getFontName(), "DroidSans-Bold");
        EXPECT_EQ(title->getFontSize(), 30);  // English
        home()->addChild(panel);              // shown and taken away again: the flag goes with it
        panel->removeFromParent();
        EXPECT_FALSE(flag());
    }
}

TEST_F(AlertPanelTest, ARequestWhileOneShowsIsDroppedWhateverItsKindOrParent) {
    eng::Layer* other = eng::Layer::create();
    home()->addChild(other, 20);
    ASSERT_NE(show(AlertType_Connected, home()), nullptr);
    // The second request uses another parent, so a nullptr result really means that no panel was
    // made there.
    EXPECT_EQ(show(AlertType_NoNetwork, other), nullptr);
    // The wait shows that the request is dropped and not queued: nothing turns up later in the
    // other layer, and the first panel keeps its kind.
    advance(2.0);
    EXPECT_EQ(panelsIn(other).size(), 0u);
    ASSERT_EQ(panelsIn(home()).size(), 1u);
    EXPECT_EQ(panelsIn(home())[0]->getAlertType(), AlertType_Connected);
}

TEST_F(AlertPanelTest, EitherButtonSlidesThePanelOutSidewaysWithoutTheCallbackAndTheNextOneShows) {
    for (const char* button : {"CloseButton", "OkButton"}) {
        SCOPED_TRACE(button);
        AlertPanel* panel = show(AlertType_Disconnected, home());
        ASSERT_NE(panel, nullptr);
        eng::ui::Layout* content = panel->getContentLayer();
        ASSERT_NE(content, nullptr);
        // It came in from the left, at its own height.
        const float centreX = panel->getContentSize().width / 2.0f;
        const float centreY = panel->getContentSize().height / 2.0f;
        // A negative x places the content's position beyond the left edge at the start. After 0.5
        // s it has reached the centre, while y is right from the beginning because the slide is
        // purely sideways.
        EXPECT_LT(content->getPositionX(), 0.0f);
        EXPECT_NEAR(content->getPositionY(), centreY, 0.01f);
        advance(0.5);
        EXPECT_NEAR(content->getPositionX(), centreX, 0.01f);

        // The panel leaves its parent when the slide ends, which could destroy it while its
        // position and parent are still to be read. The extra reference keeps it alive until the
        // matching release() below.
        panel->retain();
        ASSERT_TRUE(tapWidget(panel, button));
        advance(0.1);
        // Before leaving to the left the content first swings 20 to the right of the centre,
        // reached 0.1 s after the tap. The flag is still set then and is cleared when the panel is
        // gone, within 0.45 s of the tap.
        EXPECT_NEAR(content->getPositionX(), centreX + 20.0f, 0.5f);
        EXPECT_TRUE(flag());
        advance(0.35);
        EXPECT_EQ(panel->getParent(), nullptr);
        EXPECT_LT(content->getPositionX(), 0.0f);
        EXPECT_FALSE(flag());
        panel->release();
        EXPECT_EQ(callbackRuns, 0);
    }
    EXPECT_NE(show(AlertType_NoNetwork, home()), nullptr);
}

TEST_F(AlertPanelTest, APanelThatGoesWithItsParentLetsTheNextOneShow) {
    eng::Layer* screen = eng::Layer::create();
    home()->addChild(screen);
    ASSERT_NE(show(AlertType_NoNetwork, screen), nullptr);
    advance(0.2);
    screen->removeFromParent();
    // No button was pressed and no slide ran, so the flag has to be cleared by the panel's own
    // departure. If it stayed set, no connection alert could be shown again.
    EXPECT_FALSE(flag());
    EXPECT_NE(show(AlertType_NoNetwork, home()), nullptr);
    EXPECT_EQ(callbackRuns, 0);
}

TEST_F(AlertPanelTest, TheBackKeyLeavesThePanelAlone) {
    // This panel is given no callback and stands in the game layer's content layer. The key is
    // pressed after the slide in has ended, and the further 0.5 s would be enough for a slide out
    // to finish.
    AlertPanel::showAlertPanel(AlertType_NoNetwork, gameLayer()->getContentLayer(), 10, nullptr);
    std::vector<AlertPanel*> panels = panelsIn(gameLayer()->getContentLayer());
    ASSERT_EQ(panels.size(), 1u);
    advance(0.5);
    pressBack();
    advance(0.5);
    EXPECT_EQ(panels[0]->getParent(), gameLayer()->getContentLayer());
    EXPECT_TRUE(flag());
}

TEST_F(AlertPanelTest, ScreenshotOfTheNetworkAlert) {
    AlertPanel* panel = show(AlertType_NoNetwork, home());
    ASSERT_NE(panel, nullptr);
    // The picture is taken after the slide has ended; earlier the panel would still be on its way
    // in and the pixel would depend on the moment.
    advance(0.5);
    screenshot("AlertPanel_3");
    // The network picture (a light blue diamond) at the middle of the box.
    const Rgb signal = pixelAt(widget(panel, "WifiImage"), eng::Vec2(36.0f, 36.0f));
    EXPECT_EQ(signal.r, 0x29);
    EXPECT_EQ(signal.b, 0xf6);
}

}  // namespace
