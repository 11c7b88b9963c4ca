#pragma once
// One skill stage of a boss: fires once when the goal progress reaches its
// threshold and turns m_nTargetNum cells into the piece (or sky layer) its
// first two parameters name.

#include <cstdint>
#include <vector>

class BossSkill {
public:
    BossSkill() = default;
    BossSkill(int32_t percent, std::vector<int32_t> params, int32_t targetNum);

    // At least two parameters and one cell: the stage changes something.
    bool isUsable() const { return m_vecParam.size() >= 2 && m_nTargetNum >= 1; }

    int32_t m_nPercent = 0;
    // Item type (or sky type 11 or 13), then its special kind (or sky level).
    std::vector<int32_t> m_vecParam;
    int32_t m_nTargetNum = 0;
};
