/*
 * Carries out a swap and prepares what it removes. hasRemoveByMove exchanges the two pieces, tries
 * a combination of specials, then looks for runs through both cells and has checkFusionInfo mark
 * those that make a special. Working from the same m_vRemoveRuns, doFusionChangeStatus changes the
 * marked pivots and piece_changeStatusWithRemove starts the removal on the cells.
 */
#include "GameLogic/GameMode/GameModel_Chessboard.h"

void GameModel_Chessboard::clearPlayerStepInfo() {
    m_nComboCount = 0;
    m_nCascade = 0;
    m_bCountDownExploded = false;
    resetRemoveInfos();
}

bool GameModel_Chessboard::canSwap(int x, int y, int dir) const {
    int x2 = x;
    int y2 = y;
    getMovetoXY(x, y, dir, x2, y2);
    const GameModel_ChessCell* from = getCellInfo(x, y);
    const GameModel_ChessCell* to = getCellInfo(x2, y2);
    return from != nullptr && to != nullptr && from->canSwap() && to->canSwap();
}

// A free swap costs no step, skips the combinations and stays in place even when it makes no run;
// a paid one that removes nothing is taken back along with its step.
GameModel_SwapResult GameModel_Chessboard::hasRemoveByMove(int x, int y, int dir, bool freeSwap) {
    if (!freeSwap) {
        ++m_nStepsUsed;
    }
    clearPlayerStepInfo();
    int x2 = x;
    int y2 = y;
    getMovetoXY(x, y, dir, x2, y2);
    piece_info_swap(x, y, x2, y2);

    GameModel_SwapResult result;
    if (!freeSwap) {
        result = swapRemoveItem(x, y, x2, y2);
    }
    if (result.m_nCode != SWAP_NONE) {
        return result;
    }

    // The moved piece first, then the piece it changed places with; the two
    // runs are not merged.
    const int cells[2][2] = {{x2, y2}, {x, y}};
    for (const auto& cell : cells) {
        GameModel_PieceRemove run;
        run.m_nX = static_cast<uint8_t>(cell[0]);
        run.m_nY = static_cast<uint8_t>(cell[1]);
        if (getCellInfo(cell[0], cell[1]) != nullptr && getRemoveInfo(run)) {
            m_vRemoveRuns.push_back(run);
        }
    }
    if (m_vRemoveRuns.empty()) {
        if (!freeSwap) {
            --m_nStepsUsed;
            piece_info_swap(x, y, x2, y2);
        }
        return result;
    }
    checkFusionInfo();
    result.m_nCode = SWAP_RUNS;
    return result;
}

void GameModel_Chessboard::doFusionChangeStatus() {
    for (GameModel_PieceRemove& run : m_vRemoveRuns) {
        if (run.m_bFusion != 0) {
            refreshFusionInfo(run);
            // Keeps a second call from changing the pivot again. calculatePieceScore reads this
            // mark too: once it is cleared, the pivot scores as a plain removed cell and counts in
            // the combo.
            run.m_bFusion = 0;
        }
    }
}

void GameModel_Chessboard::refreshFusionInfo(GameModel_PieceRemove& run) {
    GameModel_ChessCell* pivot = getCellInfo(run.m_nX, run.m_nY);
    if (pivot == nullptr) {
        return;
    }
    if (run.m_nFusionKind == SPECIAL_COLOUR) {
        // A colour piece is a type of its own, so the jewel's colour is given up; the other kinds
        // keep it and change only m_nSpecial.
        pivot->m_item.m_nType = ITEM_COLOUR_PIECE;
        pivot->m_item.m_nSpecial = SPECIAL_PLAIN;
    } else {
        pivot->m_item.m_nSpecial = run.m_nFusionKind;
    }
    if (!pivot->m_sky.isLock()) {
        // The new special stays while the rest of the run goes.
        pivot->doRetain();
    }
}

void GameModel_Chessboard::piece_changeStatusWithRemove() {
    for (const GameModel_PieceRemove& run : m_vRemoveRuns) {
        const auto start = [this](int x, int y) {
            GameModel_ChessCell* cell = getCellInfo(x, y);
            if (cell != nullptr) {
                cell->onRemoveDidStart(1);
            }
        };
        // The pivot is not skipped here: in a run with both parts it gets the call twice.
        if (run.hasHorizontalPart()) {
            for (int x = run.m_nMinX; x <= run.m_nMaxX; ++x) {
                start(x, run.m_nY);
            }
        }
        if (run.hasVerticalPart()) {
            for (int y = run.m_nMinY; y <= run.m_nMaxY; ++y) {
                start(run.m_nX, y);
            }
        }
    }
}
