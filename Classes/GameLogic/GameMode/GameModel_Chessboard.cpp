/*
 * Sets up the board and returns it to a known state between plays and removal steps. The
 * constructor publishes the board in csp_instance, zeroes the play counters and works out the
 * usable tools; the cells exist only after init, which also reserves the round lists and builds
 * the match grid from them. The reset methods then walk m_vCells or empty the record lists while
 * keeping their storage. The trace at the end prints either the cells or the runs now listed in
 * m_vRemoveRuns.
 */
#include "GameLogic/GameMode/GameModel_Chessboard.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "GameData/GameData.h"
#include "GameData/HideLevelPointInfo.h"
#include "GameData/ToolConfigData.h"
#include "base/Log.h"

GameModel_Chessboard* GameModel_Chessboard::csp_instance = nullptr;

GameModel_Chessboard::GameModel_Chessboard() {
    csp_instance = this;
    clearInfo();
    init_canUsingPropInfo();
}

GameModel_Chessboard::~GameModel_Chessboard() { csp_instance = nullptr; }

void GameModel_Chessboard::clearInfo() {
    m_nExtraSteps = 0;
    m_nStepsUsed = 0;
    m_nCascade = 0;
    m_nComboCount = 0;
    m_nRoundScore = 0;
    m_nScore = 0;
    m_goalInfo.m_nCurScore = 0;
    m_nHeroMode = HERO_NONE;
    m_bCountDownExploded = false;
    m_nSkillStage = 0;
    // Null during construction, since the member initialisers run before the constructor body; a
    // timed start therefore needs clearInfo called again once the record is set.
    if (m_pHideLevelInfo != nullptr) {
        m_nSecondsLeft = static_cast<int16_t>(m_pHideLevelInfo->m_nPlayTime);
    }
}

void GameModel_Chessboard::init_canUsingPropInfo() {
    GameData* state = GameData::getInstance();
    // An id below 1 counts as level 1, so tools unlocked at level 1 are still offered.
    const int level = std::max(1, state->getCurrentCheckpointId());
    m_vUsableProps.clear();
    for (const int toolId : {1, 2}) {
        const ToolConfigData* row = state->getToolById(toolId);
        if (row == nullptr) {
            // A tool missing from the table is not offered on the board.
            continue;
        }
        if (level >= row->m_nUnlockLevel) {
            m_vUsableProps.push_back(static_cast<uint8_t>(toolId));
        }
    }
}

// Replaces the cells and their sizes only: counters, goals and level tables keep their values, so
// a fresh play also needs clearInfo.
bool GameModel_Chessboard::init(int cols, int rows) {
    // Each side is tested before the product, which therefore is at most 256 x 256 = 65536 and
    // cannot overflow an int. A board of 16 x 16 just fits; 16 x 17 = 272 is refused.
    if (cols <= 0 || rows <= 0 || cols > s_nMaxCells || rows > s_nMaxCells || cols * rows > s_nMaxCells) {
        ENG_LOG("chessboard size refused[%d x %d], at most %d cells", cols, rows, s_nMaxCells);
        return false;
    }
    m_nCols = static_cast<uint16_t>(cols);
    m_nRows = static_cast<uint16_t>(rows);
    m_nCellCount = static_cast<uint16_t>(cols * rows);
    // Clearing first makes resize build every cell anew; resize alone would keep the old contents
    // of the cells that remain.
    m_vCells.clear();
    m_vCells.resize(m_nCellCount);
    reserveRoundStorage();
    return true;
}

// Needs m_vCells and the board sizes already set, as init does. Calling it again for a smaller
// board is harmless, because reserve never shrinks a list.
void GameModel_Chessboard::reserveRoundStorage() {
    // A round then fills these lists without allocating: they hold at most
    // about one entry per cell. The move list's byte strings and the drop
    // records are made here for the lists a board usually has; a longer list
    // makes the rest once.
    const size_t cells = m_vCells.size();
    m_vNewItems.reserve(cells);
    m_vDropInfos.reserve(cells);
    // A piece's path is seldom longer than a row and a column.
    m_vDropInfoSpares.reserve(cells);
    // Records in use count too, so a second init tops the stock up instead of adding a full set:
    // with 81 cells, 60 spares and 10 records in use, 11 are made.
    while (m_vDropInfoSpares.size() + m_vDropInfos.size() < cells) {
        m_vDropInfoSpares.emplace_back();
        m_vDropInfoSpares.back().m_vSteps.reserve(static_cast<size_t>(m_nCols + m_nRows));
    }
    m_vCarried.reserve(cells);
    m_vRemoveRuns.reserve(cells);
    m_vRemoveAlone.reserve(cells);
    m_vAniInfos.reserve(cells);
    m_vSkyMoves.reserve(cells);
    m_vItemUpdates.reserve(cells);
    m_vAutoActionUpdates.reserve(cells);
    m_vRoundEndUpdates.reserve(cells);
    m_vUnderGroundFound.reserve(m_vUnderGround.size() + cells);
    m_vRunHits.reserve(cells);
    m_vSingleHits.reserve(cells);
    m_vPosScratch.reserve(cells);
    m_vIndexScratch.reserve(cells);
    m_vColourScratch.reserve(cells);
    m_vRowRuns.reserve(cells);
    m_vColumnRuns.reserve(cells);
    m_vCanRemoveList.reserve(cells);
    m_vMoveEntrySpares.reserve(cells);
    m_vMoveOrder.reserve(static_cast<size_t>(GameModel_PossibleMoves::s_nMaxMovesPerCell) * cells);
    while (m_vMoveEntrySpares.size() + m_vCanRemoveList.size() < cells) {
        m_vMoveEntrySpares.emplace_back();
        m_vMoveEntrySpares.back().reserve(sizeof(GameModel_PossibleMoves::Move::bytes));
    }
    m_dropComputation.reserve(m_nCols, m_nRows);
    // The grid is built from the cells, so this has to follow their replacement in init.
    m_matchGrid.build(m_vCells, m_nCols, m_nRows);
}

