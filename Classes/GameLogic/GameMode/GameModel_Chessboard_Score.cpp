/*
 * Prices the cells of a removal step and keeps the totals. calculatePieceScore passes the cells of
 * the runs, the single removals and the changed cells to addCellScore, which settles how each
 * relates to the item goals and hands that to the cell. score_submit moves a cell's points into
 * the round and overall scores, round_keep_remove sets the cascade multiplier, and getCombInfo
 * grades the combo count gathered while scoring.
 */
#include "GameLogic/GameMode/GameModel_Chessboard.h"

#include <algorithm>
#include <string>

#include "GameLogic/GameMode/GameModel_Notifier.h"

namespace {

bool s_inRun(const GameModel_PieceRemove& run, int x, int y) {
    // A run that lacks one of its parts has that part's bounds at 0, so the bounds alone would
    // mislead: a column run with pivot (4, 2) would also claim the cell (0, 2).
    return (run.hasHorizontalPart() && y == run.m_nY && x >= run.m_nMinX && x <= run.m_nMaxX) ||
           (run.hasVerticalPart() && x == run.m_nX && y >= run.m_nMinY && y <= run.m_nMaxY);
}

}  // namespace

// clearPlayerStepInfo sets the count back to 0, so the first call after it gives every cell
// multiplier 1 and the next gives 2.
void GameModel_Chessboard::round_keep_remove() {
    ++m_nCascade;
    for (GameModel_ChessCell& cell : m_vCells) {
        cell.m_score.m_nMultiplier = static_cast<uint16_t>(m_nCascade);
    }
}

void GameModel_Chessboard::calculatePieceScore() {
    for (size_t i = 0; i < m_vRemoveRuns.size(); ++i) {
        const GameModel_PieceRemove& run = m_vRemoveRuns[i];
        const bool later = i > 0;
        GameModel_ChessCell* pivot = getCellInfo(run.m_nX, run.m_nY);
        // A pivot that becomes a special scores by its kind but stays out of the combo count: a
        // plain run of three adds 3, and so does a run of four.
        if (run.m_bFusion != 0) {
            addCellScore(pivot, run.m_nFusionKind, false, later);
        } else {
            addCellScore(pivot, 0, false, later);
            ++m_nComboCount;
        }
        const auto scoreCell = [&](int x, int y) {
            addCellScore(getCellInfo(x, y), 0, false, later);
            ++m_nComboCount;
        };
        if (run.hasHorizontalPart()) {
            for (int x = run.m_nMinX; x <= run.m_nMaxX; ++x) {
                if (x != run.m_nX) {
                    scoreCell(x, run.m_nY);
                }
            }
        }
        if (run.hasVerticalPart()) {
            for (int y = run.m_nMinY; y <= run.m_nMaxY; ++y) {
                if (y != run.m_nY) {
                    scoreCell(run.m_nX, y);
                }
            }
        }
    }
    for (const GameModel_PieceRemove_alone& alone : m_vRemoveAlone) {
        const bool inARun =
            std::any_of(m_vRemoveRuns.begin(), m_vRemoveRuns.end(),
                        [&](const GameModel_PieceRemove& run) { return s_inRun(run, alone.m_nX, alone.m_nY); });
        GameModel_ChessCell* cell = getCellInfo(alone.m_nX, alone.m_nY);
        if (inARun || cell == nullptr) {
            continue;
        }
        // A pet skill's removals score single, but for a colour piece.
        const bool doubled = alone.m_nSource == REMOVED_BY_BOARD || cell->m_item.m_nType == ITEM_COLOUR_PIECE;
        addCellScore(cell, 0, doubled, false);
        if (cell->m_item.isJewelType()) {
            ++m_nComboCount;
        }
    }
    for (const GameModel_ItemUpdateInfo& update : m_vItemUpdates) {
        addCellScore(getCellInfo(update.m_nX, update.m_nY), 0, false, false);
    }
}

void GameModel_Chessboard::addCellScore(GameModel_ChessCell* cell, int fusionKind, bool doubleFlag, bool laterFlag) {
    if (cell == nullptr) {
        return;
    }
    int type = ITEM_EMPTY;
    int sub = 0;
    int groundType = -1;
    if (!cell->m_sky.isLock()) {
        type = cell->m_item.m_nType;
        sub = cell->m_item.m_nSpecial;
        if (cell->m_ground.isLock()) {
            groundType = cell->m_ground.m_nType;
        }
    } else {
        type = cell->m_sky.m_nType;
        sub = cell->m_sky.m_nLevel;
    }
    GameModel_GoalRelation match = GOAL_RELATION_NONE;
    for (const GameModel_ItemGoal& goal : m_goalInfo.m_vItemGoals) {
        // Kinds 0 and 1 both match sub type 0, and kind 3 matches 2. Goals are tried in list
        // order, so a ground goal listed first wins over a piece goal after it.
        if (goal.m_nType == type && goal.m_nSubType == std::max(sub - 1, 0)) {
            match = GOAL_RELATION_PIECE;
            break;
        }
        if (goal.m_nType == groundType) {
            match = GOAL_RELATION_GROUND;
            break;
        }
    }
    cell->addPieceScore(fusionKind, doubleFlag, laterFlag, match);
}

uint32_t GameModel_Chessboard::score_submit(int x, int y) {
    GameModel_ChessCell* cell = getCellInfo(x, y);
    if (cell == nullptr) {
        return 0;
    }
    int scaled = 0;
    int flat = 0;
    const uint32_t score = static_cast<uint32_t>(cell->getRemoveScore(scaled, flat));
    m_nRoundScore += score;
    m_nScore += score;
    m_goalInfo.m_nCurScore = m_nScore;
    // Made once: a post builds no string.
    static const std::string s_name(GameModel_Notifier::s_szScoreChange);
    static const std::string s_payload("0");
    GameModel_Notifier::post(s_name, s_payload, true);
    // The points are in the totals now; left in the cell, they would be added again by its next
    // submit.
    cell->m_score.reset();
    return score;
}

int GameModel_Chessboard::getCombInfo() const {
    if (m_bPetTrial) {
        return 0;
    }
    static const uint32_t s_thresholds[5] = {0, 12, 18, 24, 36};
    const uint32_t combo = static_cast<uint32_t>(m_nComboCount);
    // From the top down, the first threshold reached decides: a combo of 20 misses 36 and 24 but
    // reaches 18, so the grade is 2.
    for (int grade = 4; grade > 0; --grade) {
        if (s_thresholds[grade] <= combo) {
            return grade;
        }
    }
    return 0;
}
