// The rating request on a running game: on the root layer above the
// tutorial overlay, one at a time, Rate's answer, rating page and once-a-run
// reward after the exit animation, Close's refusal, and a layout without
// the reward label.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "Platform/SDKManager.h"
#include "UI/GameHelper.h"
#include "UI/RatePanel.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "net/FakeJavaSide.h"
#include "object/RefPtr.h"
#include "platform/UserDefault.h"
#include "support/ScreenTest.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

// The message that opens the store's rating page.
constexpr int kRateMessage = 15;

// Notes, for each gold change, whether the rating panel was still on the
// root layer.
class GoldWitness : public eng::Ref {
public:
    void onMoney(const std::string& payload) { seen.push_back(payload + (RatePanelShown() ? " shown" : " gone")); }
    static bool RatePanelShown() {
        for (eng::Node* child : Vesk_App::getInstance()->getGameLayer()->getChildren()) {
            if (dynamic_cast<RatePanel*>(child) != nullptr) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> seen;
};

class RatePanelTest : public orbis::test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        setBalances(10, 0, 0, 0);
        eng::FakeJavaSide::instance().clearSent();
    }
    static std::vector<RatePanel*> panels() {
        std::vector<RatePanel*> found;
        for (eng::Node* child : Vesk_App::getInstance()->getGameLayer()->getChildren()) {
            if (auto* panel = dynamic_cast<RatePanel*>(child)) {
                found.push_back(panel);
            }
        }
        return found;
    }
    // Opens the request, lets it come in, taps the button and lets it go.
    void answer(const std::string& button) {
        RatePanel::showRatePanel();
        ASSERT_EQ(panels().size(), 1u);
        advance(0.5);
        ASSERT_TRUE(tapWidget(panels()[0], button));
        advance(0.5);
        ASSERT_TRUE(panels().empty());
    }
    static int storedAnswer() { return eng::UserDefault::getInstance()->getIntegerForKey("review_model", -1); }
    static size_t ratingPagesOpened() { return eng::FakeJavaSide::instance().sent(kRateMessage).size(); }
    static bool flag() { return GameHelper::getInstance()->m_bRatePanelShowing; }
};

TEST_F(RatePanelTest, ThePanelStandsOnTheRootLayerAboveTheTutorialOverlay) {
    RatePanel::showRatePanel();
    ASSERT_EQ(panels().size(), 1u);
    RatePanel* panel = panels()[0];
    EXPECT_EQ(panel->getLocalZOrder(), 26);
    EXPECT_EQ(panel->getViewType(), "RatePanel");
    EXPECT_TRUE(flag());
    // The overlay the loading step put on the same layer.
    bool overlayBelow = false;
    for (eng::Node* child : gameLayer()->getChildren()) {
        auto* view = dynamic_cast<Abs_Vesk_UI_View*>(child);
        overlayBelow =
            overlayBelow || (view != nullptr && view->getViewType() == "GuideScene" && child->getLocalZOrder() == 16);
    }
    EXPECT_TRUE(overlayBelow);
    expectLayoutMatchesLookups("RatePanel.json");
    EXPECT_THAT(logLines("layout ["), testing::IsEmpty());
    auto* reward = dynamic_cast<eng::ui::Text*>(widget(panel, "RewardLabel"));
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->getString(), "5");
    EXPECT_EQ(reward->getFontSize(), 30);
    EXPECT_EQ(reward->getTextColor(), eng::Color4B(255, 255, 255, 255));
    auto* tips = dynamic_cast<eng::ui::Text*>(widget(panel, "Text"));
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->getString(), "Enjoying the game? Rate it in the store and get 5 gold as a thank you!");
    expectLanguageKeys("comment", {"tips"});
    expectArmaturesExist({{"common_star_fx_1.ExportJson", "common_star_fx_1"}});
    expectFramesExist({"btn_play.png", "btn_play2.png", "btn_close.png", "icon_jinbi_1.png"});
    // It drops in from above.
    ASSERT_NE(panel->getContentLayer(), nullptr);
    EXPECT_GT(panel->getContentLayer()->getPositionY(), panel->getContentSize().height);
}

TEST_F(RatePanelTest, ASecondRequestWhileOneShowsAddsNothing) {
    RatePanel::showRatePanel();
    RatePanel::showRatePanel();
    // The platform bridge's prompt asks for it too.
    SDKManager::showRatingAlert();
    advance(1.0);
    EXPECT_EQ(panels().size(), 1u);
}

