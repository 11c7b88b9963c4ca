#pragma once
// The player's stock of one tool; kept in the player record.

#include <cstdint>

class Tool {
public:
    Tool() = default;
    Tool(int32_t id, int32_t count, int32_t recoveryEnd);

    int32_t m_nId = 0;
    int32_t m_nCount = 0;        // units held, 0 to 99
    int32_t m_nRecoveryEnd = 0;  // end of the running recovery (seconds since the epoch), 0 for none
};
