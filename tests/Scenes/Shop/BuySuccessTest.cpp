// The purchase success popup: the icon, title and count of each kind of
// parameter, the count placed under the icon, and its three ways to close.

#include <gmock/gmock.h>

#include <string>

#include "Scenes/Shop/GameView_BuySuccess.h"
#include "ShopScreenTest.h"
#include "object/RefPtr.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

// Opens the success popup directly with hand-written parameters and checks what it makes of them,
// with no purchase involved. A parameter is an item and a count joined by an underscore, and the
// item picks the icon, its scale and height, and the title, while the count becomes the label
// under the icon. The second test closes the popup in each of three ways and follows it through
// its exit, counting the sound effect on the way.
class BuySuccessTest : public ShopScreenTest {};

TEST_F(BuySuccessTest, EachParameterShowsItsIconTitleAndCount) {
    struct Case {
        const char* parameter;
        int item, count;
        const char* icon;
        float scale;
        float iconY;  // the layout's is 380
        const char* title;
        const char* countText;
    };
    // Gold is item -3, silver -2 and lives -1. The one tool row here, item 2, is also the one row
    // whose icon sits 20 higher than the layout has it.
    const Case cases[] = {
        {"-3_120", -3, 120, "icon_jinbi_1.png", 1.85f, 380.0f, "Gold", "\u00d7120"},
        {"-2_11000", -2, 11000, "icon_yinbi_1.png", 1.85f, 380.0f, "Silver", "\u00d711000"},
        {"-2_0", -2, 0, "icon_yinbi_1.png", 1.85f, 380.0f, "Silver", "\u00d70"},
        {"-1_1", -1, 1, "icon_xinchatu.png", 1.0f, 380.0f, "Lives", "\u00d71"},
        {"-1_5", -1, 5, "icon_xinchatu.png", 1.0f, 380.0f, "Lives", "\u00d75"},
        {"2_3", 2, 3, "icon_prop_2.png", 1.0f, 400.0f, "Shuffle", "\u00d73"},
        {"101_2", 101, 2, "icon_djmanqi.png", 1.0f, 380.0f, "Full Moves", "\u00d72"},
        {"102_4", 102, 4, "icon_djjiabs.png", 1.0f, 380.0f, "Extra Moves", "\u00d74"},
        // Beyond the kinds, and a tool id the table lacks: the layout's.
        {"103_1", 103, 1, "icon_jinbi_1.png", 1.0f, 380.0f, "Thank you", "\u00d71"},
        {"77_2", 77, 2, "icon_jinbi_1.png", 1.0f, 380.0f, "Thank you", "\u00d72"},
        // Not two pieces: item 0 (no tool) and count 0.
        {"7", 0, 0, "icon_jinbi_1.png", 1.0f, 380.0f, "Thank you", "\u00d70"},
        {"1_2_3", 0, 0, "icon_jinbi_1.png", 1.0f, 380.0f, "Thank you", "\u00d70"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        GameView_BuySuccess* popup = show(GameView_BuySuccess::createMe(c.parameter), 3);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getViewType(), "GameView_BuySuccess");
        EXPECT_EQ(popup->getParameter(), c.parameter);
        EXPECT_EQ(popup->getItem(), c.item);
        EXPECT_EQ(popup->getCount(), c.count);
        auto* icon = dynamic_cast<eng::ui::ImageView*>(widget(popup, "icon"));
        auto* count = dynamic_cast<eng::ui::Text*>(widget(popup, "GoodsNumLabel"));
        // Both casts are checked before use, since the size and position checks below go through
        // these pointers.
        ASSERT_TRUE(icon && count);
        EXPECT_EQ(icon->getTextureName(), c.icon);
        EXPECT_FLOAT_EQ(icon->getScale(), c.scale);
        EXPECT_FLOAT_EQ(icon->getPositionY(), c.iconY);
        EXPECT_EQ(textOf(popup, "Name"), c.title);
        EXPECT_EQ(count->getString(), c.countText);
        EXPECT_EQ(count->getFontSize(), 40);
        // The count's top edge touches the icon's bottom, centred in the panel.
        EXPECT_FLOAT_EQ(count->getPositionX(), popup->getContentLayer()->getContentSize().width / 2.0f);
        // The icon's half extent is its width times its scale, halved. For an icon 100 wide at
        // scale 1.85 and y 380, the count's top edge belongs at 380 - 92.5 = 287.5.
        EXPECT_FLOAT_EQ(count->getPositionY() + count->getContentSize().height / 2.0f,
                        icon->getPositionY() - icon->getContentSize().width * icon->getScale() / 2.0f);
        EXPECT_EQ(textOf(popup, "txt"), "Thank you! Your purchase has been added.");
        EXPECT_EQ(textOf(popup, "Continue"), "Continue");
        // Taken off before the next row, so that the popups do not pile up on the parent.
        popup->removeFromParent();
    }
    expectLayoutMatchesLookups("BuyTool_Success.json");
    EXPECT_THAT(logLines("layout ["), testing::IsEmpty());
}

TEST_F(BuySuccessTest, ContinueCloseAndTheBackKeyEachCloseItAfterItsExit) {
    for (const char* way : {"ContinueButton", "btnClose", "back"}) {
        SCOPED_TRACE(way);
        // Read before the popup is shown, so that the entrance counts towards the two plays
        // expected at the end.
        const int swooshes = effectPlays("fx_6");
        eng::RefPtr<GameView_BuySuccess> popup(showOn(rootContent(), GameView_BuySuccess::createMe("-3_60"), 0));
        ASSERT_NE(popup.get(), nullptr);
        ASSERT_TRUE(closeBy(popup.get(), way));
        // A moment into the exit the popup is marked as closing but still has its parent. By half
        // a second it must have left.
        advance(0.1);
        EXPECT_EQ(popup->getParent(), rootContent());
        EXPECT_TRUE(popup->isClosing());
        advance(0.4);
        EXPECT_EQ(popup->getParent(), nullptr);
        // The entrance and the exit.
        EXPECT_EQ(effectPlays("fx_6"), swooshes + 2);
    }
}

}  // namespace
