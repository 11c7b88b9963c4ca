#include "GameData/DreamComponent.h"

#include <cstdio>

DreamComponent* DreamComponent::getInstance() {
    static DreamComponent* s_instance = new DreamComponent();
    return s_instance;
}

std::string DreamComponent::getSceneLevelId() const {
    char key[32];
    std::snprintf(key, sizeof(key), "%d%02d", m_nSceneId, m_nSceneLevel);
    return key;
}
