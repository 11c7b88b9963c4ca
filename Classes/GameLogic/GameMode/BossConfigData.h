#pragma once
// One row of the boss table: the boss, its level and its three skill
// stages in file order.

#include <cstdint>
#include <vector>

#include "GameLogic/GameMode/BossSkill.h"

class BossConfigData {
public:
    BossConfigData() = default;
    BossConfigData(int32_t id, int32_t levelId);

    int32_t m_nId = 0;
    int32_t m_nLevelId = 0;
    std::vector<BossSkill> m_vecSkills;
};
