#pragma once
// The possible moves of one board state in the order the search finds
// them, before the board shuffles them: line moves and special pairs in the
// byte form of the board's move list, and whether a colour-piece move
// exists when no entry was found. The list has a fixed capacity, reserved
// when the board grows: 17 line moves per cell at most (the rows of the
// four scans) and a special pair per cell.
//
// It is found on a GameModel_MatchGrid and remembers the grid version it
// describes, so the board searches once per state and hands the same list
// out, shuffled anew, each time it is asked.

#include <cstdint>
#include <vector>

#include "GameLogic/GameMode/GameModel_MatchGrid.h"

class GameModel_PossibleMoves {
public:
    struct Move {
        uint8_t length = 0;  // 7 a line move, 5 a special pair
        uint8_t bytes[7] = {0, 0, 0, 0, 0, 0, 0};
    };
    static constexpr int s_nMaxMovesPerCell = 18;

    // The moves of the grid's current state: the four line scans, then,
    // when they found none, the colour-piece move, then the special pairs.
    void search(const GameModel_MatchGrid& grid);
    // The list was found on the grid at this version.
    bool describes(uint64_t version) const { return m_bFound && m_nVersion == version; }
    void forget() { m_bFound = false; }

    const std::vector<Move>& moves() const { return m_vMoves; }
    // No entry was listed, but a colour piece can be swapped with a jewel.
    bool hasColourPieceMove() const { return m_bColourPieceMove; }

private:
    void add(uint8_t dir, int x1, int y1, int x2, int y2, int x3, int y3);
    void addPair(int x1, int y1, int x2, int y2);
    void push(uint8_t length, const int (&bytes)[7]);
    bool findColourPieceMove(const GameModel_MatchGrid& grid) const;
    void findSpecialPairs(const GameModel_MatchGrid& grid);

    std::vector<Move> m_vMoves;
    bool m_bColourPieceMove = false;
    bool m_bFound = false;
    uint64_t m_nVersion = 0;
};
