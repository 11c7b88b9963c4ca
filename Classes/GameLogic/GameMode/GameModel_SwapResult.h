#pragma once
// The result of a player swap or of two combined specials: m_nCode 0 nothing
// removed, 1 runs made, 6 to 15 a special combination. For codes 0, 1 and 13
// only the code is meaningful.

#include <cstdint>

struct GameModel_SwapResult {
    uint8_t m_nCode = 0;
    uint8_t m_nParam = 0;
    uint8_t m_nSpanX = 0;
    uint8_t m_nSpanY = 0;
    int32_t m_nX = 0;
    int32_t m_nY = 0;
};
