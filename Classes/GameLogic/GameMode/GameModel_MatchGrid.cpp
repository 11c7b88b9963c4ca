#include "GameLogic/GameMode/GameModel_MatchGrid.h"

#include <algorithm>
#include <cstddef>

namespace {

struct s_Codes {
    uint8_t home = GameModel_MatchGrid::s_nNoHome;
    uint8_t other = 0;
    uint8_t flags = 0;
};

s_Codes s_codesOf(const GameModel_ChessCell& cell) {
    const GameModel_ChessCell_Item& item = cell.m_item;
    s_Codes codes;
    if (item.m_nType >= ITEM_COLOUR_FIRST && item.m_nType <= ITEM_COLOUR_LAST && cell.canMatchIfSkyLocked()) {
        codes.other = item.m_nType;
        // Only the home cell's terrain counts in a comparison.
        if (cell.m_terrain.canPlace()) {
            codes.home = item.m_nType;
        }
    }
    codes.flags =
        static_cast<uint8_t>((cell.canSwap() ? GameModel_MatchGrid::FLAG_SWAPPABLE : 0) |
                             (item.isJewelType() ? GameModel_MatchGrid::FLAG_JEWEL : 0) |
                             (item.isSpecialJewel() ? GameModel_MatchGrid::FLAG_SPECIAL : 0) |
                             (item.m_nType == ITEM_COLOUR_PIECE ? GameModel_MatchGrid::FLAG_COLOUR_PIECE : 0));
    return codes;
}

// Every field the codes of a cell are made from, in one number.
uint64_t s_sourceOf(const GameModel_ChessCell& cell) {
    return uint64_t{cell.m_terrain.m_nKind} | uint64_t{cell.m_item.m_nType} << 8 |
           uint64_t{cell.m_item.m_nSpecial} << 16 | uint64_t{cell.m_sky.m_nType} << 24 |
           uint64_t{cell.m_sky.m_nLevel} << 32 | uint64_t{cell.m_sky.m_nMax} << 40;
}

// No cell: the source of the margin's codes, which no real cell has.
constexpr uint64_t s_nNoSource = ~uint64_t{0};

}  // namespace

uint64_t GameModel_MatchGrid::build(const std::vector<GameModel_ChessCell>& cells, int cols, int rows) {
    if (cols != m_nCols || rows != m_nRows) {
        m_nCols = cols;
        m_nRows = rows;
        m_nStride = cols + 2 * s_nMargin;
        const size_t size = static_cast<size_t>(m_nStride) * static_cast<size_t>(rows + 2 * s_nMargin);
        m_vHome.assign(size, s_nNoHome);
        m_vOther.assign(size, 0);
        m_vFlags.assign(size, 0);
        m_vSources.assign(static_cast<size_t>(cols * rows), s_nNoSource);
        ++m_nVersion;
    }
    // Only the cells whose fields changed since the last build are read
    // again; a cell missing from the list matches nothing, like the margin.
    const size_t listed = std::min(cells.size(), m_vSources.size());
    bool changed = false;
    size_t cell = 0;
    for (int y = 0; y < rows; ++y) {
        const size_t row = static_cast<size_t>(index(0, y));
        for (size_t x = 0; x < static_cast<size_t>(cols); ++x, ++cell) {
            const uint64_t source = cell < listed ? s_sourceOf(cells[cell]) : s_nNoSource;
            if (source == m_vSources[cell]) {
                continue;
            }
            m_vSources[cell] = source;
            const s_Codes codes = cell < listed ? s_codesOf(cells[cell]) : s_Codes{};
            const size_t i = row + x;
            changed |= m_vHome[i] != codes.home || m_vOther[i] != codes.other || m_vFlags[i] != codes.flags;
            m_vHome[i] = codes.home;
            m_vOther[i] = codes.other;
            m_vFlags[i] = codes.flags;
        }
    }
    if (changed) {
        ++m_nVersion;
    }
    return m_nVersion;
}
