// Gravity and refill: the drop computation (GameModel_DropComputation)
// and the move of the pieces it decided.

#include "GameLogic/GameMode/GameModel_Chessboard.h"

#include "base/Log.h"

bool GameModel_Chessboard::piece_autoDrop() {
    m_vNewItems.clear();
    // The records of the last drop are written over in place, their step
    // lists with their storage.
    return computeDrop(m_vDropInfos, 0);
}

bool GameModel_Chessboard::piece_auotAppendDrop(std::vector<GameModel_ChessItemDropInfo>& drops) {
    return computeDrop(drops, drops.size());
}

bool GameModel_Chessboard::computeDrop(std::vector<GameModel_ChessItemDropInfo>& drops, size_t first) {
    m_dropComputation.run(*this, drops, first, m_vDropInfoSpares);
    // Each new-piece record names its piece by position in m_vNewItems.
    for (size_t i = first; i < drops.size(); ++i) {
        if (drops[i].m_nOrder != 0) {
            drops[i].m_nOrder = static_cast<uint16_t>(piece_builder(static_cast<int>(i)));
        }
    }
    return !drops.empty();
}

void GameModel_Chessboard::resetCellItemMoveMode() { m_dropComputation.resetMoveModes(*this); }

void GameModel_Chessboard::piece_autoRefreshMainDropInfo(bool reset) {
    m_dropComputation.refreshDropInfo(*this, reset);
}

void GameModel_Chessboard::piece_autoDrop_refresh() {
    // Every piece is taken first and placed afterwards: paths cross cells
    // that other records empty or fill.
    std::vector<Carried>& carried = m_vCarried;
    carried.resize(m_vDropInfos.size());
    for (size_t i = 0; i < m_vDropInfos.size(); ++i) {
        const GameModel_ChessItemDropInfo& drop = m_vDropInfos[i];
        Carried& piece = carried[i];
        // A new piece enters without a sky layer (the default layer's
        // fields, set in place: the layer is a class with a virtual
        // destructor, and a temporary would be destroyed by a call).
        piece.sky.m_nType = LAYER_NONE;
        piece.sky.m_nLevel = 0;
        piece.sky.m_nMax = 0;
        piece.valid = false;
        if (drop.m_nOrder == 0) {
            GameModel_ChessCell* source = getCellInfo(drop.m_nFromX, drop.m_nFromY);
            if (source == nullptr) {
                ENG_LOG("drop record %u starts off the board[%d,%d]", static_cast<unsigned>(i), drop.m_nFromX,
                        drop.m_nFromY);
                continue;
            }
            piece.item = source->m_item;
            piece.sky = source->m_sky;
            source->m_item = GameModel_ChessCell_Item();
            source->m_sky.m_nType = LAYER_NONE;
        } else {
            const size_t k = static_cast<size_t>(drop.m_nOrder - 1);
            if (k >= m_vNewItems.size()) {
                ENG_LOG("drop record %u names new piece %d of %u", static_cast<unsigned>(i), drop.m_nOrder,
                        static_cast<unsigned>(m_vNewItems.size()));
                continue;
            }
            piece.item = m_vNewItems[k];
        }
        piece.valid = true;
    }
    for (size_t i = 0; i < m_vDropInfos.size(); ++i) {
        const GameModel_ChessItemDropInfo& drop = m_vDropInfos[i];
        if (!carried[i].valid || drop.m_vSteps.empty()) {
            continue;
        }
        const GameModel_ChessItemMoveStepInfo& last = drop.m_vSteps.back();
        GameModel_ChessCell* target = getCellInfo(last.m_nX, last.m_nY);
        if (target == nullptr) {
            ENG_LOG("drop record %u ends off the board[%d,%d]", static_cast<unsigned>(i), last.m_nX, last.m_nY);
            continue;
        }
        target->m_item = carried[i].item;
        if (carried[i].sky.m_nType != LAYER_NONE) {
            target->m_sky = carried[i].sky;
        }
    }
}
