#include "GameLogic/GameMode/GameModel_DropComputation.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Log.h"

namespace {

// A side feeder entry of 0: the cell has no feeder there.
constexpr int s_noFeeder = -1;

bool s_takesPieces(uint8_t mode) { return mode == MOVE_MOVABLE || mode == MOVE_EMPTY || mode == MOVE_FILLED; }

uint8_t s_delayUnits(int units) { return static_cast<uint8_t>(std::min(std::max(units, 0), 255)); }

size_t s_at(int cell) { return static_cast<size_t>(cell); }

// The terrain's kind and its three directions, stored side by side, in one
// load (all zero for the kind and directions the tables start with).
uint32_t s_terrainBytes(const GameModel_ChessCell_Terrain& terrain) {
    static_assert(sizeof(terrain.m_nKind) == 1 && sizeof(terrain.m_nDirs) == 3, "four bytes");
    const unsigned char* const bytes = reinterpret_cast<const unsigned char*>(&terrain);
    const auto offset = static_cast<size_t>(reinterpret_cast<const unsigned char*>(&terrain.m_nKind) - bytes);
    uint32_t word = 0;
    std::memcpy(&word, bytes + offset, sizeof(word));
    return word;
}

static_assert(GameModel_DropComputation::s_nMaxCells >= GameModel_Chessboard::s_nMaxCells,
              "the cell sets hold every cell of a board");

}  // namespace

void GameModel_DropComputation::run(GameModel_Chessboard& board, std::vector<GameModel_ChessItemDropInfo>& drops,
                                    size_t first, std::vector<GameModel_ChessItemDropInfo>& spares) {
    m_nRecords = std::min(first, drops.size());
    // The computation starts from the move modes it resets and sets every
    // other part of the state in its first pass.
    load(board, false);
    if (m_nCells != 0) {
        compute(drops, spares);
        store(board);
    }
    // The records of the last computation that this one did not write.
    while (drops.size() > m_nRecords) {
        spares.push_back(std::move(drops.back()));
        drops.pop_back();
    }
}

void GameModel_DropComputation::resetMoveModes(GameModel_Chessboard& board) {
    load(board, true);
    resetModes();
    store(board);
}

void GameModel_DropComputation::refreshDropInfo(GameModel_Chessboard& board, bool reset) {
    load(board, true);
    m_bAllMasks = true;
    refresh(reset);
    store(board);
}

void GameModel_DropComputation::load(const GameModel_Chessboard& board, bool withState) {
    const int cols = board.getCols();
    const int rows = board.getRows();
    const int cells = cols * rows;
    if (cells > GameModel_Chessboard::s_nMaxCells || board.m_vCells.size() != s_at(cells)) {
        ENG_LOG("drop refused: %d x %d board with %u cells", cols, rows, static_cast<unsigned>(board.m_vCells.size()));
        m_nCells = 0;
        m_nCols = 0;
        return;
    }
    if (cols != m_nCols || rows != m_nRows) {
        reserve(cols, rows);
    }
    const size_t n = s_at(cells);
    bool terrainChanged = !m_bLinked;
    m_empty.clear();
    m_blocked.clear();
    m_resetEmpty.clear();
    m_resetBlocked.clear();
    m_taken.clear();
    // Through a raw pointer: the byte stores below would otherwise make the
    // compiler read the cell list's data pointer again for every cell.
    const GameModel_ChessCell* const cellData = board.m_vCells.data();
    if (withState) {
        for (size_t i = 0; i < n; ++i) {
            const GameModel_ChessCell& cell = cellData[i];
            m_vPull[i] = cell.m_terrain.m_nPullDirs;
            m_vFeed[i] = cell.m_terrain.m_nFeedState;
            if (cell.m_bDropMoved) {
                m_taken.add(static_cast<int>(i));
            }
            setMode(static_cast<int>(i), cell.m_item.m_nMoveMode);
        }
    }
    // The move modes a computation starts from, with the sets of the empty
    // and the blocked cells gathered a word at a time.
    for (size_t first = 0; first < n; first += 64) {
        const size_t end = std::min(n, first + 64);
        uint64_t emptyBits = 0;
        uint64_t blockedBits = 0;
        for (size_t i = first; i < end; ++i) {
            const GameModel_ChessCell& cell = cellData[i];
            const GameModel_ChessCell_Terrain& terrain = cell.m_terrain;
            const uint32_t terrainBytes = s_terrainBytes(terrain);
            if (terrainBytes != m_vTerrainBytes[i]) {
                m_vTerrainBytes[i] = terrainBytes;
                uint8_t* dirs = &m_vDirs[3 * i];
                m_vKind[i] = terrain.m_nKind;
                dirs[0] = terrain.m_nDirs[0];
                dirs[1] = terrain.m_nDirs[1];
                dirs[2] = terrain.m_nDirs[2];
                terrainChanged = true;
            }
            uint8_t mode = MOVE_BLOCKED;
            if (terrain.isBirthplace()) {
                mode = MOVE_SOURCE;
            } else if (terrain.canPlace()) {
                if (cell.m_item.isEmpty()) {
                    mode = MOVE_EMPTY;
                } else if (cell.canMove()) {
                    mode = MOVE_MOVABLE;
                }
            }
            m_vResetMode[i] = mode;
            const uint64_t bit = uint64_t{1} << (i - first);
            emptyBits |= mode == MOVE_EMPTY ? bit : 0;
            blockedBits |= mode == MOVE_BLOCKED ? bit : 0;
        }
        m_resetEmpty.words[first / 64] = emptyBits;
        m_resetBlocked.words[first / 64] = blockedBits;
    }
    if (terrainChanged) {
        linkCells();
    }
}

