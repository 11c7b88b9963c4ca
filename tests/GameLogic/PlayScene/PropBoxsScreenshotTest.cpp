#include <gmock/gmock.h>

#include "GameData/CheckPoint.h"
#include "GameData/LevelComponent.h"
#include "GameData/ToolComponent.h"
#include "GameLogic/PlayScene/GameWidget_PropBoxs.h"
#include "GameLogic/PlayScene/GameWidget_PropButton.h"
#include "HudScreenshotFixture.h"
#include "core/LayerColor.h"
#include "core/Scene.h"

namespace {

using PropBoxsScreenshotTest = HudScreenshotTest;

// A row of three boosters during the tool sale: tool 1 held three times,
// tool 2 held none (buy badge and the sale's countdown), tool 4 armed on
// the board (its ring); the same bar as a column beside it.
TEST_F(PropBoxsScreenshotTest, ButtonsShowIconCountBuyBadgeCountdownAndRing) {
    openActivitiesOn(2, 9, 0, 0);
    LevelComponent::getInstance()->setCheckpointList({CheckPoint(1, 100, 1, false, false)});
    ToolComponent::getInstance()->setUserToolList({Tool(1, 3, 0), Tool(2, 0, 0), Tool(4, 7, 0)});

    scene()->addChild(eng::LayerColor::create(eng::Color4B(30, 40, 70, 255), kSide, kSide), -1);
    GameWidget_PropBoxs* row = GameWidget_PropBoxs::create();
    GameWidget_PropBoxs* column = GameWidget_PropBoxs::create();
    ASSERT_TRUE(row && column);
    for (GameWidget_PropBoxs* bar : {row, column}) {
        bar->changePropBoxStatus({1, 3, 2, 0, 4, 7});
        scene()->addChild(bar);
    }
    row->screenChangeSize(720, 1280);
    row->setPosition(200, 500);
    // A screen high enough for the three buttons at full size.
    column->screenChangeSize(1280, 1000);
    column->setPosition(1000, 300);
    Vesk_App::getInstance()->postNotify(GameWidget_PropButton::s_szSelectAni, "4", true);
    shoot("booster_bar");

    const Rgb amber{0xff, 0xb3, 0x00};   // count badge
    const Rgb green{0x66, 0xbb, 0x6a};   // buy badge
    const Rgb yellow{0xff, 0xd5, 0x4f};  // the armed booster's ring
    const Rgb face{0x8d, 0x6e, 0x63};
    // Row: buttons at x 50, 215 and 380 of the bar, 100 x 100.
    EXPECT_PRED2(near, pixelAt(200 + 100 - 20 + 12, 500 + 20), amber) << "tool 1's count badge, beside its number";
    EXPECT_PRED2(near, pixelAt(200 + 265 - 20 + 12, 500 + 20), green) << "tool 2's buy badge";
    EXPECT_PRED2(near, pixelAt(200 + 380 - 56 + 2, 500 + 50), yellow) << "the ring round tool 4";
    EXPECT_PRED2(near, pixelAt(200 + 3, 500 + 50), face) << "the face at the left edge of tool 1";
    // The countdown under tool 2 is white text on the backdrop.
    int white = 0;
    for (int x = 200 + 165; x < 200 + 265; ++x) {
        for (int y = 500 - 25; y < 500 - 1; ++y) {
            const Rgb c = pixelAt(static_cast<float>(x), static_cast<float>(y));
            white += c.r > 200 && c.g > 200 && c.b > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 40);
    // Column: tool 4 at the bottom, tool 1 on top (y 50, 215, 380).
    EXPECT_PRED2(near, pixelAt(1000 + 100 - 20 + 12, 300 + 330 + 20), amber) << "tool 1 on top";
    EXPECT_PRED2(near, pixelAt(1000 + 100 - 20 + 12, 300 + 165 + 20), green) << "tool 2 in the middle";
}

}  // namespace
