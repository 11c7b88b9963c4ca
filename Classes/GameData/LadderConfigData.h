#pragma once
// One row of the rank table "ladder.xml": the reward of one place of the
// ladder ranking, macarons or, with the wheel flag, a spin of the prize
// wheel whose sectors the row owns.

#include <cstdint>
#include <memory>
#include <vector>

#include "GameData/TurntableData.h"

class LadderConfigData {
public:
    int32_t m_nRank = 0;  // the 1-based place it rewards
    int32_t m_nMacaron1 = 0;
    int32_t m_nMacaron2 = 0;
    bool m_bTurntable = false;                                 // the place is rewarded with a wheel spin
    std::vector<std::unique_ptr<TurntableData>> m_vTurntable;  // in file order
};
