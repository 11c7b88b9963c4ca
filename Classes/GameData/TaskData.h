#pragma once
// One of today's tasks: five 32-bit fields, in the order of the stored text.

#include <cstdint>

class TaskData {
public:
    enum State : int32_t { kRunning = 0, kDone = 1, kRewardTaken = 2 };

    TaskData() = default;
    TaskData(int32_t id, int32_t progress, int32_t state, int32_t needLevel = 0, int32_t createLevel = 0);

    int32_t m_nId = 0;        // the task table's id
    int32_t m_nProgress = 0;  // count reached, 0 up to the target
    int32_t m_nState = kRunning;
    int32_t m_nNeedLevel = 0;  // 0 for every task made
    // A type-8 task's current level when it was made or swapped in (-1
    // without level records); 0 for the other types.
    int32_t m_nCreateLevel = 0;
};
