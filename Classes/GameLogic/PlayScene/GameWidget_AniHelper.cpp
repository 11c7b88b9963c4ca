/*
 * Builds the armature and movement names used by the board's figures and wraps the engine calls
 * that create, play and register them. It keeps no state of its own; registrations live in the
 * engine's shared ArmatureDataManager.
 */
#include "GameLogic/PlayScene/GameWidget_AniHelper.h"

#include <cstdio>

#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"

std::string GameWidget_AniHelper::armatureName(const std::string& prefix, int value) {
    return prefix + std::to_string(value);
}

eng::Armature* GameWidget_AniHelper::createArmature(const std::string& prefix, int value) {
    return eng::Armature::create(armatureName(prefix, value));
}

std::string GameWidget_AniHelper::movementName(int a, int b, int c) {
    // Three ints of at most 11 characters each, two underscores and the terminator need 36 bytes,
    // so 48 always suffices.
    char name[48];
    std::snprintf(name, sizeof(name), "%d_%d_%d", a, b, c);
    return name;
}

void GameWidget_AniHelper::playTypeMovement(eng::Armature* armature, int type, int level) {
    if (armature) {
        // The last number is fixed at 0: type 3 at level 2 plays "3_2_0".
        armature->getAnimation()->play(movementName(type, level, 0));
    }
}

eng::Armature* GameWidget_AniHelper::createArmatureIfRegistered(const std::string& name) {
    if (!eng::ArmatureDataManager::getInstance()->getArmatureData(name)) {
        return nullptr;
    }
    return eng::Armature::create(name);
}

void GameWidget_AniHelper::addFigureArmatureFile(const std::string& configFile) {
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kFigureImage, kFigureSheet, configFile);
}
