#include "GameLogic/GameMode/GameModel_MatchGrid.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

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

// The bytes of the fields the codes of a cell are made from, with their
// neighbours, read from the cell's storage: the item's type, count,
// special and hit limit, the sky layer's type, level and limit, and the
// terrain's kind, in one number. Reading each part's neighbouring bytes in
// one load costs about half of assembling the six fields one by one; a
// neighbour that moves only makes the cell's codes be worked out again.
// The sky's three bytes are read with the byte after them, which the shift
// drops.
template <typename Field>
size_t s_offsetIn(const GameModel_ChessCell& cell, const Field& field) {
    return static_cast<size_t>(reinterpret_cast<const unsigned char*>(&field) -
                               reinterpret_cast<const unsigned char*>(&cell));
}

uint64_t s_sourceOf(const GameModel_ChessCell& cell) {
    static_assert(sizeof(cell.m_sky.m_nType) + sizeof(cell.m_sky.m_nLevel) + sizeof(cell.m_sky.m_nMax) == 3,
                  "three sky bytes");
    const unsigned char* const bytes = reinterpret_cast<const unsigned char*>(&cell);
    uint32_t item = 0;
    uint32_t sky = 0;
    std::memcpy(&item, bytes + s_offsetIn(cell, cell.m_item.m_nType), sizeof(item));
    std::memcpy(&sky, bytes + s_offsetIn(cell, cell.m_sky.m_nType), sizeof(sky));
    return uint64_t{item} | uint64_t{cell.m_terrain.m_nKind} << 32 | uint64_t{sky} << 40;
}

// No cell: the source of the margin's codes. A cell with every one of
// these bytes at 0xFF has exactly the margin's codes (no colour, no
// playable terrain), so it may share this source.
constexpr uint64_t s_nNoSource = ~uint64_t{0};

}  // namespace

uint64_t GameModel_MatchGrid::build(const std::vector<GameModel_ChessCell>& cells, int cols, int rows) {
    if (cols != m_nCols || rows != m_nRows) {
        m_nCols = cols;
        m_nRows = rows;
        m_nStride = cols + 2 * s_nMargin;
        const size_t size = static_cast<size_t>(m_nStride) * static_cast<size_t>(rows + 2 * s_nMargin) + s_nPadding;
        m_vHome.assign(size, s_nNoHome);
        m_vOther.assign(size, 0);
        m_vFlags.assign(size, 0);
        m_vSwap.assign(size, 0);
        m_vSources.assign(static_cast<size_t>(cols * rows), s_nNoSource);
        ++m_nVersion;
        m_vRowVersion.assign(static_cast<size_t>(rows), m_nVersion);
    }
    // Only the cells whose fields changed since the last build are worked
    // out again; a cell missing from the list matches nothing, like the
    // margin. One loop over the whole list: a changed cell finds its row
    // only when its codes changed.
    // The loops work on raw pointers: the byte stores would otherwise make
    // the compiler read every vector's data pointer again for each cell.
    const size_t total = m_vSources.size();
    const size_t listed = std::min(cells.size(), total);
    const GameModel_ChessCell* const cellData = cells.data();
    uint64_t* const sources = m_vSources.data();
    const uint64_t next = m_nVersion + 1;
    bool changed = false;
    const auto update = [&](size_t cell, const s_Codes& codes) {
        const size_t y = cell / static_cast<size_t>(cols);
        // index(x, y) for the cell x + y * cols.
        const size_t i = cell + 2 * s_nMargin * y + static_cast<size_t>(index(0, 0));
        if (m_vHome[i] == codes.home && m_vOther[i] == codes.other && m_vFlags[i] == codes.flags) {
            return;
        }
        m_vHome[i] = codes.home;
        m_vOther[i] = codes.other;
        m_vFlags[i] = codes.flags;
        m_vSwap[i] = (codes.flags & FLAG_SWAPPABLE) != 0 ? s_nSwappable : 0;
        m_vRowVersion[y] = next;
        changed = true;
    };
    for (size_t cell = 0; cell < listed; ++cell) {
        const uint64_t source = s_sourceOf(cellData[cell]);
        if (source != sources[cell]) {
            sources[cell] = source;
            update(cell, s_codesOf(cellData[cell]));
        }
    }
    for (size_t cell = listed; cell < total; ++cell) {
        if (sources[cell] != s_nNoSource) {
            sources[cell] = s_nNoSource;
            update(cell, s_Codes{});
        }
    }
    if (changed) {
        m_nVersion = next;
    }
    return m_nVersion;
}
