/*
 * Builds a level button from child nodes: a picture, a number and up to three stars. The
 * constructor only stores the level's data; init has to run afterwards to create the children. The
 * picture's size becomes the button's size, and number and stars are placed from it, so the
 * picture comes first. A later setUnlock changes the picture's texture and the number's visibility
 * but leaves the stars as init made them.
 */
#include "Scenes/Map/buttonSprite.h"

#include "GameData/LevelPoint.h"
#include "GameLogic/GameMode/ConfigData.h"
#include "core/Director.h"
#include "render/Label.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace {

// The number sits under the button's middle, a little right of it.
constexpr float kNumberRight = 3.0f;
constexpr float kNumberY = 10.0f;
constexpr float kNumberScale = 1.2f;
constexpr float kStarScale = 0.7f;
constexpr float kOuterStarScale = 0.65f;
constexpr float kStarTilt = 15.0f;

// Offsets are relative to the button's size, so the same rows fit pictures of different sizes.
struct StarPlace {
    float dx;  // from the middle
    float dy;  // above the top
    float rotation;
    float scale;
};

// One row per star count, in star order.
const StarPlace kOneStar[] = {{0.0f, 20.0f, 0.0f, kStarScale}};
const StarPlace kTwoStars[] = {{-20.0f, 14.0f, -kStarTilt, kStarScale}, {20.0f, 14.0f, kStarTilt, kStarScale}};
const StarPlace kThreeStars[] = {{-43.0f, 9.0f, -kStarTilt, kOuterStarScale},
                                 {0.0f, 20.0f, 0.0f, kStarScale},
                                 {43.0f, 9.0f, kStarTilt, kOuterStarScale}};

}  // namespace

buttonSprite::buttonSprite(const LevelPoint& point, bool unlocked, int stars)
    : m_vPoint(point.m_vPosition),
      m_nLevel(point.m_nLevelId),
      m_bUnlocked(unlocked),
      m_nStars(stars),
      m_nHideKind(point.m_nHideKind) {}

buttonSprite::~buttonSprite() = default;

std::string buttonSprite::artFor(bool unlocked, bool boss) {
    if (boss) {
        return unlocked ? "but_4.png" : "but_3.png";
    }
    return unlocked ? "but_2.png" : "but_1.png";
}

bool buttonSprite::init() {
    if (!eng::Sprite::init()) {
        return false;
    }
    setPosition(m_vPoint);
    // The boss state is needed before the picture is chosen, and setUnlock uses the stored value
    // again later.
    m_bBoss = ConfigData::getInstance()->getBossByLevel(m_nLevel) != nullptr;

    m_pArt = eng::Sprite::create(artFor(m_bUnlocked, m_bBoss));
    if (m_pArt != nullptr) {
        const eng::Size size = m_pArt->getContentSize();
        setContentSize(size);
        m_pArt->setPosition(eng::Vec2(size.width / 2.0f, size.height / 2.0f));
        addChild(m_pArt);
    }

    const eng::Size size = getContentSize();
    m_pNumberLabel = eng::Label::createWithBMFont(kNumberFont, std::to_string(m_nLevel), eng::TextHAlignment::LEFT);
    if (m_pNumberLabel != nullptr) {
        m_pNumberLabel->setPosition(eng::Vec2(size.width / 2.0f + kNumberRight, kNumberY));
        m_pNumberLabel->setScale(kNumberScale);
        // The label is created for a locked level too, so setUnlock only has to show it.
        m_pNumberLabel->setVisible(m_bUnlocked);
        addChild(m_pNumberLabel);
    }
    addStars();
    return true;
}

void buttonSprite::addStars() {
    const StarPlace* places = nullptr;
    int count = 0;
    switch (m_nStars) {
    case 1:
        places = kOneStar;
        count = 1;
        break;
    case 2:
        places = kTwoStars;
        count = 2;
        break;
    case 3:
        places = kThreeStars;
        count = 3;
        break;
    default:
        // A count outside 1 to 3, such as 0 for no stars, adds nothing.
        return;
    }
    const eng::Size size = getContentSize();
    for (int i = 0; i < count; ++i) {
        eng::Sprite* star = eng::Sprite::create(kStarImage);
        if (star == nullptr) {
            continue;
        }
        star->setScale(places[i].scale);
        star->setRotation(places[i].rotation);
        // On a button of 100 by 80 the left one of three stars sits at (7, 89), just above the top
        // edge.
        star->setPosition(eng::Vec2(size.width / 2.0f + places[i].dx, size.height + places[i].dy));
        addChild(star);
    }
}

void buttonSprite::setUnlock(bool unlocked) {
    if (m_pArt == nullptr) {
        return;
    }
    eng::Texture2D* texture = eng::Director::getInstance()->getTextureCache()->addImage(artFor(unlocked, m_bBoss));
    if (texture == nullptr) {
        return;
    }
    // The state changes only once the new texture is there, so isUnlocked keeps matching the
    // picture when loading fails.
    m_pArt->setTexture(texture);
    m_bUnlocked = unlocked;
    if (m_pNumberLabel != nullptr) {
        m_pNumberLabel->setVisible(unlocked);
    }
}
