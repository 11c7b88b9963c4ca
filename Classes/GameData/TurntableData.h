#pragma once
// One sector of a prize wheel of the rank table "ladder.xml".

#include <cstdint>

class TurntableData {
public:
    int32_t m_nSize = 0;      // percent of the wheel's circle
    int32_t m_nWeight = 0;    // draw weight (the draw rolls 0 to 100)
    int32_t m_nMacaron1 = 0;  // prize
    int32_t m_nMacaron2 = 0;
};
