#include "GameLogic/GameMode/GameModel_Chessboard.h"

#include "Vesk/Vesk_DefaultEngine.h"

bool GameModel_Chessboard::findCanRemove() {
    // The search runs once per board state; asked again on the same state,
    // the board hands out the same list, shuffled anew.
    const uint64_t version = m_matchGrid.build(m_vCells, m_nCols, m_nRows);
    if (!m_possibleMoves.describes(version)) {
        m_possibleMoves.search(m_matchGrid);
    }
    publishPossibleMoves();
    if (m_vCanRemoveList.empty()) {
        return m_possibleMoves.hasColourPieceMove();
    }
    Vesk_DefaultEngine::shuffle(m_vCanRemoveList.begin(), m_vCanRemoveList.end());
    return true;
}

void GameModel_Chessboard::publishPossibleMoves() {
    // The byte strings of the last list are kept for the next one, so a
    // list no longer than an earlier one allocates nothing.
    for (std::vector<uint8_t>& entry : m_vCanRemoveList) {
        m_vMoveEntrySpares.push_back(std::move(entry));
    }
    m_vCanRemoveList.clear();
    for (const GameModel_PossibleMoves::Move& move : m_possibleMoves.moves()) {
        std::vector<uint8_t> entry;
        if (!m_vMoveEntrySpares.empty()) {
            entry = std::move(m_vMoveEntrySpares.back());
            m_vMoveEntrySpares.pop_back();
        }
        entry.reserve(sizeof(move.bytes));
        entry.assign(move.bytes, move.bytes + move.length);
        m_vCanRemoveList.push_back(std::move(entry));
    }
}

void GameModel_Chessboard::piece_setTipsArea(int x, int y, int w, int h) {
    for (size_t i = m_vCanRemoveList.size(); i-- > 0;) {
        const std::vector<uint8_t>& entry = m_vCanRemoveList[i];
        bool inside = true;
        for (size_t k = 1; inside && k + 1 < entry.size(); k += 2) {
            const int cx = entry[k];
            const int cy = entry[k + 1];
            inside = cx >= x && cx < x + w && cy >= y && cy < y + h;
        }
        if (!inside) {
            m_vCanRemoveList.erase(m_vCanRemoveList.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

bool GameModel_Chessboard::canRemove(int x, int y) const {
    const GameModel_ChessCell* home = getCellInfo(x, y);
    const auto runLength = [&](int dx, int dy) {
        int count = 0;
        for (int cx = x + dx, cy = y + dy; IsSame(home, cx, cy); cx += dx, cy += dy) {
            ++count;
        }
        return count;
    };
    if (runLength(-1, 0) + runLength(1, 0) + 1 >= 3) {
        return true;
    }
    return runLength(0, -1) + runLength(0, 1) + 1 >= 3;
}

bool GameModel_Chessboard::canSwapByReset(const GameModel_ChessCell* cell, int x, int y) const {
    if (cell == nullptr) {
        return false;
    }
    return cell->canSwap_layout(getCellInfo(x, y));
}
