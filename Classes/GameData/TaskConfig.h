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
    int32_t m_nType = 0;     // a TaskType (GameData_Codes.h)
    // What the event's sub-value (or, for TASK_PIECES_REMOVED, its extra
    // value) must be.
    int32_t m_nParam = 0;
    int32_t m_nTarget = 0;
    std::string m_sRewardKind;  // TASK_REWARD_GOLD or TASK_REWARD_SILVER (GameData_Codes.h)
    int32_t m_nRewardNum = 0;
    // 0 none; else drawn only from this current level on.
    int32_t m_nMinLevel = 0;
    int32_t m_nNeedLevelRule = 0;  // read with the row, not used
};
