#pragma once
// The bottom part of a cell: whether there is a playable square, and the
// neighbours it takes its pieces from when pieces fall.
//
// m_nDirs[0] is the main feeder, m_nDirs[1] and m_nDirs[2] the two side
// feeders (0 none), as direction codes. On a portal exit m_nDirs[0] holds
// the portal code and m_nDirs[1], m_nDirs[2] the x and y of its entrance.
// The kinds, roles and codes are those of GameModel_Codes.h.

#include <cstdint>

#include "GameLogic/GameMode/GameModel_Codes.h"

class GameModel_ChessCell_Terrain {
public:
    GameModel_ChessCell_Terrain() = default;
    virtual ~GameModel_ChessCell_Terrain();
    GameModel_ChessCell_Terrain(const GameModel_ChessCell_Terrain&) = default;
    GameModel_ChessCell_Terrain& operator=(const GameModel_ChessCell_Terrain&) = default;
    GameModel_ChessCell_Terrain(GameModel_ChessCell_Terrain&&) = default;
    GameModel_ChessCell_Terrain& operator=(GameModel_ChessCell_Terrain&&) = default;

    bool canPlace() const { return m_nKind == TERRAIN_PLAYABLE; }
    bool isEmpty() const { return m_nKind != TERRAIN_PLAYABLE; }
    bool isBirthplace() const { return m_nKind == TERRAIN_BIRTHPLACE; }

    // The drop computation reads m_nKind and m_nDirs as one four-byte
    // load: keep them side by side, in this order.
    uint8_t m_nKind = TERRAIN_PLAYABLE;
    uint8_t m_nDirs[3] = {DIR_UP, DIR_NONE, DIR_NONE};
    // Drop-pass state: the directions through which this cell may still
    // feed a neighbour (PULL_ANY: any).
    uint8_t m_nPullDirs = PULL_ANY;
    // Drop-pass state: FEED_REACHES_SOURCE when the chain of main feeders
    // from this cell reaches a source, else FEED_NONE.
    uint8_t m_nFeedState = FEED_NONE;
    uint8_t m_nPortalRole = PORTAL_NONE;
    uint8_t m_nPortalCode = 0;
};