void GameModel_DropComputation::reserve(int cols, int rows) {
    m_nCols = cols;
    m_nRows = rows;
    m_nCells = cols * rows;
    const size_t n = s_at(m_nCells);
    // The terrain tables start at zero, so the first load sees every cell's
    // terrain as changed; the other tables are set before they are read.
    std::fill_n(m_vKind.begin(), n, 0);
    std::fill_n(m_vDirs.begin(), 3 * n, 0);
    std::fill_n(m_vTerrainBytes.begin(), n, 0);
    m_bLinked = false;
}

void GameModel_DropComputation::linkCells() {
    const size_t n = s_at(m_nCells);
    m_bLinked = true;
    m_bFeedKnown = false;
    for (int i = 0; i < m_nCells; ++i) {
        // A portal exit names its entrance by coordinates; other cells name
        // their feeders by direction.
        const uint8_t* dirs = &m_vDirs[3 * s_at(i)];
        const bool portal = GameModel_Chessboard::isPortalCode(dirs[0]);
        m_vPortal[s_at(i)] = portal ? 1 : 0;
        int main = s_nNoEntry;
        if (portal) {
            main = dirs[1] < m_nCols && dirs[2] < m_nRows ? dirs[1] + dirs[2] * m_nCols : s_nOffBoard;
        } else if (dirs[0] != DIR_NONE) {
            main = neighbour(i, dirs[0]);
        }
        m_vMainFeeder[s_at(i)] = static_cast<int16_t>(main);
        for (size_t e = 0; e < 2; ++e) {
            const uint8_t code = dirs[1 + e];
            m_vSideFeeder[2 * s_at(i) + e] =
                static_cast<int16_t>(portal || code == DIR_NONE ? s_nNoEntry : neighbour(i, code));
        }
        // Where the entries take their pieces from, as the records name it.
        const int x = i % m_nCols;
        const int y = i / m_nCols;
        m_vPosition[s_at(i)] = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
        Position* from = &m_vFeederPosition[3 * s_at(i)];
        int sx = x;
        int sy = y;
        GameModel_Chessboard::getMainFeederPos(x, y, dirs[0], dirs[1], dirs[2], sx, sy);
        from[0] = {static_cast<int16_t>(sx), static_cast<int16_t>(sy)};
        for (size_t e = 1; e <= 2; ++e) {
            sx = x;
            sy = y;
            GameModel_Chessboard::getNextCellPos(sx, sy, dirs[e]);
            from[e] = {static_cast<int16_t>(sx), static_cast<int16_t>(sy)};
        }
    }
    m_sideFeeders.clear();
    for (size_t e = 0; e < 2 * n; ++e) {
        if (m_vSideFeeder[e] >= 0) {
            m_sideFeeders.add(m_vSideFeeder[e]);
        }
    }

    // The claims on each cell, in the order the whole-board refresh makes
    // them: claiming cells in board order, each its main entry (or portal
    // entrance) first, then its two side entries.
    std::fill_n(m_vClaimStart.begin(), n + 1, 0);
    const auto forEachClaim = [this](int claimer, auto&& use) {
        const uint8_t* dirs = &m_vDirs[3 * s_at(claimer)];
        const int main = m_vMainFeeder[s_at(claimer)];
        if (main >= 0) {
            use(main, Claim{static_cast<int16_t>(claimer), CLAIM_MAIN, 0});
        }
        for (size_t e = 0; e < 2; ++e) {
            const int side = m_vSideFeeder[2 * s_at(claimer) + e];
            if (side >= 0) {
                use(side, Claim{static_cast<int16_t>(claimer), CLAIM_SIDE, dirs[1 + e]});
            }
        }
    };
    for (int i = 0; i < m_nCells; ++i) {
        forEachClaim(i, [this](int target, const Claim&) { ++m_vClaimStart[s_at(target) + 1]; });
    }
    for (size_t i = 0; i < n; ++i) {
        m_vClaimStart[i + 1] = static_cast<uint16_t>(m_vClaimStart[i + 1] + m_vClaimStart[i]);
    }
    std::fill_n(m_vClaimFill.begin(), n, 0);
    for (int i = 0; i < m_nCells; ++i) {
        forEachClaim(i, [this](int target, const Claim& claim) {
            m_vClaims[m_vClaimStart[s_at(target)] + m_vClaimFill[s_at(target)]++] = claim;
        });
    }
}

