#pragma once
// The bottom part of a cell: whether there is a playable square, and the
// neighbours it takes its pieces from when pieces fall.
//
// m_nDirs[0] is the main feeder, m_nDirs[1] and m_nDirs[2] the two side
// feeders (0 none). Direction codes are one bit each: 1 (0,+1), 2 (+1,0),
// 4 (0,-1), 8 (-1,0), 16 (+1,+1), 32 (+1,-1), 64 (-1,+1), 128 (-1,-1).
// On a portal exit m_nDirs[0] holds the portal code (20, 40, 50, 70) and
// m_nDirs[1], m_nDirs[2] the x and y of its entrance.

#include <cstdint>

class GameModel_ChessCell_Terrain {
public:
    enum Kind : uint8_t { KIND_PLAYABLE = 0, KIND_HOLE = 1, KIND_BIRTHPLACE = 2 };
    enum PortalRole : uint8_t { PORTAL_NONE = 0, PORTAL_ENTRANCE = 1, PORTAL_EXIT = 2 };

    GameModel_ChessCell_Terrain() = default;
    virtual ~GameModel_ChessCell_Terrain();
    GameModel_ChessCell_Terrain(const GameModel_ChessCell_Terrain&) = default;
    GameModel_ChessCell_Terrain& operator=(const GameModel_ChessCell_Terrain&) = default;
    GameModel_ChessCell_Terrain(GameModel_ChessCell_Terrain&&) = default;
    GameModel_ChessCell_Terrain& operator=(GameModel_ChessCell_Terrain&&) = default;

    bool canPlace() const { return m_nKind == KIND_PLAYABLE; }
    bool isEmpty() const { return m_nKind != KIND_PLAYABLE; }
    bool isBirthplace() const { return m_nKind == KIND_BIRTHPLACE; }

    uint8_t m_nKind = KIND_PLAYABLE;
    uint8_t m_nDirs[3] = {1, 0, 0};
    // Drop-pass state: the directions through which this cell may still
    // feed a neighbour (0 any).
    uint8_t m_nPullDirs = 0;
    // Drop-pass state: 2 when the chain of main feeders from this cell
    // reaches a source, else 0.
    uint8_t m_nFeedState = 0;
    uint8_t m_nPortalRole = PORTAL_NONE;
    uint8_t m_nPortalCode = 0;
};
