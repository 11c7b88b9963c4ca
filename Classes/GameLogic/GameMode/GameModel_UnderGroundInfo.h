#pragma once
// A target hidden under the ground: a rectangle of cells whose tiles must
// all be cleared to uncover it.

#include <cstdint>

struct GameModel_UnderGroundInfo {
    int32_t m_nX = 0;  // left column
    int32_t m_nY = 0;  // bottom row
    int32_t m_nType = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nLayer = 2;  // layer order of the target's node in the board view
    int32_t m_nDelay = 0;  // largest removal delay that uncovered it
};