void GameModel_DropComputation::store(GameModel_Chessboard& board) const {
    GameModel_ChessCell* const cells = board.m_vCells.data();
    const size_t n = s_at(m_nCells);
    for (size_t i = 0; i < n; ++i) {
        GameModel_ChessCell& cell = cells[i];
        cell.m_item.m_nMoveMode = m_vMode[i];
        cell.m_terrain.m_nPullDirs = m_vPull[i];
        cell.m_terrain.m_nFeedState = m_vFeed[i];
        cell.m_bDropMoved = false;
    }
    for (int i = m_taken.next(0); i >= 0; i = m_taken.next(i + 1)) {
        cells[s_at(i)].m_bDropMoved = true;
    }
}

void GameModel_DropComputation::compute(std::vector<GameModel_ChessItemDropInfo>& drops,
                                        std::vector<GameModel_ChessItemDropInfo>& spares) {
    std::fill_n(m_vRecordAt.begin(), s_at(m_nCells), -1);
    resetModes();
    const int maxPasses =
        GameModel_Chessboard::s_nDropPassesPerCell * m_nCells + GameModel_Chessboard::s_nDropPassMargin;
    for (int pass = 0;; ++pass) {
        if (pass >= maxPasses) {
            ENG_LOG("drop stopped after %d passes: the drop directions run in a loop", pass);
            return;
        }
        m_taken.clear();
        removeDeadCells();
        // The computation stops within this pass or at the start of the next,
        // with the masks this pass leaves.
        m_bAllMasks = pass + 1 >= maxPasses;
        refresh(true);

        m_bFilled = false;
        m_bWaiting = false;
        m_bDrewChance = false;
        while (sweep(pass, drops, spares)) {
        }
        const bool idle = !m_bFilled && !m_bWaiting;
        const bool deadlocked = !m_bFilled && !m_bDrewChance;
        if (idle || deadlocked) {
            if (deadlocked && !idle) {
                // Nothing moved and no chance was drawn: every further pass
                // would be this one again. Empty cells wait on each other.
                ENG_LOG("drop stopped at pass %d: empty cells wait on each other in a loop", pass);
            }
            if (!m_bAllMasks) {
                // The pass moved nothing: every mask is that of its refresh,
                // done again now for every cell.
                m_bAllMasks = true;
                refresh(true);
            }
            return;
        }
    }
}

void GameModel_DropComputation::resetModes() {
    std::copy_n(m_vResetMode.begin(), s_at(m_nCells), m_vMode.begin());
    m_empty = m_resetEmpty;
    m_blocked = m_resetBlocked;
}

