#pragma once
// The sky layer over the piece of a cell: type 11 is a cover that blocks
// matching but moves with its piece, type 13 a lock that pins the piece.

#include "GameLogic/GameMode/GameModel_TypeCount.h"

class GameModel_ChessCell_Sky : public GameModel_TypeCount {
public:
    GameModel_ChessCell_Sky() = default;
    ~GameModel_ChessCell_Sky() override;
    GameModel_ChessCell_Sky(const GameModel_ChessCell_Sky&) = default;
    GameModel_ChessCell_Sky& operator=(const GameModel_ChessCell_Sky&) = default;
    GameModel_ChessCell_Sky(GameModel_ChessCell_Sky&&) = default;
    GameModel_ChessCell_Sky& operator=(GameModel_ChessCell_Sky&&) = default;
};