void GameModel_Chessboard::resetCellDeleteMode() {
    for (GameModel_ChessCell& cell : m_vCells) {
        cell.m_item.m_nDeleteMode = DELETE_NORMAL;
    }
}

void GameModel_Chessboard::resetCellExistMode() {
    for (GameModel_ChessCell& cell : m_vCells) {
        cell.m_item.m_nRemoveStatus = 0;
        // doHitMe returns false while this flag is set, so without the reset a block would take no
        // further hit.
        cell.m_item.m_bHitThisRound = false;
    }
}

// clear keeps the capacity, so the storage reserved by init serves the next step.
// m_vRoundEndUpdates is left alone.
void GameModel_Chessboard::resetRemoveInfos() {
    m_vRemoveRuns.clear();
    m_vRemoveAlone.clear();
    m_vAniInfos.clear();
    m_vItemUpdates.clear();
    m_vAutoActionUpdates.clear();
    m_vSkyMoves.clear();
}

void GameModel_Chessboard::score_reset() {
    for (GameModel_ChessCell& cell : m_vCells) {
        cell.m_score.reset();
    }
}

// Keep this walk in step with the three single resets: a field added to one of them belongs here
// too.
void GameModel_Chessboard::resetAllStepInfos() {
    // resetCellDeleteMode, resetCellExistMode and score_reset in one walk.
    for (GameModel_ChessCell& cell : m_vCells) {
        cell.m_item.m_nDeleteMode = DELETE_NORMAL;
        cell.m_item.m_nRemoveStatus = 0;
        cell.m_item.m_bHitThisRound = false;
        cell.m_score.reset();
    }
    resetRemoveInfos();
}

void GameModel_Chessboard::test_show_map(bool runsOnly) const {
    // The trace runs in every reshuffle: its marks need no allocation (init
    // makes no board of more cells).
    std::array<int8_t, s_nMaxCells> marks{};
    const auto markAt = [&](int x, int y) -> int8_t* {
        // A negative index turns into a huge size_t, so this single comparison refuses both ends.
        const size_t index = static_cast<size_t>(x + y * m_nCols);
        return index < marks.size() ? &marks[index] : nullptr;
    };
    if (runsOnly) {
        // Writes the piece type found in the cell now, not one stored in the run, so a run already
        // emptied shows its present contents. Positions off the board are skipped.
        const auto mark = [&](int x, int y) {
            const GameModel_ChessCell* cell = getCellInfo(x, y);
            int8_t* at = markAt(x, y);
            if (cell != nullptr && at != nullptr) {
                *at = static_cast<int8_t>(cell->m_item.m_nType);
            }
        };
        // A run may have both parts, crossing at its pivot (m_nX, m_nY); the pivot is then marked
        // twice with the same value.
        for (const GameModel_PieceRemove& run : m_vRemoveRuns) {
            if (run.hasHorizontalPart()) {
                for (int x = run.m_nMinX; x <= run.m_nMaxX; ++x) {
                    mark(x, run.m_nY);
                }
            }
            if (run.hasVerticalPart()) {
                for (int y = run.m_nMinY; y <= run.m_nMaxY; ++y) {
                    mark(run.m_nX, y);
                }
            }
        }
    }
    // y grows upwards, so the top row is printed first.
    for (int y = m_nRows - 1; y >= 0; --y) {
        for (int x = 0; x < m_nCols; ++x) {
            const GameModel_ChessCell& cell = m_vCells[static_cast<size_t>(x + y * m_nCols)];
            if (runsOnly) {
                const int8_t* at = markAt(x, y);
                const int8_t value = at != nullptr ? *at : 0;
                if (value > 0) {
                    std::printf("%03d ", value);
                } else {
                    // Four blanks match the width of "%03d ", which keeps the columns aligned.
                    std::printf("    ");
                }
            } else if (cell.m_terrain.canPlace()) {
                std::printf("%03d ", cell.m_item.m_nType);
            } else {
                std::printf("    ");
            }
        }
        std::printf("\n");
    }
    if (!runsOnly) {
        std::printf("\n");
    }
    std::printf("-----------------------\n");
}
