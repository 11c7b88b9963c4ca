/*
 * Keeps one armature matching the current sky type and switches its movement for the level. After
 * init the type is 0 with no armature, so type 0 on a fresh node builds nothing.
 */
#include "GameLogic/PlayScene/GameWidget_SkyNode.h"

#include "GameLogic/PlayScene/GameWidget_AniHelper.h"
#include "render/Armature.h"

GameWidget_SkyNode::~GameWidget_SkyNode() = default;

bool GameWidget_SkyNode::init() {
    if (!GameWidget_ClipNode::init()) {
        return false;
    }
    m_nSkyType = 0;
    m_pSkyAni = nullptr;
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    return true;
}

void GameWidget_SkyNode::update(float /*dt*/) {}

void GameWidget_SkyNode::changeSky(int type, int level) {
    if (type != m_nSkyType) {
        if (m_pSkyAni) {
            m_pSkyAni->removeFromParent();
            m_pSkyAni = nullptr;
        }
        m_pSkyAni = GameWidget_AniHelper::createArmature("play_ani_", type);
        if (m_pSkyAni) {
            const eng::Size size = m_pSkyAni->getContentSize();
            setContentSize(size);
            m_pSkyAni->setPosition(size.width / 2, size.height / 2);
            addChild(m_pSkyAni);
        }
    }
    GameWidget_AniHelper::playTypeMovement(m_pSkyAni, type, level);
    // Stored even when no armature could be made, so the same type is not tried again on the next
    // call.
    m_nSkyType = static_cast<uint8_t>(type);
}
