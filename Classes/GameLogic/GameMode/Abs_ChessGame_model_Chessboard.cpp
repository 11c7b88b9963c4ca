/*
 * Steps one cell from a position, clamping only towards the side being moved to.
 */
#include "GameLogic/GameMode/Abs_ChessGame_model_Chessboard.h"

#include <algorithm>

Abs_ChessGame_model_Chessboard::~Abs_ChessGame_model_Chessboard() = default;

void Abs_ChessGame_model_Chessboard::getMovetoXY(int x, int y, int dir, int& outX, int& outY) const {
    outX = x;
    outY = y;
    switch (dir) {
    case DIR_UP:
        // With 9 rows, y 8 stays 8: the limit is the last row's index, not the row count.
        outY = std::min(outY + 1, m_nRows - 1);
        break;
    case DIR_RIGHT:
        outX = std::min(outX + 1, m_nCols - 1);
        break;
    case DIR_DOWN:
        outY = std::max(outY - 1, 0);
        break;
    case DIR_LEFT:
        outX = std::max(outX - 1, 0);
        break;
    default:
        break;
    }
}