void GameModel_DropComputation::refresh(bool reset) {
    if (reset) {
        refreshFeedStates();
    }
    if (!keepsMasks()) {
        return;
    }
    // Outside m_bAllMasks the masks of the cells that are no side feeder
    // are not read, whatever they hold.
    if (reset) {
        std::fill_n(m_vPull.begin(), s_at(m_nCells), static_cast<uint8_t>(PULL_ANY));
    }
    for (int i = nextEmpty(0); i >= 0; i = nextEmpty(i + 1)) {
        applyClaims(i);
    }
}

void GameModel_DropComputation::refreshFeedStates() {
    // The feed states depend only on the terrain and on which cells are
    // blocked: the last ones found are used again while both are the same.
    if (m_bFeedKnown && m_blocked == m_feedBlocked) {
        std::copy_n(m_vFeedKnown.begin(), s_at(m_nCells), m_vFeed.begin());
    } else {
        computeFeedStates();
        std::copy_n(m_vFeed.begin(), s_at(m_nCells), m_vFeedKnown.begin());
        m_feedBlocked = m_blocked;
        m_bFeedKnown = true;
    }
}

void GameModel_DropComputation::computeFeedStates() {
    // A cell reaches a source when it is not blocked, has a main entry and
    // its main feeder is off the board, a birthplace or a cell that reaches
    // a source. Each cell has one main feeder, so following the feeders from
    // a cell ends at a cell already known, at one that decides by itself, or
    // in a loop of cells none of which reaches a source.
    enum : uint8_t { UNKNOWN, ON_PATH, KNOWN };
    uint8_t known[GameModel_Chessboard::s_nMaxCells];
    int16_t path[GameModel_Chessboard::s_nMaxCells];
    std::fill(known, known + m_nCells, UNKNOWN);
    for (int start = 0; start < m_nCells; ++start) {
        int length = 0;
        bool reaches = false;
        for (int cell = start;;) {
            const size_t i = s_at(cell);
            if (known[i] == KNOWN) {
                reaches = m_vFeed[i] != FEED_NONE;
                break;
            }
            if (known[i] == ON_PATH) {
                reaches = false;
                break;
            }
            if (m_vMode[i] == MOVE_BLOCKED || m_vDirs[3 * i] == DIR_NONE) {
                m_vFeed[i] = FEED_NONE;
                known[i] = KNOWN;
                reaches = false;
                break;
            }
            const int feeder = m_vMainFeeder[i];
            if (feeder < 0 || m_vKind[s_at(feeder)] == TERRAIN_BIRTHPLACE) {
                m_vFeed[i] = FEED_REACHES_SOURCE;
                known[i] = KNOWN;
                reaches = true;
                break;
            }
            known[i] = ON_PATH;
            path[length++] = static_cast<int16_t>(cell);
            cell = feeder;
        }
        while (length > 0) {
            const size_t i = s_at(path[--length]);
            m_vFeed[i] = reaches ? FEED_REACHES_SOURCE : FEED_NONE;
            known[i] = KNOWN;
        }
    }
}

void GameModel_DropComputation::applyClaims(int cell) {
    const size_t i = s_at(cell);
    const int main = m_vMainFeeder[i];
    if (main >= 0 && s_takesPieces(m_vMode[s_at(main)])) {
        m_vPull[s_at(main)] = PULL_MAIN;
    }
    for (size_t e = 0; e < 2; ++e) {
        const int side = m_vSideFeeder[2 * i + e];
        if (side >= 0 && s_takesPieces(m_vMode[s_at(side)])) {
            m_vPull[s_at(side)] = static_cast<uint8_t>(m_vPull[s_at(side)] | m_vDirs[3 * i + 1 + e]);
        }
    }
}

void GameModel_DropComputation::refreshPullMask(int cell) {
    const size_t i = s_at(cell);
    if (!s_takesPieces(m_vMode[i])) {
        return;
    }
    uint8_t mask = m_vPull[i];
    // Without branches on the claimers' modes, which follow no pattern.
    for (size_t c = m_vClaimStart[i]; c < m_vClaimStart[i + 1]; ++c) {
        const Claim& claim = m_vClaims[c];
        const uint8_t claimed =
            claim.kind == CLAIM_MAIN ? static_cast<uint8_t>(PULL_MAIN) : static_cast<uint8_t>(mask | claim.bits);
        mask = m_vMode[s_at(claim.claimer)] == MOVE_EMPTY ? claimed : mask;
    }
    m_vPull[i] = mask;
}

