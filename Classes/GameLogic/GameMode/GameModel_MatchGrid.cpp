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
template <typename Field>
size_t s_offsetIn(const GameModel_ChessCell& cell, const Field& field) {
    return static_cast<size_t>(reinterpret_cast<const unsigned char*>(&field) -
                               reinterpret_cast<const unsigned char*>(&cell));
}

uint64_t s_sourceOf(const GameModel_ChessCell& cell) {
    const unsigned char* const bytes = reinterpret_cast<const unsigned char*>(&cell);
    uint32_t item = 0;
    uint16_t sky = 0;
    std::memcpy(&item, bytes + s_offsetIn(cell, cell.m_item.m_nType), sizeof(item));
    std::memcpy(&sky, bytes + s_offsetIn(cell, cell.m_sky.m_nType), sizeof(sky));
    return uint64_t{item} | uint64_t{sky} << 32 | uint64_t{cell.m_sky.m_nMax} << 48 |
           uint64_t{cell.m_terrain.m_nKind} << 56;
}

// No cell: the source of the margin's codes. A cell with every one of
// these bytes at 0xFF has exactly the margin's codes (no colour, no
// playable terrain), so it may share this source.
constexpr uint64_t s_nNoSource = ~uint64_t{0};

}  // namespace

uint64_t GameModel_MatchGrid::build(const std::vector<GameModel_ChessCell>& cells, int cols, int rows) {
    // The codes depend on nothing but the cells: when their bytes are those
    // of the last build, so are the codes. A settled board is often asked
    // about again before anything moves, and one comparison of the whole
    // list costs about half of reading the fields of every cell. The bytes
    // are kept only by a build that changed no code: copying them after
    // every build costs more than it saves.
    const auto* const cellBytes = reinterpret_cast<const unsigned char*>(cells.data());
    const size_t byteCount = cells.size() * sizeof(GameModel_ChessCell);
    if (cols == m_nCols && rows == m_nRows && m_bCellBytesKept && m_vCellBytes.size() == byteCount &&
        (byteCount == 0 || std::memcmp(m_vCellBytes.data(), cellBytes, byteCount) == 0)) {
        return m_nVersion;
    }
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
    // The loops work on raw pointers: the byte stores would otherwise make
    // the compiler read every vector's data pointer again for each cell.
    const size_t listed = std::min(cells.size(), m_vSources.size());
    const GameModel_ChessCell* const cellData = cells.data();
    uint64_t* const sources = m_vSources.data();
    uint8_t* const homeCodes = m_vHome.data();
    uint8_t* const otherCodes = m_vOther.data();
    uint8_t* const flagCodes = m_vFlags.data();
    bool changed = false;
    const auto store = [&](size_t i, const s_Codes& codes) {
        changed |= homeCodes[i] != codes.home || otherCodes[i] != codes.other || flagCodes[i] != codes.flags;
        homeCodes[i] = codes.home;
        otherCodes[i] = codes.other;
        flagCodes[i] = codes.flags;
    };
    const size_t width = static_cast<size_t>(cols);
    for (int y = 0; y < rows; ++y) {
        const size_t first = static_cast<size_t>(y) * width;
        const size_t end = first + width;
        const size_t listedEnd = std::max(first, std::min(end, listed));
        const size_t row = static_cast<size_t>(index(0, y)) - first;
        for (size_t cell = first; cell < listedEnd; ++cell) {
            const uint64_t source = s_sourceOf(cellData[cell]);
            if (source != sources[cell]) {
                sources[cell] = source;
                store(row + cell, s_codesOf(cellData[cell]));
            }
        }
        for (size_t cell = listedEnd; cell < end; ++cell) {
            if (sources[cell] != s_nNoSource) {
                sources[cell] = s_nNoSource;
                store(row + cell, s_Codes{});
            }
        }
    }
    if (changed) {
        ++m_nVersion;
        m_bCellBytesKept = false;
    } else {
        m_vCellBytes.assign(cellBytes, cellBytes + byteCount);
        m_bCellBytesKept = true;
    }
    return m_nVersion;
}
