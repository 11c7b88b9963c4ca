#pragma once
// One of today's tasks.

#include <cstdint>

class TaskData {
public:
    enum State : int32_t { kRunning = 0, kDone = 1, kRewardTaken = 2 };

    TaskData() = default;
    TaskData(int32_t id, int32_t progress, int32_t state);

    int32_t m_nId = 0;
    int32_t m_nProgress = 0;
    int32_t m_nState = kRunning;
};