void GameModel_DropComputation::removeDeadCells() {
    // An empty cell that no feeder can reach any more is fixed
    // (MOVE_BLOCKED); repeated until nothing changes.
    bool changed = true;
    while (changed) {
        changed = false;
        for (int i = nextEmpty(0); i >= 0; i = nextEmpty(i + 1)) {
            if (!canStillBeFed(i)) {
                blockEmptyCell(i);
                changed = true;
            }
        }
    }
}

bool GameModel_DropComputation::canStillBeFed(int cell) const {
    const size_t i = s_at(cell);
    if (m_vPortal[i] != 0) {
        return modeAt(m_vMainFeeder[i]) != MOVE_BLOCKED;
    }
    if (m_vDirs[3 * i] != DIR_NONE && modeAt(m_vMainFeeder[i]) != MOVE_BLOCKED) {
        return true;
    }
    for (size_t e = 0; e < 2; ++e) {
        if (m_vDirs[3 * i + 1 + e] != DIR_NONE && modeAt(m_vSideFeeder[2 * i + e]) != MOVE_BLOCKED) {
            return true;
        }
    }
    return false;
}

bool GameModel_DropComputation::sweep(int pass, std::vector<GameModel_ChessItemDropInfo>& drops,
                                      std::vector<GameModel_ChessItemDropInfo>& spares) {
    bool moved = false;
    // A cell emptied behind the sweep waits for the next one; one emptied
    // ahead of it is visited in this one.
    for (int i = nextEmpty(0); i >= 0; i = nextEmpty(i + 1)) {
        if (feedCell(i, pass, drops, spares)) {
            moved = true;
        }
    }
    return moved;
}

