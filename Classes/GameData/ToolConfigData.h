#pragma once
// One row of the tool (booster) table.

#include <cstdint>

class ToolConfigData {
public:
    ToolConfigData() = default;
    ToolConfigData(int32_t id, int32_t unlockLevel);

    int32_t m_nId = 0;           // tool id, the table's key
    int32_t m_nUnlockLevel = 0;  // lowest level number at which the tool may be used
};
