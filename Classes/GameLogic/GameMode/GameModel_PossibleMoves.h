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
//
// The search keeps, for each row of home cells, which line rules hold at
// which cells: one bit per cell and rule, worked out sixteen cells at a
// time. A row's bits depend on the grid rows two below to three above it,
// so only the rows near a row whose codes changed (the grid's row versions)
// are worked out again; the list is then written from the bits in the
// order of the four scans.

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
    // The line rules of the four scans, in the scans' order.
    static constexpr int s_nLineRules = 17;
    // Cells worked out at a time.
    static constexpr int s_nLanes = 16;

    // The moves of the grid's current state: the four line scans, then,
    // when they found none, the colour-piece move, then the special pairs.
    void search(const GameModel_MatchGrid& grid);
    // The list was found on the grid at this version.
    bool describes(uint64_t version) const { return m_bFound && m_nVersion == version; }
    void forget() { m_bFound = false; }

    const std::vector<Move>& moves() const { return m_vMoves; }
    // No entry was listed, but a colour piece can be swapped with a jewel.
    bool hasColourPieceMove() const { return m_bColourPieceMove; }

    // What the line rules found for s_nLanes cells of a row, bit j for the
    // cell at the stretch's first column + j.
    struct Lanes {
        uint16_t rules[s_nLineRules] = {};
        // The rules of each scan together.
        uint16_t scans[4] = {};
        // The first test of the scans along a row and along a column: the
        // cell matches its right, its upper neighbour.
        uint16_t matchesRight = 0;
        uint16_t matchesAbove = 0;
    };

private:
    void push(uint8_t length, const int (&bytes)[7]);
    void addPair(int x1, int y1, int x2, int y2) { push(5, {DIR_NONE, x1, y1, x2, y2, 0, 0}); }
    // Brings the rules' bits of every row up to date with the grid.
    void refreshRows(const GameModel_MatchGrid& grid);
    // The line moves in the order of the four scans.
    void writeLineMoves();
    // The cells (x + 256 * y) where a scan's rules hold, columns outside.
    void columnOrder(int scan);
    const Lanes& lanesAt(int x, int y) const { return m_vLanes[static_cast<size_t>(y * m_nStretches + x / s_nLanes)]; }
    // Whether the scan along the row (along the column) reaches (x, y): it
    // steps over the cell after one that matches its neighbour in the
    // scan's direction.
    bool alongRowReaches(int x, int y) const;
    bool alongColumnReaches(int x, int y) const;
    bool findColourPieceMove(const GameModel_MatchGrid& grid) const;
    void findSpecialPairs(const GameModel_MatchGrid& grid);

    std::vector<Move> m_vMoves;
    bool m_bColourPieceMove = false;
    bool m_bFound = false;
    uint64_t m_nVersion = 0;
    // The rules' bits of the rows, m_nStretches per row, for the grid
    // version m_nRowsVersion.
    int m_nCols = 0;
    int m_nRows = 0;
    int m_nStretches = 0;
    bool m_bRowsKnown = false;
    const GameModel_MatchGrid* m_pRowsGrid = nullptr;
    uint64_t m_nRowsVersion = 0;
    std::vector<Lanes> m_vLanes;
    // Scratch of a search: the rows to work out again, the cells of a scan
    // in board order and in column order, the cells per column.
    std::vector<uint8_t> m_vStale;
    std::vector<uint16_t> m_vCells;
    std::vector<uint16_t> m_vOrdered;
    std::vector<uint16_t> m_vColumnCount;
};