bool GameModel_DropComputation::feedCell(int cell, int pass, std::vector<GameModel_ChessItemDropInfo>& drops,
                                         std::vector<GameModel_ChessItemDropInfo>& spares) {
    const size_t i = s_at(cell);
    const uint8_t* dirs = &m_vDirs[3 * i];
    const uint8_t mainCode = dirs[0];
    const bool portal = m_vPortal[i] != 0;
    if (!portal && mainCode == DIR_NONE) {
        // No main direction: the drop never fills this cell.
        return false;
    }
    int source = m_vMainFeeder[i];
    const int main = modeAt(source);
    int chosen = main;
    bool viaMain = true;
    size_t entry = 1;
    if (!portal && (main == MOVE_BLOCKED || (main == MOVE_EMPTY && m_vFeed[i] != FEED_REACHES_SOURCE))) {
        // The main feeder cannot deliver: try the side feeders.
        const int first = sideFeederMode(m_vSideFeeder[2 * i], dirs[1]);
        const int second = sideFeederMode(m_vSideFeeder[2 * i + 1], dirs[2]);
        chosen = first;
        if (second != s_noFeeder && second != MOVE_BLOCKED) {
            if (first == s_noFeeder || first == MOVE_BLOCKED) {
                entry = 2;
            } else if (first != MOVE_EMPTY && second != MOVE_EMPTY) {
                m_bDrewChance = true;
                if (Vesk_Helper::rndRate(50, 100)) {
                    entry = 2;
                }
            }
        }
        if (entry == 2) {
            chosen = second;
        }
        if (main == MOVE_EMPTY && chosen != MOVE_FILLED) {
            // The main feeder will be fed later; only a piece already on
            // its way may be taken from the side meanwhile.
            chosen = MOVE_BLOCKED;
        }
        viaMain = false;
        source = m_vSideFeeder[2 * i + entry - 1];
    }

    if (chosen == MOVE_EMPTY) {
        m_bWaiting = true;
        return false;
    }
    if (chosen != MOVE_MOVABLE && chosen != MOVE_FILLED && chosen != MOVE_SOURCE) {
        return false;
    }
    if (source >= 0 && m_taken.has(source)) {
        // The feeder's piece arrived in this pass: wait for the next.
        return false;
    }
    const Position at = m_vPosition[i];
    const Position from = m_vFeederPosition[3 * i + (viaMain ? 0 : entry)];
    const int sx = from.x;
    const int sy = from.y;

    GameModel_ChessItemMoveStepInfo step;
    step.m_nX = static_cast<uint8_t>(at.x);
    step.m_nY = static_cast<uint8_t>(at.y);
    step.m_bMainDir = viaMain ? 1 : 0;
    step.m_nPortal = portal ? mainCode : 0;
    step.m_nDelay = s_delayUnits(pass);

    if (chosen == MOVE_FILLED && source >= 0) {
        const int record = m_vRecordAt[s_at(source)];
        if (record < 0) {
            ENG_LOG("drop: no path ends at %d,%d", sx, sy);
            return false;
        }
        // The path's arrival time is its record's getDelaySteps(-1), kept
        // with the cell the path ends at.
        const int arrival = m_vArrivalAt[s_at(source)];
        step.m_nDelay = s_delayUnits(pass - arrival);
        drops[s_at(record)].m_vSteps.push_back(step);
        m_vRecordAt[s_at(source)] = -1;
        m_vRecordAt[i] = record;
        m_vArrivalAt[i] = arrival + step.m_nDelay + 1;
        m_vPull[s_at(source)] = PULL_MAIN;
        emptyHeldCell(source);
    } else {
        // The next record is written over in place; past the end of the
        // list a spare is moved into it once. Its step list is emptied in
        // place.
        const size_t record = m_nRecords++;
        m_vRecordAt[i] = static_cast<int>(record);
        if (record == drops.size()) {
            if (spares.empty()) {
                drops.emplace_back();
            } else {
                drops.push_back(std::move(spares.back()));
                spares.pop_back();
            }
        }
        GameModel_ChessItemDropInfo& drop = drops[record];
        drop.m_vSteps.clear();
        drop.m_nOrder = chosen == MOVE_MOVABLE ? 0 : 1;
        drop.m_nFromX = static_cast<int8_t>(sx);
        drop.m_nFromY = static_cast<int8_t>(sy);
        drop.m_vSteps.push_back(step);
        m_vArrivalAt[i] = step.m_nDelay + 1;
        if (chosen == MOVE_MOVABLE && source >= 0) {
            emptyHeldCell(source);
            m_vPull[s_at(source)] = PULL_MAIN;
        } else {
            // A source deals without changing: only this cell's claims end.
            source = s_nOffBoard;
        }
    }
    fillEmptyCell(cell);
    m_taken.add(cell);
    m_bFilled = true;

    // The claims of the filled cell end and those of the emptied one begin:
    // the masks of the cells they draw from are all that can change.
    if (keepsMasks()) {
        refreshFeederMasks(cell);
        if (source >= 0) {
            refreshFeederMasks(source);
        }
    }
    return true;
}

void GameModel_DropComputation::refreshFeederMasks(int cell) {
    const size_t c = s_at(cell);
    const int feeders[3] = {m_vMainFeeder[c], m_vSideFeeder[2 * c], m_vSideFeeder[2 * c + 1]};
    for (const int feeder : feeders) {
        if (feeder >= 0 && (m_bAllMasks || m_sideFeeders.has(feeder))) {
            refreshPullMask(feeder);
        }
    }
}

int GameModel_DropComputation::sideFeederMode(int feeder, uint8_t code) const {
    if (code == DIR_NONE) {
        return s_noFeeder;
    }
    if (feeder < 0 || m_vKind[s_at(feeder)] == TERRAIN_BIRTHPLACE) {
        return MOVE_SOURCE;
    }
    if (m_taken.has(feeder)) {
        return MOVE_BLOCKED;
    }
    const unsigned mask = m_vPull[s_at(feeder)];
    const unsigned bits = code;
    if (mask == PULL_ANY || mask == bits || (mask & bits) == bits) {
        return m_vMode[s_at(feeder)];
    }
    return MOVE_BLOCKED;
}

int GameModel_DropComputation::neighbour(int cell, int code) const {
    int x = cell % m_nCols;
    int y = cell / m_nCols;
    GameModel_Chessboard::getNextCellPos(x, y, code);
    if (x < 0 || y < 0 || x >= m_nCols || y >= m_nRows) {
        return s_nOffBoard;
    }
    return x + y * m_nCols;
}