TEST_F(RatePanelTest, RateRecordsTheAnswerOpensTheRatingPageAndPaysAfterTheExitBeforeTheRemoval) {
    // Held here: the logic tick drops listeners only the bus holds.
    eng::RefPtr<GoldWitness> witness(new GoldWitness());
    witness->release();
    app()->addNotifyListener("notify_money_change", witness.get(), vesk_notify_selector(GoldWitness::onMoney));

    RatePanel::showRatePanel();
    ASSERT_EQ(panels().size(), 1u);
    advance(0.5);
    ASSERT_TRUE(tapWidget(panels()[0], "RateButton"));
    advance(0.35);
    EXPECT_EQ(GameData::getInstance()->getMoney(), 10);
    EXPECT_EQ(ratingPagesOpened(), 0u);
    EXPECT_EQ(panels().size(), 1u);
    advance(0.1);
    EXPECT_EQ(storedAnswer(), 4);
    EXPECT_EQ(ratingPagesOpened(), 1u);
    EXPECT_EQ(GameData::getInstance()->getMoney(), 15);
    EXPECT_EQ(witness->seen, std::vector<std::string>{"15 shown"});
    EXPECT_TRUE(panels().empty());
    EXPECT_FALSE(flag());

    // A later Rate in the same run records and opens the page, and pays
    // nothing; the panel still promises 5.
    RatePanel::showRatePanel();
    ASSERT_EQ(panels().size(), 1u);
    EXPECT_EQ(dynamic_cast<eng::ui::Text*>(widget(panels()[0], "RewardLabel"))->getString(), "5");
    advance(0.5);
    ASSERT_TRUE(tapWidget(panels()[0], "RateButton"));
    advance(0.5);
    EXPECT_EQ(storedAnswer(), 4);
    EXPECT_EQ(ratingPagesOpened(), 2u);
    EXPECT_EQ(GameData::getInstance()->getMoney(), 15);
    app()->removeNotifyListener(witness.get());
}

TEST_F(RatePanelTest, CloseRecordsARefusalAndPaysNothing) {
    answer("CloseButton");
    EXPECT_EQ(storedAnswer(), 2);
    EXPECT_EQ(ratingPagesOpened(), 0u);
    EXPECT_EQ(GameData::getInstance()->getMoney(), 10);
    EXPECT_FALSE(flag());
    // Asked again later, the reward is still there to be had.
    answer("RateButton");
    EXPECT_EQ(GameData::getInstance()->getMoney(), 15);
}

TEST_F(RatePanelTest, APanelRemovedByOthersLetsTheNextRequestShow) {
    RatePanel::showRatePanel();
    ASSERT_EQ(panels().size(), 1u);
    panels()[0]->removeFromParent();
    EXPECT_FALSE(flag());
    RatePanel::showRatePanel();
    EXPECT_EQ(panels().size(), 1u);
}

TEST_F(RatePanelTest, ALayoutWithoutTheRewardLabelStillPays) {
    writeFile("layouts/RatePanel.json", R"({"version": "1.0.0.0", "root": {"kind": "Layout", "name": "Root",
        "size": [640, 1136], "children": [
          {"kind": "Layout", "name": "ContentLayer", "size": [500, 400], "children": [
            {"kind": "Layout", "name": "TextBox", "tag": 101, "size": [400, 200], "children": [
              {"kind": "Text", "name": "Text"}]},
            {"kind": "Button", "name": "RateButton", "position": [150, 60], "size": [160, 60],
             "ignoreContentAdapt": false},
            {"kind": "Button", "name": "CloseButton", "position": [450, 350], "size": [50, 50],
             "ignoreContentAdapt": false}]}]}})");
    answer("RateButton");
    EXPECT_THAT(logLines("layout ["), testing::IsEmpty());
    EXPECT_EQ(GameData::getInstance()->getMoney(), 15);
    EXPECT_EQ(storedAnswer(), 4);
}

TEST_F(RatePanelTest, ScreenshotOfTheRatingRequest) {
    RatePanel::showRatePanel();
    ASSERT_EQ(panels().size(), 1u);
    advance(0.5);
    screenshot("RatePanel");
    // The reward strip's brown behind the promised gold.
    const Rgb strip = pixelAt(widget(panels()[0], "RewardBar"), eng::Vec2(100.0f, 5.0f));
    EXPECT_EQ(strip.r, 141);
    EXPECT_EQ(strip.g, 110);
}

}  // namespace
