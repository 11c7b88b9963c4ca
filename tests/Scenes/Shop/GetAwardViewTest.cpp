// The award popup: its rows from the award text (whole pairs in order, an
// unpaired last number and unknown types handled), the icons scaled to 75
// on their longer side, the text read once, and its three ways to close.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "Scenes/Shop/GetAwardView.h"
#include "ShopScreenTest.h"
#include "object/RefPtr.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "ui/ListView.h"

namespace {

// Turns award texts such as "1|100|8|5" into popups and checks what they show and how they leave.
// The helper stores a text in GameData, opens a popup and reads its list back as icon, scale and
// amount, which the row tests compare with their tables. The text has to be stored before
// createMe, since the popup takes it at that moment and ignores later changes. The other tests
// cover that single read, the exits, which must leave gold and lives alone, and the drawn picture.
class GetAwardViewTest : public ShopScreenTest {
protected:
    struct Row {
        std::string icon;
        float iconScale = 0.0f;
        std::string amount;
    };
    // The rows of a popup made with the award text.
    std::vector<Row> rowsFor(const std::string& text) {
        GameData::getInstance()->setAwardInfo(text);
        GetAwardView* popup = show(GetAwardView::createMe(""), 2);
        std::vector<Row> rows;
        // ASSERT macros need a function returning void, so this one records the failure itself and
        // returns no rows.
        if (popup == nullptr || popup->getListWidget() == nullptr) {
            ADD_FAILURE() << "no award list";
            return rows;
        }
        for (eng::ui::Widget* item : popup->getListWidget()->getItems()) {
            EXPECT_EQ(item->getContentSize(), eng::Size(500.0f, 100.0f));
            Row row;
            // Children are told apart by type and not by name or order. A row lacking its icon or
            // number keeps the empty defaults and then fails the caller's comparison.
            for (eng::Node* child : item->getChildren()) {
                if (auto* icon = dynamic_cast<eng::Sprite*>(child)) {
                    row.icon = icon->getFrameName();
                    row.iconScale = icon->getScale();
                    EXPECT_EQ(icon->getPosition(), eng::Vec2(200.0f, 50.0f));
                } else if (auto* amount = dynamic_cast<eng::Label*>(child)) {
                    row.amount = amount->getString();
                    EXPECT_EQ(amount->getPosition(), eng::Vec2(300.0f, 50.0f));
                    // Anchored at its left edge and middle height, a longer number grows to the
                    // right and its start stays at x = 300.
                    EXPECT_EQ(amount->getAnchorPoint(), eng::Vec2(0.0f, 0.5f));
                }
            }
            rows.push_back(row);
        }
        // Removed so that the next text starts without an earlier popup; the rows are copies and
        // outlive it.
        popup->removeFromParent();
        return rows;
    }
    // Replaces a picture of the loaded sheets by one of the size.
};

// The scale is 75 divided by the icon's side: 75 / 64 is about 1.17 for the sample icons and 75 /
// 96 about 0.78 for the pet heads. A trailing separator, as in "2|500|", adds no row.
TEST_F(GetAwardViewTest, TheRowsFollowThePairsOfTheAwardText) {
    // The sample icons are 64 x 64, the pet heads 96 x 96.
    const float icon64 = 75.0f / 64.0f;
    struct Case {
        const char* text;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"", {}},
        {"1|100|8|5", {{"icon_jinbi_1.png", icon64, "\u00d7100"}, {"icon_xinchatu.png", icon64, "\u00d75"}}},
        {"2|500|", {{"icon_yinbi_1.png", icon64, "\u00d7500"}}},
        {"2|500", {{"icon_yinbi_1.png", icon64, "\u00d7500"}}},
        // An unpaired last number has no amount: left out.
        {"2|500|4", {{"icon_yinbi_1.png", icon64, "\u00d7500"}}},
        // A type without a picture keeps the gold icon; "x" reads 0.
        {"13|7|0|x", {{"icon_jinbi_1.png", icon64, "\u00d77"}, {"icon_jinbi_1.png", icon64, "\u00d70"}}},
        {"9|1|12|2", {{"icon_cwtx1_0.png", 75.0f / 96.0f, "\u00d71"}, {"icon_cwtx6_0.png", 75.0f / 96.0f, "\u00d72"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<Row> rows = rowsFor(c.text);
        // Has to stop the test on a mismatch, because the loop below indexes both lists by the
        // same i.
        ASSERT_EQ(rows.size(), c.rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].icon, c.rows[i].icon) << i;
            EXPECT_FLOAT_EQ(rows[i].iconScale, c.rows[i].iconScale) << i;
            EXPECT_EQ(rows[i].amount, c.rows[i].amount) << i;
        }
    }
    expectLayoutMatchesLookups("GetAwardView.json");
    EXPECT_THAT(logLines("layout ["), testing::IsEmpty());
}

TEST_F(GetAwardViewTest, AnIconIsScaledSoThatItsLongerSideIs75) {
    // The sizes are set before the popup measures them. 75 / 150 gives 0.5 and 75 / 50 gives 1.5,
    // so small icons are enlarged as well; scaling by the height would give 0.75 and 3.
    resizeFrame("icon_hbdg1.png", 150.0f, 100.0f);
    resizeFrame("icon_hbdg2.png", 50.0f, 25.0f);
    const std::vector<Row> rows = rowsFor("3|1|6|2");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FLOAT_EQ(rows[0].iconScale, 0.5f);
    EXPECT_FLOAT_EQ(rows[1].iconScale, 1.5f);
}

TEST_F(GetAwardViewTest, TheTextIsReadWhenThePopupIsMadeAndTheTitlesAreSet) {
    GameData::getInstance()->setAwardInfo("1|100");
    GetAwardView* popup = show(GetAwardView::createMe(""), 2);
    ASSERT_NE(popup, nullptr);
    // Changed while the popup is open: a late read would give two rows instead of the one checked
    // below.
    GameData::getInstance()->setAwardInfo("2|5|2|6");
    EXPECT_EQ(popup->getAwardList(), (std::vector<int>{1, 100}));
    EXPECT_EQ(popup->getListWidget()->getItems().size(), 1u);
    EXPECT_EQ(textOf(popup, "TitleLabel"), "Rewards");
    EXPECT_EQ(textOf(popup, "OkLabel"), "OK");
}

TEST_F(GetAwardViewTest, OkCloseAndTheBackKeyCloseItWithoutChangingTheGame) {
    GameData* state = GameData::getInstance();
    for (const char* way : {"OkButton", "CloseButton", "back"}) {
        SCOPED_TRACE(way);
        state->setAwardInfo("1|100|8|5");
        const int gold = state->getMoney();
        const int lives = state->getCurrentLife();
        // Held by reference so that its parent can still be read once it has left the tree.
        eng::RefPtr<GetAwardView> popup(showOn(rootContent(), GetAwardView::createMe(""), 0));
        ASSERT_NE(popup.get(), nullptr);
        bus().clear();
        ASSERT_TRUE(closeBy(popup.get(), way));
        advance(0.2);
        // Still in place at 0.2 s and gone at 0.5 s, so the popup leaves over time and not at
        // once.
        EXPECT_EQ(popup->getParent(), rootContent());
        advance(0.3);
        EXPECT_EQ(popup->getParent(), nullptr);
        // The text names 100 of type 1, yet the gold stays: the popup only shows awards and grants
        // none.
        EXPECT_EQ(state->getMoney(), gold);
        EXPECT_EQ(state->getCurrentLife(), lives);
        // Counts cannot be negative, so a sum of zero means that neither notification was posted.
        EXPECT_EQ(bus().count("notify_money_change") + bus().count("notify_life_change"), 0u);
    }
}

TEST_F(GetAwardViewTest, ScreenshotOfTheFirstPurchaseAwards) {
    GameData::getInstance()->setAwardInfo("1|100|8|5|7|3");
    GetAwardView* popup = show(GetAwardView::createMe(""), 2);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->getListWidget()->getItems().size(), 3u);
    screenshot("award_popup");
    // The first row's icon is drawn at its place on the light panel.
    eng::ui::Widget* row = popup->getListWidget()->getItems().at(0);
    // This is the centre of the icon. Strong red with little blue fits the gold picture and not
    // the light panel.
    const Rgb icon = pixelAt(row, eng::Vec2(200.0f, 50.0f));
    EXPECT_GT(icon.r, 200);
    EXPECT_LT(icon.b, 100);
    // A point near the row's top right corner, clear of the icon, which ends at x = 237.5. A sum
    // above 600 means the channels average over 200.
    const Rgb panel = pixelAt(row, eng::Vec2(480.0f, 95.0f));
    EXPECT_GT(panel.r + panel.g + panel.b, 600);
}

}  // namespace
