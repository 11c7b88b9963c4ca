/*
 * Builds the role figure from its armature file and decides which movement follows which. Starting
 * a move stores its number, and when a movement completes, that number picks the successor. The
 * configuration file is registered before the armature is made from it, and its path is kept in
 * the figure so that the destructor can unregister it.
 */
#include "GameLogic/PlayScene/GameWidget_RoleAni.h"

#include <cstdio>

#include "GameLogic/PlayScene/GameWidget_AniHelper.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"

std::string GameWidget_RoleAni::numberedName(int n) {
    char name[32];
    std::snprintf(name, sizeof(name), "rani_%02d", n);
    return name;
}

std::string GameWidget_RoleAni::configFile(int id) { return "play_ani.bundle/" + numberedName(id) + ".ExportJson"; }

GameWidget_RoleAni* GameWidget_RoleAni::createRole(int id) {
    if (id < 0) {
        return nullptr;
    }
    const std::string file = configFile(id);
    GameWidget_AniHelper::addFigureArmatureFile(file);
    auto* figure = new GameWidget_RoleAni();
    if (!figure->init(numberedName(id))) {
        figure->release();
        return nullptr;
    }
    // Set only after init has succeeded: a figure released above still has an empty path, so its
    // destructor unregisters nothing.
    figure->m_sConfigFile = file;
    figure->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    figure->autorelease();
    figure->setRoleId(id);
    figure->installEventCallbacks();
    figure->playRoleAni(ANI_REST);
    return figure;
}

GameWidget_RoleAni::~GameWidget_RoleAni() {
    if (!m_sConfigFile.empty()) {
        eng::ArmatureDataManager::getInstance()->removeArmatureFileInfo(m_sConfigFile);
    }
}

void GameWidget_RoleAni::playRoleAni(int n) {
    if (n == m_nCurAni) {
        return;
    }
    m_nCurAni = n;
    // Loop 0 plays the move once, so its COMPLETE event can bring movementCallback to the next
    // move; -1 leaves looping to the movement's data.
    const bool ownLoop = n == ANI_WAIT || n == ANI_REST;
    getAnimation()->play(numberedName(n), -1, ownLoop ? -1 : 0);
}

void GameWidget_RoleAni::playNextAni() {
    if (m_nCurAni == ANI_WAIT) {
        playRoleAni(ANI_NEXT);
    }
}

void GameWidget_RoleAni::movementCallback(eng::Armature* /*armature*/, eng::MovementEventType type,
                                          const std::string& /*movementId*/) {
    if (type != eng::MovementEventType::COMPLETE) {
        return;
    }
    if (m_nCurAni == ANI_LEAD) {
        playRoleAni(ANI_WAIT);
    } else if (m_nCurAni != ANI_REST) {
        playRoleAni(ANI_REST);
    }
}

void GameWidget_RoleAni::frameCallback(eng::Bone* /*bone*/, const std::string& /*event*/, int /*originFrame*/,
                                       int /*currentFrame*/) {}
