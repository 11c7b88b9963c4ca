/*
 * Shows which friends stand on one map level as a pile of framed pictures. initImage filters the
 * game's friend list and builds one layer for each match; onSelImage and collapse then just move
 * those layers between two spacings. m_vFriendLayers, in friend-list order, is what both of them
 * walk through.
 */
#include "Scenes/Map/ImageSprite.h"

#include <string>

#include "GameData/Friend.h"
#include "GameData/FriendData.h"
#include "GameData/GameData.h"
#include "UI/GameHelper.h"
#include "Vesk/Vesk_Mgr_NetImage.h"
#include "core/CallFunc.h"
#include "core/DelayTime.h"
#include "core/Layer.h"
#include "core/Sequence.h"

namespace {

constexpr const char* kFrame = "icon_map_levelhead2.png";
constexpr float kPictureScale = 0.65f;
constexpr float kPictureAbove = 6.0f;

}  // namespace

ImageSprite::ImageSprite(int level) : m_nLevel(level) {}

ImageSprite::~ImageSprite() = default;

bool ImageSprite::init() {
    if (!eng::Sprite::init()) {
        return false;
    }
    setContentSize(eng::Size(kLayerWidth, kLayerHeight));
    initImage();
    return true;
}

void ImageSprite::initImage() {
    // Emptied together with the children, since the list holds plain pointers to layers that
    // removeAllChildren may free.
    m_vFriendLayers.clear();
    removeAllChildren();

    std::vector<Friend*> friends;
    GameData::getInstance()->getGameFriendList(friends);
    float y = 0.0f;
    for (const Friend* mate : friends) {
        if (mate == nullptr || mate->m_pFriendData == nullptr ||
            static_cast<int>(mate->m_pFriendData->m_vCheckpoints.size()) != m_nLevel) {
            continue;
        }
        eng::Layer* layer = eng::Layer::create();
        layer->setContentSize(eng::Size(kLayerWidth, kLayerHeight));
        // Z-orders run 0, -1, -2, so each later friend lies beneath the one before.
        addChild(layer, -static_cast<int>(m_vFriendLayers.size()));

        eng::Sprite* frame = eng::Sprite::createWithSpriteFrameName(kFrame);
        const eng::Vec2 centre(kLayerWidth / 2.0f, kLayerHeight / 2.0f);
        eng::Sprite* picture = GameHelper::createRndMapHeadIcon(0);
        if (picture != nullptr) {
            picture->setScale(kPictureScale);
            picture->setPosition(eng::Vec2(centre.x, centre.y + kPictureAbove));
            layer->addChild(picture);
            // The stock picture goes in first and is handed to the loader as the sprite to fill; a
            // friend without a picture address keeps it.
            if (!mate->m_sPicture.empty()) {
                Vesk_Mgr_NetImage::createNetImage(mate->m_sPicture, mate->m_sUserName + ".jpg", picture);
            }
        }
        if (frame != nullptr) {
            frame->setPosition(centre);
            // Added after the picture, so the frame is drawn over its edges.
            layer->addChild(frame);
        }
        layer->setPosition(eng::Vec2(0.0f, y));
        y += kStackStep;
        m_vFriendLayers.push_back(layer);
    }
}

void ImageSprite::onSelImage() {
    if (m_bSpread) {
        return;
    }
    m_bSpread = true;
    float y = 0.0f;
    for (eng::Layer* layer : m_vFriendLayers) {
        layer->setPosition(eng::Vec2(0.0f, static_cast<float>(static_cast<int>(y))));
        // Each step is 110 - 35 = 75, so three layers move from 0, 20, 40 to 0, 75, 150.
        y += layer->getContentSize().height - kSpreadOverlap;
    }
    // The timer runs as an action of this sprite, so it ends with the sprite and the captured
    // pointer stays valid.
    runAction(eng::Sequence::create(eng::DelayTime::create(kSpreadSeconds),
                                    eng::CallFunc::create([this]() { collapse(); }), nullptr));
}

void ImageSprite::collapse() {
    m_bSpread = false;
    float y = 0.0f;
    for (eng::Layer* layer : m_vFriendLayers) {
        layer->setPosition(eng::Vec2(0.0f, y));
        y += kStackStep;
    }
}
