#pragma once
// One row of the task table "task.txt".

#include <cstdint>
#include <string>

class TaskConfig {
public:
    // The header task: its progress counts today's other collected tasks.
    static constexpr int32_t kHeaderId = 1;

    int32_t m_nId = 0;
    int32_t m_nSpare = 0;    // read with the row, not used
    std::string m_sTextKey;  // key in the language section "task"
    int32_t m_nType = 0;     // task type 1 to 10
    // What the event's sub-value (or, for type 2, its extra value) must be.
    int32_t m_nParam = 0;
    int32_t m_nTarget = 0;
    std::string m_sRewardKind;  // "j_coin" gold, "y_coin" silver
    int32_t m_nRewardNum = 0;
    // 0 none; else drawn only from this current level on.
    int32_t m_nMinLevel = 0;
    int32_t m_nNeedLevelRule = 0;  // read with the row, not used
};
