/*
 * Looks up views on the root layer's content, closes a popup by key or by widget, and swaps frames
 * in the shared sprite frame cache.
 */
#include "ShopScreenTest.h"

#include "Vesk/Vesk_GameLayer.h"
#include "core/LayerColor.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"

std::vector<Abs_Vesk_UI_View*> ShopScreenTest::successPopupsOnRoot() const {
    return viewsOn(rootContent(), "GameView_BuySuccess");
}

eng::Node* ShopScreenTest::rootContent() const { return gameLayer()->getContentLayer(); }

bool ShopScreenTest::closeBy(eng::Node* popup, const std::string& way) {
    if (way == "back") {
        pressBack();
        return true;
    }
    return tapWidget(popup, way);
}

void ShopScreenTest::resizeFrame(const std::string& name, float width, float height) {
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    eng::SpriteFrame* old = cache->getSpriteFrameByName(name);
    ASSERT_NE(old, nullptr) << name;
    // The new frame keeps the old texture but starts at its corner, so only its size means
    // anything.
    cache->addSpriteFrame(eng::SpriteFrame::create(old->getTexture(), eng::Rect(0, 0, width, height)), name);
}
