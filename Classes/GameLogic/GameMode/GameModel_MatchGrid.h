#pragma once
// The cells as the run finder and the possible-move search see them, one
// flat byte per question: the colour a cell matches as the home cell of a
// comparison, the colour it offers as the other cell, and its flags (can be
// swapped, jewel, special jewel, colour piece). The grid has a margin of
// s_nMargin cells around the board that match nothing and can be swapped
// with nothing, so the searches look up to three cells past a cell without
// testing the board's edges.
//
// A home cell matches a position exactly when the board's positional IsSame
// holds: home(h) == other(p). A home code is a plain colour or s_nNoHome,
// an other code a plain colour or 0, so only two cells of one colour match.
//
// The grid is brought up to date from the cells before every search (the
// board view and the tests write cells directly, so every search reads the
// cells once): the fields the codes are made from are read from every cell
// and compared with those of the last build, and only the codes of the
// cells whose fields changed are worked out again. A build that changes a
// code of a row moves the version number and records it as that row's
// version; a build that changes no code keeps the version, so a search can
// tell whether the board changed in a way it could see, and where.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "GameLogic/GameMode/GameModel_ChessCell.h"

class GameModel_MatchGrid {
public:
    static constexpr int s_nMargin = 3;
    // Bytes after the last grid cell that are always there, so that a scan
    // may read 16 codes at a time from any cell of the grid.
    static constexpr int s_nPadding = 32;
    static constexpr uint8_t s_nNoHome = 0xFF;
    // The swap code of a cell that can be swapped (0 for one that cannot).
    static constexpr uint8_t s_nSwappable = 0xFF;
    enum Flag : uint8_t {
        FLAG_SWAPPABLE = 1,     // GameModel_ChessCell::canSwap
        FLAG_JEWEL = 2,         // GameModel_ChessCell_Item::isJewelType
        FLAG_SPECIAL = 4,       // GameModel_ChessCell_Item::isSpecialJewel
        FLAG_COLOUR_PIECE = 8,  // the piece is ITEM_COLOUR_PIECE
    };

    // Reads `cells` (row-major, x + y * cols; a missing cell counts as a
    // hole) and returns the version of the codes now held.
    uint64_t build(const std::vector<GameModel_ChessCell>& cells, int cols, int rows);

    uint64_t version() const { return m_nVersion; }
    // The version at which a code of board row y (0 to rows - 1) last
    // changed: the build that made the codes of that size, or a later one.
    uint64_t rowVersion(int y) const { return m_vRowVersion[static_cast<size_t>(y)]; }
    int cols() const { return m_nCols; }
    int rows() const { return m_nRows; }
    // The step between two rows of the grid.
    int stride() const { return m_nStride; }
    // Valid for the size of the last build.
    int index(int x, int y) const { return x + s_nMargin + (y + s_nMargin) * m_nStride; }
    uint8_t home(int i) const { return m_vHome[static_cast<size_t>(i)]; }
    uint8_t other(int i) const { return m_vOther[static_cast<size_t>(i)]; }
    uint8_t flags(int i) const { return m_vFlags[static_cast<size_t>(i)]; }
    // The board's IsSame(cell at h, position p) for two different cells.
    bool same(int h, int p) const { return home(h) == other(p); }
    bool has(int i, uint8_t flag) const { return (flags(i) & flag) != 0; }
    // The codes in grid order, for the scans.
    const uint8_t* homeCodes() const { return m_vHome.data(); }
    const uint8_t* otherCodes() const { return m_vOther.data(); }
    const uint8_t* flagCodes() const { return m_vFlags.data(); }
    // s_nSwappable where FLAG_SWAPPABLE is set, else 0.
    const uint8_t* swapCodes() const { return m_vSwap.data(); }

private:
    int m_nCols = 0;
    int m_nRows = 0;
    int m_nStride = 0;
    uint64_t m_nVersion = 0;
    std::vector<uint8_t> m_vHome;
    std::vector<uint8_t> m_vOther;
    std::vector<uint8_t> m_vFlags;
    std::vector<uint8_t> m_vSwap;
    // Per cell of the board, the fields its codes were made from.
    std::vector<uint64_t> m_vSources;
    std::vector<uint64_t> m_vRowVersion;
};
