#pragma once
// One run of three or more equal jewels, or a crossing horizontal and
// vertical run merged into one. A part of the run is present exactly when
// its two bounds differ; a missing part has both bounds 0.

#include <cstdint>

#include "GameLogic/GameMode/GameModel_Codes.h"

struct GameModel_PieceRemove {
    uint8_t m_bFusion = 0;                  // the run turns its pivot into a special
    uint8_t m_nFusionKind = SPECIAL_PLAIN;  // SPECIAL_ROW, _COLUMN, _AREA or _COLOUR
    uint8_t m_nX = 0;                       // pivot column
    uint8_t m_nY = 0;                       // pivot row
    uint8_t m_nMinX = 0;                    // horizontal part, on row m_nY
    uint8_t m_nMaxX = 0;
    uint8_t m_nMinY = 0;  // vertical part, in column m_nX
    uint8_t m_nMaxY = 0;

    bool hasHorizontalPart() const { return m_nMinX != m_nMaxX; }
    bool hasVerticalPart() const { return m_nMinY != m_nMaxY; }
};
