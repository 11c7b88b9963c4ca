/*
 * Creates a boss figure, switches it between standing and attacking, and passes on its hand
 * position. The factory registers the look's configuration file, builds the armature, starts the
 * first animation and then installs the event callbacks. From then on a completed attack leads
 * back to standing through movementCallback, and frame events update the hand point.
 */
#include "GameLogic/PlayScene/GameWidget_BossAni.h"

#include <cstdio>

#include "GameLogic/PlayScene/GameWidget_AniHelper.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"
#include "render/Bone.h"

std::string GameWidget_BossAni::armatureName(int id, bool damaged) {
    char name[48];
    // The id is padded to two digits: 3 gives "witch_03", and 12 with damage gives
    // "witch_12_damage".
    std::snprintf(name, sizeof(name), damaged ? "witch_%02d_damage" : "witch_%02d", id);
    return name;
}

std::string GameWidget_BossAni::configFile(int id, bool damaged) {
    return "play_ani.bundle/" + armatureName(id, damaged) + ".ExportJson";
}

GameWidget_BossAni* GameWidget_BossAni::createWithBossID(int id, bool damaged, int start) {
    if (id < 0) {
        return nullptr;
    }
    const std::string file = configFile(id, damaged);
    GameWidget_AniHelper::addFigureArmatureFile(file);
    auto* figure = new GameWidget_BossAni();
    if (!figure->init(armatureName(id, damaged))) {
        // m_sConfigFile is still empty here, so the destructor run by this release does not
        // unregister the file.
        figure->release();
        return nullptr;
    }
    figure->m_bDamage = damaged;
    figure->m_sConfigFile = file;
    figure->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    // The caller gets an autoreleased figure and must add it to a parent or retain it to keep it.
    figure->autorelease();
    figure->setBossId(id);
    figure->playBossAni(start);
    figure->installEventCallbacks();
    return figure;
}

GameWidget_BossAni::~GameWidget_BossAni() {
    if (!m_sConfigFile.empty()) {
        eng::ArmatureDataManager::getInstance()->removeArmatureFileInfo(m_sConfigFile);
    }
}

void GameWidget_BossAni::playBossAni(int n) {
    // Asking for the animation already current is ignored, so repeated attack requests do not
    // restart a running attack.
    if ((n != ANI_STAND && n != ANI_ATTACK) || n == m_nCurAni) {
        return;
    }
    m_nCurAni = n;
    // Animation numbers start at 1 and movement indices at 0: ANI_ATTACK (2) plays index 1 with
    // loop 0, ANI_STAND (1) plays index 0 with loop 1.
    getAnimation()->playWithIndex(n - 1, -1, n == ANI_STAND ? 1 : 0);
}

void GameWidget_BossAni::movementCallback(eng::Armature* /*armature*/, eng::MovementEventType type,
                                          const std::string& /*movementId*/) {
    if (type == eng::MovementEventType::COMPLETE && m_nCurAni != ANI_STAND) {
        playBossAni(ANI_STAND);
    }
}

void GameWidget_BossAni::frameCallback(eng::Bone* bone, const std::string& /*event*/, int /*originFrame*/,
                                       int /*currentFrame*/) {
    if (bone == nullptr) {
        return;
    }
    const eng::BoneWorldInfo* world = bone->getWorldInfo();
    // The bone's position is relative to the armature, hence the conversion. The point is stored
    // before the callback, so getBossHandPoint already returns the new value inside it.
    m_handPoint = convertToWorldSpace(eng::Vec2(world->x, world->y));
    if (m_fnHandPoint) {
        m_fnHandPoint(m_handPoint);
    }
}
