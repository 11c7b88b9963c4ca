// The settings panel as the level map opens it, on a sale day at level 15:
// mode "1" at z-order 10 with both callbacks, the activity tab, and the
// tool-sale card opening the buy-tool-packs dialog in discount mode; the
// extra action then returns to the title.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "Scenes/Shop/GameView_BuyTools.h"
#include "Scenes/Title/ActivityNode.h"
#include "Scenes/Title/GameSettingLayer.h"
#include "SettingsScreenTest.h"
#include "UI/GameHelper.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "ui/ListView.h"

namespace {

class MapSettingsFlowTest : public SettingsScreenTest {};

TEST_F(MapSettingsFlowTest, OnASaleDayTheActivityTabsToolSaleCardOpensTheDiscountDialog) {
    setDay(kSaleDay);
    setLevel(15);
    GameData::getInstance()->setIsNewActivity(true);

    // As the map opens it: mode "1" at z-order 10, the main-menu callback
    // back to the title and the tab callback refreshing its badge.
    GameSettingLayer* panel = GameSettingLayer::createMe("1");
    ASSERT_NE(panel, nullptr);
    panel->setMainMenuCallback(
        [](eng::Ref* /*panel*/) { Vesk_App::getInstance()->jumpView("GameView_MainMenu", "", 0.0f); });
    std::vector<bool> badgeDue;
    panel->setActivityTabCallback(
        [&badgeDue](eng::Ref* /*panel*/) { badgeDue.push_back(GameHelper::isCanRedDotIcon(RedDotType_Activity)); });
    show(panel, 10);
    EXPECT_TRUE(isShown(panel, "RedDotIcon"));

    ASSERT_TRUE(tapWidget(panel, "TitleLayer_2/ActivityButton"));
    EXPECT_EQ(badgeDue, std::vector<bool>{false});
    ASSERT_TRUE(isShown(panel, "ActivityList"));
    const auto& cards = panel->getActivityList()->getItems();
    ASSERT_EQ(cards.size(), 3u);
    auto* sale = dynamic_cast<ActivityNode*>(cards.at(1));
    ASSERT_NE(sale, nullptr);
    ASSERT_EQ(sale->getActivityId(), 2);
    EXPECT_NE(sale->getArrow(), nullptr);

    advance(0.3);
    ASSERT_TRUE(tapWidget(sale, "ActivityButton"));
    advance(0.6);
    const auto dialogs = viewsOn(rootContent(), GameView_BuyTools::kViewName);
    ASSERT_EQ(dialogs.size(), 1u);
    auto* dialog = dynamic_cast<GameView_BuyTools*>(dialogs[0]);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParameter(), "2,2");
    EXPECT_TRUE(dialog->isDiscountMode());
    dialog->removeFromParent();
    frames(1);

    // Back on the settings page, the extra action leaves for the title.
    ASSERT_TRUE(tapWidget(panel, "TitleLayer_2/SettingButton"));
    advance(0.3);
    ASSERT_TRUE(tapWidget(panel, "ConnectUs_MainMenuButton"));
    advance(1.0);
    EXPECT_NE(Vesk_Mgr_DynamicView::getViewWithViewType("GameView_MainMenu"), nullptr);
}

}  // namespace
