#pragma once
// One piece move of a drop pass: from the source cell to the target cell,
// or, when m_nNewIndex is not 0, the new piece m_newItems[m_nNewIndex - 1]
// dealt into the target.

#include <cstdint>

struct GameModel_PieceDrop {
    uint8_t m_nFromX = 0;
    uint8_t m_nFromY = 0;
    uint8_t m_nToX = 0;
    uint8_t m_nToY = 0;
    uint8_t m_nNewIndex = 0;
};
