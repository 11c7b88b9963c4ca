#include "GameLogic/GameMode/GameModel_Chessboard.h"

#include <cstring>
#include <numeric>

#include "Vesk/Vesk_DefaultEngine.h"

bool GameModel_Chessboard::findCanRemove() {
    // The search runs once per board state; asked again on the same state,
    // the board hands out the same list, shuffled anew.
    const uint64_t version = m_matchGrid.build(m_vCells, m_nCols, m_nRows);
    if (!m_possibleMoves.describes(version)) {
        m_possibleMoves.search(m_matchGrid);
    }
    // The moves' positions are shuffled and the list written in their
    // order: the same draws and the same list as shuffling the written
    // list, without moving its byte strings about.
    m_vMoveOrder.resize(m_possibleMoves.moves().size());
    std::iota(m_vMoveOrder.begin(), m_vMoveOrder.end(), uint16_t{0});
    if (!m_vMoveOrder.empty()) {
        Vesk_DefaultEngine::shuffle(m_vMoveOrder.begin(), m_vMoveOrder.end());
    }
    publishPossibleMoves();
    if (m_vCanRemoveList.empty()) {
        return m_possibleMoves.hasColourPieceMove();
    }
    return true;
}

void GameModel_Chessboard::publishPossibleMoves() {
    // The byte strings of the last list are written over, and those it
    // lacks taken from the spares, so a list no longer than an earlier one
    // allocates nothing.
    const std::vector<GameModel_PossibleMoves::Move>& moves = m_possibleMoves.moves();
    while (m_vCanRemoveList.size() > moves.size()) {
        m_vMoveEntrySpares.push_back(std::move(m_vCanRemoveList.back()));
        m_vCanRemoveList.pop_back();
    }
    while (m_vCanRemoveList.size() < moves.size()) {
        if (m_vMoveEntrySpares.empty()) {
            m_vMoveEntrySpares.emplace_back();
        }
        m_vCanRemoveList.push_back(std::move(m_vMoveEntrySpares.back()));
        m_vMoveEntrySpares.pop_back();
    }
    // An entry already of the move's length is written in place; a line
    // move, the common one, is copied with a fixed-size copy.
    // Through raw pointers: the byte copies would otherwise make the
    // compiler read the vectors' data pointers again for every entry.
    const GameModel_PossibleMoves::Move* const moveData = moves.data();
    const uint16_t* const order = m_vMoveOrder.data();
    std::vector<uint8_t>* const entries = m_vCanRemoveList.data();
    const size_t count = moves.size();
    for (size_t i = 0; i < count; ++i) {
        std::vector<uint8_t>& entry = entries[i];
        const GameModel_PossibleMoves::Move& move = moveData[order[i]];
        if (entry.size() != move.length) {
            entry.reserve(sizeof(move.bytes));
            entry.resize(move.length);
        }
        if (move.length == sizeof(move.bytes)) {
            std::memcpy(entry.data(), move.bytes, sizeof(move.bytes));
        } else if (move.length != 0) {
            std::memcpy(entry.data(), move.bytes, move.length);
        }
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
