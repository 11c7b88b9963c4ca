/*
 * Holds the cell-level helpers of a drop: which neighbour may supply a piece, which directions a
 * cell may be pulled in, and how a piece changes cells. The setters write the m_nPullDirs mask
 * that getNextCellMoveModeEx later reads, so masks must be set before the neighbours are asked.
 * The move functions change the board directly and log and ignore a position off the board.
 */
#include "GameLogic/GameMode/GameModel_Chessboard.h"

#include "base/Log.h"

// Here x and y are local copies that getNextCellPos steps to the neighbour. A neighbour off the
// board or a birthplace counts as a source, and one that has already moved in this drop is
// blocked. Otherwise the mask must hold all bits of code: mask 5 with code 4 gives 5 & 4 = 4, so
// the item's own mode is returned.
uint8_t GameModel_Chessboard::getNextCellMoveModeEx(int x, int y, int code) const {
    getNextCellPos(x, y, code);
    const GameModel_ChessCell* cell = getCellInfo(x, y);
    if (cell == nullptr || cell->m_terrain.isBirthplace()) {
        return MOVE_SOURCE;
    }
    if (cell->m_bDropMoved) {
        return MOVE_BLOCKED;
    }
    const unsigned mask = cell->m_terrain.m_nPullDirs;
    const unsigned bits = static_cast<unsigned>(code);
    if (mask == PULL_ANY || mask == bits || (mask & bits) == bits) {
        return cell->m_item.m_nMoveMode;
    }
    return MOVE_BLOCKED;
}

// Only the entrance cell decides; its pull mask is not consulted here.
uint8_t GameModel_Chessboard::getNextPortalMoveMode(int /*x*/, int /*y*/, int /*code*/, int entranceX,
                                                    int entranceY) const {
    return getCellMoveMode(entranceX, entranceY);
}

void GameModel_Chessboard::setNextCellMainMoveMode(int x, int y, int code, uint8_t value) {
    GameModel_ChessCell* cell = getNextCellInfo(x, y, code);
    if (cell != nullptr) {
        cell->m_terrain.m_nPullDirs = value;
    }
}

// Adds directions to the mask instead of replacing it: 1 with bits 4 becomes 5. The range test
// relies on the order of the move mode values from MOVE_MOVABLE to MOVE_FILLED.
void GameModel_Chessboard::addNextCellMainMoveMode(int x, int y, int code, uint8_t bits) {
    GameModel_ChessCell* cell = getNextCellInfo(x, y, code);
    if (cell == nullptr) {
        return;
    }
    const uint8_t mode = cell->m_item.m_nMoveMode;
    if (mode >= MOVE_MOVABLE && mode <= MOVE_FILLED) {
        cell->m_terrain.m_nPullDirs = static_cast<uint8_t>(cell->m_terrain.m_nPullDirs | bits);
    }
}

// Appends to out without clearing it, straight neighbours before diagonal ones. Since y grows
// upwards, the cell below (3,3) is (3,2), and it is listed when its first direction is DIR_UP.
void GameModel_Chessboard::getMainDropPos(const t_chess_pos& p, std::vector<t_chess_pos>& out) const {
    // Each neighbour, with the main direction that points from it back at p.
    struct Neighbour {
        int dx;
        int dy;
        uint8_t backDir;
    };
    static const Neighbour s_neighbours[] = {
        {-1, 0, DIR_RIGHT},     {0, -1, DIR_UP},         {0, 1, DIR_DOWN},     {1, 0, DIR_LEFT},
        {-1, -1, DIR_UP_RIGHT}, {-1, 1, DIR_DOWN_RIGHT}, {1, -1, DIR_UP_LEFT}, {1, 1, DIR_DOWN_LEFT},
    };
    for (const Neighbour& n : s_neighbours) {
        const int nx = p.x + n.dx;
        const int ny = p.y + n.dy;
        const GameModel_ChessCell* cell = getCellInfo(nx, ny);
        if (cell != nullptr && cell->m_terrain.m_nDirs[0] == n.backDir) {
            out.push_back(t_chess_pos{static_cast<uint8_t>(nx), static_cast<uint8_t>(ny)});
        }
    }
}

bool GameModel_Chessboard::piece_canMove(int x, int y) const {
    const GameModel_ChessCell* cell = getCellInfo(x, y);
    return cell != nullptr && cell->canMove();
}

void GameModel_Chessboard::piece_info_moveto(int x1, int y1, int x2, int y2) {
    GameModel_ChessCell* from = getCellInfo(x1, y1);
    GameModel_ChessCell* to = getCellInfo(x2, y2);
    if (from == nullptr || to == nullptr) {
        ENG_LOG("piece move off the board[%d,%d -> %d,%d]", x1, y1, x2, y2);
        return;
    }
    from->item_moveto(to);
}

// An m_nNewIndex of 0 moves a piece already on the board; other values count from 1, so 1 names
// m_vNewItems[0].
void GameModel_Chessboard::piece_info_moveto(const GameModel_PieceDrop& drop) {
    if (drop.m_nNewIndex == 0) {
        piece_info_moveto(drop.m_nFromX, drop.m_nFromY, drop.m_nToX, drop.m_nToY);
        return;
    }
    GameModel_ChessCell* to = getCellInfo(drop.m_nToX, drop.m_nToY);
    const size_t index = static_cast<size_t>(drop.m_nNewIndex - 1);
    if (to == nullptr || index >= m_vNewItems.size()) {
        ENG_LOG("new piece drop refused[%d -> %d,%d]", drop.m_nNewIndex, drop.m_nToX, drop.m_nToY);
        return;
    }
    to->m_item = m_vNewItems[index];
}

// chessboard_comb takes a trial swap back by calling this again with the same cells.
void GameModel_Chessboard::piece_info_swap(int x1, int y1, int x2, int y2) {
    GameModel_ChessCell* first = getCellInfo(x1, y1);
    GameModel_ChessCell* second = getCellInfo(x2, y2);
    if (first == nullptr || second == nullptr) {
        ENG_LOG("piece swap off the board[%d,%d <-> %d,%d]", x1, y1, x2, y2);
        return;
    }
    first->item_swap(second);
}
