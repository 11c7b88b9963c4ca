// The level map's picture stacks of the social friends.

#include "GameData/GameData.h"
#include "Scenes/Map/ImageSprite.h"
#include "Scenes/Map/MapScene.h"
#include "Scenes/Map/buttonSprite.h"
#include "Vesk/Vesk_Helper.h"
#include "core/Layer.h"

namespace {

// A stack stands this far above its level's button.
constexpr float kStackAbove = 130.0f;

}  // namespace

// Builds one stack per level button, and only once: without a login, or with stacks already there,
// it returns at once, so a repeated login message adds no second set.
void MapScene::addImageSprite() {
    if (!GameData::getInstance()->isFBLogined() || !m_vImageSprites.empty()) {
        return;
    }
    for (auto it = m_vButtons.rbegin(); it != m_vButtons.rend(); ++it) {
        const buttonSprite* button = *it;
        auto* stack = new ImageSprite(button->getLevel());
        // Releasing the stack drops its only reference. That level then has no stack, so an index
        // into m_vImageSprites need not match the same index in m_vButtons.
        if (!stack->init()) {
            stack->release();
            continue;
        }
        stack->autorelease();
        const eng::Vec2 at = button->getPosition();
        stack->setPosition(eng::Vec2(at.x, at.y + kStackAbove));
        m_pMapLayer->addChild(stack);
        m_vImageSprites.push_back(stack);
    }
}

void MapScene::selImageSprite(const eng::Vec2& point) {
    // scrolledBox gives boxes in the scroll view's space, so the tap must be converted to that
    // space first.
    const eng::Vec2 local = m_pScrollView->convertToNodeSpace(point);
    for (ImageSprite* stack : m_vImageSprites) {
        if (scrolledBox(stack).containsPoint(local)) {
            stack->onSelImage();
            return;
        }
    }
}

void MapScene::fbConnectCallBack(const std::string& payload) {
    // An empty payload is dropped before it is parsed, and only a true one builds the stacks.
    if (!payload.empty() && Vesk_Helper::string_atob(payload)) {
        addImageSprite();
    }
}

void MapScene::getFriendCallBack(const std::string& /*payload*/) {
    for (ImageSprite* stack : m_vImageSprites) {
        stack->initImage();
    }
}
