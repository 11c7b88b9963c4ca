#pragma once
// What one use of a pet skill did: the pet, the skill index and the cells
// its shots aimed at, in the order they were chosen. No target means the
// skill removed nothing and the caller gives the board back at once.

#include <cstdint>
#include <vector>

#include "GameLogic/GameMode/GameModel_PetSkillInfo.h"

struct GameModel_PetUsingSkillInfo {
    bool hasTargets() const { return !m_vTargets.empty(); }

    int32_t m_nPetId = 0;
    int32_t m_nSkill = 0;  // 1-based skill index
    std::vector<GameModel_PetSkillInfo> m_vTargets;
};
