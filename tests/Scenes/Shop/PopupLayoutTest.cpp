// The popup layout of every purchase popup on a size change: on a tall
// screen the panel is at scale 1 at the centre moved by the popup's own
// offset; on a wide one a panel taller than 0.9 of the height is scaled to
// exactly 0.9 of it and one lower keeps its scale.

#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "Scenes/Shop/GameView_BuyLifes.h"
#include "Scenes/Shop/GameView_BuySuccess.h"
#include "Scenes/Shop/GameView_BuyTools.h"
#include "Scenes/Shop/GameView_FirstBuy.h"
#include "Scenes/Shop/GameView_Market.h"
#include "Scenes/Shop/GetAwardView.h"
#include "Scenes/Shop/GiftLayer.h"
#include "Scenes/Shop/ShopSystem.h"
#include "ShopScreenTest.h"
#include "UI/Shader.h"
#include "object/RefPtr.h"
#include "ui/Layout.h"

namespace {

struct PopupCase {
    const char* name;
    std::function<ShopPopup*()> make;
    float tallOffset;
    float wideOffset;
};

const std::vector<PopupCase>& popups() {
    static const std::vector<PopupCase> cases = {
        {"market", [] { return GameView_Market::createMe("1_0"); }, 0.0f, -40.0f},
        {"first purchase", [] { return GameView_FirstBuy::createMe(""); }, 0.0f, 0.0f},
        {"success", [] { return GameView_BuySuccess::createMe("-1_1"); }, 0.0f, -20.0f},
        {"buy lives 0", [] { return GameView_BuyLifes::createMe("0"); }, 100.0f, 0.0f},
        {"buy lives 1", [] { return GameView_BuyLifes::createMe("1"); }, 0.0f, 0.0f},
        {"buy lives x", [] { return GameView_BuyLifes::createMe("x"); }, 100.0f, 0.0f},
        {"buy lives -2", [] { return GameView_BuyLifes::createMe(" -2"); }, 0.0f, 0.0f},
        {"award", [] { return GetAwardView::createMe(""); }, 0.0f, -20.0f},
        {"buy tools", [] { return GameView_BuyTools::createMe("2,2"); }, 0.0f, -40.0f},
        {"shop", [] { return ShopSystem::createMe("3"); }, 0.0f, -20.0f},
        {"gift offer", [] { return GiftLayer::createMe("2"); }, 0.0f, -20.0f},
    };
    return cases;
}

class PopupLayoutFixture : public ShopScreenTest {
protected:
    PopupLayoutFixture(int width, int height) : ShopScreenTest(width, height) {}

