#pragma once
// An abstract board that knows only its size and the geometry of
// neighbours. x grows to the right and y upwards; row 0 is the bottom row.

#include <cstdint>

#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/GameMode/GameModel_SwapResult.h"

class Abs_ChessGame_model_Chessboard {
public:
    Abs_ChessGame_model_Chessboard() = default;
    virtual ~Abs_ChessGame_model_Chessboard();
    Abs_ChessGame_model_Chessboard(const Abs_ChessGame_model_Chessboard&) = delete;
    Abs_ChessGame_model_Chessboard& operator=(const Abs_ChessGame_model_Chessboard&) = delete;

    // The removal set off when two swapped special pieces combine.
    virtual GameModel_SwapResult swapRemoveItem(int x1, int y1, int x2, int y2) = 0;

    // The neighbour in direction DIR_UP, DIR_RIGHT, DIR_DOWN or DIR_LEFT,
    // clamped to the board; any other code gives (x, y).
    void getMovetoXY(int x, int y, int dir, int& outX, int& outY) const;
    // The board view's node tag of a cell: x + 1 + y * columns.
    int getItemTag(int x, int y) const { return x + 1 + y * m_nCols; }
    int getCols() const { return m_nCols; }
    int getRows() const { return m_nRows; }

    uint16_t m_nCols = 0;
    uint16_t m_nRows = 0;
    uint16_t m_nCellCount = 0;
};