    // The popup on the home view, its panel made `height` units high.
    ShopPopup* openWithPanel(const PopupCase& c, float height) {
        ShopPopup* popup = show(c.make(), 5);
        if (popup != nullptr && popup->getContentLayer() != nullptr) {
            popup->getContentLayer()->setContentSize(eng::Size(600.0f, height));
            return popup;
        }
        ADD_FAILURE() << "no popup with a panel";
        return nullptr;
    }
};

class TallPopupLayoutTest : public PopupLayoutFixture {
protected:
    TallPopupLayoutTest() : PopupLayoutFixture(720, 1280) {}
};

class WidePopupLayoutTest : public PopupLayoutFixture {
protected:
    WidePopupLayoutTest() : PopupLayoutFixture(1280, 720) {}
};

TEST_F(TallPopupLayoutTest, ThePanelKeepsScaleOneAtTheCentreMovedByItsOffset) {
    for (const PopupCase& c : popups()) {
        SCOPED_TRACE(c.name);
        ShopPopup* popup = openWithPanel(c, 950.0f);
        ASSERT_NE(popup, nullptr);
        eng::ui::Layout* content = popup->getContentLayer();
        content->setScale(0.5f);
        // A screen with room for the panel at its place (a screen without
        // it takes the panel fitted: the popups' own tests).
        popup->changeSize(800.0f, 1400.0f, false, 1.0f);
        EXPECT_FLOAT_EQ(content->getScale(), 1.0f);
        EXPECT_FLOAT_EQ(content->getPositionX(), 400.0f);
        EXPECT_FLOAT_EQ(content->getPositionY(), 700.0f + c.tallOffset);
        EXPECT_EQ(popup->getShader()->getContentSize(), eng::Size(800.0f, 1400.0f));
        popup->removeFromParent();
    }
}

TEST_F(WidePopupLayoutTest, APanelTallerThanNineTenthsIsScaledToThemAndALowerOneKeepsItsScale) {
    for (const PopupCase& c : popups()) {
        SCOPED_TRACE(c.name);
        // A wide screen tall enough that the panel's offset and what
        // stands out of it stay on it at the rule's scale.
        ShopPopup* popup = openWithPanel(c, 1900.0f);
        ASSERT_NE(popup, nullptr);
        eng::ui::Layout* content = popup->getContentLayer();
        popup->changeSize(3000.0f, 2000.0f, true, 1.0f);
        EXPECT_NEAR(content->getScale(), 0.9 * 2000.0 / 1900.0, 1e-6);
        EXPECT_NEAR(content->getScale(), 0.947, 0.001);
        EXPECT_FLOAT_EQ(content->getPositionX(), 1500.0f);
        EXPECT_FLOAT_EQ(content->getPositionY(), 1000.0f + c.wideOffset);

        content->setContentSize(eng::Size(600.0f, 1600.0f));
        content->setScale(0.7f);
        popup->changeSize(3000.0f, 2000.0f, true, 1.0f);
        EXPECT_FLOAT_EQ(content->getScale(), 0.7f);
        // Exactly 0.9 is not more than 0.9: kept too.
        content->setContentSize(eng::Size(600.0f, 1800.0f));
        popup->changeSize(3000.0f, 2000.0f, true, 1.0f);
        EXPECT_FLOAT_EQ(content->getScale(), 0.7f);
        popup->removeFromParent();
    }
}

// A size change while the popup closes keeps its exit, which carries the
// removal.
TEST_F(TallPopupLayoutTest, ASizeChangeDuringTheExitStillRemovesThePopup) {
    for (const PopupCase& c : popups()) {
        SCOPED_TRACE(c.name);
        eng::RefPtr<ShopPopup> popup(show(c.make(), 5));
        ASSERT_NE(popup.get(), nullptr);
        popup->doQuitEvent();
        advance(0.1);
        popup->changeSize(600.0f, 1000.0f, false, 1.0f);
        advance(0.6);
        EXPECT_EQ(popup->getParent(), nullptr);
    }
}

TEST_F(WidePopupLayoutTest, ScreenshotOfTheGoldMarketOnAWideScreen) {
    ShopPopup* market = show(GameView_Market::createMe("1_0"), 5);
    ASSERT_NE(market, nullptr);
    eng::ui::Layout* content = market->getContentLayer();
    ASSERT_NE(content, nullptr);
    // The 960-unit panel is fitted into 0.9 of the visible height.
    const float height = market->getContentSize().height;
    EXPECT_NEAR(content->getScale() * content->getContentSize().height, 0.9f * height, 0.01f);
    screenshot("market_wide");
}

// A layout that does not load leaves the popup without content, with one
// log line; it still lays out and closes in order.
TEST_F(TallPopupLayoutTest, APopupWhoseLayoutDoesNotLoadIsAnEmptyDimLayerThatStillCloses) {
    const struct {
        const char* file;
        std::function<ShopPopup*()> make;
    } cases[] = {
        {"Market.json", [] { return GameView_Market::createMe("0_1"); }},
        {"FirstBuyLayer.json", [] { return GameView_FirstBuy::createMe(""); }},
        {"BuyTool_Success.json", [] { return GameView_BuySuccess::createMe("2_3"); }},
        {"BuyLifes.json", [] { return GameView_BuyLifes::createMe("0"); }},
        {"GetAwardView.json", [] { return GetAwardView::createMe(""); }},
        {"BuyTool.json", [] { return GameView_BuyTools::createMe("2,2"); }},
        {"ShopSystem.json", [] { return ShopSystem::createMe("1"); }},
        {"GiftLayer.json", [] { return GiftLayer::createMe("2"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        writeFile(std::string("layouts/") + c.file, "not a layout");
        log().clear();
        eng::RefPtr<ShopPopup> popup(show(c.make(), 5));
        ASSERT_NE(popup.get(), nullptr);
        EXPECT_EQ(popup->getContentLayer(), nullptr);
        EXPECT_EQ(logLines("does not load").size(), 1u);
        EXPECT_THAT(logLines("no "), testing::IsEmpty());
        popup->changeSize(600.0f, 1000.0f, false, 1.0f);
        EXPECT_EQ(popup->getShader()->getContentSize(), eng::Size(600.0f, 1000.0f));
        popup->doQuitEvent();
        advance(0.1);
        EXPECT_EQ(popup->getParent(), nullptr);
    }
}

}  // namespace
